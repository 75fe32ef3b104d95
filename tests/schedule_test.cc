// Tests of the schedule arithmetic and the schedule clock.
#include "schedule/schedule.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <limits>

#include "test_support.h"

namespace {

// The last year the C library's calendar holds, with room for a few more.
#ifdef _WIN32
constexpr int kLastYears = 2999 - 1900;  // the Windows C runtime's calendar ends with 3000
#else
constexpr int kLastYears = INT_MAX - 10;
#endif

class ScheduleTest : public testing::Test {
 protected:
  void SetUp() override { UseUtc(); }
  // 2026-04-12 14:37:45 UTC.
  static time_t Now() {
    struct tm t = {};
    t.tm_year = 126, t.tm_mon = 3, t.tm_mday = 12, t.tm_hour = 14, t.tm_min = 37, t.tm_sec = 45;
    return UtcTime(&t);
  }
};

TEST_F(ScheduleTest, StartTimes) {
  struct {
    const char* text;
    const char* clock;
    // clang-format off
  } const kCases[] = {
      {"8:30", "08:30"},   {"08:30", "08:30"},  {"09:05", "09:05"},    {"10:08", "10:08"},
      {"14", "14:37"},     {"8.30", "08:37"},   {"8:30 h", "08:30"},   {"25:10", "01:10"},
      {"10:75", "11:15"},  {"-1:30", "23:30"},  {"noon", "14:37"},     {" +8: 30", "08:30"},
      {"8 :30", "08:37"},  {"", "14:37"},       {"7:", "07:37"},       {"0:-1", "23:59"},
      {"48:00", "00:00"},  {"-49:00", "23:00"},
      // Saturated at 2147483647 or -2147483648 hours or minutes after midnight.
      {"99999999999:00", "07:00"},                {"0:99999999999", "02:07"},
      {"99999999999:99999999999999", "09:07"},    {"-99999999999:00", "16:00"},
      {"-99999999999:-99999999999999", "13:52"},
  };
  // clang-format on
  for (const auto& c : kCases) {
    const int clock = StartClock(Now(), c.text);
    EXPECT_EQ(c.clock, ClockText(clock)) << c.text;
    EXPECT_GE(clock, 0) << c.text;
    EXPECT_LT(clock, kMinutesPerDay) << c.text;
  }
}

TEST_F(ScheduleTest, StartReadsTheTimeOfDayOfAnyMoment) {
  struct tm far = {};
  far.tm_year = kLastYears, far.tm_mon = 11, far.tm_mday = 31, far.tm_hour = 9, far.tm_min = 41;
  const time_t far_now = UtcTime(&far);
  ASSERT_NE(-1, far_now);
  EXPECT_EQ("09:41", ClockText(StartClock(far_now, "")));
  EXPECT_EQ("07:00", ClockText(StartClock(far_now, "2147483647:00")));
  // A moment before 1970, which the Windows C runtime cannot convert to local time.
  EXPECT_EQ("23:59", ClockText(StartClock(-1, "")));
  EXPECT_EQ("23:59", ClockText(StartClock(-1, "23")));
#ifndef _WIN32
  // Past any calendar: the time of day of the seconds since 1970, in UTC.
  const time_t last = std::numeric_limits<time_t>::max();
  EXPECT_EQ("15:30", ClockText(StartClock(last, "")));
  EXPECT_EQ("08:30", ClockText(StartClock(last, "8")));
#endif
}

TEST_F(ScheduleTest, ReadNumberFollowsAtoiAndSaturates) {
  struct {
    const char* text;
    int value;
    // clang-format off
  } const kCases[] = {
      {"20", 20},        {"  -7x", -7},          {"12.5", 12},
      {"1:30", 1},       {"abc", 0},             {"", 0},
      {"+4", 4},         {"- 4", 0},             {"0099", 99},
      {"99999999999", INT_MAX},                  {"-99999999999", INT_MIN},
  };
  // clang-format on
  for (const auto& c : kCases) EXPECT_EQ(c.value, ReadNumber(c.text)) << c.text;
}

TEST_F(ScheduleTest, MinutesAndSpeedRoundHalfUpAndGiveZeroForNonFiniteQuotients) {
  struct {
    int distance;
    double rate;
    int result;
    // clang-format off
  } const kCases[] = {
      {20, 30, 40},  {20, 50, 24},  {100, 30, 200}, {100, 203, 30}, {1, 50, 1},
      {1, 1, 60},    {1, 60, 1},    {0, 30, 0},     {20, 0, 0},     {0, 0, 0},
      {-20, 30, -39},                 {INT_MAX, 1, INT_MAX},          {INT_MIN, 1, INT_MIN},
  };
  // clang-format on
  for (const auto& c : kCases) {
    EXPECT_EQ(c.result, RideMinutesAt(c.distance, c.rate)) << c.distance << " / " << c.rate;
    EXPECT_EQ(c.result, AverageSpeedFor(c.distance, c.rate)) << c.distance << " / " << c.rate;
  }
  EXPECT_EQ(0, WholeNumber(0.0 / 0.0));
  EXPECT_EQ(-1, WholeNumber(-1.9));
}

TEST_F(ScheduleTest, ClockAdvancesAndRollsOverAtMidnight) {
  struct {
    const char* start;
    int minutes;
    const char* clock;
  } const kCases[] = {
      {"8:30", 40, "09:10"},      {"23:50", 20, "00:10"},          {"00:10", -30, "23:40"},
      {"8:30", 0, "08:30"},       {"8:30", 1440 * 3 + 5, "08:35"}, {"0:00", INT_MAX, "02:07"},
      {"0:00", INT_MIN, "21:52"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.clock, ClockText(AdvanceClock(StartClock(Now(), c.start), c.minutes)))
        << c.start << " + " << c.minutes;
  }
  EXPECT_EQ("23:39",
            ClockText(AdvanceClock(AdvanceClock(StartClock(Now(), "23:40"), INT_MAX), INT_MIN)))
      << "INT_MAX + INT_MIN is -1";
}

TEST_F(ScheduleTest, TotalTimeShowsHoursAndMinutesOfTheDay) {
  struct {
    int total;
    const char* text;
  } const kCases[] = {
      {0, "00:00"},    {90, "01:30"},  {1439, "23:59"},    {1440, "00:00"},
      {1500, "01:00"}, {-60, "23:00"}, {INT_MAX, "02:07"}, {INT_MIN, "21:52"},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.text, TotalTimeText(c.total)) << c.total;
}

// The same start and ride minutes give the same times on every day of the year,
// whatever the time zone and its daylight-saving state at the moment of the run,
// on the days the clocks change included.
TEST(ScheduleClock, TimesOfDayDoNotDependOnTheDayTheProgramRuns) {
  // Rules written out, so that no time zone database is needed.
  static constexpr char kLondon[] = "GMT0BST,M3.5.0/1,M10.5.0";
  static constexpr char kNewYork[] = "EST5EDT,M3.2.0,M11.1.0";
  static constexpr char kSydney[] = "AEST-10AEDT,M10.1.0,M4.1.0/3";
  struct {
    const char* tz;
    int year, month, day, hour, minute;  // the moment of the run, in UTC
    const char* start;
    int minutes;
    const char* open;
  } const kCases[] = {
      {kLondon, 2026, 3, 29, 0, 30, "9:00", 30, "09:30"},
      {kLondon, 2026, 3, 29, 14, 0, "9:00", 30, "09:30"},
      {kLondon, 2026, 3, 28, 23, 59, "0:45", 30, "01:15"},
      {kLondon, 2026, 10, 25, 0, 30, "1:30", 60, "02:30"},
      {kLondon, 2026, 10, 25, 12, 0, "23:30", 150, "02:00"},
      {kNewYork, 2026, 3, 8, 6, 30, "1:30", 45, "02:15"},
      {kNewYork, 2026, 3, 8, 5, 0, "9:00", 45, "09:45"},
      {kNewYork, 2026, 11, 1, 5, 30, "1:30", 30, "02:00"},
      {kNewYork, 2026, 7, 4, 16, 0, "23:50", 20, "00:10"},
      {kSydney, 2026, 4, 4, 15, 30, "2:30", 60, "03:30"},
      {"UTC0", 2026, 4, 12, 14, 37, "9:00", 30, "09:30"},
#ifndef _WIN32  // the Windows C runtime knows only the US rules of a TZ string
      // What cannot be read is the hour and minute of the moment, in local time.
      {kLondon, 2026, 3, 29, 0, 30, "", 30, "01:00"},
      {kLondon, 2026, 3, 29, 14, 0, "", 30, "15:30"},
      {kLondon, 2026, 10, 25, 0, 30, "", 60, "02:30"},
      {kLondon, 2026, 10, 25, 1, 30, "", 60, "02:30"},
      {kNewYork, 2026, 3, 8, 6, 30, "9", 45, "10:15"},
      {kNewYork, 2026, 3, 8, 7, 30, "", 45, "04:15"},
      {kSydney, 2026, 4, 4, 15, 30, "", 60, "03:30"},
      {kSydney, 2026, 4, 4, 16, 30, "", 60, "03:30"},
#endif
  };
  for (const auto& c : kCases) {
    struct tm utc = {};
    utc.tm_year = c.year - 1900, utc.tm_mon = c.month - 1, utc.tm_mday = c.day;
    utc.tm_hour = c.hour, utc.tm_min = c.minute;
    const time_t now = UtcTime(&utc);
    UseTimeZone(c.tz);
    const int clock = AdvanceClock(StartClock(now, c.start), c.minutes);
    EXPECT_EQ(c.open, ClockText(clock)) << c.tz << " " << c.month << "-" << c.day << " " << c.hour
                                        << ":" << c.minute << " " << c.start;
  }
  UseUtc();
}

}  // namespace

namespace {

TEST(ScheduleWalk, EachStepAddsTheLegAndMovesTheClock) {
  // From 23:30: the clock rolls over at midnight while the minutes from the start
  // day's midnight keep counting; a leg below zero goes back; the totals stop at
  // the 32-bit range, the clock and its count never do (INT_MAX minutes are
  // 1,491,308 days and 127 minutes).
  const struct {
    int km, minutes;
    int distance, total_minutes;
    const char* clock;
    long long clock_on;
  } kSteps[] = {
      {20, 40, 20, 40, "00:10", 24 * 60 + 10},
      {15, 0, 35, 40, "00:10", 24 * 60 + 10},
      {-20, -39, 15, 1, "23:31", 23 * 60 + 31},
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX, "01:38", 23 * 60 + 31 + static_cast<long long>(INT_MAX)},
      {1, 1, INT_MAX, INT_MAX, "01:39", 23 * 60 + 32 + static_cast<long long>(INT_MAX)},
  };
  WalkTotals walk;
  walk.clock = 23 * 60 + 30;
  walk.clock_on = walk.clock;
  for (const auto& step : kSteps) {
    StepWalk(step.km, step.minutes, &walk);
    EXPECT_EQ(step.distance, walk.distance) << step.km;
    EXPECT_EQ(step.total_minutes, walk.minutes) << step.km;
    EXPECT_EQ(step.clock, ClockText(walk.clock)) << step.km;
    EXPECT_EQ(step.clock_on, walk.clock_on) << step.km;
  }
}

TEST(ScheduleWalk, StoredRideMinutesReadAsTheWizardReadsThem) {
  const struct {
    const char* distance;
    const char* average;
    int minutes;
  } kCases[] = {
      {"20", "30", 40}, {" 20km", "30 kph", 40}, {"25", "40", 38},  // 37.5 rounds up
      {"10", "0", 0},   {"10", "", 0},           {"-20", "30", -39},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.minutes, StoredRideMinutes(c.distance, c.average))
        << c.distance << " " << c.average;
  }
}

}  // namespace
