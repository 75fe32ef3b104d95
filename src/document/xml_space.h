// XML's white space, the S of its grammar: space, tab, line feed and carriage
// return. A document's markup is spaced with it, and a stored value that holds
// nothing else holds no text.
#ifndef RALLYPLAN_DOCUMENT_XML_SPACE_H_
#define RALLYPLAN_DOCUMENT_XML_SPACE_H_

#include <string>

inline bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Returns true when the text holds anything but XML white space.
inline bool HasText(const std::string& text) {
  for (char c : text) {
    if (!IsXmlSpace(c)) return true;
  }
  return false;
}

#endif  // RALLYPLAN_DOCUMENT_XML_SPACE_H_
