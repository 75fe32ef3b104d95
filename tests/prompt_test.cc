// Tests of the pre-typed prompt: trimming and answers from a pipe.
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
