// Reading UTF-8 one character at a time, for the checks of text from outside.
#ifndef RALLYPLAN_PLATFORM_UTF8_H_
#define RALLYPLAN_PLATFORM_UTF8_H_

#include <cstddef>
#include <string_view>

// Returns the length of the valid UTF-8 sequence at bytes[i] and its code point
// in *code, or 0 when the bytes there are not one: a stray continuation byte, a
// sequence cut short, an overlong form, a surrogate or a value past U+10FFFF.
size_t DecodeUtf8(std::string_view bytes, size_t i, char32_t* code);

#endif  // RALLYPLAN_PLATFORM_UTF8_H_
