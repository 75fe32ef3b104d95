// The route sheet as a standalone HTML file: the event document through the
// stylesheet, for any browser, including those that no longer apply XSLT.
#ifndef RALLYPLAN_SHEET_SHEET_H_
#define RALLYPLAN_SHEET_SHEET_H_

#include <string>

// Returns the output name for a document: its name with ".html" in place of its
// extension, or added when it has none.
std::string SheetNameFor(const std::string& document);

// Applies the stylesheet to the document and writes the HTML to `output`.
// Returns false with the reason in *err; never writes over the document.
bool MakeSheet(const std::string& stylesheet, const std::string& document,
               const std::string& output, std::string* err);

// Returns the stylesheet beside the running program (`program` is its argv[0]),
// or in the data folder it is installed to; empty when there is none.
std::string FindStylesheet(const std::string& program);

// The program: rallyplan-sheet DOCUMENT [OUTPUT].
int RunSheet(int argc, char** argv);

#endif  // RALLYPLAN_SHEET_SHEET_H_
