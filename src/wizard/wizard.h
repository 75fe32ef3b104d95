// The route wizard: one run over the event document, its phases in their fixed order.
#ifndef RALLYPLAN_WIZARD_WIZARD_H_
#define RALLYPLAN_WIZARD_WIZARD_H_

#include <tinyxml.h>

#include <ctime>

// Runs the wizard on the document: loads it or begins a new one, asks every
// phase, saves it and, if `show_saved`, shows it. `now` is the time the schedule
// clock starts from. Returns the exit status: 0, or 1 when nothing could be saved.
int RunWizard(TiXmlDocument* document, time_t now, bool show_saved);

// The program: reads the command line, and runs the wizard on the document it
// names (else rallyplan.xml) once a save of it can succeed, holding its lock.
int RunRallyplan(int argc, char** argv);

#endif  // RALLYPLAN_WIZARD_WIZARD_H_
