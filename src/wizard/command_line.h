// What a run of rallyplan starts from: its command line, and its hold on the
// document before the first question.
#ifndef RALLYPLAN_WIZARD_COMMAND_LINE_H_
#define RALLYPLAN_WIZARD_COMMAND_LINE_H_

#include <string>

#include "platform/files.h"
#include "wizard/replan.h"

// Reads the options and the document's name (rallyplan.xml when none is given;
// arguments after it are ignored). Returns true with the name in *document and
// where the run begins in *replan when the run goes on; false with the exit
// status in *status after printing the usage (-h, --help: 0), the version (-V,
// --version: 0) or, on standard error, an unknown option and where to find the
// help (2), or one line for a bad or second --check, --insert or --delete (2).
bool ReadCommandLine(int argc, char** argv, std::string* document, Replan* replan,
                     int* status);

// Makes sure that the run's answers can be saved to `document` and that no other
// run edits it, and removes what killed saves of it left. Returns true holding
// its lock in *lock; false after saying why on standard error.
bool BeginEditing(const std::string& document, DocumentLock* lock);

#endif  // RALLYPLAN_WIZARD_COMMAND_LINE_H_
