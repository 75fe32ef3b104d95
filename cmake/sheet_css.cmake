# Writes sheet_css.h: the route sheet's CSS (src/sheet/sheet.css) as a string
# constant, so that the programs need no file beside them to make the sheet.
file(READ "${CSS}" css)
if(css MATCHES "\\)css\"" OR css MATCHES "</")
  message(FATAL_ERROR "${CSS}: the style holds ')css\"' or '</'")
endif()
file(WRITE "${OUTPUT}.new"
  "// Made from src/sheet/sheet.css when the programs are built.\n"
  "#ifndef RALLYPLAN_SHEET_SHEET_CSS_H_\n#define RALLYPLAN_SHEET_SHEET_CSS_H_\n\n"
  "constexpr char kSheetCss[] = R\"css(${css})css\";\n\n"
  "#endif  // RALLYPLAN_SHEET_SHEET_CSS_H_\n")
configure_file("${OUTPUT}.new" "${OUTPUT}" COPYONLY)
file(REMOVE "${OUTPUT}.new")
