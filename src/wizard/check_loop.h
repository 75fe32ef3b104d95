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
  // Called once the distance of the check being asked is answered, `km` read
  // from it, before its speed is asked; a new check splits its leg so. Null: none.
  void (*distance_answered)(CheckLoopState* state, int km) = nullptr;
};

// Asks check after check from state->check, each under its banner and followed
// by the separator, until a distance is answered empty. That last check is
// removed when it is left empty; one still holding anything stays.
void RunCheckLoop(TiXmlHandle checks, CheckLoopState* state);

// Settles the check's average speed and ride time, each answer recomputing the
// other until they agree. Returns the ride minutes computed from the last speed
// answer (0 when there was none).
int ExchangeSpeedAndTime(TiXmlHandle check, int distance);

// Asks where the check is, its fuel, its section and the grade finishing there,
// with the totals of `state` (this check included) for a finishing grade.
void AskCheckDetails(TiXmlHandle check, const CheckLoopState& state);

// Labels the check "Start" for number 0, otherwise "Check " and the number.
void LabelCheck(TiXmlHandle check, int number);

#endif  // RALLYPLAN_WIZARD_CHECK_LOOP_H_
