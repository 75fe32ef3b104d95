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
        // Goes on to the next character, past the append below, so done still marks the start of
        // the uncopied run. For "a<b", "a" and the entity are written at i = 1, and done becomes
        // 2.
        continue;
    }
    out->append(text, done, i - done);
    *out += entity;
    done = i + 1;
  }
  // With done equal to the size, this appends nothing.
  out->append(text, done, std::string::npos);
}

std::string CssString(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '<') {
      // The blank ends the hex escape; without it, "<b" would give "\3cb", a different character.
      out += "\\3c ";
    } else if (c == '\\' || c == '"') {
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
  return out;
}

void HtmlPage::Open(const char* name, HtmlAttributes attributes) {
  out += '<';
  out += name;
  for (const auto& a : attributes) {
    out += ' ';
    out += a.first;
    out += "=\"";
    AppendHtmlText(a.second, &out);
    out += '"';
  }
  out += '>';
}
