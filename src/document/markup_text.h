// Text on its way into the HTML pages the programs write.
#ifndef RALLYPLAN_DOCUMENT_MARKUP_TEXT_H_
#define RALLYPLAN_DOCUMENT_MARKUP_TEXT_H_

#include <string>

// Appends `text` escaped as HTML text or as an attribute's value in quotes.
void AppendHtmlText(const std::string& text, std::string* out);

#endif  // RALLYPLAN_DOCUMENT_MARKUP_TEXT_H_
