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
    uint32_t name;  // in names_, or kText
    uint32_t first_child;
    uint32_t last_child;
    uint32_t next;
    // An element's attributes, or a text's bytes in texts_.
    uint32_t first;
    uint32_t last;
  };
  struct Attribute {
    uint32_t name;  // in names_
    uint32_t offset;  // the value's bytes in texts_
    uint32_t size;
    uint32_t next;
  };
  // An element or attribute name, once for each spelling, with what the
  // serializer needs to know of it.
  struct Name {
    const char* text;
    uint32_t size;
    uint32_t flags;
  };
  struct Slot {
    const char* text = nullptr;
    uint32_t name = 0;
  };
  // The nodes, in blocks that never move: a large tree is written into
  // memory once, not copied again and again as it grows.
  class Items {
   public:
    Item& operator[](size_t n) { return blocks_[n >> kBits][n & kMask]; }
    const Item& operator[](size_t n) const { return blocks_[n >> kBits][n & kMask]; }
    size_t size() const { return size_; }
    void push_back(const Item& item) {
      if ((size_ & kMask) == 0) {
        blocks_.emplace_back();
        blocks_.back().reserve(kMask + 1);
      }
      blocks_.back().push_back(item);
      ++size_;
    }

   private:
    static constexpr size_t kBits = 13;
    static constexpr size_t kMask = (size_t{1} << kBits) - 1;
    std::vector<std::vector<Item>> blocks_;
    size_t size_ = 0;
  };
  struct MetaFix;

  uint32_t Intern(const char* name);
  uint32_t Append(uint32_t parent, uint32_t name);
  MetaFix FindMetaFix() const;

  Items items_;
  std::vector<Attribute> attributes_;
  std::vector<Name> names_;
  // The names by the address of their literal, so that most are found at once.
  Slot slots_[128];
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
