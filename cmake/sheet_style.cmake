# Writes sheet_style.h: the CSS of the route sheet, taken from the stylesheet's
# "style" template, so that the sheet rallyplan-sheet makes itself and the one a
# browser makes share one copy of it.
file(READ "${STYLESHEET}" xsl)
string(REGEX MATCH "<xsl:template name=\"style\">[ \n]*<xsl:text>([^<]*)</xsl:text>" found "${xsl}")
if(NOT found)
  message(FATAL_ERROR "${STYLESHEET}: no style template with one xsl:text")
endif()
set(css "${CMAKE_MATCH_1}")
if(css MATCHES "[&]" OR css MATCHES "\\)css\"")
  message(FATAL_ERROR "${STYLESHEET}: the style text holds '&' or ')css\"'")
endif()
file(WRITE "${OUTPUT}.new"
  "// Made from the stylesheet's style template when the build is configured.\n"
  "#ifndef RALLYPLAN_SHEET_SHEET_STYLE_H_\n#define RALLYPLAN_SHEET_SHEET_STYLE_H_\n\n"
  "constexpr char kSheetStyle[] = R\"css(${css})css\";\n\n"
  "#endif  // RALLYPLAN_SHEET_SHEET_STYLE_H_\n")
configure_file("${OUTPUT}.new" "${OUTPUT}" COPYONLY)
file(REMOVE "${OUTPUT}.new")
