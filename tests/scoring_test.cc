// The time-card rules over a small event worked out by hand: carried due
// times, penalties, lateness and time out, TT rides, ties, the unclassified
// groups, --missed-tt, the corrections, and an event through midnight.
#include "results/scoring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schedule/schedule.h"

namespace {

// Start 09:00. Check 1 after 30 minutes; Check 2 after 40, its section with TT
// 1; Check 3 after 20, with TT 2; Check 4 after 30, with TT 1 again. Grade B
// finishes at Check 2, grade A at Check 4.
ScoringEvent HillEvent() {
  ScoringEvent event;
  event.labels = {"Check 1", "Check 2", "Check 3", "Check 4"};
  event.tts = {"1", "2"};
  Route a;
  a.finishes = true;
  a.posts = {{0, "Check 1", 30, {}},
             {1, "Check 2", 40, {"1"}},
             {2, "Check 3", 20, {"2"}},
             {3, "Check 4", 30, {"1"}}};
  Route b = a;
  b.posts.resize(2);
  event.routes = {a, b};
  event.grades = {"B", "A"};
  return event;
}

void AddRider(ScoringEvent* event, const std::string& number, const std::string& grade, int row,
              long long start = 9 * 60) {
  ScoringRider rider;
  rider.number = number;
  rider.name = "Rider " + number;
  rider.grade = grade;
  rider.row = row;
  rider.start = start + row;
  rider.route = grade == "A" ? 0 : 1;
  event->riders.push_back(rider);
}

// The records, each on the next line of file 0.
struct Recorder {
  Records records;
  int line = 1;
  RecordPlace Next() { return {0, ++line}; }
  void Arrive(const std::string& number, const std::string& check, const std::string& time) {
    records.arrivals.push_back({Next(), check, number, time});
  }
  void Ride(const std::string& number, const std::string& tt, const std::string& time) {
    TtRecord record;
    record.place = Next();
    record.tt = tt;
    record.number = number;
    record.time = time;
    records.tts.push_back(record);
  }
  void Clock(const std::string& number, const std::string& tt, const std::string& start,
             const std::string& finish) {
    TtRecord record;
    record.place = Next();
    record.tt = tt;
    record.number = number;
    record.start = start;
    record.finish = finish;
    record.by_clock = true;
    records.tts.push_back(record);
  }
  void Correct(const std::string& number, const std::string& kind, const std::string& target,
               const std::string& value, const std::string& reason) {
    records.corrections.push_back({Next(), number, kind, target, value, reason});
  }
  // Arrivals of one rider at Check 1, 2, ... in turn ("" for none).
  void Card(const std::string& number, const std::vector<std::string>& times) {
    for (size_t i = 0; i < times.size(); ++i) {
      if (!times[i].empty()) Arrive(number, std::to_string(i + 1), times[i]);
    }
  }
};

const RiderScore& ScoreOf(const ScoringEvent& event, const Results& results,
                          const std::string& number) {
  for (const RiderScore& score : results.scores) {
    if (event.riders[score.rider].number == number) return score;
  }
  ADD_FAILURE() << "no rider " << number;
  return results.scores.front();
}

// The classification of a grade: "place number status" a rider, unclassified with "-".
std::string Classification(const ScoringEvent& event, const Results& results,
                           const std::string& grade) {
  std::string out;
  for (const GradeResults& g : results.grades) {
    if (g.grade != grade) continue;
    for (size_t i : g.scores) {
      const RiderScore& s = results.scores[i];
      out += (s.place ? std::to_string(s.place) : "-") + " " + event.riders[i].number;
      const std::string status = StatusText(s);
      out += status.empty() ? "" : " " + status;
      out += "\n";
    }
  }
  return out;
}

// Each post as "due arrival difference penalty lateness", "-" for no arrival.
std::string Card(const RiderScore& score) {
  std::string out;
  for (const PostScore& p : score.posts) {
    out += ClockText(MinuteOfDay(p.due)) + " " +
           (p.arrived ? ClockText(MinuteOfDay(p.arrival)) + " " + std::to_string(p.difference)
                      : std::string("- -")) +
           " " + std::to_string(p.penalty) + " " + std::to_string(p.lateness) + "\n";
  }
  return out;
}

class HillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    event = HillEvent();
    for (const char* n : {"1", "2"}) AddRider(&event, n, "A", 0);
    for (const char* n : {"3", "4"}) AddRider(&event, n, "A", 1);
    for (const char* n : {"5", "6"}) AddRider(&event, n, "A", 2);
    for (const char* n : {"7", "8"}) AddRider(&event, n, "A", 3);
    AddRider(&event, "11", "B", 0);
    AddRider(&event, "12", "B", 0);
    AddRider(&event, "13", "B", 1);
    // 1: early at Check 2, late at Check 3, early at the finish (free).
    r.Card("1", {"9:30", "10:08", "10:30", "10:55"});
    r.Ride("1", "1", "100.00");
    r.Ride("1", "1", "1:50");
    r.Ride("1", "2", "50");
    // 2: on time everywhere; the same total as 1, better at the last TT (TT 1).
    r.Card("2", {"09:30", "10:10", "10:30", "11:00"});
    r.Ride("2", "1", "100");
    r.Ride("2", "1", "100");
    r.Ride("2", "2", "300");
    // 3: 60 minutes late at Check 1, still in; one more at Check 2, out.
    r.Card("3", {"10:31", "11:12", "11:32", "12:02"});
    r.Ride("3", "1", "100");
    r.Ride("3", "1", "100");
    r.Ride("3", "2", "50");
    // 4: stops after Check 2; the rides past it are not missed.
    r.Card("4", {"9:31", "10:11"});
    r.Ride("4", "1", "100");
    // 5: nothing at all. 6: no arrival at Check 2, then on.
    r.Card("6", {"9:32", "", "10:32", "11:02"});
    r.Ride("6", "1", "90");
    r.Ride("6", "1", "90");
    r.Ride("6", "2", "90");
    // 7: on time, no TT 2. 8: two minutes at Check 3.
    r.Card("7", {"9:33", "10:13", "10:33", "11:03"});
    r.Ride("7", "1", "90");
    r.Ride("7", "1", "90");
    r.Card("8", {"9:33", "10:13", "10:33", "11:03"});
    r.Arrive("8", "Check 3", "10:35");
    r.Ride("8", "1", "90");
    r.Ride("8", "1", "90");
    r.Ride("8", "2", "90");
    // B finishes at Check 2: 11 early there, free; 12 early at Check 1, and
    // recorded at Check 3 past its finish; 13 recorded twice at Check 1, the
    // same total as 11 and the same TT time once truncated.
    r.Card("11", {"9:30", "10:05"});
    r.Ride("11", "1", "130");
    r.Card("12", {"9:28", "10:08", "10:28"});
    r.Ride("12", "1", "100");
    r.Card("13", {"9:31", "10:11"});
    r.Arrive("13", "1", "09:31:40");
    r.Ride("13", "1", "130.009");
  }

  Results Score(const ScoringRules& rules = ScoringRules()) {
    Results results;
    ScoreEvent(event, r.records, rules, &results);
    return results;
  }

  ScoringEvent event;
  Recorder r;
};

TEST_F(HillTest, ClassifiesEachGradeByTheRules) {
  const Results results = Score();
  EXPECT_EQ(
      "1 2\n2 1\n- 3 time out at Check 2\n- 6 missed Check 2\n"
      "- 8 held: two arrival minutes at Check 3\n- 7 no time at TT 2\n- 4 DNF after Check 2\n"
      "- 5 DNS\n",
      Classification(event, results, "A"));
  EXPECT_EQ("1 11\n1 13\n3 12\n", Classification(event, results, "B"));
  // The grades in the event's order.
  ASSERT_EQ(2u, results.grades.size());
  EXPECT_EQ("B", results.grades[0].grade);
}

TEST_F(HillTest, CarriesDueTimesAndCountsPenaltiesAndLateness) {
  const Results results = Score();
  const struct {
    const char* number;
    const char* card;
    long long penalty, tt;
  } kCards[] = {
      // Early 2 at Check 2 moves the due times up; early at the finish is free.
      {"1", "09:30 09:30 0 0 0\n10:10 10:08 -2 120 0\n10:28 10:30 2 120 2\n11:00 10:55 -5 0 2\n",
       240, 260000},
      {"2", "09:30 09:30 0 0 0\n10:10 10:10 0 0 0\n10:30 10:30 0 0 0\n11:00 11:00 0 0 0\n", 0,
       500000},
      // 60 late is in, 61 is out; once late the rider stays late.
      {"3",
       "09:31 10:31 60 3600 60\n11:11 11:12 1 60 61\n11:32 11:32 0 0 61\n"
       "12:02 12:02 0 0 61\n",
       3660, 250000},
      {"4", "09:31 09:31 0 0 0\n10:11 10:11 0 0 0\n10:31 - - 0 0\n11:01 - - 0 0\n", 0, 100000},
      // No arrival at Check 2: the due time carries from the due time there.
      {"6", "09:32 09:32 0 0 0\n10:12 - - 0 0\n10:32 10:32 0 0 0\n11:02 11:02 0 0 0\n", 0, 270000},
      // Held at Check 3: no usable arrival there, so Check 4 carries from its due time.
      {"8", "09:33 09:33 0 0 0\n10:13 10:13 0 0 0\n10:33 - - 0 0\n11:03 11:03 0 0 0\n", 0, 270000},
      {"11", "09:30 09:30 0 0 0\n10:10 10:05 -5 0 0\n", 0, 130000},
      {"12", "09:30 09:28 -2 120 0\n10:08 10:08 0 0 0\n", 120, 100000},
      {"13", "09:31 09:31 0 0 0\n10:11 10:11 0 0 0\n", 0, 130000},
  };
  for (const auto& c : kCards) {
    const RiderScore& score = ScoreOf(event, results, c.number);
    EXPECT_EQ(c.card, Card(score)) << "rider " << c.number;
    EXPECT_EQ(c.penalty, score.penalty) << "rider " << c.number;
    EXPECT_EQ(c.tt, score.tt) << "rider " << c.number;
    EXPECT_EQ(c.tt + c.penalty * 1000, score.total) << "rider " << c.number;
  }
  // A TT ridden twice: both rides, summed.
  const RiderScore& one = ScoreOf(event, results, "1");
  ASSERT_EQ(2u, one.tts.size());
  EXPECT_EQ("2", one.tts[0].tt);  // in the order of their last ride: TT 1 is last
  EXPECT_EQ(2, one.tts[1].rides);
  EXPECT_EQ((std::vector<long long>{100000, 110000}), one.tts[1].times);
  // Gaps to the rider ahead.
  EXPECT_EQ(0, one.gap);
  EXPECT_EQ(90000, ScoreOf(event, results, "12").gap);
}

TEST_F(HillTest, NotesMergedAndIgnoredRecordsAndReportsTheConflict) {
  const Results results = Score();
  // Only the conflict is a problem: the same minute twice and an arrival past
  // the finish are notes on the card.
  ASSERT_EQ(1u, results.problems.size());
  EXPECT_EQ(ProblemKind::kTwoArrivals, results.problems[0].kind);
  EXPECT_EQ("8", results.problems[0].number);
  const RiderScore& twelve = ScoreOf(event, results, "12");
  ASSERT_EQ(1u, twelve.notes.size());
  EXPECT_EQ(NoteKind::kAfterFinish, twelve.notes[0].kind);
  EXPECT_EQ("Check 3", twelve.notes[0].subject);
  const RiderScore& thirteen = ScoreOf(event, results, "13");
  ASSERT_EQ(1u, thirteen.notes.size());
  EXPECT_EQ(NoteKind::kMerged, thirteen.notes[0].kind);
  EXPECT_EQ(thirteen.notes[0].first.line + 2, thirteen.notes[0].place.line);
}

TEST_F(HillTest, GivesMissingRidesTheSlowestAndAHalfWhenAsked) {
  ScoringRules rules;
  rules.missed_tt = MissedTt::kSlowestPlusHalf;
  const Results results = Score(rules);
  // The slowest of grade A at TT 2 is 2's 300 s: 7's missing ride counts 450.
  const RiderScore& seven = ScoreOf(event, results, "7");
  EXPECT_EQ(Status::kClassified, seven.status);
  ASSERT_TRUE(seven.tts[0].substituted);
  EXPECT_EQ(450000, seven.tts[0].substitute);
  EXPECT_EQ(630000, seven.total);
  EXPECT_EQ(
      "1 2\n2 1\n3 7\n- 3 time out at Check 2\n- 6 missed Check 2\n"
      "- 8 held: two arrival minutes at Check 3\n- 4 DNF after Check 2\n- 5 DNS\n",
      Classification(event, results, "A"));
}

TEST_F(HillTest, CorrectionsSettleFillReplaceAddAndOverride) {
  r.Correct("8", "time", "Check 3", "10:33", "crew sheet re-read");
  r.Correct("6", "time", "2", "10:12", "marshal's second sheet");
  r.Correct("1", "tt", "1", "100", "timing strip");
  r.Correct("1", "tt", "TT 1", "95.5", "timing strip");
  r.Correct("2", "penalty", "", "+120", "cut the course");
  r.Correct("11", "penalty", "", "-60", "protest upheld");
  r.Correct("13", "status", "", "DSQ", "outside assistance");
  const Results results = Score();
  // A settled conflict is no longer a problem.
  EXPECT_TRUE(results.problems.empty());
  EXPECT_EQ(Status::kClassified, ScoreOf(event, results, "8").status);
  EXPECT_EQ(Status::kClassified, ScoreOf(event, results, "6").status);
  EXPECT_TRUE(ScoreOf(event, results, "6").posts[1].corrected);
  // 1's two TT 1 rides replaced: 195.5 + 50 + 240 of penalties.
  EXPECT_EQ(485500, ScoreOf(event, results, "1").total);
  EXPECT_EQ(120, ScoreOf(event, results, "2").penalty);
  EXPECT_EQ(70000, ScoreOf(event, results, "11").total);
  const RiderScore& thirteen = ScoreOf(event, results, "13");
  EXPECT_EQ("DSQ: outside assistance", StatusText(thirteen));
  ASSERT_EQ(1u, thirteen.corrections.size());
  EXPECT_EQ("outside assistance", thirteen.corrections[0].reason);
  EXPECT_EQ("1 11\n2 12\n- 13 DSQ: outside assistance\n", Classification(event, results, "B"));
}

TEST_F(HillTest, CountsTheSameCorrectionTwiceOnce) {
  // As when the corrections file is given twice: each line again, lines apart.
  const struct {
    const char *number, *kind, *target, *value, *reason;
  } kCorrections[] = {
      {"11", "penalty", "", "+120", "cut the course"},
      {"11", "tt", "1", "125", "timing strip"},
      {"12", "status", "", "DSQ", "outside assistance"},
      {"13", "time", "Check 1", "9:31", "sheet re-read"},
      // Two rides of TT 1 that took the same time are two rides, not a repeat.
      {"2", "tt", "1", "100", "timing strip"},
  };
  for (int copy = 0; copy < 2; ++copy) {
    for (const auto& c : kCorrections) r.Correct(c.number, c.kind, c.target, c.value, c.reason);
  }
  // No arrival recorded past B's finish: nothing to note.
  r.Arrive("11", "Check 3", "");
  const Results results = Score();
  EXPECT_EQ(1u, results.problems.size());  // 8's conflict, as before
  const RiderScore& eleven = ScoreOf(event, results, "11");
  EXPECT_EQ(Status::kClassified, eleven.status);
  EXPECT_EQ(120, eleven.penalty);
  EXPECT_EQ(245000, eleven.total);
  ASSERT_EQ(2u, eleven.corrections.size());
  ASSERT_EQ(2u, eleven.notes.size());
  for (const CardNote& note : eleven.notes) {
    EXPECT_EQ(NoteKind::kMerged, note.kind);
    EXPECT_EQ(note.first.line + 5, note.place.line);
  }
  EXPECT_EQ(1u, ScoreOf(event, results, "12").corrections.size());
  EXPECT_EQ(1u, ScoreOf(event, results, "13").corrections.size());
  const RiderScore& two = ScoreOf(event, results, "2");
  EXPECT_EQ(Status::kClassified, two.status);
  EXPECT_EQ(500000, two.total);
  EXPECT_EQ(2u, two.corrections.size());
  EXPECT_TRUE(two.notes.empty());
}

TEST_F(HillTest, CorrectionsThatDisagreeHoldTheRiderInEitherOrder) {
  const struct {
    const char* number;
    const char* kind;
    const char *first, *second;  // the two values
    const char* status;          // whichever comes first
    ProblemKind problem;
  } kCases[] = {
      {"6", "time", "10:12", "10:14", "held: two time corrections at Check 2",
       ProblemKind::kTwoTimeCorrections},
      {"5", "status", "DSQ", "DNS", "held: two status corrections that differ",
       ProblemKind::kTwoStatuses},
  };
  for (const auto& c : kCases) {
    for (const bool swapped : {false, true}) {
      Recorder fixes = r;
      const char* target = std::string(c.kind) == "time" ? "Check 2" : "";
      fixes.Correct(c.number, c.kind, target, swapped ? c.second : c.first, "marshal");
      fixes.Correct(c.number, c.kind, target, swapped ? c.first : c.second, "timekeeper");
      Results results;
      ScoreEvent(event, fixes.records, ScoringRules(), &results);
      EXPECT_EQ(c.status, StatusText(ScoreOf(event, results, c.number))) << c.kind << swapped;
      ASSERT_EQ(2u, results.problems.size()) << c.kind << swapped;
      EXPECT_EQ(c.problem, results.problems[1].kind) << c.kind << swapped;
      EXPECT_EQ(fixes.line, results.problems[1].place.line) << c.kind << swapped;
    }
  }
  // Two corrections of one minute agree: the second is merged.
  r.Correct("6", "time", "2", "10:12", "marshal");
  r.Correct("6", "time", "Check 2", "10:12:40", "timekeeper");
  const Results results = Score();
  EXPECT_EQ(1u, results.problems.size());
  EXPECT_EQ(Status::kClassified, ScoreOf(event, results, "6").status);
  EXPECT_EQ(1u, ScoreOf(event, results, "6").notes.size());
}

TEST_F(HillTest, StatusCorrectionsOverrideEverything) {
  r.Correct("2", "status", "", "dnf", "retired at the finish");
  r.Correct("5", "status", "", "DSQ", "no scrutineering");
  r.Correct("4", "status", "", "DNS", "entered wrongly");
  const Results results = Score();
  EXPECT_EQ("DNF after Check 4", StatusText(ScoreOf(event, results, "2")));
  EXPECT_EQ("DSQ: no scrutineering", StatusText(ScoreOf(event, results, "5")));
  EXPECT_EQ("DNS", StatusText(ScoreOf(event, results, "4")));
}

TEST_F(HillTest, ProblemsNameTheirRecords) {
  r.line = 100;
  r.Arrive("99", "1", "9:30");                        // 101: not on the roster
  r.Arrive("1", "Check 9", "9:30");                   // 102: no such check
  r.Ride("11", "2", "50");                            // 103: TT 2 is not on B's route
  r.Ride("1", "7", "50");                             // 104: no TT 7
  r.Arrive("2", "1", "8:55");                         // 105: before the start
  r.Clock("4", "1", "10:05:00.00", "10:04:59.99");    // 106: finish before start
  r.Arrive("4", "3", "9h30");                         // 107: unreadable
  r.Ride("4", "1", "1:2:3");                          // 108: unreadable
  r.Correct("4", "penalty", "", "60", "");            // 109: no reason
  r.Correct("4", "bonus", "", "60", "why");           // 110: no such kind
  r.Correct("4", "status", "", "OUT", "why");         // 111: no such status
  r.Correct("4", "time", "Check 3", "9:3", "why");    // 112: unreadable
  r.Correct("12", "time", "Check 3", "9:30", "why");  // 113: past B's finish
  r.Correct("4", "penalty", "", "1 min", "why");      // 114: unreadable penalty
  r.Arrive("", "1", "9:30");                          // 115: no number
  const Results results = Score();
  const ProblemKind kExpected[] = {
      ProblemKind::kTwoArrivals,       ProblemKind::kNotOnRoster,
      ProblemKind::kNoSuchCheck,       ProblemKind::kTtNotOnRoute,
      ProblemKind::kNoSuchTt,          ProblemKind::kBeforeStart,
      ProblemKind::kFinishBeforeStart, ProblemKind::kUnreadableTime,
      ProblemKind::kUnreadableTime,    ProblemKind::kNoReason,
      ProblemKind::kUnknownKind,       ProblemKind::kUnknownStatus,
      ProblemKind::kUnreadableTime,    ProblemKind::kCheckNotOnRoute,
      ProblemKind::kUnreadablePenalty, ProblemKind::kNoNumber,
  };
  ASSERT_EQ(sizeof kExpected / sizeof kExpected[0], results.problems.size());
  for (size_t i = 0; i < results.problems.size(); ++i) {
    EXPECT_EQ(kExpected[i], results.problems[i].kind) << i;
    if (i > 0) {
      EXPECT_EQ(100 + static_cast<int>(i), results.problems[i].place.line) << i;
    }
  }
  EXPECT_EQ("rider 2: arrival at 08:55, before the rider's start at 09:00",
            ProblemText(results.problems[5]));
  // The ignored records change nothing: 2 stays on time.
  EXPECT_EQ(0, ScoreOf(event, results, "2").penalty);
}

TEST_F(HillTest, HoldsARiderWithMoreTimesThanRides) {
  r.Ride("11", "1", "140");
  // Three different times for two rides; for 2, 100 twice and 100.5 are two
  // rides once the same record is merged.
  r.Ride("2", "TT 1", "100.5");
  r.Ride("1", "1", "91");
  const Results results = Score();
  EXPECT_EQ("held: 2 times at TT 1 for 1 ride", StatusText(ScoreOf(event, results, "11")));
  EXPECT_EQ("", StatusText(ScoreOf(event, results, "2")));
  EXPECT_EQ("held: 3 times at TT 1 for 2 rides", StatusText(ScoreOf(event, results, "1")));
  // A record given twice is merged, not a third ride.
  const Results again = [&] {
    Recorder twice;
    twice.records = r.records;
    twice.records.tts.erase(twice.records.tts.end() - 2, twice.records.tts.end());
    twice.Ride("2", "1", "100.00");
    Results out;
    ScoreEvent(event, twice.records, ScoringRules(), &out);
    return out;
  }();
  EXPECT_EQ(Status::kClassified, ScoreOf(event, again, "2").status);
  EXPECT_EQ(1u, ScoreOf(event, again, "2").notes.size());
}

TEST(Scoring, TimeOutAtTheBoundOfLate) {
  // --late 10: 10 minutes late is in, 11 out; the penalties follow the options.
  for (const int late : {10, 11}) {
    ScoringEvent event = HillEvent();
    AddRider(&event, "1", "B", 0);
    Recorder r;
    r.Card("1", {late == 10 ? "9:40" : "9:41", ""});
    r.Arrive("1", "2", late == 10 ? "10:20" : "10:21");
    r.Ride("1", "1", "100");
    ScoringRules rules;
    rules.late = 10;
    rules.late_penalty = 30;
    Results results;
    ScoreEvent(event, r.records, rules, &results);
    EXPECT_EQ(late == 10 ? Status::kClassified : Status::kTimeOut, results.scores[0].status);
    EXPECT_EQ(late * 30, results.scores[0].penalty);
  }
}

TEST(Scoring, TtsOfOneSectionComeInTheOrderItsListNamesThem) {
  // TT 1 at Check 1 and again at Check 2 after TT 2: TT 1 is the last ridden.
  ScoringEvent event = HillEvent();
  event.routes[0].posts = {{0, "Check 1", 30, {"1"}}, {1, "Check 2", 40, {"2", "1"}}};
  for (const char* n : {"1", "2", "3"}) AddRider(&event, n, "A", 0);
  Recorder r;
  for (const char* n : {"1", "2", "3"}) r.Card(n, {"9:30", "10:10"});
  // The same total: 1 is better at TT 1, 2 at TT 2.
  r.Ride("1", "1", "100");
  r.Ride("1", "1", "100");
  r.Ride("1", "2", "60");
  r.Ride("2", "1", "100");
  r.Ride("2", "1", "110");
  r.Ride("2", "2", "50");
  // 3 has neither TT 2 nor TT 1's second ride: TT 2 comes first.
  r.Ride("3", "1", "100");
  Results results;
  ScoreEvent(event, r.records, ScoringRules(), &results);
  EXPECT_EQ("1 1\n2 2\n- 3 no time at TT 2\n", Classification(event, results, "A"));
  ASSERT_EQ(2u, results.scores[0].tts.size());
  EXPECT_EQ("2", results.scores[0].tts[0].tt);
  EXPECT_EQ("1", results.scores[0].tts[1].tt);
}

TEST(Scoring, ScoresAnEventThroughMidnight) {
  // Start 23:30; Check 1 due 00:00, Check 2 00:40, TT 1 between them.
  ScoringEvent event = HillEvent();
  for (Route& route : event.routes) {
    route.posts.resize(2);
    route.posts[0].allowance = 30;
  }
  AddRider(&event, "1", "A", 0, 23 * 60 + 30);
  AddRider(&event, "2", "A", 1, 23 * 60 + 30);
  Recorder r;
  r.Card("1", {"23:58", "00:41"});                  // early 2, then late 3 (from 23:58)
  r.Card("2", {"0:01", "0:41"});                    // late 0, then early 0
  r.Clock("1", "1", "23:59:50.00", "00:01:30.25");  // 100.25 over midnight
  r.Clock("2", "1", "00:20:00.00", "00:21:40.00");  // 100.00
  Results results;
  ScoreEvent(event, r.records, ScoringRules(), &results);
  EXPECT_TRUE(results.problems.empty());
  EXPECT_EQ("00:00 23:58 -2 120 0\n00:38 00:41 3 180 3\n", Card(results.scores[0]));
  EXPECT_EQ(1440 + 41, results.scores[0].posts[1].arrival);
  EXPECT_EQ("00:01 00:01 0 0 0\n00:41 00:41 0 0 0\n", Card(results.scores[1]));
  EXPECT_EQ(100250 + 300000, results.scores[0].total);
  EXPECT_EQ("1 2\n2 1\n", Classification(event, results, "A"));
}

TEST(Scoring, FindsChecksByPlaceOrLabelAndNumbersAsWholeNumbers) {
  const std::vector<std::string> labels = {"Check 1", "Quarry", "Check 3"};
  EXPECT_EQ(0, FindCheck(labels, "1"));
  EXPECT_EQ(2, FindCheck(labels, " 03 "));
  EXPECT_EQ(1, FindCheck(labels, "quarry"));
  EXPECT_EQ(2, FindCheck(labels, "check  3"));
  EXPECT_EQ(-1, FindCheck(labels, "0"));
  EXPECT_EQ(-1, FindCheck(labels, "4"));
  EXPECT_EQ(-1, FindCheck(labels, "Start"));
  EXPECT_EQ(-1, FindCheck(labels, "99999999999999999999"));
  EXPECT_EQ("7", NumberKey("07"));
  EXPECT_EQ("7", NumberKey(" 7 "));
  EXPECT_EQ("0", NumberKey("000"));
  EXPECT_EQ("7a", NumberKey("7a"));
}

}  // namespace
