// The riders' sections: where each card ends, who each crew sees due, the
// warnings' words, and the riders' CSV, on small events worked out by hand.
#include "sheet/rider_sections.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The start at 08:00; check 1 at 08:40 (20 km at 30 km/h), check 2 at 09:10
// (15 km at 30 km/h) where B finishes, check 3 at 09:55 (30 km at 40 km/h)
// where A finishes, and check 4 at 10:15 (10 km at 30 km/h) where B finishes
// again.
const char kEvent[] =
    "<event><header><title>Hill</title></header><checks>"
    "<check><open>8:00</open><location>Clubhouse</location><number>Start</number></check>"
    "<check><distance>20</distance><number>Check 1</number><average>30</average><time>40</time>"
    "<open>08:40</open><location>Quarry</location></check>"
    "<check><distance>15</distance><number>Check 2</number><average>30</average><time>30</time>"
    "<open>09:10</open><location>Ridge</location><finish><grade>B</grade></finish></check>"
    "<check><distance>30</distance><number>Check 3</number><average>40</average><time>45</time>"
    "<open>09:55</open><location>Ford</location><finish><grade>A</grade></finish></check>"
    "<check><distance>10</distance><number>Check 4</number><average>30</average><time>20</time>"
    "<open>10:15</open><location>Barn</location><finish><grade>B</grade></finish></check>"
    "</checks></event>";

EventSchedule ScheduleOf(const char* xml) {
  TiXmlDocument document;
  document.Parse(xml);
  EventSchedule schedule;
  ComputeSchedule(document, ScheduleLimits(), &schedule);
  return schedule;
}

RaceDay DayOf(const EventSchedule& schedule, const char* roster, RosterPlacement placement) {
  std::vector<Rider> riders;
  std::string err;
  EXPECT_TRUE(ReadRoster(roster, "r.csv", placement, &riders, &err)) << err;
  RaceDay day;
  PlanRaceDay(schedule, riders, placement.per_row, &day);
  return day;
}

TEST(RiderSections, CardsEndWhereTheGradeFirstFinishes) {
  const EventSchedule schedule = ScheduleOf(kEvent);
  ASSERT_EQ(4u, schedule.checks.size());
  // B finishes at check 2 and again at check 4: its riders stop at the first.
  // Grades match as written; a grade no check finishes rides to the last check.
  const RaceDay day = DayOf(schedule, "number,name,grade\n1,a,A\n2,b,B\n3,c,b\n4,d,\n", {0, 3});
  EXPECT_EQ((std::vector<int>{2, 1, 3, 3}), day.card_ends);
  // Without a check after the start, a card holds the start alone.
  const EventSchedule start_only =
      ScheduleOf("<event><checks><check><open>8:00</open></check></checks></event>");
  EXPECT_EQ((std::vector<int>{-1, -1, -1, -1}),
            DayOf(start_only, "number,name,grade\n1,a,A\n2,b,B\n3,c,b\n4,d,\n", {0, 3}).card_ends);
}

TEST(RiderSections, CrewsSeeTheNumbersDueInEachRow) {
  const EventSchedule schedule = ScheduleOf(kEvent);
  const RaceDay day = DayOf(schedule,
                            "number,name,grade,row\n7,a,A,1\n12,b,B,1\n3,c,A,3\n21,d,B,3\n"
                            "5,e,Z,3\n",
                            {1, 3});
  const struct {
    int check;                      // -1: the start
    std::vector<std::string> rows;  // rows 1 to 4
  } kCases[] = {
      {-1, {"7, 12", "", "3, 21, 5", ""}},
      {0, {"7, 12", "", "3, 21, 5", ""}},
      {1, {"7, 12", "", "3, 21, 5", ""}},  // B's finish: its riders are still due here
      {2, {"7", "", "3, 5", ""}},          // and nowhere after it
      {3, {"", "", "5", ""}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.rows, NumbersDue(day, c.check, 1, 4)) << c.check;
  }
  // Rows outside the span asked for are left out, not misplaced (the sanitizers
  // catch a write past the end).
  EXPECT_EQ((std::vector<std::string>{"3, 21, 5"}), NumbersDue(day, 0, 3, 3));
  EXPECT_EQ((std::vector<std::string>{"7, 12"}), NumbersDue(day, 0, 1, 1));
}

TEST(RiderSections, WarningsWorded) {
  const struct {
    RosterWarning warning;
    const char* text;
  } kCases[] = {
      {{RosterWarningKind::kGradeNeverFinishes, "Z", 0, 0, {"5"}},
       "No check finishes grade \u201CZ\u201D of rider 5: the time card runs to the last check."},
      {{RosterWarningKind::kGradeNeverFinishes, "Z", 0, 0, {"5", "6", "8"}},
       "No check finishes grade \u201CZ\u201D of riders 5, 6 and 8: the time cards run to the "
       "last check."},
      {{RosterWarningKind::kGradeNeverFinishes, "", 0, 0, {"9"}},
       "rider 9 has no grade, so no check finishes it: the time card runs to the last check."},
      {{RosterWarningKind::kGradeNeverFinishes, "", 0, 0, {"9", "10"}},
       "riders 9 and 10 have no grade, so no check finishes it: the time cards run to the last "
       "check."},
      {{RosterWarningKind::kRowOverFull, "", 4, 3, {"1", "2", "3", "4"}},
       "Row 4 holds 4 riders, more than 3 a row (--per-row): riders 1, 2, 3 and 4."},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.text, RosterWarningText(c.warning));
}

TEST(RiderSections, CsvPerRiderAndCheckToTheFinish) {
  const EventSchedule schedule = ScheduleOf(kEvent);
  const RaceDay day = DayOf(schedule,
                            "number;name;grade\n7;Ann;A\n12;\"=HYPERLINK(\"\"x\"\")\";B\n"
                            "-5;\"+Bo, \"\"Jr\"\"\";B\n@1;Tab;Z\n",
                            {0, 3});
  EXPECT_EQ(
      "number,name,grade,row,check,location,due\r\n"
      "\"7\",\"Ann\",\"A\",\"0\",\"Start\",\"Clubhouse\",\"08:00\"\r\n"
      "\"7\",\"Ann\",\"A\",\"0\",\"Check 1\",\"Quarry\",\"08:40\"\r\n"
      "\"7\",\"Ann\",\"A\",\"0\",\"Check 2\",\"Ridge\",\"09:10\"\r\n"
      "\"7\",\"Ann\",\"A\",\"0\",\"Check 3\",\"Ford\",\"09:55\"\r\n"
      "\"12\",\"'=HYPERLINK(\"\"x\"\")\",\"B\",\"0\",\"Start\",\"Clubhouse\",\"08:00\"\r\n"
      "\"12\",\"'=HYPERLINK(\"\"x\"\")\",\"B\",\"0\",\"Check 1\",\"Quarry\",\"08:40\"\r\n"
      "\"12\",\"'=HYPERLINK(\"\"x\"\")\",\"B\",\"0\",\"Check 2\",\"Ridge\",\"09:10\"\r\n"
      "\"-5\",\"'+Bo, \"\"Jr\"\"\",\"B\",\"0\",\"Start\",\"Clubhouse\",\"08:00\"\r\n"
      "\"-5\",\"'+Bo, \"\"Jr\"\"\",\"B\",\"0\",\"Check 1\",\"Quarry\",\"08:40\"\r\n"
      "\"-5\",\"'+Bo, \"\"Jr\"\"\",\"B\",\"0\",\"Check 2\",\"Ridge\",\"09:10\"\r\n"
      "\"'@1\",\"Tab\",\"Z\",\"1\",\"Start\",\"Clubhouse\",\"08:01\"\r\n"
      "\"'@1\",\"Tab\",\"Z\",\"1\",\"Check 1\",\"Quarry\",\"08:41\"\r\n"
      "\"'@1\",\"Tab\",\"Z\",\"1\",\"Check 2\",\"Ridge\",\"09:11\"\r\n"
      "\"'@1\",\"Tab\",\"Z\",\"1\",\"Check 3\",\"Ford\",\"09:56\"\r\n"
      "\"'@1\",\"Tab\",\"Z\",\"1\",\"Check 4\",\"Barn\",\"10:16\"\r\n",
      RiderCsv(schedule, day));
}

// The text between `from` and the next `to` after it, or "" when either is missing.
std::string Between(const std::string& text, const std::string& from, const std::string& to) {
  const size_t a = text.find(from);
  if (a == std::string::npos) return "";
  const size_t b = text.find(to, a + from.size());
  return b == std::string::npos ? "" : text.substr(a + from.size(), b - a - from.size());
}

size_t Count(const std::string& text, const std::string& needle) {
  size_t n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

TEST(RiderSections, CardAndStartListEscapeWhatTheRosterSays) {
  const EventSchedule schedule = ScheduleOf(kEvent);
  const RaceDay day = DayOf(schedule, "number,name,grade\n<7>,A & <b>,B\n9,Zed,Z\n", {0, 3});
  std::string cards, start;
  AppendTimeCards(schedule, day, 45, &cards);
  AppendStartList(schedule, day, &start);
  EXPECT_EQ("&lt;7&gt;", Between(cards, "<span class=\"rider-number\">", "</span>"));
  EXPECT_EQ("A &amp; &lt;b&gt;", Between(cards, "<span class=\"rider-name\">", "</span>"));
  EXPECT_EQ("<strong>&lt;7&gt;</strong> A &amp; &lt;b&gt; <span class=\"grade\">(B)",
            Between(start, "<span class=\"rider\">", "</span></span>"));
  // The card of a B rider: its head row and three lines, to the finish; that of
  // a Z rider, which no check finishes, all five and no finish.
  const std::string kCard = "<div class=\"time-card\">";
  const size_t second = cards.find(kCard, cards.find(kCard) + 1);
  ASSERT_NE(std::string::npos, second);
  const std::string first = cards.substr(0, second);
  EXPECT_EQ(4u, Count(first, "<tr"));
  EXPECT_EQ(std::string::npos, first.find("Check 3"));
  EXPECT_EQ(4u + 6, Count(cards, "<tr"));
  EXPECT_EQ(1u, Count(cards, "<tr class=\"finish\">"));
  EXPECT_NE(std::string::npos, cards.find("<tr class=\"finish\">\n<td>Check 2</td>"));
  EXPECT_NE(std::string::npos,
            cards.find("<p class=\"late\">Late limit: 45 minutes after each due time.</p>"));
}

}  // namespace
