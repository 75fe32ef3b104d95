// Text on its way into the HTML pages the programs write, and the page builder
// they write them with.
#ifndef RALLYPLAN_DOCUMENT_MARKUP_TEXT_H_
#define RALLYPLAN_DOCUMENT_MARKUP_TEXT_H_

#include <initializer_list>
#include <string>
#include <utility>

// Appends `text` escaped as HTML text or as an attribute's value in quotes.
void AppendHtmlText(const std::string& text, std::string* out);

// Returns `text` as the inside of a CSS string in double quotes, for a page's
// running header: backslash, quote and "<" escaped, so that no text ends the
// string or the style element.
std::string CssString(const std::string& text);

using HtmlAttributes = std::initializer_list<std::pair<const char*, std::string>>;

// A page being written: elements put into one string, every text and attribute
// value escaped on its way in. The small writes are inline: a page has
// thousands of cells, their markup given as literals the compiler measures. Raw takes markup the
// writer spells itself, never a text from a document, a roster or a records file.
struct HtmlPage {
  std::string out;

  void Text(const std::string& text) { AppendHtmlText(text, &out); }
  void Raw(const char* markup) { out += markup; }
  void Raw(const std::string& markup) { out += markup; }

  // <name a="v" ...>, the values escaped.
  void Open(const char* name, HtmlAttributes attributes = {});
  void Close(const char* name) {
    out += "</";
    out += name;
    out += '>';
  }
  // Text between two pieces of markup given whole: `open` and `close`.
  void Between(const char* open, const std::string& text, const char* close) {
    out += open;
    Text(text);
    out += close;
  }
  // A whole element of text, with a class when `cls` is not null.
  void Element(const char* name, const char* cls, const std::string& text) {
    out += '<';
    out += name;
    if (cls) {
      out += " class=\"";
      out += cls;
      out += '"';
    }
    out += '>';
    Text(text);
    Close(name);
  }
  // The same on a line of its own.
  void Line(const char* name, const char* cls, const std::string& text) {
    Element(name, cls, text);
    out += '\n';
  }
};

#endif  // RALLYPLAN_DOCUMENT_MARKUP_TEXT_H_
