// What an element of the event document holds, as both programs read it.
#ifndef RALLYPLAN_DOCUMENT_STORED_VALUE_H_
#define RALLYPLAN_DOCUMENT_STORED_VALUE_H_

#include <tinyxml.h>

#include <string>

// Returns the element's stored value: the text of its first child when that is
// text, otherwise empty; empty for no element.
inline std::string StoredValue(const TiXmlElement* element) {
  const char* text = element ? element->GetText() : nullptr;
  return text ? text : "";
}

#endif  // RALLYPLAN_DOCUMENT_STORED_VALUE_H_
