// Schedule arithmetic.
#include "schedule/schedule.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>

#include "platform/local_time.h"

namespace {

// Returns `value` clamped to the 32-bit range; a double is then truncated toward zero.
template <typename T>
int ClampToInt(T value) {
  return static_cast<int>(std::clamp<T>(value, INT_MIN, INT_MAX));
}

// Returns the whole number of (distance / rate) * 60 + 0.5, evaluated in that order.
int SixtyTimesRounded(int distance, double rate) {
  const double quotient = static_cast<double>(distance) / rate;
  const double product = quotient * 60.0;
  return WholeNumber(product + 0.5);
}

// Reads a signed decimal number at *p after white space, saturated; advances *p
// past it. Returns false when there are no digits.
bool ReadSigned(const char** p, int* out) {
  const char* s = *p;
  while (isspace(static_cast<unsigned char>(*s))) ++s;
  const bool negative = *s == '-';
  if (*s == '-' || *s == '+') ++s;
  if (!isdigit(static_cast<unsigned char>(*s))) return false;
  long long value = 0;
  for (; isdigit(static_cast<unsigned char>(*s)); ++s) {
    if (value <= INT_MAX) value = value * 10 + (*s - '0');
  }
  if (negative) value = -value;
  *out = ClampToInt(value);
  *p = s;
  return true;
}

}  // namespace

int MinuteOfDay(long long minutes) {
  const long long rest = minutes % kMinutesPerDay;
  return static_cast<int>(rest < 0 ? rest + kMinutesPerDay : rest);
}

bool ReadClock(const char* text, int* clock) {
  int hour = 0, minute = 0;
  const char* p = text;
  if (!ReadSigned(&p, &hour) || *p != ':') return false;
  ++p;
  if (!ReadSigned(&p, &minute)) return false;
  *clock = MinuteOfDay(static_cast<long long>(hour) * 60 + minute);
  return true;
}

bool ReadNumberPrefix(const char* text, int* value) { return ReadSigned(&text, value); }

int ReadNumber(const char* text) {
  int value = 0;
  return ReadSigned(&text, &value) ? value : 0;
}

int WholeNumber(double value) {
  if (!std::isfinite(value)) return 0;
  return ClampToInt(value);
}

int RideMinutesAt(int distance, double speed) { return SixtyTimesRounded(distance, speed); }

int AverageSpeedFor(int distance, double minutes) { return SixtyTimesRounded(distance, minutes); }

int AddSaturated(int a, int b) { return ClampToInt(static_cast<long long>(a) + b); }

int StartClock(time_t now, const char* start_text) {
  int hour, minute;
  struct tm local;
  if (LocalTime(&now, &local)) {
    hour = local.tm_hour;
    minute = local.tm_min;
  } else {
    const long long seconds_of_day = (now % 86400 + 86400) % 86400;
    hour = static_cast<int>(seconds_of_day / 3600);
    minute = static_cast<int>(seconds_of_day / 60 % 60);
  }
  const char* p = start_text;
  if (ReadSigned(&p, &hour) && *p == ':') {
    ++p;
    ReadSigned(&p, &minute);
  }
  return MinuteOfDay(static_cast<long long>(hour) * 60 + minute);
}

int AdvanceClock(int clock, int minutes) {
  return MinuteOfDay(static_cast<long long>(clock) + minutes);
}

void StepWalk(int km, int minutes, WalkTotals* walk) {
  walk->distance = AddSaturated(walk->distance, km);
  walk->minutes = AddSaturated(walk->minutes, minutes);
  walk->clock = AdvanceClock(walk->clock, minutes);
  walk->clock_on += minutes;
}

int StoredRideMinutes(const std::string& distance, const std::string& average) {
  return RideMinutesAt(ReadNumber(distance.c_str()), ReadNumber(average.c_str()));
}

std::string ClockText(int clock) {
  // A day has only 1,440 of them, and a sheet with rows writes one per row and
  // check: made once, they cost the sheet a sixth of its time less.
  struct DayTexts {
    char text[kMinutesPerDay][6];
    DayTexts() {
      for (int m = 0; m < kMinutesPerDay; ++m)
        snprintf(text[m], sizeof text[m], "%02d:%02d", m / 60, m % 60);
    }
  };
  static const DayTexts day;
  return std::string(day.text[MinuteOfDay(clock)], 5);
}

std::string TotalTimeText(int total_minutes) { return ClockText(total_minutes); }
