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
  auto w = [](WarningKind kind, const char* text, const char* other, long long a, long long b,
              long long c, bool flag) {
    Warning warning{kind, 0, text, other};
    warning.a = a, warning.b = b, warning.c = c, warning.flag = flag;
    return warning;
  };
  const struct {
    Warning warning;
    const char* text;
    // clang-format off
  } kCases[] = {
      {w(WarningKind::kDistanceReadAs, "12.5", "", 12, 0, 0, false),
       "Check 3: the distance \u201C12.5\u201D is read as 12 km."},
      {w(WarningKind::kSpeedReadAs, "abc", "", 0, 0, 0, false),
       "Check 3: the average speed \u201C" "abc\u201D is read as 0 km/h."},
      {w(WarningKind::kNoRideTime, "", "", 0, 0, 0, false),
       "Check 3: the average speed is 0 km/h, so the schedule gives this check no ride time."},
      {w(WarningKind::kSpeedAbove, "", "", 480, 60, 0, false), "Check 3: the average speed 480 km/h is above 60 km/h."},
      {w(WarningKind::kRideTimeStored, "203", "", 200, 100, 30, false),
       "Check 3: the ride time \u201C203\u201D minutes is stored, but the schedule used 200 (100 km at 30 km/h)."},
      {w(WarningKind::kTooClose, "", "", 3, 5, 0, false), "Check 3 is 3 km from the start, closer than 5 km."},
      {w(WarningKind::kTooClose, "", "Check 2", 3, 5, 0, false), "Check 3 is 3 km from Check 2, closer than 5 km."},
      {w(WarningKind::kFuelRange, "", "Check 1", 84, 80, 0, false),
       "Check 3: 84 km without fuel since Check 1, more than the fuel range of 80 km."},
      {w(WarningKind::kFuelRange, "", "", 84, 80, 0, true),
       "Check 3: 84 km without fuel since the start, more than the fuel range of 80 km (to the last check)."},
      {w(WarningKind::kFuelDumpNotListed, "4", "", 0, 0, 0, false),
       "Check 3: fuel dump 4 is not in the list of fuel dumps."},
      {w(WarningKind::kFuelNoPosition, "1", "", 0, 0, 0, false),
       "Check 3: fuel dump 1 has no position, before or after the check."},
      {w(WarningKind::kFuelPositionUnknown, "befor", "", 0, 0, 0, false),
       "Check 3: the fuel position \u201C" "befor\u201D is neither before nor after."},
      {w(WarningKind::kTtNotListed, "9", "", 0, 0, 0, false), "Check 3: TT 9 is not in the list of TTs."},
      {w(WarningKind::kGradeTwice, "A", "Check 2", 0, 0, 0, false),
       "Grade A finishes at Check 3 and already at Check 2."},
      {w(WarningKind::kFinishTimeStored, "99:99", "Expert, Clubman", 160, 0, 0, false),
       "Check 3: the finish of grade Expert, Clubman stores the total time \u201C" "99:99\u201D, but the schedule rides 2:40 to it."},
      {w(WarningKind::kFinishDistanceStored, "777", "A", 80, 0, 0, false),
       "Check 3: the finish of grade A stores the total distance \u201C" "777\u201D, but the schedule has 80 km to it."},
      {w(WarningKind::kNoOpeningTime, "", "", 605, 0, 0, false),
       "Check 3 has no opening time in hh:mm form; the sheet uses 10:05 from its distance and speed."},
      {w(WarningKind::kOpensDiffer, "", "", 420, 600, 0, false),
       "Check 3 opens at 07:00 in the document, but at 10:00 by its distance and speed."},
      {w(WarningKind::kOpensBefore, "", "Check 2", 521, 560, 0, false),
       "Check 3 opens at 08:41, before Check 2 (09:20)."},
  };
  // clang-format on
  for (const auto& c : kCases) EXPECT_EQ(c.text, WarningText(s, c.warning));
  Warning start{WarningKind::kStartTimeNotClock, -1, "8.30"};
  start.flag = true;
  EXPECT_EQ(
      "Start: the start time \u201C"
      "8.30\u201D is not in hh:mm form; rallyplan then keeps the current minute.",
      WarningText(s, start));
  start.flag = false;
  EXPECT_NE(std::string::npos, WarningText(s, start).find("current hour and minute."));
  EXPECT_EQ("Start: no start time.", WarningText(s, {WarningKind::kNoStartTime}));
  EXPECT_EQ("Fuel dump 2 is in the list of fuel dumps but at no check.",
            WarningText(s, {WarningKind::kFuelDumpUnused, -1, "2"}));
  EXPECT_EQ("TT 1 is in the list of TTs but in no check\u2019s section.",
            WarningText(s, {WarningKind::kTtUnused, -1, "1"}));
  Warning removed{WarningKind::kNoStartCheck, -1, "", "Check 1"};
  removed.flag = true;
  EXPECT_NE(std::string::npos, WarningText(s, removed).find("The schedule starts from Check 1."));
  EXPECT_NE(std::string::npos, WarningText(s, {WarningKind::kNoStartCheck}).find("no checks"));
}

}  // namespace
