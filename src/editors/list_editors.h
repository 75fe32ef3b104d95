// Runs of same-named elements asked one entry at a time, each stored entry
// pre-typed, until the first empty answer; and the label of a check.
#ifndef RALLYPLAN_EDITORS_LIST_EDITORS_H_
#define RALLYPLAN_EDITORS_LIST_EDITORS_H_

#include <tinyxml.h>

// Asks the run of the parent's children named `name`. Returns the number of
// non-empty answers; the empty answer that ends the run removes its entry.
int EditTextList(TiXmlHandle parent, const char* name, const char* question);

// Asks the fuel dumps of the event, each a number and how riders know it.
void EditFuelDumps(TiXmlHandle root);

// Asks the TTs of the event, each one or more TT numbers and a description.
void EditTimedTests(TiXmlHandle root);

// Labels the check "Start" for number 0, otherwise "Check " and the number.
void LabelCheck(TiXmlHandle check, int number);

#endif  // RALLYPLAN_EDITORS_LIST_EDITORS_H_
