// The riders' parts of the HTML sheet: the start list and the time cards, on
// small events worked out by hand.
#include "sheet/html_riders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace {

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

TEST(RiderParts, CardAndStartListEscapeWhatTheRosterSays) {
  const EventSchedule schedule = ScheduleOf(kHillEvent);
  const RaceDay day = DayOf(schedule, "number,name,grade\n<7>,A & <b>,B\n9,Zed,Z\n", {0, 3});
  HtmlPage cards_page, start_page;
  TimeCards(schedule, day, 45, &cards_page);
  StartList(day, &start_page);
  const std::string& cards = cards_page.out;
  const std::string& start = start_page.out;
  EXPECT_EQ("&lt;7&gt;", Between(cards, "<span class=\"rider-number\">", "</span>"));
  EXPECT_EQ("A &amp; &lt;b&gt;", Between(cards, "<span class=\"rider-name\">", "</span>"));
  EXPECT_EQ("&lt;7&gt;", Between(start, "<td class=\"number\"><strong>", "</strong>"));
  EXPECT_EQ("A &amp; &lt;b&gt;</td>\n<td>B",
            Between(start, "</strong></td>\n<td>", "</td>\n</tr>"));
  // By number, whole numbers first.
  EXPECT_EQ("9", Between(start, "<p class=\"index-entry\"><strong>", "</strong>"));
  EXPECT_NE(std::string::npos, start.find("<p class=\"index-entry\"><strong>&lt;7&gt;</strong>"));
  // The card of a B rider: its head row and three lines, to the finish; that of
  // a Z rider, which no check finishes, all five and no finish.
  const std::string kCard = "<div class=\"time-card\">";
  const size_t second = cards.find(kCard, cards.find(kCard) + 1);
  ASSERT_NE(std::string::npos, second);
  const std::string first = cards.substr(0, second);
  EXPECT_EQ(4u, Count(first, "<tr"));
  EXPECT_EQ(std::string::npos, first.find("<td class=\"post\">3</td>"));
  EXPECT_EQ(4u + 6, Count(cards, "<tr"));
  EXPECT_EQ(1u, Count(cards, "<tr class=\"finish\">"));
  EXPECT_NE(std::string::npos, cards.find("<tr class=\"finish\">\n<td class=\"post\">2</td>"));
  EXPECT_NE(std::string::npos,
            cards.find("<p class=\"late\">Late limit: 45 minutes after each due time.</p>"));
}

// The leg cells of a card, in order: the text of each row's third cell.
std::vector<std::string> LegCells(const std::string& card) {
  std::vector<std::string> cells;
  const std::string kCell = "<td class=\"number leg\">";
  for (size_t at = card.find(kCell); at != std::string::npos; at = card.find(kCell, at + 1)) {
    const size_t from = at + kCell.size();
    cells.push_back(card.substr(from, card.find("</td>", from) - from));
  }
  return cells;
}

TEST(RiderParts, CardsShowEveryLegsKmAndAllowance) {
  // 40 minutes, then a speed of 0 (no ride time), then a distance below zero:
  // the schedule rides them in 40, 0 and -39 minutes, and the card says so; only
  // the start has no leg.
  const EventSchedule schedule = ScheduleOf(
      "<event><checks><check><open>8:00</open></check>"
      "<check><distance>20</distance><average>30</average></check>"
      "<check><distance>10</distance><average>0</average></check>"
      "<check><distance>-20</distance><average>30</average></check></checks></event>");
  const RaceDay day = DayOf(schedule, "number,name,grade\n7,a,A\n", {0, 3});
  HtmlPage page;
  TimeCards(schedule, day, 60, &page);
  const std::string& cards = page.out;
  EXPECT_EQ((std::vector<std::string>{"", "20 km<br>0:40", "10 km<br>0:00", "-20 km<br>-0:39"}),
            LegCells(cards));
  EXPECT_NE(std::string::npos, cards.find("<td class=\"due\">08:40</td>"));
  EXPECT_NE(std::string::npos, cards.find("<td class=\"due\">08:01</td>"));
}

TEST(RiderParts, EveryGradeOfAFinishHasItOnItsCard) {
  const EventSchedule schedule = ScheduleOf(
      "<event><checks><check><open>8:00</open></check>"
      "<check><distance>20</distance><average>30</average><number>Check 1</number></check>"
      "<check><distance>20</distance><average>30</average><number>Check 2</number>"
      "<finish><grade>Expert, Clubman</grade></finish></check>"
      "<check><distance>20</distance><average>30</average><number>Check 3</number></check>"
      "</checks></event>");
  const RaceDay day =
      DayOf(schedule, "number,name,grade\n1,a,Expert\n2,b,Clubman\n3,c,Novice\n", {0, 3});
  HtmlPage page;
  TimeCards(schedule, day, 60, &page);
  const std::string& cards = page.out;
  EXPECT_EQ(2u, Count(cards, "<tr class=\"finish\">\n<td class=\"post\">2</td>"));
  EXPECT_EQ(2u, Count(cards, "<span class=\"finish-mark\">Finish</span>"));
  EXPECT_EQ(1u, Count(cards, "<td class=\"post\">3</td>"));  // the Novice card alone
}

}  // namespace
