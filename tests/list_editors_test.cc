// Tests of the repeated-entry editors on small documents.
#include "editors/list_editors.h"

#include <gtest/gtest.h>

#include "test_support.h"

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

class ListEditorsTest : public testing::Test {
 protected:
  TiXmlHandle Load(const char* xml) { return TiXmlHandle(Parse(&document_, xml)); }
  std::string Root() { return Compact(*document_.RootElement()); }
  TiXmlDocument document_;
};

TEST_F(ListEditorsTest, ErasingTheSecondOfThreeSeriesEndsTheRunAndKeepsTheThird) {
  TiXmlHandle header = Load("<header><series>A</series><series>B</series><series>C</series></header>");
  ScriptedAnswers answers("A\n\nnot asked\n");
  CaptureStdout();
  EXPECT_EQ(1, EditTextList(header, "series", "Which Series?               "));
  EXPECT_EQ(
      Asked({"Which Series?               ", "Which Series?               "}),
      GetCapturedStdout());
  EXPECT_EQ("<header><series>A</series><series>C</series></header>", Root());
  EXPECT_EQ("not asked\n", answers.Unread());
}

TEST_F(ListEditorsTest, TextListCountsAnswersAndAppendsBehindEveryChild) {
  struct {
    const char* parent;
    const char* name;
    const char* answers;
    int count;
    const char* after;
  } const kCases[] = {
      // Two stored entries kept, one new: behind every child of the parent.
      {"<header><series>A</series><series>B</series><title>T</title></header>", "series",
       "A\nB\nC\n\n", 3,
       "<header><series>A</series><series>B</series><title>T</title><series>C</series></header>"},
      // No entries and an empty answer: the parent stays as it was.
      {"<description><warning>W</warning></description>", "tt", "\n", 0,
       "<description><warning>W</warning></description>"},
  };
  for (const auto& c : kCases) {
    TiXmlHandle parent = Load(c.parent);
    ScriptedAnswers answers(c.answers);
    CaptureStdout();
    EXPECT_EQ(c.count, EditTextList(parent, c.name, "Q")) << c.parent;
    GetCapturedStdout();
    EXPECT_EQ(c.after, Root());
  }
}

TEST_F(ListEditorsTest, FuelDumpsEndAtAnErasedNumberOrIdentification) {
  struct {
    const char* answers;
    const char* after;
  } const kCases[] = {
      // The second number erased: that entry goes, the third is not asked.
      {"1\nGate\n\n",
       "<event><fuel-location><fuel>1</fuel><location>Gate</location></fuel-location>"
       "<fuel-location><fuel>3</fuel><location>Farm</location></fuel-location></event>"},
      // A new entry whose identification is erased goes with its number.
      {"1\nGate\n2\nBridge\n3\nFarm\n4\n\n",
       "<event><fuel-location><fuel>1</fuel><location>Gate</location></fuel-location>"
       "<fuel-location><fuel>2</fuel><location>Bridge</location></fuel-location>"
       "<fuel-location><fuel>3</fuel><location>Farm</location></fuel-location></event>"},
  };
  for (const auto& c : kCases) {
    TiXmlHandle root = Load(
        "<event><fuel-location><fuel>1</fuel><location>Gate</location></fuel-location>"
        "<fuel-location><fuel>2</fuel><location>Bridge</location></fuel-location>"
        "<fuel-location><fuel>3</fuel><location>Farm</location></fuel-location></event>");
    ScriptedAnswers answers(c.answers);
    CaptureStdout();
    EditFuelDumps(root);
    GetCapturedStdout();
    EXPECT_EQ(c.after, Root()) << c.answers;
    EXPECT_EQ("", answers.Unread());
  }
}

TEST_F(ListEditorsTest, TtEntryWithErasedDescriptionIsAskedAgainFromItsFirstNumber) {
  TiXmlHandle root = Load("<event><checks/></event>");
  ScriptedAnswers answers("1\n2\n\n\n5\n\nLoop\n\n");
  CaptureStdout();
  EditTimedTests(root);
  const std::string console = GetCapturedStdout();
  EXPECT_EQ("<event><checks /><tt-location><tt>5</tt><location>Loop</location></tt-location></event>",
            Root());
  EXPECT_EQ(
      Asked({"Enter TT number    ", "Enter TT number    ", "Enter TT number    ", "Describe this TT   ", "Enter TT number    ", "Enter TT number    ", "Describe this TT   ", "Enter TT number    "}),
      console);
}

TEST_F(ListEditorsTest, NewTtNumberOfAStoredEntryStandsBehindItsLocation) {
  TiXmlHandle root = Load("<event><tt-location><tt>1</tt><location>L</location></tt-location></event>");
  ScriptedAnswers answers("1\n2\n\nL\n\n");
  CaptureStdout();
  EditTimedTests(root);
  GetCapturedStdout();
  EXPECT_EQ("<event><tt-location><tt>1</tt><location>L</location><tt>2</tt></tt-location></event>",
            Root());
}

TEST_F(ListEditorsTest, LabelCheck) {
  struct {
    const char* check;
    int number;
    const char* after;
  } const kCases[] = {
      {"<check><open>8:30</open></check>", 0, "<check><open>8:30</open><number>Start</number></check>"},
      {"<check><number>Check 1</number><open>9</open></check>", 0,
       "<check><number>Start</number><open>9</open></check>"},
      {"<check />", 3, "<check><number>Check 3</number></check>"},
      {"<check><number a=\"x\">old<b/>text</number></check>", -2,
       "<check><number a=\"x\">Check -2</number></check>"},
  };
  for (const auto& c : kCases) {
    LabelCheck(Load(c.check), c.number);
    EXPECT_EQ(c.after, Root());
  }
}
