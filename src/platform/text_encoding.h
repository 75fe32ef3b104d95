// Converting a document from the encoding its declaration names to UTF-8, with
// the platform's own conversion: iconv on Linux, the code-page calls on Windows.
#ifndef RALLYPLAN_PLATFORM_TEXT_ENCODING_H_
#define RALLYPLAN_PLATFORM_TEXT_ENCODING_H_

#include <string>

// Converts `bytes`, text in the encoding named `encoding` (an XML encoding name,
// in any case), to UTF-8 in *utf8. Returns false with *known false when the
// platform knows no such encoding; or with *known true when the bytes hold a
// sequence that is no character of it, *utf8 then holding what comes before it.
bool ConvertToUtf8(const std::string& encoding, const std::string& bytes, std::string* utf8,
                   bool* known);

// Returns true when `name` is `upper` (written in capitals) in any case: XML
// encoding names are matched so.
inline bool IsEncodingNamed(const std::string& name, const char* upper) {
  size_t i = 0;
  for (; i < name.size() && upper[i]; ++i) {
    char c = name[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != upper[i]) return false;
  }
  return i == name.size() && !upper[i];
}

#endif  // RALLYPLAN_PLATFORM_TEXT_ENCODING_H_
