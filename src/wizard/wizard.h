// The route wizard: one run over the event document, its phases in their fixed order.
#ifndef RALLYPLAN_WIZARD_WIZARD_H_
#define RALLYPLAN_WIZARD_WIZARD_H_

#include <tinyxml.h>

#include <ctime>
#include <string>

#include "wizard/replan.h"

// Runs the wizard on the document: loads it or begins a new one, asks every
// phase (from the check `replan` names, what comes before it kept quietly),
// saves it and, if `show_saved`, shows it. `now` is the time the schedule clock
// starts from. Returns the exit status: 0; 1 when nothing could be saved; 2 when
// the document does not allow `replan`, after saying so and writing nothing.
// `earlier`, when given, is a load of the document made before the run's lock,
// which the run edits unless the file has changed since.
struct EarlierLoad {
  bool byte_order_mark = false;
  std::string file_bytes;  // as read; empty when nothing was loaded
};
int RunWizard(TiXmlDocument* document, time_t now, bool show_saved, const Replan& replan = Replan(),
              const EarlierLoad* earlier = nullptr);

// The program: reads the command line, and runs the wizard on the document it
// names (else rallyplan.xml) once a save of it can succeed, holding its lock.
int RunRallyplan(int argc, char** argv);

#endif  // RALLYPLAN_WIZARD_WIZARD_H_
