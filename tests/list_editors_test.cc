// Tests of the repeated-entry editors on small documents.
#include "editors/list_editors.h"

#include <gtest/gtest.h>

#include "test_support.h"

// The tests run EditTextList on a document parsed into the fixture, with the answers scripted
// beforehand, and compare the count it returns and the XML it leaves. Load returns a handle into
// document_, so edits made through that handle show up in Root, which prints the same document.
class ListEditorsTest : public testing::Test {
 protected:
  TiXmlHandle Load(const char* xml) { return TiXmlHandle(Parse(&document_, xml)); }
  std::string Root() { return Compact(*document_.RootElement()); }
  TiXmlDocument document_;
};

TEST_F(ListEditorsTest, ErasingTheSecondOfThreeSeriesEndsTheRunAndKeepsTheThird) {
  TiXmlHandle header =
      Load("<header><series>A</series><series>B</series><series>C</series></header>");
  // "A" keeps the first entry, then the empty line erases B and ends the run. C is not asked
  // about, so the third line stays unread.
  ScriptedConsole captured("A\n\nnot asked\n");
  // The count is of answers given, not of entries left: A and C both remain, yet the result is 1.
  EXPECT_EQ(1, EditTextList(header, "series", "Which Series?               "));
  EXPECT_EQ(Asked({"Which Series?               ", "Which Series?               "}),
            captured.Text());
  EXPECT_EQ("<header><series>A</series><series>C</series></header>", Root());
  EXPECT_EQ("not asked\n", captured.Unread());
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
    ScriptedConsole captured(c.answers);
    EXPECT_EQ(c.count, EditTextList(parent, c.name, "Q")) << c.parent;
    EXPECT_EQ(c.after, Root());
  }
}
