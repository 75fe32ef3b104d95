// The escaping of text for HTML.
#include "document/markup_text.h"

void AppendHtmlText(const std::string& text, std::string* out) {
  // Runs without markup characters, most texts whole, go in one piece.
  size_t done = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char* entity;
    switch (text[i]) {
      case '&':
        entity = "&amp;";
        break;
      case '<':
        entity = "&lt;";
        break;
      case '>':
        entity = "&gt;";
        break;
      case '"':
        entity = "&quot;";
        break;
      default:
        continue;
    }
    out->append(text, done, i - done);
    *out += entity;
    done = i + 1;
  }
  out->append(text, done, std::string::npos);
}
