// Tests of answer cleaning: valid UTF-8 with only the characters XML allows.
#include "console/answer_text.h"

#include <gtest/gtest.h>

TEST(CleanAnswer, Cases) {
  struct {
    const char* in;
    const char* out;
  } const kCases[] = {
      {"plain", "plain"},
      {"caf\xC3\xA9 \xE2\x9C\x93 \xF0\x9F\x8F\x8D", "caf\xC3\xA9 \xE2\x9C\x93 \xF0\x9F\x8F\x8D"},
      {"caf\xE9", "caf\xC3\xA9"},                        // Windows-1252
      {"\x80\x9F\x81", "\xE2\x82\xAC\xC5\xB8\xC2\x81"},  // euro, Y with diaeresis, unassigned
      {"\xC3", "\xC3\x83"},                              // a sequence cut short
      {"\xC0\xAF", "\xC3\x80\xC2\xAF"},                  // overlong
      {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},  // a surrogate
      {"\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},  // past U+10FFFF
      {"a\tb\x01\x1F\r\x7F", "a\tb\x7F"},
      {"\xEF\xBF\xBE\xEF\xBF\xBD\xEF\xBF\xBF", "\xEF\xBF\xBD"},  // U+FFFE, U+FFFD, U+FFFF
  };
  for (const auto& c : kCases) EXPECT_EQ(c.out, CleanAnswer(c.in)) << c.in;
}

TEST(LimitAnswer, NeverCutsAUtf8CharacterInTwo) {
  struct {
    std::string in;
    size_t limit;
    std::string out;
  } const kCases[] = {
      {"abcdef", 4, "abcd"},
      {"ab\xC3\xA9", 3, "ab"},
      {"ab\xC3\xA9", 4, "ab\xC3\xA9"},
      {"a\xF0\x9F\x8F\x8D", 2, "a"},
      {"a\xF0\x9F\x8F\x8D", 4, "a"},
      {"a\xF0\x9F\x8F\x8Dz", 5, "a\xF0\x9F\x8F\x8D"},
      {"ab\xE9\xE9\xE9", 3, "ab\xE9"},  // not UTF-8: plain bytes are cut where they stand
      {"\x80\x80\x80\x80\x80", 4, "\x80\x80\x80\x80"},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.out, LimitAnswer(c.in, c.limit)) << c.in;
}
