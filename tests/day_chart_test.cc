// The schedule chart's time marks: the start, the hours between, the finish.
#include "schedule/day_chart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schedule/schedule.h"

namespace {

// The marks as "S10:30 H11:00 F14:16"; a mark past midnight shows its day, "+1 H00:00".
std::string Listed(const std::vector<TimeMark>& marks) {
  std::string out;
  for (const TimeMark& mark : marks) {
    if (!out.empty()) out += ' ';
    if (mark.minutes >= kMinutesPerDay)
      out += "+" + std::to_string(mark.minutes / kMinutesPerDay) + " ";
    out += mark.kind == TimeMarkKind::kStart ? 'S' : mark.kind == TimeMarkKind::kHour ? 'H' : 'F';
    out += ClockText(MinuteOfDay(mark.minutes));
  }
  return out;
}

TEST(DayChart, StartEveryHourBetweenAndFinish) {
  const struct {
    int start;
    std::vector<long long> opens;
    const char* marks;
  } kCases[] = {
      // The club's day: 10:30 to 14:16, every hour between.
      {630, {666, 706, 736, 776, 826, 856}, "S10:30 H11:00 H12:00 H13:00 H14:00 F14:16"},
      // A start on the hour is no hour mark of its own, nor a finish on one.
      {600, {660, 720}, "S10:00 H11:00 F12:00"},
      // Within the first hour: no hour between.
      {630, {650, 659}, "S10:30 F10:59"},
      {630, {650, 660}, "S10:30 F11:00"},
      {630, {650, 661}, "S10:30 H11:00 F11:01"},
      // The latest opening is the finish, wherever its check stands.
      {480, {600, 540}, "S08:00 H09:00 F10:00"},
      // No check after the start, or none later: the start alone.
      {480, {}, "S08:00"},
      {480, {480}, "S08:00"},
      {480, {470}, "S08:00"},
      // Past midnight the hours go on into the next day.
      {1380, {1410, 1500}, "S23:00 +1 H00:00 +1 F01:00"},
      // Twelve hours between at most: thirteen hours are marked every two.
      {0,
       {12 * 60 + 1},
       "S00:00 H01:00 H02:00 H03:00 H04:00 H05:00 H06:00 H07:00 H08:00 H09:00 "
       "H10:00 H11:00 H12:00 F12:01"},
      {0, {13 * 60}, "S00:00 H02:00 H04:00 H06:00 H08:00 H10:00 H12:00 F13:00"},
  };
  for (const auto& c : kCases) {
    EventSchedule s;
    s.key = c.start;
    for (const long long opens : c.opens) {
      ScheduleCheck check;
      check.opens_on = opens;
      s.checks.push_back(check);
    }
    EXPECT_EQ(c.marks, Listed(ChartTimeMarks(s))) << c.marks;
  }
}

TEST(DayChart, AWeekLongTypoStillHasFewMarks) {
  EventSchedule s;
  s.key = 480;
  ScheduleCheck check;
  check.opens_on = 480 + 7LL * kMinutesPerDay;
  s.checks.push_back(check);
  const std::vector<TimeMark> marks = ChartTimeMarks(s);
  EXPECT_LE(marks.size(), static_cast<size_t>(kMostHourMarks + 2));
  EXPECT_EQ(TimeMarkKind::kFinish, marks.back().kind);
}

}  // namespace
