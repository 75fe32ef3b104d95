// Loading and saving the event document.
#include "document/event_file.h"

#include <algorithm>
#include <cstdint>

#include "document/document_printer.h"
#include "document/file_encoding.h"
#include "document/markup_scan.h"
#include "document/names.h"
#include "document/xml_check.h"
#include "document/xml_space.h"
#include "platform/files.h"

namespace {

constexpr char kIndent[] = "    ";
// The same line ends on every platform, so the file is too.
constexpr char kLineBreak[] = "\r\n";
constexpr char kKeptSuffix[] = ".unreadable";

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

// What the loader says when TinyXML stopped before the end.
constexpr char kStoppedHere[] = "the document cannot be read beyond this point";

// TinyXML writes a declaration's values back without escaping them, so one it
// read from a broken declaration would make a file that cannot be read again.
bool IsPlainValue(const char* value) {
  for (; *value; ++value) {
    const char c = *value;
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '-' || c == '_' || c == ':';
    if (!plain) return false;
  }
  return true;
}

bool DeclarationsArePlain(const TiXmlDocument& document) {
  for (const TiXmlNode* node = document.FirstChild(); node; node = node->NextSibling()) {
    const TiXmlDeclaration* declaration = node->ToDeclaration();
    if (declaration &&
        !(IsPlainValue(declaration->Version()) && IsPlainValue(declaration->Encoding()) &&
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

// Sets the place of `offset` in `bytes`, whose first line begins at `start`, and
// what is wrong there.
void FaultAt(const std::string& bytes, size_t start, size_t offset, const std::string& fault,
             LoadError* error) {
  LineAndColumn(bytes, start, offset, &error->line, &error->column);
  error->fault = fault;
}

bool Before(const LoadError& a, const XmlFault& b) {
  return a.line < b.line || (a.line == b.line && a.column < b.column);
}

// Reads the file whole into *bytes, none of it when it is larger than
// kLargestFileRead. Returns false with what failed in *error.
bool ReadDocumentFile(const std::string& name, std::string* bytes, LoadError* error) {
  if (ReadWholeFile(name, bytes, kLargestFileRead, &error->reason)) return true;
  // Only a missing file may be begun afresh; one that is there is the event.
  if (RegularFileSize(name) > kLargestFileRead) {
    error->kind = LoadError::kTooLarge;
  } else {
    error->kind = FileExists(name) ? LoadError::kCannotRead : LoadError::kCannotOpen;
  }
  if (error->kind != LoadError::kCannotRead) error->reason.clear();
  return false;
}

// Scans the markup and checks that it is well-formed XML, setting *error to
// the first fault of either: the scan's are what TinyXML would misread or nest
// too deep, the conformance check's are XML's. Returns false when the scan
// found one, so that TinyXML is not to read the bytes at all; *well_formed
// tells the conformance check's verdict.
bool CheckMarkup(const std::string& bytes, size_t start, MarkupScan* scan, bool* well_formed,
                 LoadError* error) {
  ScanMarkup(bytes, scan);
  const bool scan_fault = scan->fault_offset != std::string::npos;
  if (scan_fault) {
    error->kind = scan->too_deep ? LoadError::kNestedTooDeep : LoadError::kNotReadWhole;
    FaultAt(bytes, start, scan->fault_offset, scan->fault, error);
  }
  XmlFault xml;
  *well_formed = bytes.empty() || CheckWellFormed(bytes, &xml);
  if (!*well_formed && (!scan_fault || !Before(*error, xml))) {
    error->kind = LoadError::kNotWellFormed;
    error->line = xml.line;
    error->column = xml.column;
    error->fault = xml.message;
  }
  return !scan_fault;
}

// Parses the scanned bytes into the document, and puts in *read how many of
// them TinyXML read. Returns false with the failure in *error when TinyXML
// reports one or reads a declaration it could not write back.
bool ParseScanned(std::string* bytes, const MarkupScan& scan, TiXmlDocument* document, size_t* read,
                  LoadError* error) {
  const size_t size = bytes->size();
  for (size_t x : scan.xml_named_instructions) {
    (*bytes)[x] = (*bytes)[x] == 'x' ? kLowerXMark : kUpperXMark;
  }
  // TinyXML steps over a whole UTF-8 sequence from its lead byte, so a file that
  // ends in the middle of one would have it read past the end of the buffer.
  // Zero bytes behind the end stop it there.
  bytes->append(kParsePadding, '\0');
  // Told UTF-8 outright, as the document now is: left to guess, TinyXML writes a
  // character reference in a file without a declaration as one byte of its
  // code, which is not UTF-8. No row and column of every node: tracking them
  // costs a fifth of the load, and the place of a failure comes from the checks
  // above. A failure that neither of them finds (an empty file) has none.
  document->SetTabSize(0);
  const char* end = document->Parse(bytes->c_str(), nullptr, TIXML_ENCODING_UTF8);
  *read = end ? static_cast<size_t>(end - bytes->c_str()) : size;
  if (document->Error()) {
    error->kind = LoadError::kParser;
    error->library_text = document->ErrorDesc();
    return false;
  }
  if (!DeclarationsArePlain(*document)) {
    error->kind = LoadError::kBadDeclaration;
    return false;
  }
  return true;
}

void AppendEventDocument(const TiXmlDocument& document, bool byte_order_mark, std::string* bytes) {
  if (byte_order_mark) *bytes += kByteOrderMark;
  PrintDocument(document, kIndent, kLineBreak, bytes);
}

}  // namespace

bool LoadEventDocument(TiXmlDocument* document, bool* byte_order_mark, LoadError* error,
                       std::string* file_bytes) {
  *byte_order_mark = false;
  *error = LoadError();
  std::string bytes;
  if (!ReadDocumentFile(document->ValueStr(), &bytes, error)) return false;
  if (file_bytes) *file_bytes = bytes;
  *byte_order_mark = HasByteOrderMark(bytes);
  const size_t start = *byte_order_mark ? sizeof kByteOrderMark - 1 : 0;
  if (!ConvertToUtf8Document(&bytes, start, error)) return false;
  NormaliseLineEnds(&bytes);
  const size_t size = bytes.size();
  MarkupScan scan;
  bool well_formed = false;
  // TinyXML reads only what the scan found shallow enough and readable whole.
  if (!CheckMarkup(bytes, start, &scan, &well_formed, error)) return false;
  size_t read = 0;
  if (!ParseScanned(&bytes, scan, document, &read, error) || !well_formed) return false;
  // Whatever TinyXML left unread, or a root it did not find, would be lost on
  // saving or saved so that it no longer parses. The scan leaves no known file
  // that gets here; this stands in for one that it does not know.
  while (read < size && IsXmlSpace(bytes[read])) ++read;
  if (read < size || !document->RootElement()) {
    error->kind = LoadError::kNotReadWhole;
    FaultAt(bytes, start, read, kStoppedHere, error);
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

bool SaveEventDocument(const TiXmlDocument& document, bool byte_order_mark, std::string* err) {
  // The new bytes are about as many as the file holds now: room for them and
  // some more from the start, not buffer after buffer as the text grows. Room
  // that is never written takes no memory.
  const uint64_t size = std::min(RegularFileSize(document.ValueStr()), kLargestReservation);
  std::string bytes;
  bytes.reserve(static_cast<size_t>(size + size / 4));
  AppendEventDocument(document, byte_order_mark, &bytes);
  return ReplaceFileContents(document.ValueStr(), bytes, err);
}

bool KeepUnreadableFile(const std::string& name, std::string* kept_name, std::string* err) {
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
