// The words of a failed load, shared by the wizard and the route sheet.
#include "document/load_error.h"

#include <tinyxml.h>

#include "platform/files.h"  // kLargestFileRead

namespace {

constexpr char kTooLargeToLoad[] = "it is larger than ";
constexpr char kTooLargeToLoadEnd[] = " MiB, more than any event holds";
constexpr char kNotReadable[] = "it is not a readable file (";
// Failures TinyXML does not see, told in its own manner.
constexpr char kNotWellFormed[] = "Error document is not well-formed XML.";
constexpr char kNestedTooDeep[] = "Error document nested too deeply.";
constexpr char kNotReadWhole[] = "Error document not read whole.";
constexpr char kCannotConvert[] = "Error converting the document to UTF-8.";
constexpr char kFaultAt[] = " The first fault is at line ";
constexpr char kFaultColumn[] = ", column ";

// The library's own texts for the failures it reports.
struct LibraryErrors : TiXmlBase {
  // errorString is a protected member of TiXmlBase, so it is reached through a derived type. The
  // index is not checked: code must be one of the library's TIXML_ERROR_ values.
  static const char* Text(int code) { return errorString[code]; }
};

}  // namespace

std::string NotReadableText(const std::string& reason) { return kNotReadable + reason + ")"; }

// Only kCannotRead and kParser take words from the error itself; the place of the fault is left to
// FaultPlaceLine.
std::string LoadErrorText(const LoadError& error) {
  switch (error.kind) {
    case LoadError::kNone:
      return "";
    case LoadError::kTooLarge:
      // The shift turns bytes into whole MiB, rounding down: a limit of 67108864 bytes would read
      // as 64.
      return kTooLargeToLoad + std::to_string(kLargestFileRead >> 20) + kTooLargeToLoadEnd;
    case LoadError::kCannotOpen:
      return LibraryErrors::Text(TiXmlBase::TIXML_ERROR_OPENING_FILE);
    case LoadError::kCannotRead:
      return NotReadableText(error.reason);
    case LoadError::kCannotConvert:
      return kCannotConvert;
    case LoadError::kNestedTooDeep:
      return kNestedTooDeep;
    case LoadError::kNotReadWhole:
      return kNotReadWhole;
    case LoadError::kNotWellFormed:
      return kNotWellFormed;
    case LoadError::kBadDeclaration:
      return LibraryErrors::Text(TiXmlBase::TIXML_ERROR_PARSING_DECLARATION);
    case LoadError::kParser:
      return error.library_text;
  }
  // Reached only when kind holds a value outside the enumerators, as each of them returns above.
  return "";
}

std::string FaultPlaceLine(const LoadError& error) {
  if (error.line <= 0) return "";
  std::string fault = error.fault;
  // The empty test must come first, since back() on an empty string is undefined. A fault "not
  // closed" gains its full stop here, while one already ending in "." keeps just that one.
  if (!fault.empty() && fault.back() != '.') fault += '.';
  return kFaultAt + std::to_string(error.line) + kFaultColumn + std::to_string(error.column) +
         ": " + fault;
}
