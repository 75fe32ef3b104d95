// For now the stylesheet itself, while the renderer is written.
#include "sheet/sheet_render.h"

bool RenderSheet(const std::string& document, const std::string& document_name,
                 const SheetOptions& options, std::string* out, std::string* err) {
  const std::string stylesheet = FindStylesheet("rallyplan-sheet");
  if (stylesheet.empty()) {
    *err = "cannot find rallyplan.xsl";
    return false;
  }
  return StylesheetSheet(stylesheet, document, document_name, options, out, err);
}
