// The lists asked after the checks: the event's fuel dumps and its TTs.
#ifndef RALLYPLAN_WIZARD_EVENT_LISTS_H_
#define RALLYPLAN_WIZARD_EVENT_LISTS_H_

#include <tinyxml.h>

// Asks the fuel dumps of the event, each a number and how riders know it.
void EditFuelDumps(TiXmlHandle root);

// Asks the TTs of the event, each one or more TT numbers and a description.
void EditTimedTests(TiXmlHandle root);

#endif  // RALLYPLAN_WIZARD_EVENT_LISTS_H_
