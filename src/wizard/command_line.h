// What a run of rallyplan starts from: its command line.
#ifndef RALLYPLAN_WIZARD_COMMAND_LINE_H_
#define RALLYPLAN_WIZARD_COMMAND_LINE_H_

#include <string>

#include "wizard/replan.h"

// Reads the options, wherever they stand before "--", and the document's name
// (rallyplan.xml when none is given; names after it are ignored). Returns true
// with the name in *document, where the run begins in *replan and whether its
// end shows the sheet in *view when the run goes on; false with the exit status
// in *status after printing the usage (-h, --help: 0), the version (-V,
// --version: 0) or, on standard error, an unknown option and where to find the
// help (2), or one line for a bad, missing or second --check, --insert or
// --delete (2). The options act in their order: the first of these ends it.
bool ReadCommandLine(int argc, char** argv, std::string* document, Replan* replan, bool* view,
                     int* status);

#endif  // RALLYPLAN_WIZARD_COMMAND_LINE_H_
