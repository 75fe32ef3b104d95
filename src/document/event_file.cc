// Loading and saving the event document.
#include "document/event_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "document/document_printer.h"
#include "document/markup_scan.h"
#include "document/names.h"
#include "document/xml_check.h"
#include "platform/files.h"
#include "platform/text_encoding.h"

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr char kIndent[] = "    ";
// The same line ends on every platform, so the file is too.
constexpr char kLineBreak[] = "\r\n";
constexpr char kKeptSuffix[] = ".unreadable";

// Failures TinyXML does not see, told in its own manner.
constexpr char kNotWellFormed[] = "Error document is not well-formed XML.";
constexpr char kNestedTooDeep[] = "Error document nested too deeply.";
constexpr char kNotReadWhole[] = "Error document not read whole.";
constexpr char kCannotConvert[] = "Error converting the document to UTF-8.";
constexpr char kUnknownEncoding[] = "there is no conversion to UTF-8 from the encoding '";
constexpr char kNoCharacter[] = "these bytes are no character in the encoding '";
constexpr char kUtf8[] = "UTF-8";
constexpr char kUtf16[] = "UTF-16";
// The report line that says where a file that did not load went wrong.
constexpr char kFaultAt[] = " The first fault is at line ";
constexpr char kFaultColumn[] = ", column ";
constexpr char kStoppedHere[] = "the document cannot be read beyond this point";

// TinyXML takes every "<?xml..." for a declaration, a stylesheet instruction
// too. Before parsing, the "x" of every such instruction is swapped for a byte
// no XML file may hold, so that it is read as an uninterpreted node; the byte is
// swapped back afterwards.
constexpr char kLowerXMark = '\x01';
constexpr char kUpperXMark = '\x02';

// More than the longest step the parser takes at once: a UTF-8 sequence or an
// entity name.
constexpr size_t kParsePadding = 16;

// More than any event needs, whatever the file being replaced holds.
constexpr uint64_t kLargestReservation = uint64_t{64} << 20;

// TinyXML's own tab width, for the column of a failure it reports.
constexpr int kTabSize = 4;

// The library's own texts for the failures it reports.
struct LibraryErrors : TiXmlBase {
  static const char* Text(int code) { return errorString[code]; }
};

// The library's own writing of a character as UTF-8.
struct LibraryUtf8 : TiXmlBase {
  static void Append(unsigned long code, std::string* out) {
    char bytes[4];
    int length = 0;
    ConvertUTF32ToUTF8(code, bytes, &length);
    out->append(bytes, length);
  }
};

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// CR LF and a lone CR become LF, as TinyXML's own file loading does. The text
// between line ends moves in one piece.
void NormaliseLineEnds(std::string* bytes) {
  char* const data = &(*bytes)[0];
  const size_t size = bytes->size();
  size_t in = 0;
  size_t out = 0;
  while (in < size) {
    const void* cr = memchr(data + in, '\r', size - in);
    const size_t run = (cr ? static_cast<const char*>(cr) - data : size) - in;
    if (out != in) memmove(data + out, data + in, run);
    in += run;
    out += run;
    if (!cr) break;
    data[out++] = '\n';
    if (++in < size && data[in] == '\n') ++in;
  }
  bytes->resize(out);
}

// Finds the value of the encoding named by the declaration at `start`, between
// *begin and *end. Returns false when there is no declaration or it names none.
bool FindDeclaredEncoding(const std::string& b, size_t start, size_t* begin, size_t* end) {
  if (b.compare(start, 5, "<?xml") != 0 || start + 5 >= b.size() || !IsXmlSpace(b[start + 5])) {
    return false;
  }
  const size_t close = b.find("?>", start);
  if (close == std::string::npos) return false;
  // Looked for within the declaration only, not through the whole file.
  size_t p = std::string_view(b).substr(0, close).find("encoding", start);
  if (p == std::string::npos) return false;
  p += 8;
  while (p < close && IsXmlSpace(b[p])) ++p;
  if (p >= close || b[p] != '=') return false;
  ++p;
  while (p < close && IsXmlSpace(b[p])) ++p;
  if (p >= close || (b[p] != '"' && b[p] != '\'')) return false;
  *begin = p + 1;
  *end = b.find(b[p], p + 1);
  return *end < close;
}

bool IsUtf8Name(const std::string& name) {
  return IsEncodingNamed(name, "UTF-8") || IsEncodingNamed(name, "UTF8");
}

// XML's form of an encoding name; any other the conformance check refuses.
bool IsEncodingName(const std::string& name) {
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool other = (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    if (!letter && (i == 0 || !other)) return false;
  }
  return !name.empty();
}

// TinyXML writes a declaration's values back without escaping them, so one it
// read from a broken declaration would make a file that cannot be read again.
bool IsPlainValue(const char* value) {
  for (; *value; ++value) {
    const char c = *value;
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                       (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_' || c == ':';
    if (!plain) return false;
  }
  return true;
}

bool DeclarationsArePlain(const TiXmlDocument& document) {
  for (const TiXmlNode* node = document.FirstChild(); node; node = node->NextSibling()) {
    const TiXmlDeclaration* declaration = node->ToDeclaration();
    if (declaration && !(IsPlainValue(declaration->Version()) &&
                         IsPlainValue(declaration->Encoding()) &&
                         IsPlainValue(declaration->Standalone()))) {
      return false;
    }
  }
  return true;
}

// Swaps the mark of every "xml..." instruction back: those at the top level,
// and those inside elements too when there are any, walking the tree without
// recursion.
void UnmarkInstructions(TiXmlDocument* document, bool inside_elements) {
  TiXmlNode* node = document->FirstChild();
  while (node) {
    if (TiXmlUnknown* unknown = node->ToUnknown()) {
      std::string value = unknown->ValueStr();
      if (value.size() >= 2 && value[0] == '?' &&
          (value[1] == kLowerXMark || value[1] == kUpperXMark)) {
        value[1] = value[1] == kLowerXMark ? 'x' : 'X';
        unknown->SetValue(value);
      }
    }
    if (inside_elements && node->FirstChild()) {
      node = node->FirstChild();
      continue;
    }
    while (node && !node->NextSibling()) {
      node = node->Parent();
      if (node == document) node = nullptr;
    }
    if (node) node = node->NextSibling();
  }
}

// A fault and where it is: an offset into the bytes scanned, or a line and
// column from the conformance check.
struct LoadFault {
  bool found = false;
  int line = 0;
  int column = 0;
  std::string message;
};

LoadFault FaultAt(const std::string& bytes, size_t start, size_t offset,
                  const std::string& message) {
  LoadFault fault;
  fault.found = true;
  LineAndColumn(bytes, start, offset, &fault.line, &fault.column);
  fault.message = message;
  return fault;
}

bool Before(const LoadFault& a, const LoadFault& b) {
  return a.line < b.line || (a.line == b.line && a.column < b.column);
}

std::string FaultLine(const LoadFault& fault) {
  std::string message = fault.message;
  if (!message.empty() && message.back() != '.') message += '.';
  return kFaultAt + std::to_string(fault.line) + kFaultColumn +
         std::to_string(fault.column) + ": " + message;
}

// Where UTF-16 text begins: behind its byte-order mark, or at 0 when it opens
// with "<?" with no mark, as XML tells the two byte orders apart. Returns npos
// when the bytes are not UTF-16; *big_endian tells the order.
size_t Utf16Start(const std::string& b, bool* big_endian) {
  *big_endian = b.compare(0, 2, "\xFE\xFF") == 0 || b.compare(0, 4, std::string("\0<\0?", 4)) == 0;
  if (b.compare(0, 2, "\xFF\xFE") == 0 || b.compare(0, 2, "\xFE\xFF") == 0) return 2;
  if (b.compare(0, 4, std::string("<\0?\0", 4)) == 0 || *big_endian) return 0;
  return std::string::npos;
}

// Decodes UTF-16 from `start` into *utf8. Returns false at the first unit that
// is no character (a lone surrogate, an odd byte at the end), *utf8 then
// holding what comes before it.
bool DecodeUtf16(const std::string& b, size_t start, bool big_endian, std::string* utf8) {
  const auto unit = [&](size_t i) {
    const unsigned first = static_cast<unsigned char>(b[i]);
    const unsigned second = static_cast<unsigned char>(b[i + 1]);
    return big_endian ? first << 8 | second : second << 8 | first;
  };
  utf8->clear();
  for (size_t i = start; i < b.size(); i += 2) {
    if (i + 1 >= b.size()) return false;
    unsigned long code = unit(i);
    if (code >= 0xD800 && code <= 0xDBFF && i + 3 < b.size() && unit(i + 2) >= 0xDC00 &&
        unit(i + 2) <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
      i += 2;
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      return false;
    }
    LibraryUtf8::Append(code, utf8);
  }
  return true;
}

// A document in another encoding becomes UTF-8 as it is loaded, its declaration
// saying so, so that every answer stored in it is of the encoding it names:
// UTF-16 by its first bytes (Notepad's "Unicode"), any other by the name
// its declaration gives. A UTF-8 byte-order mark has said it is UTF-8 already.
// Returns false with the fault when it cannot be converted.
bool ConvertToUtf8Document(std::string* bytes, size_t start, LoadFault* fault) {
  bool converted = start > 0;
  bool big_endian = false;
  const size_t utf16 = Utf16Start(*bytes, &big_endian);
  if (utf16 != std::string::npos) {
    std::string utf8;
    if (!DecodeUtf16(*bytes, utf16, big_endian, &utf8)) {
      NormaliseLineEnds(&utf8);
      *fault = FaultAt(utf8, 0, utf8.size(), std::string(kNoCharacter) + kUtf16 + "'");
      return false;
    }
    bytes->swap(utf8);
    converted = true;
  }
  size_t begin, end;
  if (!FindDeclaredEncoding(*bytes, start, &begin, &end)) return true;
  const std::string name = bytes->substr(begin, end - begin);
  if (IsUtf8Name(name) || !IsEncodingName(name)) return true;
  if (!converted) {
    std::string utf8;
    bool known = false;
    if (!ConvertToUtf8(name, *bytes, &utf8, &known)) {
      if (!known) {
        *fault = FaultAt(*bytes, start, begin, kUnknownEncoding + name + "'");
      } else {
        NormaliseLineEnds(&utf8);
        *fault = FaultAt(utf8, 0, utf8.size(), kNoCharacter + name + "'");
      }
      return false;
    }
    // An encoding that does not write the declaration as ASCII cannot have been
    // read so far.
    if (!FindDeclaredEncoding(utf8, 0, &begin, &end)) {
      *fault = FaultAt(*bytes, start, begin, kUnknownEncoding + name + "'");
      return false;
    }
    bytes->swap(utf8);
  }
  bytes->replace(begin, end - begin, kUtf8);
  return true;
}

void AppendEventDocument(const TiXmlDocument& document, bool byte_order_mark,
                         std::string* bytes) {
  if (byte_order_mark) *bytes += kByteOrderMark;
  PrintDocument(document, kIndent, kLineBreak, bytes);
}

}  // namespace

bool ConvertDocumentToUtf8(std::string* bytes) {
  std::string converted = *bytes;
  LoadFault fault;
  const size_t start = converted.compare(0, 3, kByteOrderMark) == 0 ? 3 : 0;
  if (!ConvertToUtf8Document(&converted, start, &fault)) return false;
  bytes->swap(converted);
  return true;
}

bool LoadEventDocument(TiXmlDocument* document, bool* byte_order_mark,
                       std::string* err, std::string* fault_line) {
  *byte_order_mark = false;
  if (fault_line) fault_line->clear();
  if (RegularFileSize(document->ValueStr()) > kLargestFileRead) {
    *err = kTooLargeToLoad;
    return false;
  }
  std::string bytes;
  if (!ReadWholeFile(document->ValueStr(), &bytes)) {
    *err = LibraryErrors::Text(TiXmlBase::TIXML_ERROR_OPENING_FILE);
    return false;
  }
  *byte_order_mark = bytes.compare(0, 3, kByteOrderMark) == 0;
  const size_t start = *byte_order_mark ? 3 : 0;
  LoadFault conversion;
  if (!ConvertToUtf8Document(&bytes, start, &conversion)) {
    *err = kCannotConvert;
    if (fault_line) *fault_line = FaultLine(conversion);
    return false;
  }
  NormaliseLineEnds(&bytes);
  const size_t size = bytes.size();

  // The first fault of either check is the one reported: the scan's are what
  // TinyXML would misread or nest too deep, the conformance check's are XML's.
  MarkupScan scan;
  ScanMarkup(bytes, &scan);
  LoadFault fault;
  const char* fault_kind = nullptr;
  if (scan.fault_offset != std::string::npos) {
    fault = FaultAt(bytes, start, scan.fault_offset, scan.fault);
    fault_kind = scan.too_deep ? kNestedTooDeep : kNotReadWhole;
  }
  XmlFault xml;
  const bool well_formed = size == 0 || CheckWellFormed(bytes, &xml);
  if (!well_formed) {
    LoadFault xml_fault{true, xml.line, xml.column, xml.message};
    if (!fault.found || !Before(fault, xml_fault)) {
      fault = xml_fault;
      fault_kind = kNotWellFormed;
    }
  }
  if (fault_line && fault.found) *fault_line = FaultLine(fault);

  // TinyXML reads only what the scan found shallow enough and readable whole.
  if (scan.fault_offset != std::string::npos) {
    *err = fault_kind;
    return false;
  }
  for (size_t x : scan.xml_named_instructions) {
    bytes[x] = bytes[x] == 'x' ? kLowerXMark : kUpperXMark;
  }
  // TinyXML steps over a whole UTF-8 sequence from its lead byte, so a file that
  // ends in the middle of one would have it read past the end of the buffer.
  // Zero bytes behind the end stop it there.
  bytes.append(kParsePadding, '\0');
  // Told UTF-8 outright, as the document now is: left to guess, TinyXML writes a
  // character reference in a file without a declaration as one byte of its
  // code, which is not UTF-8.
  const TiXmlEncoding encoding = TIXML_ENCODING_UTF8;
  // No row and column of every node: only a failure's are read, and tracking
  // them costs a tenth of the parse.
  document->SetTabSize(0);
  const char* end = document->Parse(bytes.c_str(), nullptr, encoding);
  if (document->Error()) {
    *err = document->ErrorDesc();
    if (fault_line && !fault.found) {
      // Again with the tracking, for where the failure lies.
      document->Clear();
      document->SetTabSize(kTabSize);
      document->Parse(bytes.c_str(), nullptr, encoding);
      fault = LoadFault{true, document->ErrorRow(), document->ErrorCol(), *err};
      *fault_line = FaultLine(fault);
    }
    return false;
  }
  if (!DeclarationsArePlain(*document)) {
    *err = LibraryErrors::Text(TiXmlBase::TIXML_ERROR_PARSING_DECLARATION);
    return false;
  }
  if (!well_formed) {
    *err = kNotWellFormed;
    return false;
  }
  // Whatever TinyXML left unread, or a root it did not find, would be lost on
  // saving or saved so that it no longer parses. The scan leaves no known file
  // that gets here; this stands in for one that it does not know.
  size_t read = end ? static_cast<size_t>(end - bytes.c_str()) : size;
  while (read < size && IsXmlSpace(bytes[read])) ++read;
  if (read < size || !document->RootElement()) {
    *err = kNotReadWhole;
    if (fault_line) *fault_line = FaultLine(FaultAt(bytes, start, read, kStoppedHere));
    return false;
  }
  UnmarkInstructions(document, scan.xml_named_inside_elements);
  return true;
}

void BeginNewDocument(TiXmlDocument* document) {
  document->Clear();
  document->LinkEndChild(new TiXmlDeclaration(kXmlVersion, "", ""));
  TiXmlUnknown* stylesheet = new TiXmlUnknown();
  stylesheet->SetValue(kStylesheetInstruction);
  document->LinkEndChild(stylesheet);
}

std::string WriteEventDocument(const TiXmlDocument& document, bool byte_order_mark) {
  std::string bytes;
  AppendEventDocument(document, byte_order_mark, &bytes);
  return bytes;
}

bool SaveEventDocument(const TiXmlDocument& document, bool byte_order_mark,
                       std::string* err) {
  // The new bytes are about as many as the file holds now: room for them and
  // some more from the start, not buffer after buffer as the text grows. Room
  // that is never written takes no memory.
  const uint64_t size = std::min(RegularFileSize(document.ValueStr()), kLargestReservation);
  std::string bytes;
  bytes.reserve(static_cast<size_t>(size + size / 4));
  AppendEventDocument(document, byte_order_mark, &bytes);
  return ReplaceFileContents(document.ValueStr(), bytes, err);
}

bool KeepUnreadableFile(const std::string& name, std::string* kept_name,
                        std::string* err) {
  kept_name->clear();
  if (!IsNonEmptyFile(name)) return true;
  for (int i = 1; i < 10000; ++i) {
    std::string candidate = name + kKeptSuffix;
    if (i > 1) candidate += "-" + std::to_string(i);
    bool taken = false;
    if (KeepUnderName(name, candidate, &taken, err)) {
      *kept_name = candidate;
      return true;
    }
    if (!taken) return false;
  }
  *err = "too many kept copies";
  return false;
}
