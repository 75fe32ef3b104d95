// Tests of text from outside shown on a terminal: control characters never raw,
// every other character as it is.
#include "platform/visible_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

TEST(VisibleText, ControlCharactersAsTheLineEditorShowsThem) {
  struct {
    std::string in;
    std::string out;
    // clang-format off
  } const kCases[] = {
      // à, é, Š, Cyrillic, NBSP, € and a character of four bytes stay as they are.
      {"plain \xC3\xA0 caf\xC3\xA9 \xC5\xA0 \xD0\xA0\xD0\xB0 \xC2\xA0\xE2\x82\xAC \xF0\x9F\x8F\x8D",
       "plain \xC3\xA0 caf\xC3\xA9 \xC5\xA0 \xD0\xA0\xD0\xB0 \xC2\xA0\xE2\x82\xAC \xF0\x9F\x8F\x8D"},
      {"\x1B[2J\x1B[H", "^[[2J^[[H"},                 // ESC: clear the screen
      {"\x1B]2;title\x07", "^[]2;title^G"},           // set the window's title, BEL
      {"a\tb", "a\tb"},                               // TAB
      {"hill.csv\nRoute sheet written to 'ev.html'.", "hill.csv^JRoute sheet written to 'ev.html'."},
      {"over\rwritten", "over^Mwritten"},             // CR
      {"\x01\x1F\x7F", "^A^_^?"},                     // C0, DEL
      {std::string("nul \0 inside", 12), "nul ^@ inside"},
      {"\xC2\x80\xC2\x9B\xC2\x9F\xC2\xA0", "M-^@M-^[M-^_\xC2\xA0"},  // C1 controls, NBSP
      // Bytes that are no part of a UTF-8 character, as cat -v shows them.
      {"\x9B" "2J", "M-^[2J"},                        // the 8-bit CSI
      {"caf\xE9", "cafM-i"},                          // Latin-1
      {"ends in a lead byte \xC2", "ends in a lead byte M-B"},
      {"\xC0\x9B", "M-@M-^["},                        // an overlong ESC
      {"\xED\xA0\x80", "M-mM- M-^@"},                 // a surrogate
      {"\xE2\x82", "M-bM-^B"},                        // cut short
  };
  // clang-format on
  for (const auto& c : kCases) {
    EXPECT_EQ(c.out, VisibleText(c.in)) << c.in;
    EXPECT_EQ(c.in == c.out, IsVisibleAsIs(c.in)) << c.in;
    // What is shown holds nothing a terminal would act on.
    EXPECT_TRUE(IsVisibleAsIs(VisibleText(c.in))) << c.in;
  }
}

TEST(IsVisibleAsIs, AnywhereInALine) {
  struct {
    std::string text;
    bool as_is;
    // clang-format off
  } const kCases[] = {
      {"", true},
      {"Check opens at 09:30", true},
      {"tabs\tonly\t and more than eight bytes", true},
      {"caf\xC3\xA9 a\xC2\xA0" "b \xE2\x82\xAC" "5 \xD0\xA0 \xC5\xA0", true},  // NBSP, Р, Š
      {"\x1B", false},
      {"eight by\x07", false},
      {"0123456789\x1B" "0123456789", false},
      {"0123456789\x7F" "0123456789", false},
      {"0123456789\xC2\x9B" "0123456789", false},
      {"012345678901234\x01" "0123456789", false},
      {"0123456789\xC2\xA0" "0123456789", true},
      {"0123456789\xFF" "0123456789", false},
      {std::string(1000, 'a') + "\n", false},
  };
  // clang-format on
  for (const auto& c : kCases) {
    EXPECT_EQ(c.as_is, IsVisibleAsIs(c.text)) << c.text;
    EXPECT_EQ(c.as_is, VisibleText(c.text) == c.text) << c.text;
  }
}

// A message line is written shown, with one line end of its own.
TEST(WriteMessageLine, ShowsControlCharactersAndEndsTheLine) {
  FILE* file = tmpfile();
  ASSERT_NE(nullptr, file);
  WriteMessageLine(file, "rallyplan-sheet: 'a\x1B[2J\nb' \xC3\xA9");
  WriteMessageLine(file, "plain");
  rewind(file);
  char buffer[128] = {};
  const size_t n = fread(buffer, 1, sizeof buffer - 1, file);
  fclose(file);
  EXPECT_EQ("rallyplan-sheet: 'a^[[2J^Jb' \xC3\xA9\nplain\n", std::string(buffer, n));
}
