// Answer text cleaning.
#include "console/answer_text.h"

#include <algorithm>

#include "platform/utf8.h"

namespace {

// Windows-1252 characters of the bytes 0x80 to 0x9F; the five unassigned bytes
// map to the C1 controls of the same value, as Windows maps them.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Bytes of a UTF-8 character after its first: read beyond the limit, they show
// whether the cut falls inside a character.
constexpr size_t kLongestCharacterRest = 3;

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

void AppendUtf8(char32_t code, std::string* out) {
  if (code < 0x80) {
    out->push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (code >> 6)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (code >> 12)));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (code >> 18)));
    out->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

bool AllowedInXml(char32_t code) {
  if (code < 0x20) return code == '\t';
  return code != 0xFFFE && code != 0xFFFF;
}

}  // namespace

std::string CleanAnswer(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    char32_t code;
    size_t length = DecodeUtf8(bytes, i, &code);
    if (length == 0) {
      const unsigned char c = static_cast<unsigned char>(bytes[i]);
      code = c >= 0xA0 ? c : kCp1252High[c - 0x80];
      length = 1;
    }
    if (AllowedInXml(code)) AppendUtf8(code, &out);
    i += length;
  }
  return out;
}

size_t AnswerLimit(size_t pre_typed) { return std::max(kAnswerLimit, pre_typed); }

size_t BytesToLimit(size_t limit) { return limit + kLongestCharacterRest; }

std::string LimitAnswer(const std::string& line, size_t limit) {
  if (line.size() <= limit) return line;
  size_t cut = limit;
  // Back up to the start of a character that the cut would split, if it is UTF-8.
  size_t start = cut;
  while (start > 0 && cut - start < kLongestCharacterRest &&
         IsContinuation(static_cast<unsigned char>(line[start]))) {
    --start;
  }
  char32_t code;
  if (start < cut && DecodeUtf8(line, start, &code) > cut - start) cut = start;
  return line.substr(0, cut);
}

size_t ValidUtf8Length(const std::string& bytes) {
  size_t i = 0;
  char32_t code;
  while (i < bytes.size()) {
    const size_t length = DecodeUtf8(bytes, i, &code);
    if (length == 0) break;
    i += length;
  }
  return i;
}

size_t CharacterCount(const std::string& text) {
  size_t count = 0;
  for (const char c : text) count += !IsContinuation(static_cast<unsigned char>(c));
  return count;
}
