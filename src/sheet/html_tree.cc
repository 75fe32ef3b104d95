// The route sheet's tree and its serializer. The rules of layout and escaping
// are libxml2's (2.9) for an html document saved with formatting, as libxslt
// saves an html result, so that the sheet is the same whichever builds it.
#include "sheet/html_tree.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t kNone = UINT32_MAX;
// The name of a text node.
constexpr uint32_t kText = UINT32_MAX;
// Made with the tree and linked nowhere: the content-type meta that the
// serializer puts first in head when head has none.
constexpr uint32_t kMeta = 1;
constexpr char kMetaContent[] = "text/html; charset=UTF-8";

// What the serializer needs to know of a name.
enum : uint32_t {
  // As libxml2's table of HTML elements describes an element:
  kKnown = 1,       // in the table at all
  kEmpty = 2,       // written without content or end tag (br, col, meta)
  kInline = 4,      // no line breaks around it
  kSaveEndTag = 8,  // without children only its start tag is written (li)
  kRawText = 16,    // texts inside are written unescaped (script, style)
  kP = 32,          // named p...: no line breaks inside (p, pre, param)
  kAnchor = 64,     // a: its name attribute is a URI
  // As an attribute:
  kBoolean = 128,  // written as its name alone (nowrap, selected)
  kUri = 256,      // its value %-escaped as a URI (href, src, action)
  kNameOfA = 512,  // "name": a URI on an a element
};

// libxml2's html40ElementTable, in its order, reduced to what the
// serializer reads of it.
struct Description {
  const char* name;
  uint32_t flags;
};
constexpr uint32_t E = kKnown | kEmpty;
constexpr uint32_t I = kKnown | kInline;
constexpr uint32_t B = kKnown;
constexpr Description kElements[] = {
    {"a", I},          {"abbr", I},       {"acronym", I},  {"address", B},
    {"applet", I},     {"area", E},       {"b", I},        {"base", E},
    {"basefont", E | kInline},            {"bdo", I},      {"big", I},
    {"blockquote", B}, {"body", B},       {"br", E | kInline},
    {"button", I},     {"caption", B},    {"center", B},   {"cite", I},
    {"code", I},       {"col", E},        {"colgroup", B}, {"dd", B},
    {"del", I},        {"dfn", I},        {"dir", B},      {"div", B},
    {"dl", B},         {"dt", B},         {"em", I},       {"embed", I},
    {"fieldset", B},   {"font", I},       {"form", B},     {"frame", E},
    {"frameset", B},   {"h1", B},         {"h2", B},       {"h3", B},
    {"h4", B},         {"h5", B},         {"h6", B},       {"head", B},
    {"hr", E},         {"html", B},       {"i", I},        {"iframe", I},
    {"img", E | kInline},                 {"input", E | kInline},
    {"ins", I},        {"isindex", E},    {"kbd", I},      {"label", I},
    {"legend", B},     {"li", B | kSaveEndTag},            {"link", E},
    {"map", I},        {"menu", B},       {"meta", E},     {"noframes", B},
    {"noscript", B},   {"object", I},     {"ol", B},       {"optgroup", B},
    {"option", B},     {"p", B},          {"param", E},    {"pre", B},
    {"q", I},          {"s", I},          {"samp", I},     {"script", I},
    {"select", I},     {"small", I},      {"span", I},     {"strike", I},
    {"strong", I},     {"style", B},      {"sub", I},      {"sup", I},
    {"table", B},      {"tbody", B},      {"td", B},       {"textarea", I},
    {"tfoot", B},      {"th", B},         {"thead", B},    {"title", B},
    {"tr", B},         {"tt", I},         {"u", I},        {"ul", B},
    {"var", I},
};

// The attributes written in minimized form.
const char* const kBooleanAttributes[] = {
    "checked", "compact", "declare",  "defer",    "disabled", "ismap",   "multiple",
    "nohref",  "noresize", "noshade", "nowrap",   "readonly", "selected"};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Compares as libxml2's xmlStrcasecmp does: ASCII letters folded.
int CompareFolded(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const int d = static_cast<unsigned char>(Lower(*a)) - static_cast<unsigned char>(Lower(*b));
    if (d != 0 || *a == '\0') return d;
  }
}

bool SameFolded(const char* a, const char* b) { return CompareFolded(a, b) == 0; }

bool SameFolded(const char* a, size_t size, const char* b) {
  for (size_t i = 0; i < size; ++i, ++b) {
    if (*b == '\0' || Lower(a[i]) != Lower(*b)) return false;
  }
  return *b == '\0';
}

// Names are found in libxml2's tables whatever their case, as libxml2 finds them.
uint32_t LookUpFlags(const char* name) {
  uint32_t flags = 0;
  const Description* end = kElements + sizeof kElements / sizeof kElements[0];
  const Description* found = std::lower_bound(
      kElements, end, name,
      [](const Description& d, const char* n) { return CompareFolded(d.name, n) < 0; });
  if (found != end && SameFolded(found->name, name)) flags = found->flags;
  if (SameFolded(name, "script") || SameFolded(name, "style")) flags |= kRawText;
  if (name[0] == 'p') flags |= kP;
  if (SameFolded(name, "a")) flags |= kAnchor;
  for (const char* known : kBooleanAttributes) {
    if (SameFolded(name, known)) flags |= kBoolean;
  }
  if (SameFolded(name, "href") || SameFolded(name, "action") || SameFolded(name, "src")) {
    flags |= kUri;
  }
  if (SameFolded(name, "name")) flags |= kNameOfA;
  return flags;
}

// Which bytes of a text need more than copying: markup characters, and the
// control characters that libxml2 drops.
struct SpecialBytes {
  bool special[256] = {};
  constexpr SpecialBytes() {
    for (int c = 0; c < 0x20; ++c) special[c] = c != '\t' && c != '\n' && c != '\r';
    for (unsigned char c : {'<', '>', '&'}) special[c] = true;
  }
};
constexpr SpecialBytes kSpecial;

// The length of `text` as a C string, as libxslt would hold it.
size_t CLength(const std::string& text) {
  const void* nul = memchr(text.data(), '\0', text.size());
  return nul ? static_cast<size_t>(static_cast<const char*>(nul) - text.data()) : text.size();
}

// The bytes written so far, in a buffer that grows as needed.
class Output {
 public:
  explicit Output(size_t expected) : bytes_(expected, '\0') {}
  // Makes room for `size` more bytes and returns where they go.
  char* Room(size_t size) {
    if (bytes_.size() - used_ < size) bytes_.resize(std::max(2 * bytes_.size(), used_ + size));
    return &bytes_[used_];
  }
  void Wrote(char* end) { used_ = static_cast<size_t>(end - bytes_.data()); }
  void Put(const char* text, size_t size) {
    memcpy(Room(size), text, size);
    used_ += size;
  }
  void Put(char c) {
    *Room(1) = c;
    ++used_;
  }
  void Put(const std::string& text) { Put(text.data(), text.size()); }
  size_t Used() const { return used_; }
  const char* At(size_t at) const { return bytes_.data() + at; }
  void Cut(size_t size) { used_ = size; }
  std::string Take() {
    bytes_.resize(used_);
    return std::move(bytes_);
  }

 private:
  std::string bytes_;
  size_t used_ = 0;
};

// Writes `text` escaped as libxml2 escapes the text of an html document
// (xmlEncodeEntitiesReentrant) from `out` on, and returns its end: &, < and >
// as entities, other bytes of UTF-8 as they are, control characters but tab,
// LF and CR left out. In an attribute (`attribute`) "<!--...-->" and
// "&{...}" pass as they are, for server-side includes and HTML 4 script macros.
char* Escape(const char* text, size_t size, bool attribute, char* out) {
  const char* end = text + size;
  const char* run = text;
  auto flush = [&](const char* to) {
    memcpy(out, run, static_cast<size_t>(to - run));
    out += to - run;
  };
  auto put = [&](const char* entity, size_t length) {
    memcpy(out, entity, length);
    out += length;
  };
  for (const char* at = text; at < end;) {
    const unsigned char c = static_cast<unsigned char>(*at);
    if (!kSpecial.special[c]) {
      ++at;
      continue;
    }
    flush(at);
    if (c == '<') {
      const char* close = nullptr;
      if (attribute && end - at >= 4 && at[1] == '!' && at[2] == '-' && at[3] == '-') {
        // Searched from the '<' itself, as libxml2 searches: "<!-->" closes at once.
        for (const char* p = at; end - p >= 3 && !close; ++p) {
          if (p[0] == '-' && p[1] == '-' && p[2] == '>') close = p;
        }
      }
      if (close) {
        run = at;
        at = close + 3;
        flush(at);
      } else {
        put("&lt;", 4);
        ++at;
      }
    } else if (c == '>') {
      put("&gt;", 4);
      ++at;
    } else if (c == '&') {
      const char* brace =
          attribute && end - at >= 2 && at[1] == '{'
              ? static_cast<const char*>(memchr(at, '}', static_cast<size_t>(end - at)))
              : nullptr;
      if (brace) {
        run = at;
        at = brace + 1;
        flush(at);
      } else {
        put("&amp;", 5);
        ++at;
      }
    } else {
      ++at;  // a control character: dropped
    }
    run = at;
  }
  flush(end);
  return out;
}

// The most bytes Escape writes for `size` bytes.
size_t EscapedRoom(size_t size) { return 5 * size; }

// libxml2's xmlURIEscapeStr with the characters the html serializer keeps.
void PutUriEscaped(const char* text, size_t size, std::string* out) {
  static const char kHex[] = "0123456789ABCDEF";
  for (size_t i = 0; i < size; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
        (c != 0 && strchr("-_.!~*'()@/:=?;#%&,+<>", c))) {
      out->push_back(static_cast<char>(c));
    } else {
      out->push_back('%');
      out->push_back(kHex[c >> 4]);
      out->push_back(kHex[c & 0xF]);
    }
  }
}

// Writes ` name="value"` as libxml2 writes an attribute of an html element
// (`uri`: a value written as a URI).
void PutAttribute(const char* name, size_t name_size, bool boolean, bool uri, const char* value,
                  size_t size, Output* out) {
  out->Put(' ');
  out->Put(name, name_size);
  if (boolean) return;
  out->Put("=\"", 2);
  if (uri) {
    // Leading blanks go, then what a URI may not hold is %-escaped; that
    // leaves no quote.
    std::string escaped(EscapedRoom(size), '\0');
    escaped.resize(static_cast<size_t>(Escape(value, size, true, &escaped[0]) - escaped.data()));
    const size_t start = std::min(escaped.find_first_not_of(" \t\n\r"), escaped.size());
    std::string written;
    PutUriEscaped(escaped.data() + start, escaped.size() - start, &written);
    out->Put(written);
    out->Put('"');
    return;
  }
  const size_t at = out->Used();
  out->Wrote(Escape(value, size, true, out->Room(EscapedRoom(size))));
  if (memchr(value, '"', size)) {
    // A double quote inside: single quotes around it, or with both kinds
    // inside, double quotes and &quot;.
    const std::string inner(out->At(at), out->Used() - at);
    if (!memchr(value, '\'', size)) {
      out->Cut(at - 1);
      out->Put('\'');
      out->Put(inner);
      out->Put('\'');
      return;
    }
    out->Cut(at);
    for (const char c : inner) {
      if (c == '"') {
        out->Put("&quot;", 6);
      } else {
        out->Put(c);
      }
    }
  }
  out->Put('"');
}

}  // namespace

// What the serializer changes so that the sheet names its encoding, as
// libxml2's htmlSetMetaEncoding does before libxslt saves a result: a meta
// put first in `head`, or the content of an existing content-type `meta`
// written anew.
struct HtmlTree::MetaFix {
  uint32_t head = kNone;
  uint32_t meta = kNone;
  uint32_t content = kNone;  // the attribute rewritten, or kNone to add one
};

HtmlTree::HtmlTree() {
  texts_.reserve(4096);
  items_.push_back({kText, kNone, kNone, kNone, kNone, kNone});
  items_.push_back({Intern("meta"), kNone, kNone, kNone, kNone, kNone});
  Set(kMeta, "http-equiv", "Content-Type");
  Set(kMeta, "content", kMetaContent);
}

uint32_t HtmlTree::Intern(const char* name) {
  // Literals sit a few bytes apart: every bit of the address counts.
  const uint64_t address = reinterpret_cast<uintptr_t>(name);
  Slot& slot = slots_[(address * 0x9E3779B97F4A7C15u) >> 57];
  if (slot.text == name) return slot.name;
  // One entry for each spelling, wherever its literal lives, so that a name
  // is one number.
  uint32_t found = kNone;
  for (uint32_t n = 0; n < names_.size() && found == kNone; ++n) {
    if (strcmp(names_[n].text, name) == 0) found = n;
  }
  if (found == kNone) {
    found = static_cast<uint32_t>(names_.size());
    names_.push_back({name, static_cast<uint32_t>(strlen(name)), LookUpFlags(name)});
  }
  slot.text = name;
  slot.name = found;
  return found;
}

uint32_t HtmlTree::Append(uint32_t parent, uint32_t name) {
  assert(parent < items_.size() && (parent == kDocument || items_[parent].name != kText));
  const uint32_t node = static_cast<uint32_t>(items_.size());
  items_.push_back({name, kNone, kNone, kNone, kNone, kNone});
  Item& p = items_[parent];
  if (p.last_child == kNone) {
    p.first_child = node;
  } else {
    items_[p.last_child].next = node;
  }
  p.last_child = node;
  return node;
}

HtmlTree::Node HtmlTree::Add(Node parent, const char* name) {
  const uint32_t n = Intern(name);
  markup_size_ += 2 * names_[n].size + 6;
  return Append(static_cast<uint32_t>(parent), n);
}

void HtmlTree::Set(Node element, const char* name, const std::string& value) {
  assert(element < items_.size() && element != kDocument && items_[element].name != kText);
  const uint32_t n = Intern(name);
  const size_t size = CLength(value);
  const uint32_t offset = static_cast<uint32_t>(texts_.size());
  texts_.append(value, 0, size);
  Item& item = items_[element];
  for (uint32_t a = item.first; a != kNone; a = attributes_[a].next) {
    if (attributes_[a].name == n) {
      attributes_[a].offset = offset;
      attributes_[a].size = static_cast<uint32_t>(size);
      return;
    }
  }
  markup_size_ += names_[n].size + 4;
  const uint32_t attribute = static_cast<uint32_t>(attributes_.size());
  attributes_.push_back({n, offset, static_cast<uint32_t>(size), kNone});
  if (item.last == kNone) {
    item.first = attribute;
  } else {
    attributes_[item.last].next = attribute;
  }
  item.last = attribute;
}

void HtmlTree::Text(Node parent, const std::string& text) {
  assert(parent < items_.size() && (parent == kDocument || items_[parent].name != kText));
  const size_t size = CLength(text);
  if (size == 0) return;
  const uint32_t last = items_[parent].last_child;
  if (last != kNone && items_[last].name == kText) {
    Item& merged = items_[last];
    if (merged.first + merged.last != texts_.size()) {
      // Bytes were stored since: move the text to the end so that it grows in place.
      const uint32_t moved = static_cast<uint32_t>(texts_.size());
      texts_.append(texts_, merged.first, merged.last);
      merged.first = moved;
    }
    texts_.append(text, 0, size);
    merged.last += static_cast<uint32_t>(size);
    return;
  }
  const uint32_t node = Append(static_cast<uint32_t>(parent), kText);
  items_[node].first = static_cast<uint32_t>(texts_.size());
  items_[node].last = static_cast<uint32_t>(size);
  texts_.append(text, 0, size);
}

// Finds, as htmlSetMetaEncoding does, the html element, its head and a meta
// in it that tells the content type.
HtmlTree::MetaFix HtmlTree::FindMetaFix() const {
  MetaFix fix;
  auto is = [&](uint32_t node, const char* name) {
    return items_[node].name != kText && SameFolded(names_[items_[node].name].text, name);
  };
  uint32_t head = kNone;
  uint32_t cur = items_[kDocument].first_child;
  bool at_meta = false;
  while (cur != kNone) {
    if (is(cur, "html")) break;
    if (is(cur, "head")) {
      head = cur;
      break;
    }
    if (is(cur, "meta")) {
      at_meta = true;
      break;
    }
    cur = items_[cur].next;
  }
  if (cur == kNone) return fix;
  if (!at_meta && head == kNone) {
    const uint32_t html = cur;
    for (cur = items_[html].first_child; cur != kNone; cur = items_[cur].next) {
      if (is(cur, "head")) {
        head = cur;
        break;
      }
      if (is(cur, "meta")) {
        head = html;
        at_meta = true;
        break;
      }
    }
    if (cur == kNone) return fix;
  }
  if (!at_meta) {
    if (items_[head].first_child == kNone) {
      fix.head = head;
      return fix;
    }
    cur = items_[head].first_child;
  }
  for (; cur != kNone; cur = items_[cur].next) {
    if (!is(cur, "meta")) continue;
    bool http = false;
    uint32_t content = kNone;
    for (uint32_t a = items_[cur].first; a != kNone; a = attributes_[a].next) {
      const Attribute& attribute = attributes_[a];
      const char* name = names_[attribute.name].text;
      if (SameFolded(name, "http-equiv") &&
          SameFolded(texts_.data() + attribute.offset, attribute.size, "Content-Type")) {
        http = true;
      } else if (SameFolded(name, "content")) {
        content = a;
      }
      if (http && content != kNone) break;
    }
    if (http && content != kNone) {
      // Rewritten only when it names another encoding.
      std::string named(texts_, attributes_[content].offset, attributes_[content].size);
      for (char& c : named) c = Lower(c);
      if (named.find("utf-8") != std::string::npos) return fix;
      fix.meta = cur;
      // Set by its exact name: a "CONTENT" found above gets a "content" beside it.
      for (uint32_t a = items_[cur].first; a != kNone; a = attributes_[a].next) {
        if (strcmp(names_[attributes_[a].name].text, "content") == 0) {
          fix.content = a;
          break;
        }
      }
      return fix;
    }
  }
  if (head != kNone) fix.head = head;
  return fix;
}

std::string HtmlTree::Html() const {
  const MetaFix fix = FindMetaFix();
  // The tree as the serializer sees it, with the content-type meta in place.
  auto first = [&](uint32_t n) { return n == fix.head ? kMeta : items_[n].first_child; };
  auto last = [&](uint32_t n) {
    return n == fix.head && items_[n].last_child == kNone ? kMeta : items_[n].last_child;
  };
  auto next = [&](uint32_t n) {
    return n == kMeta ? items_[fix.head].first_child : items_[n].next;
  };
  auto is_text = [&](uint32_t n) { return items_[n].name == kText; };
  auto flags = [&](uint32_t n) { return names_[items_[n].name].flags; };

  uint32_t cur = first(kDocument);
  // libxslt saves an empty result as no bytes at all, without even the doctype.
  if (cur == kNone) return std::string();
  Output out(texts_.size() + texts_.size() / 8 + markup_size_ + 256);
  out.Put("<!DOCTYPE html>\n", 16);
  // The elements open around `cur`, the document first. Its name is null in
  // libxml2, so none of the line breaks that look at the parent's name are
  // written at the top level.
  std::vector<uint32_t> open = {kDocument};
  auto parent_named_p = [&] {
    return open.back() == kDocument || (flags(open.back()) & kP) != 0;
  };
  for (;;) {
    const Item& item = items_[cur];
    if (item.name == kText) {
      const char* text = texts_.data() + item.first;
      if (open.back() != kDocument && (flags(open.back()) & kRawText)) {
        out.Put(text, item.last);
      } else {
        out.Wrote(Escape(text, item.last, false, out.Room(EscapedRoom(item.last))));
      }
    } else {
      const Name& name = names_[item.name];
      out.Put('<');
      out.Put(name.text, name.size);
      for (uint32_t a = item.first; a != kNone; a = attributes_[a].next) {
        const Name& attribute = names_[attributes_[a].name];
        const bool fixed = cur == fix.meta && a == fix.content;
        PutAttribute(attribute.text, attribute.size, attribute.flags & kBoolean,
                     (attribute.flags & kUri) ||
                         ((attribute.flags & kNameOfA) && (name.flags & kAnchor)),
                     fixed ? kMetaContent : texts_.data() + attributes_[a].offset,
                     fixed ? sizeof kMetaContent - 1 : attributes_[a].size, &out);
      }
      if (cur == fix.meta && fix.content == kNone) {
        PutAttribute("content", 7, false, false, kMetaContent, sizeof kMetaContent - 1, &out);
      }
      const bool block = (name.flags & kKnown) && !(name.flags & kInline);
      if (name.flags & kEmpty) {
        out.Put('>');  // and its children, if any, are never written
      } else if (first(cur) == kNone) {
        if (name.flags & kSaveEndTag) {
          out.Put('>');
        } else {
          out.Put("></", 3);
          out.Put(name.text, name.size);
          out.Put('>');
        }
      } else {
        out.Put('>');
        const uint32_t child = first(cur);
        if (block && !is_text(child) && child != last(cur) && !(name.flags & kP)) out.Put('\n');
        open.push_back(cur);
        cur = child;
        continue;
      }
      const uint32_t after = next(cur);
      if (block && after != kNone && !is_text(after) && !parent_named_p()) out.Put('\n');
    }
    // Up to the next sibling, closing the elements left on the way.
    for (;;) {
      const uint32_t after = next(cur);
      if (after != kNone) {
        cur = after;
        break;
      }
      cur = open.back();
      open.pop_back();
      if (cur == kDocument) {
        out.Put('\n');
        return out.Take();
      }
      const Name& name = names_[items_[cur].name];
      const bool block = (name.flags & kKnown) && !(name.flags & kInline);
      if (block && !is_text(last(cur)) && first(cur) != last(cur) && !(name.flags & kP)) {
        out.Put('\n');
      }
      out.Put("</", 2);
      out.Put(name.text, name.size);
      out.Put('>');
      if (block && next(cur) != kNone && !is_text(next(cur)) && !parent_named_p()) out.Put('\n');
    }
  }
}

std::string XPathNumber(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return "0";
  if (value > INT_MIN && value < INT_MAX && value == static_cast<int>(value)) {
    return std::to_string(static_cast<int>(value));
  }
  // DBL_DIG (15) significant digits, in exponent form outside 1e-5 .. 1e9;
  // the digits come from to_chars, which rounds the same on every platform.
  constexpr int kDigits = 15;
  char work[64];
  char* end;
  const double magnitude = std::fabs(value);
  if (magnitude > 1e9 || magnitude < 1e-5) {
    end = std::to_chars(work, work + sizeof work, value, std::chars_format::scientific,
                        kDigits - 1)
              .ptr;
  } else {
    const int integer_place = static_cast<int>(std::log10(magnitude));
    const int places = integer_place > 0 ? kDigits - integer_place - 1 : kDigits - integer_place;
    // Most numbers of a sheet have a few decimals, n / 10^d for a small d: when
    // `places` decimals are finer than the double's precision, rounding to
    // them gives n / 10^d itself, and it is written at once.
    static const double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // The double's precision is finer than magnitude * 2^-52.
    if (magnitude * kPowers[places] * 2.220446049250313e-16 < 0.5) {
      for (int d = 1; d <= 6 && d <= places; ++d) {
        const double scaled =
            static_cast<double>(static_cast<int64_t>(magnitude * kPowers[d] + 0.5));
        if (scaled / kPowers[d] != magnitude) continue;
        char digits[24];
        char* digits_end =
            std::to_chars(digits, digits + sizeof digits, static_cast<int64_t>(scaled)).ptr;
        const int length = static_cast<int>(digits_end - digits);
        std::string text = value < 0 ? "-" : "";
        if (length <= d) {
          text += "0.";
          text.append(static_cast<size_t>(d - length), '0');
          text.append(digits, digits_end);
        } else {
          text.append(digits, digits_end - d);
          text += '.';
          text.append(digits_end - d, digits_end);
        }
        return text;
      }
    }
    end = std::to_chars(work, work + sizeof work, value, std::chars_format::fixed, places).ptr;
  }
  // The fraction's trailing zeros go, and its point with them when nothing is left.
  char* exponent = static_cast<char*>(memchr(work, 'e', static_cast<size_t>(end - work)));
  char* fraction_end = exponent ? exponent : end;
  char* keep = fraction_end;
  while (keep[-1] == '0') --keep;
  if (keep[-1] == '.') --keep;
  std::string text(work, keep);
  text.append(fraction_end, end);
  return text;
}
