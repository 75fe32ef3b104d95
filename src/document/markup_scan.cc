// The markup scan: TinyXML ends every "<?" and "<!" construct at its first ">",
// takes "<?xml..." for a declaration wherever it stands, and parses nested
// elements by recursion; the scan finds where any of that would go wrong.
#include "document/markup_scan.h"

#include <utility>

#include "document/xml_space.h"

namespace {

constexpr char kUnclosed[] = "this markup is not closed";
constexpr char kInstructionHoldsGreater[] =
    "a processing instruction holding '>' cannot be read by this program";
constexpr char kDeclarationNotRead[] =
    "a document type declaration with an internal subset or a quoted '>' cannot be read "
    "by this program";
constexpr char kElementNotRead[] =
    "an element whose name begins with ':' cannot be read by this program";

bool StartsWith(const std::string& b, size_t p, const char* text) {
  return b.compare(p, std::char_traits<char>::length(text), text) == 0;
}

// "<?xml" followed by anything but white space: a PI whose name begins with
// "xml", such as the stylesheet instruction.
bool IsXmlNamedInstruction(const std::string& b, size_t p) {
  return p + 5 < b.size() && (b[p + 2] == 'x' || b[p + 2] == 'X') &&
         (b[p + 3] == 'm' || b[p + 3] == 'M') && (b[p + 4] == 'l' || b[p + 4] == 'L') &&
         !IsXmlSpace(b[p + 5]);
}

// TinyXML reads these as elements; anything else after "<" but "/", "!" and
// "?" it keeps as an uninterpreted node that ends at the first ">".
bool StartsElement(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
         static_cast<unsigned char>(c) >= 0x7F;
}

void Fault(size_t p, std::string what, MarkupScan* scan) {
  scan->fault_offset = p;
  scan->fault = std::move(what);
}

// Returns the offset behind the ">" that ends the start tag at p, honouring
// quoted attribute values as TinyXML does, or npos when it is not closed.
size_t StartTagEnd(const std::string& b, size_t p, bool* empty) {
  const char* const data = b.data();
  const size_t size = b.size();
  for (size_t i = p + 1; i < size; ++i) {
    const char c = data[i];
    if (c == '>') {
      *empty = data[i - 1] == '/';
      return i + 1;
    }
    if (c == '"' || c == '\'') {
      i = b.find(c, i + 1);
      if (i == std::string::npos) return i;
    }
  }
  return std::string::npos;
}

// Returns the offset behind a "<!" construct other than a comment or CDATA:
// where TinyXML ends it, at the first ">". Sets *misread when XML would end it
// elsewhere or it declares what TinyXML cannot use: an internal subset, or a
// quoted literal that holds ">" or is not closed.
size_t DeclarationEnd(const std::string& b, size_t p, bool* misread) {
  const size_t end = b.find('>', p);
  if (end == std::string::npos) return end;
  for (size_t i = p + 2; i < end; ++i) {
    const char c = b[i];
    if (c == '[') {
      *misread = true;
    } else if (c == '"' || c == '\'') {
      const size_t close = b.find(c, i + 1);
      if (close == std::string::npos || close > end) *misread = true;
      if (*misread) break;
      i = close;
    }
  }
  return end + 1;
}

}  // namespace

void ScanMarkup(const std::string& bytes, MarkupScan* scan) {
  *scan = MarkupScan();
  const std::string& b = bytes;
  int depth = 0;
  size_t p = 0;
  while ((p = b.find('<', p)) != std::string::npos) {
    // Told apart by the byte after "<" first: the scan passes every tag.
    const char kind = p + 1 < b.size() ? b[p + 1] : '\0';
    size_t next;
    if (kind == '!' && StartsWith(b, p, "<!--")) {
      next = b.find("-->", p + 4);
      if (next != std::string::npos) next += 3;
    } else if (kind == '!' && StartsWith(b, p, "<![CDATA[")) {
      next = b.find("]]>", p + 9);
      if (next != std::string::npos) next += 3;
    } else if (kind == '?') {
      next = b.find("?>", p + 2);
      if (next != std::string::npos) {
        next += 2;
        if (b.find('>', p) + 1 != next) {
          Fault(p, kInstructionHoldsGreater, scan);
          return;
        }
        if (IsXmlNamedInstruction(b, p)) {
          scan->xml_named_instructions.push_back(p + 2);
          if (depth > 0) scan->xml_named_inside_elements = true;
        }
      }
    } else if (kind == '!') {
      bool misread = false;
      next = DeclarationEnd(b, p, &misread);
      if (misread) {
        Fault(p, kDeclarationNotRead, scan);
        return;
      }
    } else if (kind == '/') {
      next = b.find('>', p);
      if (next != std::string::npos) ++next;
      // A stray end tag at the top level is no element TinyXML leaves.
      if (depth > 0) --depth;
    } else if (StartsElement(kind)) {
      bool empty = false;
      next = StartTagEnd(b, p, &empty);
      if (next != std::string::npos && !empty && ++depth > kMaxElementDepth) {
        Fault(p, "elements are nested deeper than " + std::to_string(kMaxElementDepth) + " levels",
              scan);
        scan->too_deep = true;
        return;
      }
    } else if (kind == ':') {
      Fault(p, kElementNotRead, scan);
      return;
    } else {
      // Not XML at all; the conformance check tells where.
      next = b.find('>', p);
      if (next != std::string::npos) ++next;
    }
    if (next == std::string::npos) {
      Fault(p, kUnclosed, scan);
      return;
    }
    p = next;
  }
}

void LineAndColumn(const std::string& bytes, size_t start, size_t offset, int* line, int* column) {
  *line = 1;
  *column = 1;
  for (size_t i = start; i < offset && i < bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '\n') {
      ++*line;
      *column = 1;
    } else if ((c & 0xC0) != 0x80) {
      ++*column;
    }
  }
}
