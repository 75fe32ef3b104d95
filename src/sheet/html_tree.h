// The route sheet as a tree of elements, attributes and texts, written out
// byte for byte as libxslt writes the stylesheet's html result, and numbers
// written as XPath's string() writes them.
#ifndef RALLYPLAN_SHEET_HTML_TREE_H_
#define RALLYPLAN_SHEET_HTML_TREE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A result tree of elements, attributes and texts, written out as libxslt writes
// an html result with indent="yes", encoding UTF-8 and doctype-system
// "about:legacy-compat".
class HtmlTree {
 public:
  using Node = size_t;
  static constexpr Node kDocument = 0;
  HtmlTree();
  // Appends an element named `name` (a string literal: it is not copied) as the last child.
  Node Add(Node parent, const char* name);
  // Sets an attribute; a second Set of the same name replaces its value in place.
  void Set(Node element, const char* name, const std::string& value);
  // Appends text as the last child; merged into a text node just before it, as
  // libxslt merges; nothing at all for "".
  void Text(Node parent, const std::string& text);
  // The whole document as bytes, exactly as libxslt serializes the same tree.
  std::string Html() const;

 private:
  struct Item {
    const char* name;  // null for a text
    uint32_t parent;
    uint32_t first_child;
    uint32_t last_child;
    uint32_t next;
    // An element's attributes, or a text's bytes in texts_.
    uint32_t first;
    uint32_t last;
  };
  struct Attribute {
    const char* name;
    uint32_t offset;  // the value's bytes in texts_
    uint32_t size;
    uint32_t next;
  };
  struct MetaFix;

  uint32_t Append(uint32_t parent, const char* name);
  MetaFix FindMetaFix() const;

  std::vector<Item> items_;
  std::vector<Attribute> attributes_;
  // Every text and attribute value, one after another.
  std::string texts_;
  // About how many bytes the markup takes, to reserve the output at once.
  size_t markup_size_ = 0;
};

// A number as XPath's string() gives it in libxml2 (xmlXPathCastNumberToString):
// "NaN", "Infinity", "-Infinity", "0" for both zeros, integers plainly, others as
// libxml2 formats them (it switches to exponent form outside 1e-5 .. 1e9).
std::string XPathNumber(double value);

#endif  // RALLYPLAN_SHEET_HTML_TREE_H_
