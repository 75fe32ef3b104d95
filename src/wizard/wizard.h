// The route wizard: one run over the event document, its phases in their fixed order.
#ifndef RALLYPLAN_WIZARD_WIZARD_H_
#define RALLYPLAN_WIZARD_WIZARD_H_

#include <tinyxml.h>

#include <ctime>

// What the check loop starts from and carries from one check to the next.
struct CheckLoopState {
  TiXmlHandle check = TiXmlHandle(nullptr);  // the check being asked
  int counter = 1;                           // its number in labels and banners
  int total_distance = 0;                    // km, checks of this run so far
  int total_minutes = 0;                     // ride minutes, the same checks
  struct tm clock = {};                      // the schedule clock, normalised
};

// Asks the event header and the start check. Returns false for the early end
// (no start time), with the start check in *start_check. Otherwise returns true
// after printing the banner of check 1, with *state ready for the check loop.
// `now` is the time the schedule clock starts from.
bool AskHeaderAndStart(TiXmlHandle header, TiXmlHandle checks, time_t now,
                       TiXmlElement** start_check, CheckLoopState* state);

// Runs the wizard on the document: loads it or begins a new one, asks every
// phase, saves it and, if `show_saved`, shows it. Returns the exit status: 0,
// or 1 when nothing could be saved.
int RunWizard(TiXmlDocument* document, time_t now, bool show_saved);

// The program: the document named by the first argument, else rallyplan.xml.
int RunRallyplan(int argc, char** argv);

// Prints the separator line between phases.
void PrintSeparator();

// Prints the banner of check `counter`.
void PrintCheckBanner(int counter);

#endif  // RALLYPLAN_WIZARD_WIZARD_H_
