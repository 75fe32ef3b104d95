// The usual form of a \\?\ path, worked out on the text alone, so that every
// platform tests it.
#include "platform/system_path.h"

namespace {

constexpr char kLongPrefix[] = "\\\\?\\";
constexpr char kLongUncPrefix[] = "\\\\?\\UNC\\";

bool StartsWith(const std::string& text, const char* start, size_t size) {
  return text.compare(0, size, start) == 0;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The UTF-16 units of the UTF-8 `text`, as the system's paths are (valid UTF-8):
// one a character, two beyond 16 bits (a four-byte sequence).
size_t Utf16Length(const std::string& text) {
  size_t units = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) units += c >= 0xF0 && c <= 0xF4 ? 2 : 1;
  }
  return units;
}

}  // namespace

std::string UsualPath(const std::string& path) {
  std::string usual;
  if (StartsWith(path, kLongUncPrefix, sizeof kLongUncPrefix - 1)) {
    usual = "\\\\" + path.substr(sizeof kLongUncPrefix - 1);
  } else if (StartsWith(path, kLongPrefix, sizeof kLongPrefix - 1)) {
    usual = path.substr(sizeof kLongPrefix - 1);
    // Only a drive's path has a usual form: C:\ and what follows.
    if (usual.size() < 3 || !IsLetter(usual[0]) || usual[1] != ':' || usual[2] != '\\') {
      return path;
    }
  } else {
    return path;
  }
  return Utf16Length(usual) < kMostUsualPath ? usual : path;
}
