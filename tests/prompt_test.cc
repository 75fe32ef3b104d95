// Tests of the pre-typed prompt: trimming and answers from a pipe.
#include "console/prompt.h"

#include <gtest/gtest.h>

#include "test_support.h"

// Checks how a line of input becomes a stored value: TrimBlanks strips both ends in place, and
// AskLine puts the answer into the string it is given, cuts it at a limit and returns whether the
// result is non-empty. A ScriptedConsole supplies the input, as a pipe or, with kTerminal, as a
// terminal. Once a call meets the end of input, later calls read nothing and keep their values
// until ResumeConsoleInput.
TEST(TrimBlanks, Cases) {
  struct {
    const char* in;
    const char* out;
  } const kCases[] = {
      {"", ""},
      {"word", "word"},
      {"word ", "word"},
      {"\tword", "word"},
      {"  two words \t", "two words"},
      {" \t \n", ""},
      {"a  b", "a  b"},
      {"\n\tx\n", "x"},
      {"\rx\r", "\rx\r"},  // carriage return is not a blank
      {"\vx", "\vx"},
  };
  for (const auto& c : kCases) {
    std::string text = c.in;
    TrimBlanks(&text);
    EXPECT_EQ(c.out, text) << "for [" << c.in << "]";
  }
}

TEST(AskLine, PipedAnswersReplaceTheValueAndReportTheFailedPreTyping) {
  ScriptedConsole captured("  new text \t\n\nlast");
  std::string value = "stored";
  EXPECT_TRUE(AskLine("Q1  ", &value));
  EXPECT_EQ("new text", value);
  // False means the value is now empty: the line held no text, so "new text" from the call before
  // is lost.
  EXPECT_FALSE(AskLine("Q2", &value)) << "an empty line erases";
  EXPECT_EQ("", value);
  EXPECT_TRUE(AskLine("Q3", &value)) << "the last line needs no line end";
  EXPECT_EQ("last", value);
  EXPECT_EQ(Asked({"Q1  ", "Q2", "Q3"}), captured.Text());
}

TEST(AskLine, CarriageReturnOfCrLfNeverReachesTheAnswer) {
  std::string value;
  // TrimBlanks does not count a carriage return as a blank, so AskLine has to drop this one as
  // part of the line end.
  ScriptedConsole captured("dos line\r\n");
  AskLine("Q", &value);
  EXPECT_EQ("dos line", value);
}

TEST(AskLine, LongLineKeepsItsFirstHundredBytesAndSaysSo) {
  const std::string a100(100, 'a');
  const std::string cyrillic50 = [] {
    std::string text;
    for (int i = 0; i < 50; ++i) text += "\xD0\x96";  // Ж
    return text;
  }();
  // The limit is in bytes, the report in characters: 51 two-byte characters are 102 bytes, cut to
  // 100 and reported as 50. A character is not split: 99 letters and a two-byte one make 101
  // bytes, and the last character goes whole, leaving 99.
  struct {
    const char* name;
    std::string line;  // with its line end
    std::string value;
    int kept;  // characters the report names; 0 for no report
  } const kCases[] = {
      {"exactly 100", a100 + "\n", a100, 0},
      {"101", a100 + "b\n", a100, 100},
      {"far longer", a100 + std::string(1 << 20, 'b') + "\n", a100, 100},
      {"cut inside a character", std::string(99, 'a') + "\xC3\xA9\n", std::string(99, 'a'), 99},
      {"two-byte characters", cyrillic50 + "\xD0\x96\n", cyrillic50, 50},
      {"100 and CR LF", a100 + "\r\n", a100, 0},
      {"CR past the limit", a100 + "bcd\r\n", a100, 100},
      {"no line end", a100 + "b", a100, 100},
  };
  for (const auto& c : kCases) {
    // Without a line end, "next" would run into the answer under test, so it is added only behind
    // a complete line.
    const bool line_end = c.line.back() == '\n';
    std::string value = "stored";
    ScriptedConsole captured(c.line + (line_end ? "next\n" : ""));
    AskLine("Q", &value);
    EXPECT_EQ(c.value, value) << c.name;
    std::string expected = Asked({"Q"});
    if (c.kept) {
      expected += " The answer was cut to its first " + std::to_string(c.kept) + " characters.\n";
    }
    EXPECT_EQ(expected, captured.Text()) << c.name;
    captured.ClearText();
    AskLine("Q", &value);
    // Leftover letters here would mean the cut line was not read to its end. The row without a
    // line end meets the end of input instead and keeps its value.
    EXPECT_EQ(line_end ? "next" : c.value, value) << c.name << ": the rest of the line is dropped";
  }
}

TEST(AskLine, EndOfInputKeepsEveryStoredValueAndSaysSoOnce) {
  ScriptedConsole captured("first\n");
  std::string a = "old", b = " kept ", c;
  EXPECT_TRUE(AskLine("A", &a));
  EXPECT_FALSE(InputEnded());
  // The single scripted line is used up, so this call discovers the end of input. The stored value
  // stands in for the answer but is still trimmed.
  EXPECT_TRUE(AskLine("B", &b));
  EXPECT_TRUE(InputEnded());
  EXPECT_FALSE(AskLine("C", &c));
  EXPECT_EQ("first", a);
  EXPECT_EQ("kept", b);
  EXPECT_EQ("", c);
  EXPECT_EQ(Asked({"A", "B"}) +
                " Input has ended: every remaining question keeps its stored value.\n"
                "C:> \n",
            captured.Text());
}

TEST(AskLine, StoredControlCharactersAreShownVisiblyOnceInputHasEnded) {
  ScriptedConsole captured("");
  std::string value = "a\x1B]2;x\x07 b\tc\xC2\x9B";
  AskLine("A", &value);
  AskLine("B", &value);
  // Byte 1B shows as ^[, 07 as ^G and the pair C2 9B as M-^[, while the tab passes unchanged.
  // Printed raw, such bytes could act on the terminal.
  EXPECT_EQ(Asked({"A"}) +
                " Input has ended: every remaining question keeps its stored value.\n"
                "B:> a^[]2;x^G b\tcM-^[\n",
            captured.Text());
}

// On a terminal the stored value is pre-typed: Enter keeps it exactly, and the
// limit counts only what is typed beyond it.
TEST(AskLine, PreTypedValueOnATerminal) {
  const std::string a150(150, 'a');
  // The limit is the larger of 100 bytes and the stored length: 150 stored letters allow 150,
  // while "ab" leaves room for 98 more. The key \x15 erases the whole line, pre-typed text
  // included.
  struct {
    const char* name;
    std::string stored;
    std::string keys;  // typed behind the pre-typed value
    std::string value;
    int kept;  // characters the report names; 0 for no report
    // clang-format off
  } const kCases[] = {
      {"Enter keeps a long value whole", a150 + "\xC3\xA9", "", a150 + "\xC3\xA9", 0},
      {"Enter keeps control characters, shown visibly", "a\x7F" "b\xC2\x9B", "", "a\x7F" "b\xC2\x9B", 0},
      {"edited, the shown form is stored", "a\x7F" "b", "c", "a^?bc", 0},
      {"typed beyond a long value: cut at its length", a150, "bbb", a150, 150},
      {"erased and typed again: cut at the value's length", a150, "\x15" + std::string(160, 'c'),
       std::string(150, 'c'), 150},
      {"typed to 100 behind a short value", "ab", std::string(98, 'c'), "ab" + std::string(98, 'c'), 0},
      {"past 100 behind a short value", "ab", std::string(99, 'c'), "ab" + std::string(98, 'c'), 100},
      {"erased: empty", "stored", "\x15", "", 0},
  };
  // clang-format on
  for (const auto& c : kCases) {
    ScriptedConsole terminal(c.keys + "\n", ScriptedConsole::kTerminal);
    std::string value = c.stored;
    EXPECT_EQ(!c.value.empty(), AskLine("Q", &value)) << c.name;
    EXPECT_EQ(c.value, value) << c.name;
    std::string expected = "Q:> ";
    if (c.kept) {
      expected += " The answer was cut to its first " + std::to_string(c.kept) + " characters.\n";
    }
    EXPECT_EQ(expected, terminal.Text()) << c.name;
  }
}

TEST(AskLine, EndOfInputKeyKeepsItsLineAndEndsInput) {
  ScriptedConsole terminal("b\x04\nnot read\n", ScriptedConsole::kTerminal);
  std::string first = "a", second = "kept";
  EXPECT_TRUE(AskLine("A", &first));
  EXPECT_TRUE(InputEnded());
  EXPECT_TRUE(AskLine("B", &second));
  EXPECT_EQ("ab", first);
  EXPECT_EQ("kept", second);
  EXPECT_EQ(
      "A:>  Input has ended: every remaining question keeps its stored value.\n"
      "B:> kept\n",
      terminal.Text());
  // A terminal reads again once the run resumes its input.
  ResumeConsoleInput();
  EXPECT_FALSE(InputEnded());
  EXPECT_TRUE(AskLine("C", &second));
  // "kept" is pre-typed and the new keys follow it. The line end right behind \x04 must not count
  // as Enter here, or the value would stay "kept".
  EXPECT_EQ("keptnot read", second);
  EXPECT_EQ("", terminal.Unread());
}
