// The times of the results: times of day, TT ride times truncated to the
// precision, the occurrence nearest a due time through midnight, and their texts.
#include "results/record_times.h"

#include <gtest/gtest.h>

namespace {

// Table-driven checks of the conversions between text and counts of milliseconds. The reading
// tests set the output to -1 before each call, so that one comparison shows either the value read
// or an output left alone by a refusal. The units are in milliseconds too, so expected values can
// be written as sums of hours, minutes and seconds.
constexpr long long kSecond = 1000, kMinute = 60 * kSecond, kHour = 60 * kMinute;

// The hour may have one or two digits, minutes and seconds need two, and blanks around the text
// are dropped. Digits past the third decimal are cut: 12.3456 seconds count as 12345.
TEST(RecordTimes, ReadsTimesOfDay) {
  const struct {
    const char* text;
    // Passed to ReadTimeOfDay. With false, 10:05:12.34 is refused whole, not shortened to
    // 10:05:12.
    bool fraction;
    bool read;
    long long milliseconds;
  } kCases[] = {
      {"9:05", false, true, 9 * kHour + 5 * kMinute},
      {"09:05", false, true, 9 * kHour + 5 * kMinute},
      {" 09:05:30 ", false, true, 9 * kHour + 5 * kMinute + 30 * kSecond},
      {"0:00", false, true, 0},
      {"23:59:59", false, true, 24 * kHour - kSecond},
      // Hundredths only at a TT's start and finish, and only after seconds.
      {"10:05:12.34", true, true, 10 * kHour + 5 * kMinute + 12340},
      {"10:05:12.3456", true, true, 10 * kHour + 5 * kMinute + 12345},
      {"10:05:12.34", false, false, 0},
      {"10:05.34", true, false, 0},
      {"10:05:12.", true, false, 0},
      {"24:00", false, false, 0},
      {"9:60", false, false, 0},
      {"9:05:60", false, false, 0},
      {"9:5", false, false, 0},
      {"009:05", false, false, 0},
      {"9", false, false, 0},
      {"9.05", false, false, 0},
      {"09:05:", false, false, 0},
      {"-1:00", false, false, 0},
      {"", false, false, 0},
      {"9:05 am", false, false, 0},
  };
  for (const auto& c : kCases) {
    long long milliseconds = -1;
    EXPECT_EQ(c.read, ReadTimeOfDay(c.text, c.fraction, &milliseconds)) << c.text;
    EXPECT_EQ(c.read ? c.milliseconds : -1, milliseconds) << c.text;
  }
}

// The leading unit has no upper limit, so 75:00 is 4500 seconds, but what follows a colon needs
// two digits below 60. Rounding would turn 312.999 at one decimal into 313000; truncating gives
// 312900.
TEST(RecordTimes, ReadsRideTimesTruncatedNeverRounded) {
  const struct {
    const char* text;
    // The most decimals kept, not a number required: 312 is read with 2.
    int decimals;
    bool read;
    long long milliseconds;
  } kCases[] = {
      {"5:12.34", 2, true, 312340},
      {"1:05:12.34", 2, true, 3912340},
      {"312.34", 2, true, 312340},
      {"312", 2, true, 312000},
      {"75:00", 2, true, 4500000},
      {"312.349", 2, true, 312340},
      {"312.999", 1, true, 312900},
      {"312.99", 0, true, 312000},
      {"312.3456", 3, true, 312345},
      {"0.19", 1, true, 100},
      {"5:60.00", 2, false, 0},
      {"1:60:00", 2, false, 0},
      {"1:5:00", 2, false, 0},
      {"312.", 2, false, 0},
      {".5", 2, false, 0},
      {"-5", 2, false, 0},
      {"5,12", 2, false, 0},
      {"abc", 2, false, 0},
      {"", 2, false, 0},
  };
  for (const auto& c : kCases) {
    long long milliseconds = -1;
    EXPECT_EQ(c.read, ReadRideTime(c.text, c.decimals, &milliseconds)) << c.text;
    EXPECT_EQ(c.read ? c.milliseconds : -1, milliseconds) << c.text;
  }
}

TEST(RecordTimes, TakesTheOccurrenceNearestTheDueTime) {
  const struct {
    // Milliseconds from the midnight that begins the first day; due and nearest may pass 24 hours,
    // and nearest may be negative.
    long long time_of_day, due, nearest;
  } kCases[] = {
      {10 * kHour, 10 * kHour + 5 * kMinute, 10 * kHour},
      // Past midnight: 00:10 near a due 23:50 is the next day's, and the other way.
      {10 * kMinute, 23 * kHour + 50 * kMinute, 24 * kHour + 10 * kMinute},
      {23 * kHour + 50 * kMinute, 10 * kMinute, -10 * kMinute},
      // A due time on the next day.
      {30 * kMinute, 25 * kHour, 24 * kHour + 30 * kMinute},
      {23 * kHour, 25 * kHour, 23 * kHour},
      // Twelve hours either way: the earlier.
      {0, 12 * kHour, 0},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.nearest, NearestOccurrence(c.time_of_day, c.due)) << c.time_of_day << " " << c.due;
  }
  // Minutes are rounded down, where plain integer division would put -1 ms in minute 0. They do
  // not wrap at midnight either: 24:00:59 is minute 1440.
  EXPECT_EQ(-1, MinuteOf(-1));
  EXPECT_EQ(-1, MinuteOf(-kMinute));
  EXPECT_EQ(0, MinuteOf(kMinute - 1));
  EXPECT_EQ(1440, MinuteOf(24 * kHour + 59 * kSecond));
}

TEST(RecordTimes, WritesSecondsAndRideTimes) {
  EXPECT_EQ("312.34", SecondsText(312340, 2));
  EXPECT_EQ("312", SecondsText(312340, 0));
  EXPECT_EQ("312.345", SecondsText(312345, 3));
  EXPECT_EQ("0.005", SecondsText(5, 3));
  EXPECT_EQ("-60.00", SecondsText(-60000, 2));
  // The whole seconds of -500 ms are 0, which carries no sign, so the minus has to come from the
  // full value.
  EXPECT_EQ("-0.5", SecondsText(-500, 1));
  EXPECT_EQ("5:12.34", RideTimeText(312340, 2));
  EXPECT_EQ("0:07", RideTimeText(7000, 0));
  // Hours appear once they are needed: 3912.34 seconds are one hour and 312.34 seconds.
  EXPECT_EQ("1:05:12.34", RideTimeText(3912340, 2));
}

}  // namespace
