// Whether a document is XML at all, by a conforming parser (libxml2) that loads
// nothing from outside the file: no network, no external DTD, no entities from it.
#ifndef RALLYPLAN_DOCUMENT_XML_CHECK_H_
#define RALLYPLAN_DOCUMENT_XML_CHECK_H_

#include <string>

struct XmlFault {
  int line = 0;
  int column = 0;  // in characters, from 1
  std::string message;
};

// Returns true when `bytes` (UTF-8) are a well-formed XML document in which
// every entity reference is declared; false with the first fault in *fault.
// One linear pass; no tree is built.
bool CheckWellFormed(const std::string& bytes, XmlFault* fault);

#endif  // RALLYPLAN_DOCUMENT_XML_CHECK_H_
