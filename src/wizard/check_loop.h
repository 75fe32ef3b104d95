// The walk through the checks after the start: each check's distance, its average
// speed and ride time, when it opens, and its details.
#ifndef RALLYPLAN_WIZARD_CHECK_LOOP_H_
#define RALLYPLAN_WIZARD_CHECK_LOOP_H_

#include <tinyxml.h>

#include "wizard/wizard.h"

// Asks check after check until a distance is answered empty. Returns that check.
TiXmlElement* RunCheckLoop(TiXmlHandle checks, CheckLoopState* state);

// Settles the check's average speed and ride time, each answer recomputing the
// other until they agree. Returns the ride minutes computed from the last speed
// answer (0 when there was none).
int ExchangeSpeedAndTime(TiXmlHandle check, int distance);

// Asks where the check is, its fuel, its section and the grade finishing there,
// with the totals of `state` (this check included) for a finishing grade.
void AskCheckDetails(TiXmlHandle check, const CheckLoopState& state);

#endif  // RALLYPLAN_WIZARD_CHECK_LOOP_H_
