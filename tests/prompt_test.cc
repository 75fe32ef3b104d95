// Tests of the pre-typed prompt: trimming, the key records, and answers from a pipe.
#include "console/prompt.h"

#include <gtest/gtest.h>

#include "test_support.h"

TEST(TrimBlanks, Cases) {
  struct {
    const char* in;
    const char* out;
  } const kCases[] = {
      {"", ""},
      {"word", "word"},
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

TEST(KeyRecords, EachCharacterGivesKeyDownThenKeyUp) {
  const std::vector<INPUT_RECORD> records = KeyRecords("Hi!");
  ASSERT_EQ(6u, records.size());
  struct {
    char c;
    WORD vk;
    WORD scan;
    DWORD state;
  } const kExpected[] = {
      {'H', 'H', 0x23, SHIFT_PRESSED}, {'i', 'I', 0x17, 0}, {'!', '1', 0x02, SHIFT_PRESSED}};
  for (int i = 0; i < 3; ++i) {
    for (int up = 0; up < 2; ++up) {
      const INPUT_RECORD& r = records[2 * i + up];
      EXPECT_EQ(KEY_EVENT, r.EventType);
      EXPECT_EQ(up ? 0 : 1, r.Event.KeyEvent.bKeyDown) << i;
      EXPECT_EQ(1, r.Event.KeyEvent.wRepeatCount);
      EXPECT_EQ(kExpected[i].vk, r.Event.KeyEvent.wVirtualKeyCode) << i;
      EXPECT_EQ(kExpected[i].scan, r.Event.KeyEvent.wVirtualScanCode) << i;
      EXPECT_EQ(kExpected[i].c, r.Event.KeyEvent.uChar.AsciiChar);
      EXPECT_EQ(kExpected[i].c, r.Event.KeyEvent.uChar.UnicodeChar) << "upper byte 0";
      EXPECT_EQ(kExpected[i].state, r.Event.KeyEvent.dwControlKeyState) << i;
    }
  }
}

TEST(KeyRecords, ByteWithoutKeyGivesCode255AndShift) {
  const std::vector<INPUT_RECORD> records = KeyRecords("\xE9");
  ASSERT_EQ(2u, records.size());
  for (const INPUT_RECORD& r : records) {
    EXPECT_EQ(255, r.Event.KeyEvent.wVirtualKeyCode);
    EXPECT_EQ(SHIFT_PRESSED, r.Event.KeyEvent.dwControlKeyState);
    EXPECT_EQ('\xE9', r.Event.KeyEvent.uChar.AsciiChar);
    EXPECT_EQ(0, r.Event.KeyEvent.uChar.UnicodeChar >> 8);
  }
}

TEST(KeyRecords, CtrlAndAltOfTheKeyAreNeverSet) {
  // Line feed is Ctrl+Enter on the keyboard; only Shift may be passed on.
  const std::vector<INPUT_RECORD> records = KeyRecords("\n");
  EXPECT_EQ(0x0D, records[0].Event.KeyEvent.wVirtualKeyCode);
  EXPECT_EQ(0u, records[0].Event.KeyEvent.dwControlKeyState);
  EXPECT_TRUE(KeyRecords("").empty());
}

TEST(AskLine, PipedAnswersReplaceTheValueAndReportTheFailedPreTyping) {
  ScriptedAnswers answers("  new text \t\n\nlast");
  CapturedConsole captured;
  std::string value = "stored";
  EXPECT_TRUE(AskLine("Q1  ", &value));
  EXPECT_EQ("new text", value);
  EXPECT_FALSE(AskLine("Q2", &value)) << "an empty line erases";
  EXPECT_EQ("", value);
  EXPECT_TRUE(AskLine("Q3", &value)) << "the last line needs no line end";
  EXPECT_EQ("last", value);
  EXPECT_EQ(
      Asked({"Q1  ", "Q2", "Q3"}),
      captured.Text());
}

TEST(AskLine, CarriageReturnOfCrLfNeverReachesTheAnswer) {
  ScriptedAnswers answers("dos line\r\n");
  std::string value;
  CapturedConsole captured;
  AskLine("Q", &value);
  EXPECT_EQ("dos line", value);
}

TEST(AskLine, LongLineGivesItsFirstHundredAndTheRestIsDropped) {
  const std::string hundred(100, 'a');
  ScriptedAnswers answers(hundred + "\n" + hundred + "bcd\nnext\n");
  std::string value;
  CapturedConsole captured;
  AskLine("Q", &value);
  EXPECT_EQ(hundred, value);
  AskLine("Q", &value);
  EXPECT_EQ(hundred, value);
  AskLine("Q", &value);
  EXPECT_EQ("next", value);
}

TEST(AskLine, EndOfInputKeepsEveryStoredValueAndSaysSoOnce) {
  ScriptedAnswers answers("first\n");
  CapturedConsole captured;
  std::string a = "old", b = " kept ", c;
  EXPECT_TRUE(AskLine("A", &a));
  EXPECT_FALSE(InputEnded());
  EXPECT_TRUE(AskLine("B", &b));
  EXPECT_TRUE(InputEnded());
  EXPECT_FALSE(AskLine("C", &c));
  EXPECT_EQ("first", a);
  EXPECT_EQ("kept", b);
  EXPECT_EQ("", c);
  EXPECT_EQ(
      Asked({"A", "B"}) +
          " Input has ended: every remaining question keeps its stored value.\n"
          "C:> \n",
      captured.Text());
}
