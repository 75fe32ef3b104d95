// The event document as text: the same bytes as TinyXML's own printer writes,
// put together without its temporary strings.
#ifndef RALLYPLAN_DOCUMENT_DOCUMENT_PRINTER_H_
#define RALLYPLAN_DOCUMENT_DOCUMENT_PRINTER_H_

#include <tinyxml.h>

#include <string>

// Appends to *out what a TiXmlPrinter set to `indent` and `line_break` makes of
// the document.
void PrintDocument(const TiXmlDocument& document, const char* indent, const char* line_break,
                   std::string* out);

#endif  // RALLYPLAN_DOCUMENT_DOCUMENT_PRINTER_H_
