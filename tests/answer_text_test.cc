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

TEST(VisibleText, ControlCharactersAsTheLineEditorShowsThem) {
  struct {
    const char* in;
    const char* out;
  } const kCases[] = {
      {"plain caf\xC3\xA9 \xC2\xA0\xE2\x82\xAC", "plain caf\xC3\xA9 \xC2\xA0\xE2\x82\xAC"},
      {"\x1B]2;title\x07", "^[]2;title^G"},
      {"a\tb", "a\tb"},
      {"\x01\n\r\x1F\x7F", "^A^J^M^_^?"},
      {"\xC2\x80\xC2\x9B\xC2\x9F\xC2\xA0", "M-^@M-^[M-^_\xC2\xA0"},  // C1 controls, NBSP
      {"\xC2", "\xC2"},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.out, VisibleText(c.in)) << c.in;
  EXPECT_EQ(std::string("^@x"), VisibleText(std::string("\0x", 2)));
}

TEST(HasControlCharacters, AnywhereInALine) {
  struct {
    std::string text;
    bool has;
    // clang-format off
  } const kCases[] = {
      {"", false},
      {"Check opens at 09:30", false},
      {"tabs\tonly\t and more than eight bytes", false},
      {"caf\xC3\xA9 a\xC2\xA0" "b \xE2\x82\xAC" "5 \xD0\xA0 \xC5\xA0", false},  // NBSP, Р, Š
      {"ends in a lead byte \xC2", false},
      {"\x1B", true},
      {"eight by\x07", true},
      // Inside the eight bytes 8 to 15 of a longer line.
      {"0123456789\x1B" "0123456789", true},
      {"0123456789\x7F" "0123456789", true},
      {"0123456789\xC2\x9B" "0123456789", true},
      {"012345678901234\x01" "0123456789", true},
      {"0123456789\xC2\xA0" "0123456789", false},
      {std::string("nul \0 inside", 13), true},
      {std::string(1000, 'a') + "\n", true},
  };
  // clang-format on
  for (const auto& c : kCases) {
    EXPECT_EQ(c.has, HasControlCharacters(c.text)) << c.text;
    EXPECT_EQ(c.has, VisibleText(c.text) != c.text) << c.text;
  }
}
