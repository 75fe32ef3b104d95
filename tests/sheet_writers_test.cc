// Tests of the sheet's writers: CSV fields a spreadsheet takes as text, HTML
// text that stays text, and the words of each warning.
#include <gtest/gtest.h>

#include <string>

#include "sheet/csv_writer.h"
#include "sheet/html_writer.h"
#include "sheet/sheet_text.h"

namespace {

TEST(CsvField, QuotedAndFormulasMadeText) {
  const struct {
    const char* text;
    const char* field;
  } kCases[] = {
      {"", "\"\""},
      {"Quarry gate", "\"Quarry gate\""},
      {"A, the \"fast\" one", "\"A, the \"\"fast\"\" one\""},
      {"=HYPERLINK(\"http://x/?\"&A1,\"Click\")",
       "\"'=HYPERLINK(\"\"http://x/?\"\"&A1,\"\"Click\"\")\""},
      {"+1+2", "\"'+1+2\""},
      {"-1+2", "\"'-1+2\""},
      {"@SUM(A1)", "\"'@SUM(A1)\""},
      {"\tx", "\"'\tx\""},
      {"\rx", "\"'\rx\""},
      {"-", "\"'-\""},
      {"-5", "\"-5\""},
      {"+5", "\"+5\""},
      {"-12.5", "\"-12.5\""},
      {"-12.", "\"'-12.\""},
      {"-5 km", "\"'-5 km\""},
      {"5=5", "\"5=5\""},
      {"Caf\u00e9 \u0420\u0443\u0441\u00a0\u20ac", "\"Caf\u00e9 \u0420\u0443\u0441\u00a0\u20ac\""},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.field, CsvField(c.text)) << c.text;
}

TEST(HtmlText, MarkupCharactersEscaped) {
  std::string out;
  AppendHtmlText("a<b>&\"c\" \u00e9", &out);
  EXPECT_EQ("a&lt;b&gt;&amp;&quot;c&quot; \u00e9", out);
}

TEST(Duration, HoursAndMinutes) {
  const struct {
    long long minutes;
    const char* text;
  } kCases[] = {{0, "0:00"},
                {9, "0:09"},
                {60, "1:00"},
                {140, "2:20"},
                {1500, "25:00"},
                {-5, "-0:05"},
                {2147483647LL, "35791394:07"}};
  for (const auto& c : kCases) EXPECT_EQ(c.text, DurationText(c.minutes)) << c.minutes;
}

TEST(WarningText, EachKindWorded) {
  EventSchedule s;
  s.checks.resize(1);
  s.checks[0].label = "Check 3";
  using W = Warning;
  const struct {
    Warning warning;
    const char* text;
    // clang-format off
  } kCases[] = {
      {{0, W::DistanceReadAs{"12.5", 12}}, "Check 3: the distance \u201C12.5\u201D is read as 12 km."},
      {{0, W::SpeedReadAs{"abc", 0}}, "Check 3: the average speed \u201C" "abc\u201D is read as 0 km/h."},
      {{0, W::NoRideTime{0}},
       "Check 3: the average speed is 0 km/h, so the schedule gives this check no ride time."},
      {{0, W::SpeedAbove{480, 60}}, "Check 3: the average speed 480 km/h is above 60 km/h."},
      {{0, W::RideTimeStored{"203", 200, 100, 30}},
       "Check 3: the ride time \u201C203\u201D minutes is stored, but the schedule used 200 (100 km at 30 km/h)."},
      {{0, W::TooClose{3, 5, ""}}, "Check 3 is 3 km from the start, closer than 5 km."},
      {{0, W::TooClose{3, 5, "Check 2"}}, "Check 3 is 3 km from Check 2, closer than 5 km."},
      {{0, W::FuelRange{84, 80, "Check 1", false}},
       "Check 3: 84 km without fuel since Check 1, more than the fuel range of 80 km."},
      {{0, W::FuelRange{84, 80, "", true}},
       "Check 3: 84 km without fuel since the start, more than the fuel range of 80 km (to the last check)."},
      {{0, W::FuelDumpNotListed{"4"}}, "Check 3: fuel dump 4 is not in the list of fuel dumps."},
      {{0, W::FuelNoPosition{"1"}}, "Check 3: fuel dump 1 has no position, before or after the check."},
      {{0, W::FuelPositionUnknown{"befor"}},
       "Check 3: the fuel position \u201C" "befor\u201D is neither before nor after."},
      {{0, W::TtNotListed{"9"}}, "Check 3: TT 9 is not in the list of TTs."},
      {{0, W::GradeTwice{"A", "Check 2"}}, "Grade A finishes at Check 3 and already at Check 2."},
      {{0, W::FinishTimeStored{"Expert, Clubman", "99:99", 160}},
       "Check 3: the finish of grade Expert, Clubman stores the total time \u201C" "99:99\u201D, but the schedule rides 2:40 to it."},
      {{0, W::FinishDistanceStored{"A", "777", 80}},
       "Check 3: the finish of grade A stores the total distance \u201C" "777\u201D, but the schedule has 80 km to it."},
      {{0, W::NoOpeningTime{605}},
       "Check 3 has no opening time in hh:mm form; the sheet uses 10:05 from its distance and speed."},
      {{0, W::OpensDiffer{420, 600}}, "Check 3 opens at 07:00 in the document, but at 10:00 by its distance and speed."},
      {{0, W::OpensBefore{521, 560, "Check 2"}}, "Check 3 opens at 08:41, before Check 2 (09:20)."},
      {{0, W::OpensBefore{1439, 0, ""}}, "Check 3 opens at 23:59, before the start (00:00)."},
      {{-1, W::StartTimeNotClock{"8.30", true}},
       "Start: the start time \u201C" "8.30\u201D is not in hh:mm form; rallyplan then keeps the current minute."},
      {{-1, W::StartTimeNotClock{"noon", false}},
       "Start: the start time \u201Cnoon\u201D is not in hh:mm form; rallyplan then keeps the current hour and "
       "minute."},
      {{-1, W::NoStartTime{}}, "Start: no start time."},
      {{-1, W::FuelDumpUnused{"2"}}, "Fuel dump 2 is in the list of fuel dumps but at no check."},
      {{-1, W::TtUnused{"1"}}, "TT 1 is in the list of TTs but in no check\u2019s section."},
      {{-1, W::NoStartCheck{""}}, "No start check: the document lists no checks, so the sheet has no schedule."},
  };
  // clang-format on
  for (const auto& c : kCases) EXPECT_EQ(c.text, WarningText(s, c.warning));
  EXPECT_NE(
      std::string::npos,
      WarningText(s, {-1, W::NoStartCheck{"Check 1"}}).find("The schedule starts from Check 1."));
}

}  // namespace
