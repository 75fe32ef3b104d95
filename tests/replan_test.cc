// Tests of re-planning: which check numbers a document allows, the edit of its
// checks, and the walk that keeps everything before check N.
#include "wizard/replan.h"

#include <gtest/gtest.h>

#include <ctime>

#include "console/prompt.h"
#include "schedule/schedule.h"
#include "test_support.h"

namespace {

// The start at 8:00, then one check per distance (empty: none), each at 30 kph.
std::string Event(std::initializer_list<const char*> distances, const char* start = "8:00") {
  // The start is itself a check element, the first one, so a document made from three distances
  // holds four of them, and check N is the one N places after the start.
  std::string xml = "<checks><check><open>" + std::string(start) + "</open></check>";
  for (const char* distance : distances) {
    xml += "<check>";
    // An empty text leaves the distance element out altogether, while a blank one such as " \t"
    // still writes it, so the cases can try both forms of a check without a distance.
    if (*distance) xml += std::string("<distance>") + distance + "</distance>";
    xml += "<average>30</average></check>";
  }
  return xml + "</checks>";
}

Replan Make(Replan::Kind kind, int number) {
  Replan replan;
  replan.kind = kind;
  replan.number = number;
  return replan;
}

class ReplanTest : public testing::Test {
 protected:
  void SetUp() override { UseUtc(); }
  TiXmlHandle Load(const std::string& xml) {
    document_ = TiXmlDocument();
    return TiXmlHandle(Parse(&document_, xml.c_str()));
  }
  std::string Root() { return Compact(*document_.RootElement()); }
  // Makes the edit and walks the checks of `xml` as a run begun so would, from
  // the start at 8:00, with `answers`; returns the console.
  std::string Walk(const std::string& xml, const Replan& replan, const std::string& answers) {
    TiXmlHandle checks = Load(xml);
    const std::string line = BeginReplan(checks, replan);
    CheckLoopState state;
    state.check = TiXmlHandle(checks.FirstChild("check").ToElement()->NextSiblingElement());
    state.clock = StartClock(time(nullptr), "8:00");
    ScriptedConsole captured(answers);
    RunReplannedLoop(checks, replan, line, &state);
    return captured.Text();
  }
  // Returns the texts of the elements `name` in the saved checks, in order.
  std::string All(const char* name) {
    std::string texts;
    const std::string root = Root();
    const std::string open = std::string("<") + name + ">";
    for (size_t at = 0; (at = root.find(open, at)) != std::string::npos;) {
      at += open.size();
      texts += root.substr(at, root.find('<', at) - at) + " ";
    }
    return texts;
  }
  TiXmlDocument document_;
};

// With three checks, 1 to 3 can be re-planned or deleted, but a new one may also be number 4,
// after the last. A check without a distance can still be chosen itself; the numbers after it are
// refused.
TEST_F(ReplanTest, CheckNumbersTheDocumentAllows) {
  using R = Replan;
  const std::string three = Event({"20", "15", "24"});
  const std::string gap = Event({"20", "", "24"});
  struct {
    std::string checks;
    Replan replan;
    const char* err;  // empty when allowed
  } const kCases[] = {
      {three, Make(R::kCheck, 1), ""},
      {three, Make(R::kCheck, 3), ""},
      {three, Make(R::kCheck, 4), "--check 4: 'e.xml' has 3 checks"},
      {three, Make(R::kDelete, 3), ""},
      {three, Make(R::kDelete, 4), "--delete 4: 'e.xml' has 3 checks"},
      {three, Make(R::kInsert, 4), ""},
      {three, Make(R::kInsert, 5),
       "--insert 5: 'e.xml' has 3 checks: a new one can be check 1 to 4"},
      {Event({"20"}), Make(R::kCheck, 2), "--check 2: 'e.xml' has 1 check"},
      {Event({}), Make(R::kInsert, 1), ""},
      {Event({}), Make(R::kCheck, 1), "--check 1: 'e.xml' has no checks after the start"},
      {Event({}), Make(R::kInsert, 2),
       "--insert 2: 'e.xml' has no checks after the start: a new one can be check 1 only"},
      {"<checks />", Make(R::kInsert, 1),
       "--insert 1: 'e.xml' has no start time, and the run ends before the checks without one"},
      {Event({"20"}, " \t "), Make(R::kCheck, 1),
       "--check 1: 'e.xml' has no start time, and the run ends before the checks without one"},
      // The walk ends at a check without a distance: what comes after it cannot be reached.
      {gap, Make(R::kCheck, 2), ""},
      {gap, Make(R::kDelete, 2), ""},
      {gap, Make(R::kCheck, 3),
       "--check 3: check 2 of 'e.xml' has no distance, so the walk ends there, before check 3"},
      {gap, Make(R::kInsert, 3),
       "--insert 3: check 2 of 'e.xml' has no distance, so the walk ends there, before check 3"},
      {Event({"20", " \t", "5"}), Make(R::kCheck, 3),
       "--check 3: check 2 of 'e.xml' has no distance, so the walk ends there, before check 3"},
  };
  for (const auto& c : kCases) {
    std::string err;
    const bool allowed = CheckReplan(Load(c.checks), c.replan, "e.xml", &err);
    EXPECT_EQ(std::string(c.err), allowed ? "" : err) << c.checks;
    // The comparison above would let through a refusal without a message, or a message left behind
    // by an allowed edit. This ties the two together: the error is empty exactly when the edit is
    // allowed.
    EXPECT_EQ(allowed, err.empty()) << c.checks;
  }
}

TEST_F(ReplanTest, TheEditOfTheChecks) {
  using R = Replan;
  const std::string kept2 = "Kept as stored: the header, the start and check 1.";
  struct {
    std::string checks;
    Replan replan;
    const char* distances;  // of every check after the edit, an empty check as ()
    const char* line;
  } const kCases[] = {
      {Event({"20", "15", "24"}), Make(R::kCheck, 1), "20 15 24 ",
       " Kept as stored: the header and the start."},
      {Event({"20", "15", "24"}), Make(R::kCheck, 3), "20 15 24 ",
       " Kept as stored: the header, the start and checks 1 and 2."},
      {Event({"20", "15", "24", "30", "18"}), Make(R::kCheck, 5), "20 15 24 30 18 ",
       " Kept as stored: the header, the start and checks 1 to 4."},
      {Event({"20", "15"}), Make(R::kInsert, 1), "() 20 15 ",
       " Check 1 is new. Kept as stored: the header and the start."},
      {Event({"20", "15"}), Make(R::kInsert, 2), "20 () 15 ",
       " Check 2 is new. Kept as stored: the header, the start and check 1."},
      {Event({"20", "15"}), Make(R::kInsert, 3), "20 15 () ",
       " Check 3 is new. Kept as stored: the header, the start and checks 1 and 2."},
      {Event({"20", "15", "24"}), Make(R::kDelete, 2), "20 39 ",
       " Check 2 is deleted, its 15 km added to the next leg, now 39 km. Kept as stored: the "
       "header, the start and check 1."},
      {Event({"20", "15", "24"}), Make(R::kDelete, 1), "35 24 ",
       " Check 1 is deleted, its 20 km added to the next leg, now 35 km. Kept as stored: the "
       "header and the start."},
      // Read by the program's number rules, written as a plain number.
      {Event({"20", "12.5", " 8 km"}), Make(R::kDelete, 2), "20 20 ",
       " Check 2 is deleted, its 12 km added to the next leg, now 20 km. Kept as stored: the "
       "header, the start and check 1."},
      {Event({"20", "15", "24"}), Make(R::kDelete, 3), "20 15 ",
       " Check 3 is deleted. Kept as stored: the header, the start and checks 1 and 2."},
      // Without both distances there is no leg to join: the next one stays as it was.
      {Event({"20", "", "24"}), Make(R::kDelete, 2), "20 24 ",
       " Check 2 is deleted. Kept as stored: the header, the start and check 1."},
      {Event({"20", "15", ""}), Make(R::kDelete, 2), "20 () ",
       " Check 2 is deleted. Kept as stored: the header, the start and check 1."},
  };
  for (const auto& c : kCases) {
    TiXmlHandle checks = Load(c.checks);
    EXPECT_EQ(c.line, BeginReplan(checks, c.replan)) << c.checks;
    std::string distances;
    TiXmlElement* check = checks.FirstChild("check").ToElement()->NextSiblingElement("check");
    for (; check; check = check->NextSiblingElement("check")) {
      const TiXmlElement* distance = check->FirstChildElement("distance");
      distances += (distance ? std::string(distance->GetText()) : "()") + " ";
    }
    EXPECT_EQ(c.distances, distances) << c.checks;
  }
  EXPECT_EQ("", BeginReplan(Load(Event({"20"})), Replan()));
  EXPECT_FALSE(InputEnded()) << "a run from the start asks everything";
}

// The legs take 40 minutes (20 km at 30), 20 (15 at 45), 40 (24 at 36) and 45 (30 at 40), so from
// 8:00 the checks open at 08:40, 09:00, 09:40 and 10:25.
TEST_F(ReplanTest, ChecksBeforeNAreWorkedOutQuietly) {
  // Stale opening times and labels before check 3, which the walk puts right
  // without showing anything; input ends at once at check 3.
  const std::string xml =
      "<checks><check><open>8:00</open></check>"
      "<check><distance>20</distance><number>Check 9</number><average>30</average>"
      "<open>23:00</open><finish><grade>C</grade><time>x</time></finish></check>"
      "<check><distance>15</distance><average>45</average><open>x</open></check>"
      "<check><distance>24</distance><average>36</average></check>"
      "<check><distance>30</distance><average>40</average>"
      "<finish><grade>B</grade></finish></check></checks>";
  const std::string console = Walk(xml, Make(Replan::kCheck, 3), "");
  // Found at position 0, so nothing was printed before this line, and the first question asked is
  // that of check 3.
  EXPECT_EQ(0u, console.find(" Kept as stored: the header, the start and checks 1 and 2.\n"
                             " *** Check 3 ***\nHow far to this check [km]? :> "))
      << console;
  EXPECT_EQ(std::string::npos, console.find("Check 1")) << console;
  EXPECT_EQ("8:00 08:40 09:00 09:40 10:25 ", All("open"));
  EXPECT_EQ("Check 1 Check 2 Check 3 Check 4 ", All("number"));
  // The grade at check 1 (40 minutes, 20 km), and at check 4 (145 minutes, 89 km).
  EXPECT_NE(std::string::npos, Root().find("<grade>C</grade><time>00:40</time><distance>20<"));
  // With no answers left, the stored values still carry the walk through checks 3 and 4: 40 + 20 +
  // 40 + 45 is 145 minutes, or 02:25, and 20 + 15 + 24 + 30 is 89 km.
  EXPECT_NE(std::string::npos, Root().find("<grade>B</grade><time>02:25</time><distance>89<"));
  EXPECT_NE(std::string::npos, console.find(" Total time so far 02:25\n"));
}

// At check 1 no earlier check is walked quietly. The insert answers 5 km, which leaves 15 of the
// old 20 km leg, hence "5 15 15"; the delete joins 20 and 15 and keeps 35 when no answer comes.
TEST_F(ReplanTest, ARunBegunAtCheck1AsksItFirst) {
  struct {
    Replan replan;
    const char* answers;
    const char* first_line;
    const char* distances;
  } const kCases[] = {
      {Make(Replan::kCheck, 1), "25\n", " Kept as stored: the header and the start.", "25 15 "},
      {Make(Replan::kInsert, 1), "5\n",
       " Check 1 is new. Kept as stored: the header and the start.", "5 15 15 "},
      {Make(Replan::kDelete, 1), "",
       " Check 1 is deleted, its 20 km added to the next leg, now 35 km. Kept as stored: the "
       "header and the start.",
       "35 "},
  };
  for (const auto& c : kCases) {
    const std::string console = Walk(Event({"20", "15"}), c.replan, c.answers);
    EXPECT_EQ(0u, console.find(c.first_line + std::string("\n *** Check 1 ***\nHow far")))
        << console;
    EXPECT_EQ(c.distances, All("distance")) << c.first_line;
    EXPECT_EQ(std::string::npos, Root().find("<check />")) << "no empty check is left: " << Root();
  }
}

// The leg after the new check shrinks by the distance answered: 24 less 10 leaves 14, and 24 less
// 23 leaves 1. An answer of 24 would leave nothing, so it already counts as beyond and the leg
// stays 24. An answer of 0 changes nothing and brings no message.
TEST_F(ReplanTest, ANewCheckSplitsTheLegAfterIt) {
  // The new check 2 between 20 km and 24 km; its distance answered, then input ends.
  struct {
    const char* distance;  // of the new check
    std::string checks;
    const char* distances;
    bool beyond;  // the line that says the new check lies beyond the old leg
  } const kCases[] = {
      {"10", Event({"20", "24", "30"}), "20 10 14 30 ", false},
      {"23", Event({"20", "24", "30"}), "20 23 1 30 ", false},
      {"24", Event({"20", "24", "30"}), "20 24 24 30 ", true},
      {"31.5", Event({"20", "24", "30"}), "20 31.5 24 30 ", true},
      // Read by the program's number rules.
      {"10 km", Event({"20", "24.9", "30"}), "20 10 km 14 30 ", false},
      {"0", Event({"20", "24", "30"}), "20 0 24 30 ", false},
      // No leg to split after the new check.
      {"10", Event({"20", "", "30"}), "20 10 30 ", false},
  };
  for (const auto& c : kCases) {
    const std::string console =
        Walk(c.checks, Make(Replan::kInsert, 2), c.distance + std::string("\n"));
    std::string distances = All("distance");
    // The answer is stored as typed, "10 km" included, while the shortened leg is written as a
    // plain number: 24.9 counts as 24, so 14 remains.
    EXPECT_EQ(c.distances, distances) << c.distance;
    // Compared both ways, so the message must also be absent wherever the leg was split or there
    // was none.
    EXPECT_EQ(c.beyond, console.find(" The new check lies beyond the old leg of 24 km: the next "
                                     "check's distance stays.\n") != std::string::npos)
        << console;
  }
}

// The new check's 10 km cuts the next leg from 24 to 14. The blank lines pass over its remaining
// questions, so that 12 answers the distance of check 3; the 30 km after it must stay whole.
TEST_F(ReplanTest, OnlyTheNewCheckSplitsALeg) {
  // Check 3, after the new one, is answered too: its distance splits nothing.
  const std::string console = Walk(Event({"20", "24", "30"}), Make(Replan::kInsert, 2),
                                   "10\n30\n20\n\n\n\n\n\n\n"
                                   "12\n");
  EXPECT_EQ("20 10 12 30 ", All("distance"));
  EXPECT_EQ(std::string::npos, console.find("beyond"));
  // At 30 km/h the new 10 km take 20 minutes, the 12 km take 24 and the 30 km take 60: 09:00,
  // 09:24 and 10:24.
  EXPECT_EQ("8:00 08:40 09:00 09:24 10:24 ", All("open"));
}

TEST_F(ReplanTest, TheWalkLeavesNoMarkAndTheNextQuestionIsAsked) {
  // Each kind, with check N's distance answered empty and with check N
  // answered; then the question after the walk, as the fuel dump list is asked.
  const std::string kEmpty = "\n";
  const std::string kAnswered = "12\n30\n24\n\n\n\n\n\n\n\n";
  const struct {
    Replan replan;
    std::string answers;  // read before the question after the walk
  } kCases[] = {
      {Make(Replan::kCheck, 2), kEmpty},
      {Make(Replan::kCheck, 2), kAnswered},
      {Make(Replan::kInsert, 2), kEmpty},
      {Make(Replan::kInsert, 2), kAnswered},
      {Make(Replan::kInsert, 4), kEmpty},
      {Make(Replan::kInsert, 4), kAnswered},
      {Make(Replan::kDelete, 2), kEmpty},
      {Make(Replan::kDelete, 2), kAnswered},
      // The last check deleted: no check is asked after the walk.
      {Make(Replan::kDelete, 3), ""},
  };
  for (const auto& c : kCases) {
    TiXmlHandle checks = Load(Event({"20", "15", "24"}));
    const std::string line = BeginReplan(checks, c.replan);
    EXPECT_FALSE(InputEnded()) << "the edit switches no mode";
    CheckLoopState state;
    state.check = TiXmlHandle(checks.FirstChild("check").ToElement()->NextSiblingElement());
    state.clock = StartClock(time(nullptr), "8:00");
    ScriptedConsole captured(c.answers + "Fuel\n");
    RunReplannedLoop(checks, c.replan, line, &state);
    const std::string root = Root();
    EXPECT_EQ(std::string::npos, root.find("<check />")) << root;
    EXPECT_EQ(std::string::npos, root.find("<check></check>")) << root;
    EXPECT_EQ(0u, captured.Text().find(line + "\n")) << captured.Text();
    captured.ClearText();
    std::string value;
    EXPECT_TRUE(AskLine("Fuel?", &value)) << line;
    EXPECT_EQ("Fuel", value) << line;
    EXPECT_EQ("Fuel?" + std::string(kPromptMark) + TypeAheadFailure(), captured.Text()) << line;
  }
}

TEST_F(ReplanTest, DeletingTheLastCheckEndsTheWalk) {
  const std::string console = Walk(Event({"20", "15", "24"}), Make(Replan::kDelete, 3), "");
  // The whole console is compared: with check 3 gone there is nothing to ask, so the line about
  // the edit is all that appears.
  EXPECT_EQ(" Check 3 is deleted. Kept as stored: the header, the start and checks 1 and 2.\n",
            console);
  EXPECT_EQ("8:00 08:40 09:10 ", All("open"));
  // The walk ends without reaching a check 3, yet the quiet state must be off by then, or the
  // questions after the walk would find input ended.
  EXPECT_FALSE(InputEnded()) << "the lists that follow are asked";
}

}  // namespace
