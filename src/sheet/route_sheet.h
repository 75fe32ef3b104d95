// The route sheet of a loaded event document, HTML or CSV, written from the
// schedule the wizard computes; the one that the wizard writes at the end of a run.
#ifndef RALLYPLAN_SHEET_ROUTE_SHEET_H_
#define RALLYPLAN_SHEET_ROUTE_SHEET_H_

#include <tinyxml.h>

#include <string>
#include <vector>

#include "schedule/roster.h"
#include "sheet/sheet_options.h"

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
// with no options would, as readable as the document and no more, and puts its
// name in *sheet_name. Returns false with
// the reason in *err, writing nothing, when it cannot be written or would be
// written over the document.
bool WriteSheetBeside(const TiXmlDocument& document, std::string* sheet_name, std::string* err);

#endif  // RALLYPLAN_SHEET_ROUTE_SHEET_H_
