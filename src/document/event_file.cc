// Loading and saving the event document.
#include "document/event_file.h"

#include "document/names.h"
#include "platform/files.h"

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr char kIndent[] = "    ";
// The same line ends on every platform, so the file is too.
constexpr char kLineBreak[] = "\r\n";
constexpr char kKeptSuffix[] = ".unreadable";

// TinyXML takes every "<?xml..." for a declaration, a stylesheet instruction
// too. Before parsing, the "x" of such an instruction in front of the root is
// swapped for a byte no XML file may hold, so that it is read as an uninterpreted
// node; the byte is swapped back afterwards.
constexpr char kLowerXMark = '\x01';
constexpr char kUpperXMark = '\x02';

// More than the longest step the parser takes at once: a UTF-8 sequence or an
// entity name.
constexpr size_t kParsePadding = 16;

// The library's own texts for the failures it reports.
struct LibraryErrors : TiXmlBase {
  static const char* Text(int code) { return errorString[code]; }
};

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// CR LF and a lone CR become LF, as TinyXML's own file loading does.
void NormaliseLineEnds(std::string* bytes) {
  size_t out = 0;
  for (size_t i = 0; i < bytes->size(); ++i) {
    char c = (*bytes)[i];
    if (c == '\r') {
      c = '\n';
      if (i + 1 < bytes->size() && (*bytes)[i + 1] == '\n') ++i;
    }
    (*bytes)[out++] = c;
  }
  bytes->resize(out);
}

bool IsXmlNamedInstruction(const std::string& b, size_t p) {
  return p + 5 < b.size() && b.compare(p, 2, "<?") == 0 &&
         (b[p + 2] == 'x' || b[p + 2] == 'X') && (b[p + 3] == 'm' || b[p + 3] == 'M') &&
         (b[p + 4] == 'l' || b[p + 4] == 'L') && !IsXmlSpace(b[p + 5]);
}

void MarkPrologInstructions(std::string* bytes, size_t p) {
  std::string& b = *bytes;
  for (;;) {
    while (p < b.size() && IsXmlSpace(b[p])) ++p;
    size_t end;
    if (b.compare(p, 4, "<!--") == 0) {
      end = b.find("-->", p + 4);
      if (end != std::string::npos) end += 2;
    } else if (b.compare(p, 2, "<?") == 0 || b.compare(p, 2, "<!") == 0) {
      if (IsXmlNamedInstruction(b, p)) b[p + 2] = b[p + 2] == 'x' ? kLowerXMark : kUpperXMark;
      end = b.find('>', p);
    } else {
      return;
    }
    if (end == std::string::npos) return;
    p = end + 1;
  }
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

void UnmarkPrologInstructions(TiXmlDocument* document) {
  for (TiXmlNode* node = document->FirstChild(); node; node = node->NextSibling()) {
    TiXmlUnknown* unknown = node->ToUnknown();
    if (!unknown) continue;
    std::string value = unknown->ValueStr();
    if (value.size() < 2 || value[0] != '?') continue;
    if (value[1] == kLowerXMark) value[1] = 'x';
    else if (value[1] == kUpperXMark) value[1] = 'X';
    else continue;
    unknown->SetValue(value);
  }
}

}  // namespace

bool LoadEventDocument(TiXmlDocument* document, bool* byte_order_mark,
                       std::string* err) {
  *byte_order_mark = false;
  std::string bytes;
  if (!ReadWholeFile(document->ValueStr(), &bytes)) {
    *err = LibraryErrors::Text(TiXmlBase::TIXML_ERROR_OPENING_FILE);
    return false;
  }
  *byte_order_mark = bytes.compare(0, 3, kByteOrderMark) == 0;
  NormaliseLineEnds(&bytes);
  MarkPrologInstructions(&bytes, *byte_order_mark ? 3 : 0);
  // TinyXML steps over a whole UTF-8 sequence from its lead byte, so a file that
  // ends in the middle of one would have it read past the end of the buffer.
  // Zero bytes behind the end stop it there.
  bytes.append(kParsePadding, '\0');
  document->Parse(bytes.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
  if (document->Error()) {
    *err = document->ErrorDesc();
    return false;
  }
  if (!DeclarationsArePlain(*document)) {
    *err = LibraryErrors::Text(TiXmlBase::TIXML_ERROR_PARSING_DECLARATION);
    return false;
  }
  UnmarkPrologInstructions(document);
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
  TiXmlPrinter printer;
  printer.SetIndent(kIndent);
  printer.SetLineBreak(kLineBreak);
  document.Accept(&printer);
  std::string bytes = byte_order_mark ? kByteOrderMark : "";
  bytes += printer.Str();
  return bytes;
}

bool SaveEventDocument(const TiXmlDocument& document, bool byte_order_mark,
                       std::string* err) {
  return ReplaceFileContents(document.ValueStr(),
                             WriteEventDocument(document, byte_order_mark), err);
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
