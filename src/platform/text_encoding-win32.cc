// The conversion to UTF-8 with MultiByteToWideChar and WideCharToMultiByte.
#include "platform/text_encoding.h"

#include <windows.h>

#include <climits>

namespace {

constexpr UINT kAscii = 20127;

struct CodePage {
  const char* name;
  UINT number;
};

// The encoding names a document may give, as IANA registers them, and the
// Windows code page of each.
constexpr CodePage kCodePages[] = {
    {"US-ASCII", 20127},    {"ASCII", 20127},       {"ISO-8859-1", 28591},  {"LATIN1", 28591},
    {"ISO-8859-2", 28592},  {"ISO-8859-3", 28593},  {"ISO-8859-4", 28594},  {"ISO-8859-5", 28595},
    {"ISO-8859-6", 28596},  {"ISO-8859-7", 28597},  {"ISO-8859-8", 28598},  {"ISO-8859-9", 28599},
    {"ISO-8859-13", 28603}, {"ISO-8859-15", 28605}, {"WINDOWS-1250", 1250}, {"WINDOWS-1251", 1251},
    {"WINDOWS-1252", 1252}, {"WINDOWS-1253", 1253}, {"WINDOWS-1254", 1254}, {"WINDOWS-1255", 1255},
    {"WINDOWS-1256", 1256}, {"WINDOWS-1257", 1257}, {"WINDOWS-1258", 1258}, {"CP1250", 1250},
    {"CP1251", 1251},       {"CP1252", 1252},       {"KOI8-R", 20866},      {"KOI8-U", 21866},
    {"IBM437", 437},        {"CP437", 437},         {"IBM850", 850},        {"CP850", 850},
    {"IBM852", 852},        {"IBM866", 866},        {"CP866", 866},         {"MACINTOSH", 10000},
    {"SHIFT_JIS", 932},     {"EUC-JP", 20932},      {"GB2312", 936},        {"GBK", 936},
    {"GB18030", 54936},     {"BIG5", 950},          {"EUC-KR", 51949},
};

// Converts the first `size` bytes; returns false when they are not whole
// characters of the code page.
bool Convert(UINT code_page, const std::string& bytes, size_t size, std::string* utf8) {
  utf8->clear();
  if (size == 0) return true;
  const int in = static_cast<int>(size);
  const int wide_size =
      MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), in, nullptr, 0);
  if (wide_size <= 0) return false;
  std::wstring wide(wide_size, L'\0');
  MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), in, &wide[0], wide_size);
  const int out_size =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), wide_size, nullptr, 0, nullptr, nullptr);
  if (out_size <= 0) return false;
  utf8->resize(out_size);
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), wide_size, &(*utf8)[0], out_size, nullptr, nullptr);
  return true;
}

// True when some prefix of `bytes` that ends within a character's length of
// `size` converts. That holds up to the first sequence that is no character
// and never behind it, so the place of that sequence can be searched for.
bool ConvertsNear(UINT code_page, const std::string& bytes, size_t size, std::string* utf8) {
  for (size_t end = size; end < size + 4 && end <= bytes.size(); ++end) {
    if (Convert(code_page, bytes, end, utf8)) return true;
  }
  return false;
}

}  // namespace

bool ConvertToUtf8(const std::string& encoding, const std::string& bytes, std::string* utf8,
                   bool* known) {
  utf8->clear();
  UINT code_page = 0;
  for (const CodePage& page : kCodePages) {
    if (IsEncodingNamed(encoding, page.name)) code_page = page.number;
  }
  *known = code_page != 0 && IsValidCodePage(code_page) && bytes.size() <= INT_MAX;
  if (!*known) return false;
  if (code_page == kAscii) {
    // Windows takes the bytes past ASCII for ASCII ones without a word.
    size_t i = 0;
    while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
    if (i < bytes.size()) {
      *utf8 = bytes.substr(0, i);
      return false;
    }
  }
  if (Convert(code_page, bytes, bytes.size(), utf8)) return true;
  // Only after a failure: the longest prefix that converts, by halving.
  size_t good = 0, bad = bytes.size();
  while (bad - good > 1) {
    const size_t middle = good + (bad - good) / 2;
    if (ConvertsNear(code_page, bytes, middle, utf8)) {
      good = middle;
    } else {
      bad = middle;
    }
  }
  ConvertsNear(code_page, bytes, good, utf8);
  return false;
}
