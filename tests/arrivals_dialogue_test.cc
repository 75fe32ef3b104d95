// The arrivals dialogue on the tests' console: the walk row by row, what each
// answer stores, the refusals, the end of input, the riders not expected here,
// a failed save, and the summary.
#include "entry/arrivals_dialogue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "test_support.h"

namespace {

// Keys of the tests' terminal: erase the pre-typed line; end input.
constexpr char kErase[] = "\x15";
constexpr char kEnd[] = "\x04";

// Row 1 due 10:31 (riders 7 and 3, 3 carried to 10:40 by a late arrival before),
// row 2 due 10:32 (rider 12); rider 20 rides a grade that finished earlier.
EntryCheck ThreeRiders() {
  EntryCheck check;
  check.check = "2";
  check.label = "Check 2";
  // Minutes from midnight: 10:31 is 631.
  check.riders = {{"7", 1, 631, 541, 631, {}},
                  {"3", 1, 631, 541, 640, {}},
                  {"12", 2, 632, 542, 632, {}},
                  {"20", 3, 633, 543, 633, {}}};
  check.expected = 3;
  return check;
}

// The lines of the file that belong to each rider at check 2.
void FindLines(const RecordsFile& file, EntryCheck* check) {
  for (EntryRider& rider : check->riders) {
    rider.lines.clear();
    for (size_t i = 0; i < file.lines.size(); ++i) {
      if (file.lines[i].check == "2" && file.lines[i].number == rider.number) {
        rider.lines.push_back(i);
      }
    }
  }
}

class ArrivalsDialogueTest : public testing::Test {
 protected:
  void SetUp() override {
    // A file of each test's own: ctest runs them side by side.
    name_ = testing::TempDir() + "arrivals_dialogue_test-" +
            testing::UnitTest::GetInstance()->current_test_info()->name() + ".csv";
    std::remove(name_.c_str());
  }
  void TearDown() override { std::remove(name_.c_str()); }

  // Runs the dialogue on `bytes` as the file with `keys` typed at a terminal.
  // Returns how it ended; the console's text in shown_, the file in saved_.
  EntryEnd Run(const std::string& bytes, const std::string& keys) {
    RecordsFile file;
    std::string err;
    EXPECT_TRUE(ParseRecordsFile(bytes, name_, &file, &err)) << err;
    EntryCheck check = ThreeRiders();
    FindLines(file, &check);
    ScriptedConsole console(keys, ScriptedConsole::kTerminal);
    const EntryEnd end = RunArrivalsDialogue(check, &file, &err_);
    shown_ = console.Text();
    saved_.clear();
    FILE* in = fopen(name_.c_str(), "rb");
    if (in) {
      char buffer[4096];
      saved_.assign(buffer, fread(buffer, 1, sizeof buffer, in));
      fclose(in);
    }
    return end;
  }

  std::string name_, shown_, saved_, err_;
};

TEST_F(ArrivalsDialogueTest, EnterKeepsTheDueTimeAnEditChangesItAnEraseIsNoArrival) {
  // Enter on rider 7's due time, an edit for rider 3, rider 12 erased; no other rider.
  const std::string keys = std::string("\n") + kErase + "10:43\n" + kErase + "\n\n";
  EXPECT_EQ(EntryEnd::kDone, Run("", keys));
  EXPECT_EQ("check,number,time\n2,7,10:31\n2,3,10:43\n2,12,\n", saved_);
  EXPECT_EQ(
      " Row 1, due 10:31\n"
      "Rider 7 arrived at?         :> "
      "Rider 3 arrived at?         :> "
      " Row 2, due 10:32\n"
      "Rider 12 arrived at?        :> "
      "Another rider number?       :> "
      " Check 2: 1 on their minute, 0 early, 1 late, 1 no arrival.\n",
      shown_);
}

TEST_F(ArrivalsDialogueTest, PreTypesTheStoredArrivalElseTheCarriedDueTime) {
  // Rider 3's carried 10:40 is pre-typed; rider 7's stored 10:29, rider 12's
  // stored no arrival; "-" is no arrival too; lines of other checks stay.
  const std::string bytes = "check,number,time,note\n1,3,10:10,late\n2,12,,\n2,7,10:29,x\n";
  const std::string keys = std::string("\n\n") + kErase + "-\n\n";
  EXPECT_EQ(EntryEnd::kDone, Run(bytes, keys));
  EXPECT_EQ("check,number,time,note\n1,3,10:10,late\n2,12,,\n2,7,10:29,x\n2,3,10:40,\n", saved_);
  EXPECT_NE(std::string::npos, shown_.find(" Check 2: 1 on their minute, 1 early, 0 late, 1 "
                                           "no arrival.\n"))
      << shown_;
}

TEST_F(ArrivalsDialogueTest, RefusesATimeThatDoesNotReadOrComesBeforeTheStart) {
  // 1031 and 25:00 do not read; 09:00 is before rider 7's start at 09:01.
  const std::string keys = std::string(kErase) + "1031\n" + kErase + "25:00\n" + kErase +
                           "09:00\n" + kErase + "10:30:59\n" + kEnd;
  EXPECT_EQ(EntryEnd::kInputEnded, Run("", keys));
  EXPECT_EQ("check,number,time\n2,7,10:30:59\n", saved_);
  EXPECT_NE(std::string::npos,
            shown_.find("Rider 7 arrived at?         :> "
                        " '1031' is not a time of day: type it as HH:MM or HH:MM:SS.\n"
                        "Rider 7 arrived at?         :> "
                        " '25:00' is not a time of day: type it as HH:MM or HH:MM:SS.\n"
                        "Rider 7 arrived at?         :> "
                        " 09:00 is before the start of rider 7 at 09:01.\n"
                        "Rider 7 arrived at?         :> "))
      << shown_;
}

TEST_F(ArrivalsDialogueTest, EndOfInputEndsAtOnceKeepingWhatIsStored) {
  // Ctrl-D at rider 3, on the pre-typed due time: nothing stored for rider 3 or
  // after, no other number asked.
  const std::string bytes = "check,number,time\n2,12,10:33\n";
  EXPECT_EQ(EntryEnd::kInputEnded, Run(bytes, std::string("\n") + kEnd));
  EXPECT_EQ("check,number,time\n2,12,10:33\n2,7,10:31\n", saved_);
  EXPECT_EQ(std::string::npos, shown_.find("Another rider number?")) << shown_;
  EXPECT_EQ(std::string::npos, shown_.find("Rider 12 arrived at?")) << shown_;
  EXPECT_NE(std::string::npos,
            shown_.find(" Check 2: 1 on their minute, 0 early, 1 late, 0 no arrival, "
                        "1 not entered.\n"))
      << shown_;
}

TEST_F(ArrivalsDialogueTest, TakesArrivalsOfRidersNotExpectedHere) {
  // 99 is on no roster; 20 is not due here; 007 is rider 7, asked again.
  const std::string keys = std::string("\n\n\n") + "99\n20\n10:50\n007\n" + kErase + "10:35\n\n";
  EXPECT_EQ(EntryEnd::kDone, Run("", keys));
  EXPECT_EQ("check,number,time\n2,7,10:35\n2,3,10:40\n2,12,10:32\n2,20,10:50\n", saved_);
  EXPECT_NE(std::string::npos, shown_.find("Another rider number?       :> "
                                           " Rider 99 is not on the roster.\n"
                                           "Another rider number?       :> "
                                           "Rider 20 arrived at?        :> "
                                           "Another rider number?       :> "
                                           "Rider 7 arrived at?         :> "))
      << shown_;
  EXPECT_NE(std::string::npos, shown_.find(" Check 2: 2 on their minute, 0 early, 1 late, 0 no "
                                           "arrival, 1 not expected here.\n"))
      << shown_;
}

TEST_F(ArrivalsDialogueTest, OneAnswerReplacesDifferentTimesOfOneRider) {
  const std::string bytes = "check,number,time\n2,7,10:31\n1,7,10:00\n2,7,10:33\n";
  EXPECT_EQ(EntryEnd::kInputEnded, Run(bytes, std::string(kErase) + "10:32\n" + kEnd));
  EXPECT_EQ("check,number,time\n2,7,10:32\n1,7,10:00\n2,7,10:32\n", saved_);
  EXPECT_NE(std::string::npos,
            shown_.find(" Rider 7 has 2 arrivals here: 10:31 (line 2), 10:33 (line 4); "
                        "the answer replaces them all.\n"))
      << shown_;
}

TEST_F(ArrivalsDialogueTest, AFailedSaveEndsTheDialogueSayingWhatWasKept) {
  name_ = testing::TempDir() + "no-such-folder/arrivals.csv";
  EXPECT_EQ(EntryEnd::kSaveFailed, Run("", "\n\n"));
  EXPECT_EQ(0u, err_.find("could not save '" + name_ + "': ")) << err_;
  EXPECT_NE(std::string::npos,
            err_.find("; the answer for rider 7 was not kept, every answer before it was"))
      << err_;
  EXPECT_EQ(std::string::npos, shown_.find("Rider 3")) << shown_;
}

TEST(ArrivalsSummary, CountsEachRiderByTheMinuteNearestItsDueTime) {
  // One rider due at 00:01 the day after the start (23:50): a time is taken as
  // its occurrence nearest the due time, so 23:59 is two minutes early and
  // 00:05 four late; seconds are dropped, so 00:01:59 is on the minute. 23:50
  // is before the rider's start at 23:51, which the results do not count.
  const struct {
    const char* time;  // null: no record of the rider at all
    int on_minute, early, late, no_arrival, not_entered;
  } kCases[] = {
      {"00:01", 1, 0, 0, 0, 0},      {"00:01:59", 1, 0, 0, 0, 0}, {"23:59", 0, 1, 0, 0, 0},
      {"00:05", 0, 0, 1, 0, 0},      {"", 0, 0, 0, 1, 0},         {nullptr, 0, 0, 0, 0, 1},
      {"not a time", 0, 0, 0, 0, 1}, {"23:50", 0, 0, 0, 0, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.time ? c.time : "(none)");
    const std::string bytes =
        c.time ? std::string("check,number,time\n2,7,") + c.time + "\n" : "check,number,time\n";
    RecordsFile file;
    std::string err;
    ASSERT_TRUE(ParseRecordsFile(bytes, "arrivals.csv", &file, &err)) << err;
    EntryCheck check;
    check.check = "2";
    check.label = "Check 2";
    check.riders = {{"7", 1, 24 * 60 + 1, 23 * 60 + 51, 24 * 60 + 1, {}}};
    if (c.time) check.riders[0].lines = {0};
    check.expected = 1;
    const EntrySummary summary = SummarizeArrivals(check, file);
    EXPECT_EQ(c.on_minute, summary.on_minute);
    EXPECT_EQ(c.early, summary.early);
    EXPECT_EQ(c.late, summary.late);
    EXPECT_EQ(c.no_arrival, summary.no_arrival);
    EXPECT_EQ(c.not_entered, summary.not_entered);
  }
}

}  // namespace
