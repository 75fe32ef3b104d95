// UTF-8 and UTF-16 with the system's own conversion.
#include "platform/utf16.h"

#include <windows.h>

#include <climits>

// Both conversions call the system twice, first without a buffer to learn the length and then into
// a string of exactly that size. Empty input, input longer than INT_MAX and a sizing call that
// returns 0 give an empty string, so callers get no error.
std::wstring Utf16(std::string_view utf8) {
  if (utf8.empty() || utf8.size() > INT_MAX) return std::wstring();
  const int n = static_cast<int>(utf8.size());
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), n, nullptr, 0);
  std::wstring out(static_cast<size_t>(size > 0 ? size : 0), L'\0');
  if (size > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), n, &out[0], size);
  return out;
}

std::string Utf8(std::wstring_view utf16) {
  if (utf16.empty() || utf16.size() > INT_MAX) return std::string();
  const int n = static_cast<int>(utf16.size());
  const int size = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), n, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) WideCharToMultiByte(CP_UTF8, 0, utf16.data(), n, &out[0], size, nullptr, nullptr);
  return out;
}
