// Tests of the fuel dump and TT lists on small documents.
#include "wizard/event_lists.h"

#include <gtest/gtest.h>

#include "test_support.h"

// Load parses into document_, and the handle it returns points into that tree, so Root shows what
// an edit made through the handle has changed.
class EventListsTest : public testing::Test {
 protected:
  TiXmlHandle Load(const char* xml) { return TiXmlHandle(Parse(&document_, xml)); }
  std::string Root() { return Compact(*document_.RootElement()); }
  TiXmlDocument document_;
};

// Each line of the answers serves one prompt, and an empty line erases the value asked for. In the
// second case the three stored entries are confirmed, then 4 is entered without an identification,
// so no fourth entry remains.
TEST_F(EventListsTest, FuelDumpsEndAtAnErasedNumberOrIdentification) {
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
    // Loaded anew for each case, because EditFuelDumps changes the tree in place.
    TiXmlHandle root = Load(
        "<event><fuel-location><fuel>1</fuel><location>Gate</location></fuel-location>"
        "<fuel-location><fuel>2</fuel><location>Bridge</location></fuel-location>"
        "<fuel-location><fuel>3</fuel><location>Farm</location></fuel-location></event>");
    ScriptedConsole captured(c.answers);
    EditFuelDumps(root);
    EXPECT_EQ(c.after, Root()) << c.answers;
    // Answers left over would mean that fewer questions were asked than the script expects.
    EXPECT_EQ("", captured.Unread());
  }
}

// The eight answers match the eight prompts: 1, 2, an empty line to end the numbers, an empty
// description, then 5, an empty line, Loop, and an empty line to end the list. The numbers 1 and 2
// must leave no trace in the document.
TEST_F(EventListsTest, TtEntryWithErasedDescriptionIsAskedAgainFromItsFirstNumber) {
  TiXmlHandle root = Load("<event><checks/></event>");
  ScriptedConsole captured("1\n2\n\n\n5\n\nLoop\n\n");
  EditTimedTests(root);
  const std::string console = captured.Text();
  EXPECT_EQ(
      "<event><checks /><tt-location><tt>5</tt><location>Loop</location></tt-location></event>",
      Root());
  EXPECT_EQ(Asked({"Enter TT number    ", "Enter TT number    ", "Enter TT number    ",
                   "Describe this TT   ", "Enter TT number    ", "Enter TT number    ",
                   "Describe this TT   ", "Enter TT number    "}),
            console);
}

// The answers keep 1, add 2, end the numbers, keep L and end the list. The added number goes to
// the end of the entry and not next to the first one, and this order is what gets compared.
TEST_F(EventListsTest, NewTtNumberOfAStoredEntryStandsBehindItsLocation) {
  TiXmlHandle root =
      Load("<event><tt-location><tt>1</tt><location>L</location></tt-location></event>");
  ScriptedConsole captured("1\n2\n\nL\n\n");
  EditTimedTests(root);
  EXPECT_EQ("<event><tt-location><tt>1</tt><location>L</location><tt>2</tt></tt-location></event>",
            Root());
}
