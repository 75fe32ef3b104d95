// The race day: the posts, where each card ends and what it shows, several
// grades at one finish, and who each crew sees due, on small events worked
// out by hand.
#include "schedule/race_day.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schedule/schedule.h"
#include "test_support.h"

namespace {

std::vector<int> Ends(const RaceDay& day) {
  std::vector<int> ends;
  for (const RiderCard& card : day.cards) ends.push_back(card.end);
  return ends;
}

TEST(RaceDay, PostsAreTheStartThenEveryCheck) {
  const EventSchedule schedule = ScheduleOf(kHillEvent);
  const std::vector<Post> posts = PostsOf(schedule);
  const struct {
    int check;
    const char* label;
    const char* short_label;
    const char* location;
    int km, allowance;
    const char* opens;
  } kPosts[] = {
      {-1, "Start", "Start", "Clubhouse", 0, 0, "08:00"},
      {0, "Check 1", "1", "Quarry", 20, 40, "08:40"},
      {1, "Check 2", "2", "Ridge", 15, 30, "09:10"},
      {2, "Check 3", "3", "Ford", 30, 45, "09:55"},
      {3, "Check 4", "4", "Barn", 10, 20, "10:15"},
  };
  ASSERT_EQ(std::size(kPosts), posts.size());
  for (size_t k = 0; k < posts.size(); ++k) {
    const Post& post = posts[k];
    EXPECT_EQ(kPosts[k].check, post.check) << k;
    EXPECT_EQ(kPosts[k].label, post.label) << k;
    EXPECT_EQ(kPosts[k].short_label, post.short_label) << k;
    EXPECT_EQ(kPosts[k].location, post.location) << k;
    EXPECT_EQ(kPosts[k].km, post.km) << k;
    EXPECT_EQ(kPosts[k].allowance, post.allowance) << k;
    EXPECT_EQ(kPosts[k].opens, ClockText(post.opens)) << k;
  }
  EXPECT_TRUE(PostsOf(ScheduleOf("<event><checks/></event>")).empty());
}

TEST(RaceDay, DueTimesRunThroughMidnight) {
  // 23:30, then 40 minutes and 30 minutes: 00:10 and 00:40 of the next day.
  const EventSchedule schedule = ScheduleOf(
      "<event><checks><check><open>23:30</open></check>"
      "<check><distance>20</distance><average>30</average></check>"
      "<check><distance>15</distance><average>30</average></check></checks></event>");
  const RaceDay day = DayOf(schedule, "number,name,grade,row\n7,a,A,2\n", {0, 3});
  const std::vector<CardLine> lines = CardLines(day, 0);
  ASSERT_EQ(3u, lines.size());
  EXPECT_EQ("23:32", ClockText(lines[0].due));
  EXPECT_EQ("00:12", ClockText(lines[1].due));
  EXPECT_EQ("00:42", ClockText(lines[2].due));
  EXPECT_EQ(23 * 60 + 30, day.posts[0].opens_on);
  EXPECT_EQ(24 * 60 + 10, day.posts[1].opens_on);
  EXPECT_EQ(24 * 60 + 40, day.posts[2].opens_on);
  // The same due times counted on from the start day's midnight.
  EXPECT_EQ(23 * 60 + 32, DueOn(day.posts[0], 2));
  EXPECT_EQ(24 * 60 + 12, DueOn(day.posts[1], 2));
  EXPECT_EQ(24 * 60 + 42, DueOn(day.posts[2], 2));
}

TEST(RaceDay, CardsEndWhereTheGradeFirstFinishes) {
  const EventSchedule schedule = ScheduleOf(kHillEvent);
  ASSERT_EQ(4u, schedule.checks.size());
  // B finishes at check 2 and again at check 4: its riders stop at the first.
  // Grades match as written; a grade no check finishes rides to the last check.
  const RaceDay day = DayOf(schedule, "number,name,grade\n1,a,A\n2,b,B\n3,c,b\n4,d,\n", {0, 3});
  EXPECT_EQ((std::vector<int>{2, 1, 3, 3}), Ends(day));
  const std::vector<CardLine> b = CardLines(day, 1);
  ASSERT_EQ(3u, b.size());
  EXPECT_EQ((std::vector<bool>{false, false, true}),
            (std::vector<bool>{b[0].finish, b[1].finish, b[2].finish}));
  EXPECT_EQ("Check 2", b[2].post->label);
  // Riders of grades no check finishes: every check, no finish.
  for (size_t rider : {2, 3}) {
    EXPECT_FALSE(day.cards[rider].finishes) << rider;
    for (const CardLine& line : CardLines(day, rider)) EXPECT_FALSE(line.finish) << rider;
    EXPECT_EQ(5u, CardLines(day, rider).size()) << rider;
  }
  // Without a check after the start, a card holds the start alone.
  const EventSchedule start_only =
      ScheduleOf("<event><checks><check><open>8:00</open></check></checks></event>");
  const RaceDay alone = DayOf(start_only, "number,name,grade\n1,a,A\n2,b,B\n3,c,b\n4,d,\n", {0, 3});
  EXPECT_EQ((std::vector<int>{-1, -1, -1, -1}), Ends(alone));
  EXPECT_EQ(1u, CardLines(alone, 0).size());
  // Without a start, no card at all.
  const RaceDay none =
      DayOf(ScheduleOf("<event><checks/></event>"), "number,name,grade\n1,a,A\n", {0, 3});
  EXPECT_TRUE(CardLines(none, 0).empty());
}

// The event of one test of several grades: check 2 finishes `grades`, check 3
// nothing.
std::string SeveralGradesEvent(const std::string& grades) {
  return "<event><checks><check><open>8:00</open><number>Start</number></check>"
         "<check><distance>20</distance><average>30</average><location>Quarry</location></check>"
         "<check><distance>15</distance><average>30</average><location>Ridge</location>"
         "<finish><grade>" +
         grades +
         "</grade><time>01:10</time><distance>35</distance></finish></check>"
         "<check><distance>30</distance><average>40</average><location>Ford</location></check>"
         "</checks></event>";
}

TEST(RaceDay, SeveralGradesFinishAtOneCheck) {
  const struct {
    const char* text;                 // the finish's grade text
    std::vector<std::string> grades;  // the grades that finish at check 2
  } kCases[] = {
      {"A", {"A"}},
      {"A, B", {"A", "B"}},
      {" A ,B ", {"A", "B"}},
      {"A,,B", {"A", "B"}},
      {"Expert, Clubman", {"Expert", "Clubman"}},
      {"A, A", {"A"}},
      {" , ", {}},
      {"A,\tB\n", {"A", "B"}},
      {"Over  40, Under 40", {"Over 40", "Under 40"}},
  };
  for (const auto& c : kCases) {
    const EventSchedule schedule = ScheduleOf(SeveralGradesEvent(c.text));
    EXPECT_EQ(c.grades, FinishGrades(c.text)) << c.text;
    EXPECT_EQ(c.grades, schedule.checks[1].grades) << c.text;
    // The grades table: each grade at check 2, with its totals.
    ASSERT_EQ(c.grades.size(), schedule.finishes.size()) << c.text;
    for (size_t k = 0; k < c.grades.size(); ++k) {
      EXPECT_EQ(c.grades[k], schedule.finishes[k].grade) << c.text;
      EXPECT_EQ(1u, schedule.finishes[k].check) << c.text;
    }
    EXPECT_EQ(35, schedule.checks[1].total_distance);
    EXPECT_EQ(70, schedule.checks[1].total_minutes);
    // The card of a rider of each grade finishes at check 2, due 09:10 plus the
    // row; that of a C rider runs to check 3 without a finish.
    const RaceDay day = DayOf(schedule,
                              "number,name,grade,row\n1,a,A,0\n2,b,B,1\n3,c,C,1\n4,e,Expert,2\n"
                              "5,cl,Clubman,2\n6,o,Over 40,3\n7,u,Under 40,3\n",
                              {0, 3});
    for (size_t rider = 0; rider < day.riders.size(); ++rider) {
      const std::string& grade = day.riders[rider].grade;
      bool named = false;
      for (const std::string& g : c.grades) named = named || g == grade;
      const std::vector<CardLine> lines = CardLines(day, rider);
      EXPECT_EQ(named, day.cards[rider].finishes) << c.text << ": " << grade;
      EXPECT_EQ(named ? 1 : 2, day.cards[rider].end) << c.text << ": " << grade;
      ASSERT_EQ(named ? 3u : 4u, lines.size()) << c.text << ": " << grade;
      EXPECT_EQ(named, lines.back().finish) << c.text << ": " << grade;
      if (named) {
        const char* const kDueAtRidge[] = {"09:10", "09:11", "09:12", "09:13"};
        EXPECT_EQ(kDueAtRidge[day.riders[rider].row], ClockText(lines.back().due))
            << c.text << ": " << grade;
      }
    }
    // Only the grades no check finishes are warned of, in the roster's order.
    std::vector<std::string> never, expected;
    for (const RosterWarning& w : day.warnings) {
      if (w.kind == RosterWarningKind::kGradeNeverFinishes) never.push_back(w.grade);
    }
    for (const Rider& rider : day.riders) {
      bool named = false;
      for (const std::string& g : c.grades) named = named || g == rider.grade;
      if (!named) expected.push_back(rider.grade);
    }
    EXPECT_EQ(expected, never) << c.text;
  }
}

TEST(RaceDay, AGradeNamedTwiceIsWarnedOfOnce) {
  // B at check 2 in a list, then alone at check 3; A twice in one text is no
  // second finish.
  const EventSchedule schedule = ScheduleOf(
      "<event><checks><check><open>8:00</open></check>"
      "<check><distance>20</distance><average>30</average><number>Check 1</number>"
      "<finish><grade>A, B, A</grade></finish></check>"
      "<check><distance>20</distance><average>30</average><number>Check 2</number>"
      "<finish><grade> B </grade></finish></check></checks></event>");
  std::vector<const Warning*> twice;
  for (const Warning& w : schedule.warnings) {
    if (std::holds_alternative<Warning::GradeTwice>(w.detail)) twice.push_back(&w);
  }
  ASSERT_EQ(1u, twice.size());
  EXPECT_EQ(1, twice[0]->check);
  const auto& detail = std::get<Warning::GradeTwice>(twice[0]->detail);
  EXPECT_EQ("B", detail.grade);
  EXPECT_EQ("Check 1", detail.first_at);
  // The B riders ride to the first finish.
  const RaceDay day = DayOf(schedule, "number,name,grade\n1,a,A\n2,b,B\n", {0, 3});
  EXPECT_EQ((std::vector<int>{0, 0}), Ends(day));
}

TEST(RaceDay, CrewsSeeTheRidersDueInEachRow) {
  const EventSchedule schedule = ScheduleOf(kHillEvent);
  const RaceDay day = DayOf(schedule,
                            "number,name,grade,row\n7,a,A,1\n12,b,B,1\n3,c,A,3\n21,d,B,3\n"
                            "5,e,Z,3\n",
                            {1, 3});
  using Rows = std::vector<std::vector<size_t>>;
  const struct {
    int check;  // -1: the start
    Rows rows;  // rows 1 to 4, riders by their place in the roster
  } kCases[] = {
      {-1, {{0, 1}, {}, {2, 3, 4}, {}}},
      {0, {{0, 1}, {}, {2, 3, 4}, {}}},
      {1, {{0, 1}, {}, {2, 3, 4}, {}}},  // B's finish: its riders are still due here
      {2, {{0}, {}, {2, 4}, {}}},        // and nowhere after it
      {3, {{}, {}, {4}, {}}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.rows, RidersDue(day, c.check, 1, 4)) << c.check;
  }
  // Rows outside the span asked for are left out, not misplaced (the sanitizers
  // catch a write past the end).
  EXPECT_EQ((Rows{{2, 3, 4}}), RidersDue(day, 0, 3, 3));
  EXPECT_EQ((Rows{{0, 1}}), RidersDue(day, 0, 1, 1));
  EXPECT_TRUE(RidersDue(day, 0, 2, 1).empty());
}

}  // namespace

namespace {

// A post's stops as "TT 1: desc" and "fuel 2 (after) >: desc", ">" for one met after the check.
std::string Stops(const Post& post) {
  std::string out;
  for (const RouteStop& stop : post.stops) {
    if (!out.empty()) out += " | ";
    out += (stop.kind == StopKind::kFuel ? "fuel " : "TT ") + stop.name;
    if (!stop.position.empty()) out += " (" + stop.position + ")";
    if (stop.after_check) out += " >";
    if (!stop.description.empty()) out += ": " + stop.description;
  }
  return out;
}

TEST(RaceDay, FuelDumpsAndTtsWhereRidersMeetThem) {
  const EventSchedule schedule = ScheduleOf(
      "<event><checks><check><open>8:00</open></check>"
      "<check><distance>20</distance><average>30</average>"
      "<description><tt>1</tt><tt> 2 </tt></description></check>"
      "<check><distance>20</distance><average>30</average><fuel position=\"before\">1</fuel>"
      "</check>"
      "<check><distance>20</distance><average>30</average><fuel position=\"after\">2</fuel>"
      "<description><tt>3</tt></description></check>"
      "<check><distance>20</distance><average>30</average><fuel>9</fuel></check>"
      "<check><distance>20</distance><average>30</average><fuel position=\"befor\">1</fuel>"
      "</check></checks>"
      "<fuel-location><fuel>1</fuel><location>Farm yard</location></fuel-location>"
      "<fuel-location><fuel>2</fuel><location>Wood car park</location></fuel-location>"
      "<tt-location><tt>1</tt><tt>2</tt><location>Quarry loop</location></tt-location>"
      "</event>");
  const std::vector<Post> posts = PostsOf(schedule);
  ASSERT_EQ(6u, posts.size());
  const char* kStops[] = {
      "",
      // A TT is ridden on the way to its check, described as the list groups it.
      "TT 1: Quarry loop | TT 2: Quarry loop",
      "fuel 1 (before): Farm yard",
      // The leg's TTs first (one the list lacks, undescribed), then a fuel dump after the check.
      "TT 3 | fuel 2 (after) >: Wood car park",
      // A fuel dump without a position, or with one misspelt, is met at the check, after it.
      "fuel 9 >",
      "fuel 1 (befor) >: Farm yard",
  };
  for (size_t k = 0; k < posts.size(); ++k) EXPECT_EQ(kStops[k], Stops(posts[k])) << k;
}

TEST(RaceDay, RidersByNumberWholeNumbersByValueFirst) {
  const EventSchedule schedule = ScheduleOf(kHillEvent);
  const RaceDay day =
      DayOf(schedule, "number,name,grade\n12,a,A\n7A,b,A\n007,c,A\n100,d,A\n9,e,A\nB2,f,A\n0,g,A\n",
            {0, 9});
  std::string order;
  for (const size_t i : RidersByNumber(day)) order += day.riders[i].number + " ";
  EXPECT_EQ("0 007 9 12 100 7A B2 ", order);
}

}  // namespace
