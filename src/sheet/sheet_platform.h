// The parts of rallyplan-sheet that differ between platforms: the XSLT engine
// (libxslt on Linux, MSXML 6 on Windows), where the program lives, and whether
// two names are one file.
#ifndef RALLYPLAN_SHEET_SHEET_PLATFORM_H_
#define RALLYPLAN_SHEET_SHEET_PLATFORM_H_

#include <string>
#include <utility>
#include <vector>

// Applies the stylesheet read from `stylesheet` to the document held in
// `document` (its bytes; `document_name` only names it in messages), with the
// parameters as strings. With `text` the stylesheet's output method is made
// "text" first. Puts the result, UTF-8, in *out. The document's DTD and
// external entities are never loaded. Returns false with the reason in *err.
bool ApplyStylesheet(const std::string& stylesheet, const std::string& document,
                     const std::string& document_name,
                     const std::vector<std::pair<std::string, std::string>>& parameters,
                     bool text, std::string* out, std::string* err);

// Returns the folder of the running program, or "." when it cannot be told.
std::string ProgramFolder(const std::string& program);

// Returns true when both names exist and are the same file (links followed).
bool SameFile(const std::string& a, const std::string& b);

// Returns true when something of that name exists (a file, a folder, a link).
bool PathExists(const std::string& name);

// The data folder the stylesheet is installed to, for messages.
extern const char kSheetDataDir[];

#endif  // RALLYPLAN_SHEET_SHEET_PLATFORM_H_
