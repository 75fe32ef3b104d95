// Runs of same-named elements asked one entry at a time, each stored entry
// pre-typed, until the first empty answer.
#ifndef RALLYPLAN_EDITORS_LIST_EDITORS_H_
#define RALLYPLAN_EDITORS_LIST_EDITORS_H_

#include <tinyxml.h>

// Asks the run of the parent's children named `name`. Returns the number of
// non-empty answers; the empty answer that ends the run removes its entry.
int EditTextList(TiXmlHandle parent, const char* name, const char* question);

#endif  // RALLYPLAN_EDITORS_LIST_EDITORS_H_
