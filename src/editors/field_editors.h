// Questions bound to elements of the document: find or add a named child, step to
// the next one of the same name, ask for an element's text and write it back.
#ifndef RALLYPLAN_EDITORS_FIELD_EDITORS_H_
#define RALLYPLAN_EDITORS_FIELD_EDITORS_H_

#include <tinyxml.h>

#include <string>

#include "document/stored_value.h"

// Returns the parent's first child node whose value is `name` when it is an
// element, otherwise null.
TiXmlElement* FindChild(TiXmlHandle parent, const char* name);

// Returns the parent's first child node whose value is `name` when it is an
// element, otherwise a new element appended as the parent's last child. Never
// null; also stored in *place if given.
TiXmlElement* FindOrAppendChild(TiXmlHandle parent, const char* name, TiXmlHandle* place = nullptr);

// Returns the next sibling element named `name` after `current`, or a new element
// appended as the parent's last child. Never null; also stored in *place if given.
TiXmlElement* NextOrAppendSibling(TiXmlHandle parent, TiXmlElement* current, const char* name,
                                  TiXmlHandle* place = nullptr);

// Asks `question` with the text of the parent's child `name` pre-typed. Returns
// the element holding the answer as its only content, or null after removing the
// element when the answer is empty.
TiXmlElement* EditText(TiXmlHandle parent, const char* name, const char* question);

// Makes `text` the only content of the element; attributes stay.
void SetText(TiXmlElement* element, const std::string& text);

// Makes `text` the only content of the parent's child `name`, added if missing;
// its attributes stay.
void ReplaceText(TiXmlHandle parent, const char* name, const std::string& text);

#endif  // RALLYPLAN_EDITORS_FIELD_EDITORS_H_
