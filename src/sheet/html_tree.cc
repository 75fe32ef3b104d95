// The route sheet's tree and its serializer. The rules of layout and escaping
// are libxml2's (2.9) for an html document saved with formatting, as libxslt
// saves an html result, so that the sheet is the same whichever builds it.
#include "sheet/html_tree.h"

#include <cassert>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kNone = UINT32_MAX;
// Made with the tree and linked nowhere: the content-type meta that the
// serializer puts first in head when head has none.
constexpr uint32_t kMeta = 1;
constexpr char kMetaContent[] = "text/html; charset=UTF-8";

// How libxml2's table of HTML elements describes an element.
enum : uint8_t {
  kKnown = 1,       // in the table at all
  kEmpty = 2,       // written without content or end tag (br, col, meta)
  kInline = 4,      // no line breaks around it
  kSaveEndTag = 8,  // without children only its start tag is written (li)
  kRawText = 16,    // texts inside are written unescaped (script, style)
  kP = 32,          // named p...: no line breaks inside (p, pre, param)
};

struct Description {
  const char* name;
  uint8_t flags;
};

// libxml2's html40ElementTable, in its order, reduced to what the
// serializer reads of it.
constexpr uint8_t E = kKnown | kEmpty;
constexpr uint8_t I = kKnown | kInline;
constexpr uint8_t B = kKnown;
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

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Compares as libxml2's xmlStrcasecmp does: ASCII letters folded.
int CompareFolded(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const int d = static_cast<unsigned char>(Lower(*a)) - static_cast<unsigned char>(Lower(*b));
    if (d != 0 || *a == '\0') return d;
  }
}

bool SameFolded(const char* a, const char* b) { return CompareFolded(a, b) == 0; }

// Element names are found in the table whatever their case, as libxml2 finds them.
uint8_t LookUpFlags(const char* name) {
  size_t low = 0, high = sizeof kElements / sizeof kElements[0];
  uint8_t flags = 0;
  while (low < high) {
    const size_t mid = (low + high) / 2;
    const int d = CompareFolded(name, kElements[mid].name);
    if (d == 0) {
      flags = kElements[mid].flags;
      break;
    }
    if (d < 0) {
      high = mid;
    } else {
      low = mid + 1;
    }
  }
  if (SameFolded(name, "script") || SameFolded(name, "style")) flags |= kRawText;
  if (name[0] == 'p') flags |= kP;
  return flags;
}

// The flags of the few names a sheet uses, found once each: the names are
// literals, so one pointer is one name.
class FlagCache {
 public:
  uint8_t Of(const char* name) {
    Slot& slot = slots_[(reinterpret_cast<uintptr_t>(name) >> 2) % kSlots];
    if (slot.name != name) {
      slot.name = name;
      slot.flags = LookUpFlags(name);
    }
    return slot.flags;
  }

 private:
  static constexpr size_t kSlots = 251;
  struct Slot {
    const char* name = nullptr;
    uint8_t flags = 0;
  };
  Slot slots_[kSlots];
};

// Which bytes of a text need more than copying: markup characters, and the
// control characters that libxml2 drops.
struct SpecialBytes {
  bool text[256] = {};
  bool attribute[256] = {};
  constexpr SpecialBytes() {
    for (int c = 0; c < 0x20; ++c) text[c] = attribute[c] = c != '\t' && c != '\n' && c != '\r';
    text['<'] = text['>'] = text['&'] = true;
    attribute['<'] = attribute['>'] = attribute['&'] = true;
  }
};
constexpr SpecialBytes kSpecial;

// Appends `text` escaped as libxml2 escapes the text of an html document
// (xmlEncodeEntitiesReentrant): &, < and > as entities, other bytes of
// UTF-8 as they are, control characters but tab, LF and CR left out. In an
// attribute (`attribute`) "<!--...-->" and "&{...}" pass as they are, for
// server-side includes and HTML 4 script macros.
void AppendEscaped(const char* text, size_t size, bool attribute, std::string* out) {
  const bool* special = attribute ? kSpecial.attribute : kSpecial.text;
  const char* end = text + size;
  const char* run = text;
  for (const char* at = text; at < end;) {
    const unsigned char c = static_cast<unsigned char>(*at);
    if (!special[c]) {
      ++at;
      continue;
    }
    out->append(run, at);
    if (c == '<') {
      const char* close = nullptr;
      if (attribute && end - at >= 4 && at[1] == '!' && at[2] == '-' && at[3] == '-') {
        // Searched from the '<' itself, as libxml2 searches: "<!-->" closes at once.
        for (const char* p = at; end - p >= 3 && !close; ++p) {
          if (p[0] == '-' && p[1] == '-' && p[2] == '>') close = p;
        }
      }
      if (close) {
        out->append(at, close + 3);
        at = close + 3;
      } else {
        out->append("&lt;");
        ++at;
      }
    } else if (c == '>') {
      out->append("&gt;");
      ++at;
    } else if (c == '&') {
      const char* brace = attribute && end - at >= 2 && at[1] == '{'
                              ? static_cast<const char*>(memchr(at, '}', end - at))
                              : nullptr;
      if (brace) {
        out->append(at, brace + 1);
        at = brace + 1;
      } else {
        out->append("&amp;");
        ++at;
      }
    } else {
      ++at;  // a control character: dropped
    }
    run = at;
  }
  out->append(run, end);
}

// The attributes whose values libxml2 writes as URIs, %-escaping what a URI
// may not hold.
bool IsUriAttribute(const char* name, const char* element) {
  return SameFolded(name, "href") || SameFolded(name, "action") || SameFolded(name, "src") ||
         (SameFolded(name, "name") && SameFolded(element, "a"));
}

// libxml2's xmlURIEscapeStr with the characters the html serializer keeps.
void AppendUriEscaped(const std::string& value, std::string* out) {
  static const char kHex[] = "0123456789ABCDEF";
  for (const char ch : value) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
        (c != 0 && strchr("-_.!~*'()@/:=?;#%&,+<>", c))) {
      out->push_back(ch);
    } else {
      out->push_back('%');
      out->push_back(kHex[c >> 4]);
      out->push_back(kHex[c & 0xF]);
    }
  }
}

// The attributes written in minimized form, name alone.
bool IsBooleanAttribute(const char* name) {
  static const char* const kNames[] = {"checked",  "compact",  "declare", "defer",   "disabled",
                                       "ismap",    "multiple", "nohref",  "noresize", "noshade",
                                       "nowrap",   "readonly", "selected"};
  for (const char* known : kNames) {
    if (SameFolded(name, known)) return true;
  }
  return false;
}

// Appends ` name="value"` as libxml2 writes an attribute of an html element.
void AppendAttribute(const char* element, const char* name, const char* value, size_t size,
                     std::string* out) {
  out->push_back(' ');
  out->append(name);
  if (IsBooleanAttribute(name)) return;
  out->push_back('=');
  if (IsUriAttribute(name, element)) {
    std::string escaped;
    AppendEscaped(value, size, true, &escaped);
    const size_t start = escaped.find_first_not_of(" \t\n\r");
    out->push_back('"');
    AppendUriEscaped(start == std::string::npos ? std::string() : escaped.substr(start), out);
    out->push_back('"');
    return;
  }
  const size_t at = out->size() + 1;
  out->push_back('"');
  AppendEscaped(value, size, true, out);
  // A double quote in the value: single quotes around it, or with both kinds
  // inside, double quotes and &quot;.
  const size_t quote = out->find('"', at);
  if (quote != std::string::npos) {
    if (out->find('\'', at) == std::string::npos) {
      (*out)[at - 1] = '\'';
      out->push_back('\'');
      return;
    }
    std::string tail = out->substr(quote);
    out->resize(quote);
    for (const char c : tail) {
      if (c == '"') {
        out->append("&quot;");
      } else {
        out->push_back(c);
      }
    }
  }
  out->push_back('"');
}

// The length of `text` as a C string, as libxslt would hold it.
size_t CLength(const std::string& text) {
  const void* nul = memchr(text.data(), '\0', text.size());
  return nul ? static_cast<size_t>(static_cast<const char*>(nul) - text.data()) : text.size();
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
  items_.push_back({nullptr, kNone, kNone, kNone, kNone, kNone, kNone});
  items_.push_back({"meta", kNone, kNone, kNone, kNone, kNone, kNone});
  Set(kMeta, "http-equiv", "Content-Type");
  Set(kMeta, "content", kMetaContent);
}

uint32_t HtmlTree::Append(uint32_t parent, const char* name) {
  assert(parent < items_.size() && (parent == kDocument || items_[parent].name));
  const uint32_t node = static_cast<uint32_t>(items_.size());
  items_.push_back({name, parent, kNone, kNone, kNone, kNone, kNone});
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
  markup_size_ += 2 * strlen(name) + 6;
  return Append(static_cast<uint32_t>(parent), name);
}

void HtmlTree::Set(Node element, const char* name, const std::string& value) {
  assert(element < items_.size() && items_[element].name);
  const size_t size = CLength(value);
  const uint32_t offset = static_cast<uint32_t>(texts_.size());
  texts_.append(value, 0, size);
  Item& item = items_[element];
  for (uint32_t a = item.first; a != kNone; a = attributes_[a].next) {
    if (strcmp(attributes_[a].name, name) == 0) {
      attributes_[a].offset = offset;
      attributes_[a].size = static_cast<uint32_t>(size);
      return;
    }
  }
  markup_size_ += strlen(name) + 4;
  const uint32_t attribute = static_cast<uint32_t>(attributes_.size());
  attributes_.push_back({name, offset, static_cast<uint32_t>(size), kNone});
  if (item.last == kNone) {
    item.first = attribute;
  } else {
    attributes_[item.last].next = attribute;
  }
  item.last = attribute;
}

void HtmlTree::Text(Node parent, const std::string& text) {
  const size_t size = CLength(text);
  if (size == 0) return;
  const uint32_t last = items_[parent].last_child;
  if (last != kNone && !items_[last].name) {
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
  const uint32_t node = Append(static_cast<uint32_t>(parent), nullptr);
  items_[node].first = static_cast<uint32_t>(texts_.size());
  items_[node].last = static_cast<uint32_t>(size);
  texts_.append(text, 0, size);
}

// Finds, as htmlSetMetaEncoding does, the html element, its head and a meta
// in it that tells the content type.
HtmlTree::MetaFix HtmlTree::FindMetaFix() const {
  MetaFix fix;
  auto is = [&](uint32_t node, const char* name) {
    return items_[node].name && SameFolded(items_[node].name, name);
  };
  uint32_t head = kNone;
  uint32_t cur = items_[kDocument].first_child;
  bool at_meta = false;
  while (cur != kNone && !at_meta) {
    if (is(cur, "html")) break;
    if (is(cur, "head")) {
      head = cur;
      break;
    }
    if (is(cur, "meta")) at_meta = true;
    if (!at_meta) cur = items_[cur].next;
  }
  if (cur == kNone) return fix;
  if (!at_meta && head == kNone) {
    for (cur = items_[cur].first_child; cur != kNone; cur = items_[cur].next) {
      if (is(cur, "head")) {
        head = cur;
        break;
      }
      if (is(cur, "meta")) {
        head = items_[cur].parent;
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
      const std::string value(texts_, attribute.offset, attribute.size);
      if (SameFolded(attribute.name, "http-equiv") && SameFolded(value.c_str(), "Content-Type")) {
        http = true;
      } else if (SameFolded(attribute.name, "content")) {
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
        if (strcmp(attributes_[a].name, "content") == 0) {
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
  auto next = [&](uint32_t n) { return n == kMeta ? items_[fix.head].first_child : items_[n].next; };
  auto parent_of = [&](uint32_t n) { return n == kMeta ? fix.head : items_[n].parent; };
  auto is_text = [&](uint32_t n) { return !items_[n].name; };

  uint32_t cur = first(kDocument);
  uint32_t parent = kDocument;
  // libxslt saves an empty result as no bytes at all, without even the doctype.
  if (cur == kNone) return std::string();
  std::string out;
  out.reserve(texts_.size() + texts_.size() / 8 + markup_size_ + 256);
  out.append("<!DOCTYPE html>\n");
  FlagCache cache;
  // libxml2's walk: the document's name is null, so none of the line breaks
  // that look at the parent's name are written at its top level.
  auto parent_named_p = [&](uint32_t p) {
    return p == kDocument || (cache.Of(items_[p].name) & kP) != 0;
  };
  for (;;) {
    const Item& item = items_[cur];
    if (!item.name) {
      const char* text = texts_.data() + item.first;
      if (parent != kDocument && (cache.Of(items_[parent].name) & kRawText)) {
        out.append(text, item.last);
      } else {
        AppendEscaped(text, item.last, false, &out);
      }
    } else {
      const uint8_t flags = cache.Of(item.name);
      out.push_back('<');
      out.append(item.name);
      for (uint32_t a = item.first; a != kNone; a = attributes_[a].next) {
        const Attribute& attribute = attributes_[a];
        if (cur == fix.meta && a == fix.content) {
          AppendAttribute(item.name, attribute.name, kMetaContent, sizeof kMetaContent - 1, &out);
        } else {
          AppendAttribute(item.name, attribute.name, texts_.data() + attribute.offset,
                          attribute.size, &out);
        }
      }
      if (cur == fix.meta && fix.content == kNone) {
        AppendAttribute(item.name, "content", kMetaContent, sizeof kMetaContent - 1, &out);
      }
      const bool block = (flags & kKnown) && !(flags & kInline);
      if (flags & kEmpty) {
        out.push_back('>');  // and its children, if any, are never written
      } else if (first(cur) == kNone) {
        if (flags & kSaveEndTag) {
          out.push_back('>');
        } else {
          out.append("></");
          out.append(item.name);
          out.push_back('>');
        }
      } else {
        out.push_back('>');
        const uint32_t child = first(cur);
        if (block && !is_text(child) && child != last(cur) && !(flags & kP)) out.push_back('\n');
        parent = cur;
        cur = child;
        continue;
      }
      const uint32_t after = next(cur);
      if (block && after != kNone && !is_text(after) && !parent_named_p(parent)) {
        out.push_back('\n');
      }
    }
    // Up to the next sibling, closing the elements left on the way.
    for (;;) {
      const uint32_t after = next(cur);
      if (after != kNone) {
        cur = after;
        break;
      }
      cur = parent;
      if (cur == kDocument) {
        out.push_back('\n');
        return out;
      }
      parent = parent_of(cur);
      const char* name = items_[cur].name;
      const uint8_t flags = cache.Of(name);
      const bool block = (flags & kKnown) && !(flags & kInline);
      if (block && !is_text(last(cur)) && first(cur) != last(cur) && !(flags & kP)) {
        out.push_back('\n');
      }
      out.append("</");
      out.append(name);
      out.push_back('>');
      if (block && next(cur) != kNone && !is_text(next(cur)) && !parent_named_p(parent)) {
        out.push_back('\n');
      }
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
  std::to_chars_result made;
  const double magnitude = std::fabs(value);
  if (magnitude > 1e9 || magnitude < 1e-5) {
    made = std::to_chars(work, work + sizeof work, value, std::chars_format::scientific,
                         kDigits - 1);
  } else {
    const int integer_place = static_cast<int>(std::log10(magnitude));
    const int fraction_place =
        integer_place > 0 ? kDigits - integer_place - 1 : kDigits - integer_place;
    made = std::to_chars(work, work + sizeof work, value, std::chars_format::fixed,
                         fraction_place);
  }
  std::string text(work, made.ptr);
  // The fraction's trailing zeros go, and its point with them when nothing is left.
  const size_t exponent = text.find('e');
  const size_t fraction_end = exponent == std::string::npos ? text.size() : exponent;
  size_t keep = text.find_last_not_of('0', fraction_end - 1);
  if (text[keep] != '.') ++keep;
  text.erase(keep, fraction_end - keep);
  return text;
}
