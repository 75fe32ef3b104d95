// The per-row parts of the route sheet, the check crews' sheets and the rider
// cards, laid out from the opening times that the stylesheet lists.
#ifndef RALLYPLAN_SHEET_ROW_SECTIONS_H_
#define RALLYPLAN_SHEET_ROW_SECTIONS_H_

#include <string>

// The rows of riders and how late a rider may be, as the command line gives them.
struct RowSpan {
  int first = 0;
  int last = 0;
  int late = 60;
};

// Replaces the stylesheet's <template class="row-times"> element in the HTML
// sheet with a crew sheet for each check it lists and a card for each row.
// Leaves a sheet without that element as it is. Returns false, the sheet
// unchanged, when the element is not in the form the stylesheet writes.
bool ExpandRowSections(const RowSpan& rows, std::string* sheet);

#endif  // RALLYPLAN_SHEET_ROW_SECTIONS_H_
