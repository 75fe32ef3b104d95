// Tests of the schedule arithmetic, in UTC.
#include "wizard/schedule.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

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
    int mday, hour, min;
  } const kCases[] = {
      {"8:30", 12, 8, 30},     {"08:30", 12, 8, 30},  {"09:05", 12, 9, 5},
      {"10:08", 12, 10, 8},    {"14", 12, 14, 37},    {"8.30", 12, 8, 37},
      {"8:30 h", 12, 8, 30},   {"25:10", 13, 1, 10},  {"10:75", 12, 11, 15},
      {"-1:30", 11, 23, 30},   {"noon", 12, 14, 37},  {" +8: 30", 12, 8, 30},
      {"8 :30", 12, 8, 37},    {"", 12, 14, 37},      {"7:", 12, 7, 37},
  };
  for (const auto& c : kCases) {
    const struct tm clock = StartClock(Now(), c.text);
    EXPECT_EQ(c.mday, clock.tm_mday) << c.text;
    EXPECT_EQ(c.hour, clock.tm_hour) << c.text;
    EXPECT_EQ(c.min, clock.tm_min) << c.text;
    EXPECT_EQ(0, clock.tm_sec) << c.text;
    EXPECT_EQ(3, clock.tm_mon) << c.text;
  }
}

TEST_F(ScheduleTest, StartTimePastTheIntegerRangeIsSaturated) {
  struct {
    const char* text;
    const char* shown;  // the saturated hours and minutes after midnight, as a time of day
  } const kCases[] = {
      {"99999999999:00", "07:00"},               // 2147483647 h
      {"0:99999999999", "02:07"},                // 2147483647 min
      {"99999999999:99999999999999", "09:07"},   // both
      {"-99999999999:00", "16:00"},              // -2147483648 h
  };
  for (const auto& c : kCases) {
#ifdef _WIN32
    // Past the year 3000: the current time of day stays.
    EXPECT_EQ("14:37", ClockText(StartClock(Now(), c.text))) << c.text;
#else
    // Some 245,000 years away, still in the calendar.
    EXPECT_EQ(c.shown, ClockText(StartClock(Now(), c.text))) << c.text;
#endif
  }
}

TEST_F(ScheduleTest, StartBeyondTheCalendarKeepsTheTimeOfDay) {
  struct tm far = {};
  far.tm_year = kLastYears, far.tm_mon = 11, far.tm_mday = 31, far.tm_hour = 9, far.tm_min = 41;
  const time_t now = UtcTime(&far);
  ASSERT_NE(-1, now);
  const struct tm clock = StartClock(now, "2147483647:00");
  EXPECT_EQ(9, clock.tm_hour);
  EXPECT_EQ(41, clock.tm_min);
  EXPECT_EQ(0, clock.tm_sec);
}

TEST_F(ScheduleTest, ReadNumberFollowsAtoiAndSaturates) {
  struct {
    const char* text;
    int value;
  } const kCases[] = {
      {"20", 20},        {"  -7x", -7},          {"12.5", 12},
      {"1:30", 1},       {"abc", 0},             {"", 0},
      {"+4", 4},         {"- 4", 0},             {"0099", 99},
      {"99999999999", INT_MAX},                  {"-99999999999", INT_MIN},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.value, ReadNumber(c.text)) << c.text;
}

TEST_F(ScheduleTest, MinutesAndSpeedRoundHalfUpAndGiveZeroForNonFiniteQuotients) {
  struct {
    int distance;
    double rate;
    int result;
  } const kCases[] = {
      {20, 30, 40},  {20, 50, 24},  {100, 30, 200}, {100, 203, 30}, {1, 50, 1},
      {1, 1, 60},    {1, 60, 1},    {0, 30, 0},     {20, 0, 0},     {0, 0, 0},
      {-20, 30, -39},                 {INT_MAX, 1, INT_MAX},          {INT_MIN, 1, INT_MIN},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.result, RideMinutesAt(c.distance, c.rate)) << c.distance << " / " << c.rate;
    EXPECT_EQ(c.result, AverageSpeedFor(c.distance, c.rate)) << c.distance << " / " << c.rate;
  }
  EXPECT_EQ(0, WholeNumber(0.0 / 0.0));
  EXPECT_EQ(-1, WholeNumber(-1.9));
}

TEST_F(ScheduleTest, ClockAdvancesIntoTheNextDay) {
  struct tm clock = StartClock(Now(), "23:50");
  EXPECT_TRUE(AdvanceClock(&clock, 20));
  EXPECT_EQ("00:10", ClockText(clock));
  EXPECT_EQ(13, clock.tm_mday);
  EXPECT_TRUE(AdvanceClock(&clock, -30));
  EXPECT_EQ("23:40", ClockText(clock));
  EXPECT_EQ(12, clock.tm_mday);
#ifndef _WIN32  // 4,000 years on is past the Windows calendar
  EXPECT_TRUE(AdvanceClock(&clock, INT_MAX));
  EXPECT_TRUE(AdvanceClock(&clock, INT_MIN));
  EXPECT_EQ("23:39", ClockText(clock)) << "INT_MAX + INT_MIN is -1";
#endif
}

TEST_F(ScheduleTest, ClockPastTheCalendarStaysWhereItWas) {
  struct tm clock = StartClock(Now(), "8:00");
  clock.tm_year = kLastYears;
  const struct tm before = clock;
  EXPECT_FALSE(AdvanceClock(&clock, INT_MAX));
  EXPECT_EQ(before.tm_year, clock.tm_year);
  EXPECT_EQ(before.tm_mday, clock.tm_mday);
  EXPECT_EQ("08:00", ClockText(clock));
}

TEST_F(ScheduleTest, TotalTimeShowsHoursAndMinutesOfTheDay) {
  const struct tm clock = StartClock(Now(), "8:30");
  EXPECT_EQ("00:00", TotalTimeText(clock, 0));
  EXPECT_EQ("01:30", TotalTimeText(clock, 90));
  EXPECT_EQ("01:00", TotalTimeText(clock, 1500));
  EXPECT_EQ("23:00", TotalTimeText(clock, -60));
}

}  // namespace
