// The walk through the checks after the start: each check's distance, its average
// speed and ride time, when it opens, and its details.
#ifndef RALLYPLAN_WIZARD_CHECK_LOOP_H_
#define RALLYPLAN_WIZARD_CHECK_LOOP_H_

#include <tinyxml.h>

// What the check loop starts from and carries from one check to the next.
struct CheckLoopState {
  TiXmlHandle check = TiXmlHandle(nullptr);  // the check being asked
  int counter = 1;                           // its number in labels and banners
  int total_distance = 0;                    // km, checks of this run so far
  int total_minutes = 0;                     // ride minutes, the same checks
  int clock = 0;                             // the schedule clock, minutes after midnight
};

// How one walk through the checks goes, as its caller asks.
struct CheckWalk {
  // The check at which the walk stops, before its banner, with state->check on
  // it; null: only an empty distance ends the walk.
  const TiXmlElement* stop_at = nullptr;
  // Every question keeps its stored value and nothing is shown, neither the
  // questions nor the reports: the walk only works out again what the stored
  // values give (labels, ride times, opening times, totals).
  bool quiet = false;
  // The walk's first check is new in the route: its distance, once answered,
  // is taken off the leg after it (the next check's stored distance L becomes
  // L - km when km is less; else it stays and a line says so).
  bool split_first_leg = false;
};

// Asks check after check from state->check, each under its banner and followed
// by the separator, until a distance is answered empty or `walk` stops it. That
// last check is removed when it is left empty; one still holding anything stays.
void RunCheckLoop(TiXmlHandle checks, const CheckWalk& walk, CheckLoopState* state);

// Settles the check's average speed and ride time, each answer recomputing the
// other until they agree. Returns the ride minutes computed from the last speed
// answer (0 when there was none).
int ExchangeSpeedAndTime(TiXmlHandle check, int distance);

// Asks where the check is, its fuel, its section and the grade finishing there,
// with the totals of `state` (this check included) for a finishing grade.
void AskCheckDetails(TiXmlHandle check, const CheckLoopState& state);

// Labels the check "Start" for number 0, otherwise "Check " and the number.
void LabelCheck(TiXmlHandle check, int number);

// Returns the child `name` of `check` when its value, as a question keeps it,
// is not empty; otherwise null (as for a null `check`).
TiXmlElement* StoredChild(TiXmlElement* check, const char* name);

// Returns the number in the element's stored value, read as an answer is.
int NumberIn(const TiXmlElement* element);

#endif  // RALLYPLAN_WIZARD_CHECK_LOOP_H_
