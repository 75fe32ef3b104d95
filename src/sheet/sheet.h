// rallyplan-sheet: the route sheet of an event document as a standalone HTML or
// CSV file, for any browser, written from the schedule the wizard computes.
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

// Returns the output name for a document: its name with ".html" (or ".csv") in
// place of its extension, or added when it has none.
std::string SheetNameFor(const std::string& document, bool csv = false);

// Puts the sheet of a loaded document in *out, HTML or CSV as options.csv says,
// with the riders' sections when `riders` (in starting order) is not null.
// Returns false with the reason in *err when its row sections or time cards
// would be too large.
bool SheetOf(const TiXmlDocument& document, const SheetOptions& options, std::string* out,
             std::string* err, const std::vector<Rider>* riders = nullptr);

// Writes the route sheet of the saved document beside it, as rallyplan-sheet
// with no options would, and puts its name in *sheet_name. Returns false with
// the reason in *err, writing nothing, when it cannot be written or would be
// written over the document.
bool WriteSheetBeside(const TiXmlDocument& document, std::string* sheet_name, std::string* err);

// Loads options.document into `document` (emptied first) as the wizard does,
// makes its sheet and writes it to `output` through a temporary file, so a
// failure leaves an old sheet whole. Returns false with the reason in *err;
// never writes over the document.
bool MakeSheet(TiXmlDocument* document, const SheetOptions& options, const std::string& output,
               std::string* err, const std::vector<Rider>* riders = nullptr);

// The program: rallyplan-sheet [options] DOCUMENT [OUTPUT].
int RunSheet(int argc, char** argv);

#endif  // RALLYPLAN_SHEET_SHEET_H_
