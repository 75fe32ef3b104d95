// rallyplan-sheet, the program: the route sheet of an event document as a
// standalone HTML or CSV file, for any browser (sheet/route_sheet.h makes it).
#ifndef RALLYPLAN_SHEET_SHEET_H_
#define RALLYPLAN_SHEET_SHEET_H_

#include <tinyxml.h>

#include <string>
#include <vector>

#include "schedule/roster.h"
#include "sheet/sheet_options.h"

enum class SheetCommand { kRun, kHelp, kVersion, kUsageError };

// Reads the command line (argv[0] is the program). Returns kUsageError with the
// reason in *err for an unknown option, a bad value or a missing document.
SheetCommand ParseSheetArguments(int argc, char** argv, SheetOptions* options, std::string* err);

// Returns true when writing the sheet to `output` writes over none of its
// inputs, the document and the roster (InputAtOutput); false with the reason
// in *err.
bool OutputIsNoInput(const SheetOptions& options, const std::string& output, std::string* err);

// Loads options.document into `document` (emptied first) as the wizard does,
// makes its sheet and writes it to `output` through a temporary file, so a
// failure leaves an old sheet whole, as readable as the document and no more.
// Returns false with the reason in *err; never writes over an input.
bool MakeSheet(TiXmlDocument* document, const SheetOptions& options, const std::string& output,
               std::string* err, const std::vector<Rider>* riders = nullptr);

// The program: rallyplan-sheet [options] DOCUMENT [OUTPUT].
int RunSheet(int argc, char** argv);

#endif  // RALLYPLAN_SHEET_SHEET_H_
