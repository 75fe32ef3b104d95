// Reading a document file's encoding and converting it to UTF-8.
#include "document/file_encoding.h"

#include <tinyxml.h>

#include <cstring>
#include <string_view>

#include "document/markup_scan.h"
#include "document/xml_space.h"
#include "platform/text_encoding.h"

namespace {

constexpr char kUnknownEncoding[] = "there is no conversion to UTF-8 from the encoding '";
constexpr char kNoCharacter[] = "these bytes are no character in the encoding '";
constexpr char kUtf8[] = "UTF-8";
constexpr char kUtf16[] = "UTF-16";

// The library's own writing of a character as UTF-8.
struct LibraryUtf8 : TiXmlBase {
  static void Append(unsigned long code, std::string* out) {
    char bytes[4];
    int length = 0;
    ConvertUTF32ToUTF8(code, bytes, &length);
    out->append(bytes, length);
  }
};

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

// The conversion's fault at `offset` of `bytes`, whose first line begins at `start`.
void ConversionFault(const std::string& bytes, size_t start, size_t offset,
                     const std::string& fault, LoadError* error) {
  error->kind = LoadError::kCannotConvert;
  LineAndColumn(bytes, start, offset, &error->line, &error->column);
  error->fault = fault;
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

}  // namespace

bool HasByteOrderMark(const std::string& bytes) { return bytes.compare(0, 3, kByteOrderMark) == 0; }

// The text between line ends moves in one piece.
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

// UTF-16 is Notepad's "Unicode".
bool ConvertToUtf8Document(std::string* bytes, size_t start, LoadError* error) {
  bool converted = start > 0;
  bool big_endian = false;
  const size_t utf16 = Utf16Start(*bytes, &big_endian);
  if (utf16 != std::string::npos) {
    std::string utf8;
    if (!DecodeUtf16(*bytes, utf16, big_endian, &utf8)) {
      NormaliseLineEnds(&utf8);
      ConversionFault(utf8, 0, utf8.size(), std::string(kNoCharacter) + kUtf16 + "'", error);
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
        ConversionFault(*bytes, start, begin, kUnknownEncoding + name + "'", error);
      } else {
        NormaliseLineEnds(&utf8);
        ConversionFault(utf8, 0, utf8.size(), kNoCharacter + name + "'", error);
      }
      return false;
    }
    // An encoding that does not write the declaration as ASCII cannot have been
    // read so far.
    if (!FindDeclaredEncoding(utf8, 0, &begin, &end)) {
      ConversionFault(*bytes, start, begin, kUnknownEncoding + name + "'", error);
      return false;
    }
    bytes->swap(utf8);
  }
  bytes->replace(begin, end - begin, kUtf8);
  return true;
}
