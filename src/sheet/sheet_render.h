// The route sheet made by rallyplan-sheet itself: the result tree the stylesheet
// builds, built here directly, since an XSLT engine takes seconds over a large
// event that this takes a fraction of a second for.
#ifndef RALLYPLAN_SHEET_SHEET_RENDER_H_
#define RALLYPLAN_SHEET_SHEET_RENDER_H_

#include <string>

#include "sheet/sheet.h"

// The sheet of the document held in `document` (its bytes; `document_name` only
// names it in messages): byte for byte what StylesheetSheet gives with libxslt,
// HTML or CSV as options.csv says. Returns false with the reason in *err when
// the document cannot be read.
bool RenderSheet(const std::string& document, const std::string& document_name,
                 const SheetOptions& options, std::string* out, std::string* err);

#endif  // RALLYPLAN_SHEET_SHEET_RENDER_H_
