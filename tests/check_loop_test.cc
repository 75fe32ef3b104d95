// Tests of the check loop: the speed and ride-time exchange, the clock, the totals
// and the check details, driven by scripted answers.
#include "wizard/check_loop.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "console/prompt.h"
#include "schedule/schedule.h"
#include "test_support.h"

namespace {

// Drives the check loop, the speed and ride-time exchange, the check details and the labelling
// over small XML documents with scripted answers. A test loads its checks through the fixture,
// runs the code under test against a scripted console, then compares the document left behind and,
// where it matters, the console text, the running state and the unread answers. An empty answer
// line erases the value shown, while running out of answers keeps it, so the number of newlines in
// a script is part of the case. The walk edits the loaded document in place through a handle held
// in the shared state, so a document must be loaded before that state is pointed at it.
constexpr char kNoDetails[] = "\n\n\n\n\n\n";  // location, fuel, terrain, TT, warning, grade

// Holds one document and one loop state per test; gtest builds a new fixture for each test, but
// several runs inside one test share both.
class CheckLoopTest : public testing::Test {
 protected:
  // The schedule clock is normalised in local time, so a fixed zone keeps a daylight-saving change
  // on the day of the run from shifting the expected times.
  void SetUp() override { UseUtc(); }
  // Each call replaces the document, so handles and elements taken from an earlier load must not
  // be used afterwards.
  TiXmlHandle Load(const char* xml) { return TiXmlHandle(Parse(&document_, xml)); }
  std::string Root() { return Compact(*document_.RootElement()); }
  // Runs the loop over the checks of `xml` from the first check, the clock at
  // `start` today; returns the console.
  std::string RunLoop(const char* xml, const char* start, const std::string& answers) {
    TiXmlHandle checks = Load(xml);
    // Only the check and the clock are set here; the counter and totals carry over from an earlier
    // run in the same test. A test that calls this repeatedly relies on each run ending before a
    // check is completed.
    state_.check = TiXmlHandle(checks.FirstChild("check").ToElement());
    state_.clock = StartClock(time(nullptr), start);
    // Set on each run, so a test may use asked_ only after calling RunLoop.
    asked_ = std::string(kPromptMark) + TypeAheadFailure();
    ScriptedConsole captured(answers);
    RunCheckLoop(checks, CheckWalk(), &state_);
    return captured.Text();
  }
  TiXmlDocument document_;
  // Its check handle points into document_ and goes stale when another document is loaded.
  CheckLoopState state_;
  std::string asked_;  // what follows each question on the console
};

// Typing a speed yields a ride time and typing a ride time yields a speed, until the two agree.
// For 20 km, 30 kph gives 20 / 30 * 60 + 0.5 = 40.5, so 40 minutes; with the speed erased, 50
// minutes gives 24 kph, which is offered as the next speed.
TEST_F(CheckLoopTest, SpeedAndRideTimeExchange) {
  struct {
    const char* name;
    const char* check;
    int distance;
    // One line per question, in the order asked; an empty string means the input has ended before
    // the first question.
    const char* answers;
    // The value returned, which can differ from the stored time: 203 minutes over 100 km still
    // rounds to 30 kph, so the exchange ends there with the 200 minutes computed from that speed,
    // while 203 stays in the document.
    int minutes;
    const char* after;
    const char* reports;
  } const kCases[] = {
      {"accepted as offered", "<check />", 20, "30\n40\n", 40,
       "<check><average>30</average><time>40</time></check>", " This will take 40 minutes\n"},
      {"stored time still rewritten in the first pass", "<check><time>40</time></check>", 20,
       "30\n40\n", 40, "<check><time>40</time><average>30</average></check>",
       " This will take 40 minutes\n"},
      {"speed erased, ride time given", "<check><average>30</average></check>", 20, "\n50\n24\n",
       50, "<check><time>50</time><average>24</average></check>", " Average Speed is 24 kph\n"},
      {"ride time typed that gives the same speed", "<check />", 100, "30\n203\n", 200,
       "<check><average>30</average><time>203</time></check>", " This will take 200 minutes\n"},
      {"one minute", "<check />", 1, "50\n1\n60\n", 1,
       "<check><average>60</average><time>1</time></check>",
       " This will take 1 minutes\n Average Speed is 60 kph\n"},
      {"distance 0 asks no ride time", "<check><time>old</time></check>", 0, "30\n", 0,
       "<check><time>old</time><average>30</average></check>", ""},
      {"speed 0", "<check />", 20, "0\n", 0, "<check><average>0</average></check>", ""},
      {"speed without digits", "<check />", 20, "fast\n", 0,
       "<check><average>fast</average></check>", ""},
      {"ride time 1:30 reads as 1", "<check />", 20, "\n1:30\n1200\n", 1,
       "<check><time>1:30</time><average>1200</average></check>", " Average Speed is 1200 kph\n"},
      {"input ends with nothing to agree on", "<check />", 20, "", 0, "<check />", ""},
      {"input ends after a ride time", "<check><time>40</time></check>", 20, "", 0,
       "<check><time>40</time><average>30</average></check>", " Average Speed is 30 kph\n"},
  };
  for (const auto& c : kCases) {
    TiXmlHandle check = Load(c.check);
    ScriptedConsole captured(c.answers);
    EXPECT_EQ(c.minutes, ExchangeSpeedAndTime(check, c.distance)) << c.name;
    std::string console = captured.Text();
    std::string reports;
    // Collects the console lines that begin with a space, which is how reports differ from
    // questions. Stepping on by one character leaves the newline that ends a report available to
    // introduce the next one.
    for (size_t at = 0; (at = console.find("\n ", at)) != std::string::npos; ++at) {
      const size_t end = console.find('\n', at + 1);
      // Lines beginning this way are not results of the exchange, so they are kept out of the
      // comparison.
      if (console.compare(at + 1, 8, " Input h") != 0) reports += console.substr(at + 1, end - at);
    }
    EXPECT_EQ(c.after, Root()) << c.name;
    EXPECT_EQ(c.reports, reports) << c.name;
    // An answer left over would mean the exchange asked fewer questions than the case expects.
    EXPECT_EQ("", captured.Unread()) << c.name;
  }
}

// Starting at 23:50, 20 km at 60 kph takes 20 minutes, so the check opens at 00:10 on the next
// day. The last empty line answers the distance of the following check and ends the walk.
TEST_F(CheckLoopTest, ClockRollsOverMidnight) {
  const std::string console = RunLoop("<checks><check /></checks>", "23:50",
                                      std::string("20\n60\n20\n") + kNoDetails + "\n");
  EXPECT_NE(std::string::npos, console.find(" Check opens at 00:10\n"));
  EXPECT_EQ(
      "<checks><check><distance>20</distance><number>Check 1</number><average>60</average>"
      "<time>20</time><open>00:10</open></check></checks>",
      Root());
  EXPECT_EQ(10, state_.clock) << "00:10";
  // The counter has moved on to the check whose empty distance ended the walk, although that check
  // is not in the document.
  EXPECT_EQ(2, state_.counter);
}

// The second leg reads 12.5 as 12 km, which at 60 kph takes 12 minutes: the totals become 40 + 12
// = 52 minutes and 20 + 12 = 32 km, and the check opens at 09:22. The stored distance keeps the
// text 12.5; only the arithmetic drops the fraction.
TEST_F(CheckLoopTest, TotalsAtAFinishingCheckIncludeThatCheck) {
  const std::string console = RunLoop("<checks><check /></checks>", "8:30",
                                      "20\n30\n40\nGate\n\n\n\n\nJuniors\n"
                                      "12.5\n60\n12\nFarm\n\n\n\n\nSeniors\n"
                                      "\n");
  EXPECT_EQ(
      "<checks>"
      "<check><distance>20</distance><number>Check 1</number><average>30</average><time>40</time>"
      "<open>09:10</open><location>Gate</location>"
      "<finish><grade>Juniors</grade><time>00:40</time><distance>20</distance></finish></check>"
      "<check><distance>12.5</distance><number>Check 2</number><average>60</average>"
      "<time>12</time><open>09:22</open><location>Farm</location>"
      "<finish><grade>Seniors</grade><time>00:52</time><distance>32</distance></finish></check>"
      "</checks>",
      Root());
  EXPECT_NE(std::string::npos,
            console.find(" Total time so far 00:52\n Total distance so far 32\n"));
  EXPECT_EQ(52, state_.total_minutes);
  EXPECT_EQ(32, state_.total_distance);
}

// An empty distance ends the walk and erases the stored distance; the check itself is removed only
// when nothing else remains in it, so a location already entered survives.
TEST_F(CheckLoopTest, CheckEndingTheWalkGoesOnlyWhenLeftEmpty) {
  struct {
    const char* checks;
    const char* after;
  } const kCases[] = {
      {"<checks><check><distance>5</distance></check></checks>", "<checks />"},
      {"<checks><check><distance>5</distance><location>Gate</location></check></checks>",
       "<checks><check><location>Gate</location></check></checks>"},
  };
  for (const auto& c : kCases) {
    const std::string console = RunLoop(c.checks, "8:30", "\n");
    EXPECT_EQ(c.after, Root()) << c.checks;
    // Both cases show Check 1 because a walk that ends at its first question does not advance the
    // counter.
    EXPECT_EQ(" *** Check 1 ***\nHow far to this check [km]? " + asked_, console);
  }
}

// The two checks passed take 20 / 30 * 60 = 40 and 15 / 45 * 60 = 20 minutes, so from 8:00 they
// open at 08:40 and 09:00, with totals of 60 minutes and 35 km.
TEST_F(CheckLoopTest, AQuietWalkStopsAtItsCheckAndLeavesTheConsoleAsItWas) {
  // Stale times and labels before check 3, which the walk puts right unseen.
  TiXmlHandle checks = Load(
      "<checks><check><distance>20</distance><average>30</average><number>x</number></check>"
      "<check><distance> 15 </distance><average>45</average><open>x</open>"
      "<finish><grade>C</grade></finish></check>"
      "<check><distance>24</distance></check></checks>");
  state_.check = TiXmlHandle(checks.FirstChild("check").ToElement());
  state_.clock = StartClock(time(nullptr), "8:00");
  TiXmlElement* third = checks.Child("check", 2).ToElement();
  CheckWalk walk;
  // The walk stops before handling this check, so it gains no label, time or opening hour, and the
  // state is left ready to continue from it.
  walk.stop_at = third;
  walk.quiet = true;
  ScriptedConsole captured("Next\n");
  RunCheckLoop(checks, walk, &state_);
  EXPECT_EQ("", captured.Text()) << "nothing shown";
  EXPECT_EQ(third, state_.check.ToElement());
  EXPECT_EQ(3, state_.counter);
  EXPECT_EQ(60, state_.total_minutes);
  EXPECT_EQ(35, state_.total_distance);
  EXPECT_EQ(
      "<checks><check><distance>20</distance><average>30</average><number>Check 1</number>"
      "<time>40</time><open>08:40</open></check>"
      "<check><distance>15</distance><average>45</average><open>09:00</open>"
      "<finish><grade>C</grade><time>01:00</time><distance>35</distance></finish>"
      "<number>Check 2</number><time>20</time></check>"
      "<check><distance>24</distance></check></checks>",
      Root());
  // The next question is asked on the console in use, and shown.
  EXPECT_FALSE(InputEnded());
  std::string value;
  // The scripted answer is still there to be read, which shows that the quiet walk took its values
  // from the document and consumed no input.
  EXPECT_TRUE(AskLine("Next?", &value));
  EXPECT_EQ("Next", value);
  EXPECT_EQ("Next?" + std::string(kPromptMark) + TypeAheadFailure(), captured.Text());
}

TEST_F(CheckLoopTest, OnlyTheFirstCheckOfAWalkSplitsTheLegAfterIt) {
  // The first check's 10 km off the 24 after it; the second's 5 off nothing.
  TiXmlHandle checks = Load(
      "<checks><check /><check><distance>24</distance></check>"
      "<check><distance>30</distance></check></checks>");
  state_.check = TiXmlHandle(checks.FirstChild("check").ToElement());
  state_.clock = StartClock(time(nullptr), "8:00");
  CheckWalk walk;
  // The first check's distance is taken out of the next stored leg, 24 - 10 = 14 km, before that
  // leg is asked; the typed 5 then replaces it.
  walk.split_first_leg = true;
  ScriptedConsole captured("10\n30\n20\n\n\n\n\n\n\n5\n");
  RunCheckLoop(checks, walk, &state_);
  std::string distances;
  for (TiXmlElement* check = checks.FirstChild("check").ToElement(); check;
       check = check->NextSiblingElement("check")) {
    distances += std::string(check->FirstChildElement("distance")->GetText()) + " ";
  }
  // The third leg stays at 30; had the second check split its leg as well, it would read 30 - 5 =
  // 25.
  EXPECT_EQ("10 5 30 ", distances);
  // Without it, the same answers split nothing.
  Load(
      "<checks><check /><check><distance>24</distance></check>"
      "<check><distance>30</distance></check></checks>");
  // Drops the counter, totals and check handle of the first walk, whose document has just been
  // replaced. The clock stays at its default because only distances are compared.
  state_ = CheckLoopState();
  state_.check = TiXmlHandle(document_.RootElement()->FirstChildElement("check"));
  ScriptedConsole again("10\n30\n20\n\n\n\n\n\n\n5\n");
  RunCheckLoop(TiXmlHandle(document_.RootElement()), CheckWalk(), &state_);
  EXPECT_NE(std::string::npos, Root().find("<distance>5</distance>"));
  EXPECT_NE(std::string::npos, Root().find("<distance>30</distance>"));
  EXPECT_EQ(std::string::npos, Root().find("<distance>14</distance>"));
}

// Pins the exact order of questions and reports. The time trial question appears twice because
// that list goes on until an empty answer, and the fuel position is asked because a dump number
// was given.
TEST_F(CheckLoopTest, ConsoleOfOneCheck) {
  const std::string console = RunLoop("<checks><check /></checks>", "8:30",
                                      "20\n30\n40\nGate\n1\nafter\nForest\n1\n\n\nJuniors\n\n");
  const std::string& kQ = asked_;
  EXPECT_EQ(
      " *** Check 1 ***\n"
      "How far to this check [km]? " +
          kQ + "At what avg speed [kph]?    " + kQ + " This will take 40 minutes\n" +
          "OR how long to ride [[m]mm]?" + kQ + " Check opens at 09:10\n" +
          "Where is this check set up? " + kQ + "Enter Fuel Dump number      " + kQ +
          "Fuel is ['before','after'] check ?" + kQ + "What is the terrain like?   " + kQ +
          "Which TT is in this section?" + kQ + "Which TT is in this section?" + kQ +
          "Be careful here because...  " + kQ + "Which grade finishes here?  " + kQ +
          " Total time so far 00:40\n" + " Total distance so far 20\n" +
          " - - - - - - - - - - - - - - - - -\n" + " *** Check 2 ***\n" +
          "How far to this check [km]? " + kQ,
      console);
}

// Erasing a value also removes the section that held it once nothing else is left there. For fuel,
// an empty position keeps the stored one, or writes no attribute when there was none.
TEST_F(CheckLoopTest, CheckDetails) {
  struct {
    const char* name;
    const char* check;
    const char* answers;
    const char* after;
    // True when a fuel number was typed: without one the position question is skipped, and the
    // script is one line shorter.
    bool position_asked;
  } const kCases[] = {
      {"fuel erased", "<check><fuel position=\"after\">1</fuel></check>", "\n\n\n\n\n\n",
       "<check />", false},
      {"position erased keeps the old one", "<check><fuel position=\"after\">1</fuel></check>",
       "\n2\n\n\n\n\n\n", "<check><fuel position=\"after\">2</fuel></check>", true},
      {"position erased on a new fuel writes none", "<check />", "\n2\n\n\n\n\n\n",
       "<check><fuel>2</fuel></check>", true},
      {"any word is a position", "<check />", "\n2\nleft of the gate\n\n\n\n\n",
       "<check><fuel position=\"left of the gate\">2</fuel></check>", true},
      {"no terrain, TT or warning removes the section",
       "<check><description><general>Mud</general><tt>3</tt></description></check>", "\n\n\n\n\n\n",
       "<check />", false},
      {"a warning keeps it", "<check />", "\n\n\n\nRocks\n\n\n",
       "<check><description><warning>Rocks</warning></description></check>", false},
      {"grade erased removes the whole finish",
       "<check><finish><grade>J</grade><time>01:00</time><distance>9</distance></finish></check>",
       "\n\n\n\n\n\n", "<check />", false},
  };
  // One state serves every case: no case types a grade, so neither the clock nor the totals reach
  // the document.
  CheckLoopState state;
  state.clock = StartClock(time(nullptr), "8:30");
  for (const auto& c : kCases) {
    TiXmlHandle check = Load(c.check);
    ScriptedConsole captured(c.answers);
    AskCheckDetails(check, state);
    const std::string console = captured.Text();
    EXPECT_EQ(c.after, Root()) << c.name;
    EXPECT_EQ(c.position_asked, console.find("Fuel is") != std::string::npos) << c.name;
    EXPECT_EQ("", captured.Unread()) << c.name;
  }
}

// Number 0 gives Start and other numbers, negative ones included, give Check and the number. An
// existing label keeps its place and attributes while its whole content, nested elements included,
// is replaced; a new label goes last.
TEST_F(CheckLoopTest, LabelCheck) {
  struct {
    const char* check;
    int number;
    const char* after;
  } const kCases[] = {
      {"<check><open>8:30</open></check>", 0,
       "<check><open>8:30</open><number>Start</number></check>"},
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

}  // namespace
