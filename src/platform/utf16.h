// Text at the Windows boundary: UTF-8 inside the program, UTF-16 for the wide
// calls of the system, whatever the code pages of the machine and the console.
#ifndef RALLYPLAN_PLATFORM_UTF16_H_
#define RALLYPLAN_PLATFORM_UTF16_H_

#include <string>
#include <string_view>

// Returns `utf8` as UTF-16; a byte that is no part of a UTF-8 character becomes
// U+FFFD.
std::wstring Utf16(std::string_view utf8);

// Returns `utf16` as UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8(std::wstring_view utf16);

#endif  // RALLYPLAN_PLATFORM_UTF16_H_
