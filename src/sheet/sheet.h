// The route sheet as a standalone HTML or CSV file: the event document through
// the stylesheet, for any browser, including those that no longer apply XSLT.
#ifndef RALLYPLAN_SHEET_SHEET_H_
#define RALLYPLAN_SHEET_SHEET_H_

#include <string>
#include <utility>
#include <vector>

// What the command line asks for. The numbers are handed to the stylesheet as
// its parameters; rows < 0 means no per-row sections.
struct SheetOptions {
  int rows = -1;
  int first_row = 0;
  int late = 60;
  int min_gap = 5;
  int fuel_range = 80;
  int max_speed = 60;
  bool csv = false;
  bool xslt = false;  // the stylesheet through the platform's XSLT engine
  std::string document;
  std::string output;  // empty: beside the document
};

enum class SheetCommand { kRun, kHelp, kVersion, kUsageError };

// Reads the command line (argv[0] is the program). Returns kUsageError with the
// reason in *err for an unknown option, a bad value or a missing document.
SheetCommand ParseSheetArguments(int argc, char** argv, SheetOptions* options,
                                 std::string* err);

// Returns the stylesheet's parameters for the options, as name and value.
std::vector<std::pair<std::string, std::string>> SheetParameters(const SheetOptions& options);

// Returns the output name for a document: its name with ".html" (or ".csv") in
// place of its extension, or added when it has none.
std::string SheetNameFor(const std::string& document, bool csv = false);

// The sheet of the document held in `document` (its bytes) through the stylesheet
// and the platform's XSLT engine, the row sections laid out: what --xslt writes.
// Returns false with the reason in *err.
bool StylesheetSheet(const std::string& stylesheet, const std::string& document,
                     const std::string& document_name, const SheetOptions& options,
                     std::string* out, std::string* err);

// Makes the sheet, by rallyplan-sheet itself or with --xslt through the
// stylesheet, and writes it to `output` through a temporary file, so a failure
// leaves an old sheet whole. Returns false with the reason in *err; never writes
// over the document.
bool MakeSheet(const std::string& stylesheet, const SheetOptions& options,
               const std::string& output, std::string* err);

// Returns the stylesheet beside the running program (`program` is its argv[0]),
// or in the data folder it is installed to; empty when there is none.
std::string FindStylesheet(const std::string& program);

// The program: rallyplan-sheet [options] DOCUMENT [OUTPUT].
int RunSheet(int argc, char** argv);

#endif  // RALLYPLAN_SHEET_SHEET_H_
