// Schedule arithmetic.
#include "wizard/schedule.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>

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

bool LocalTime(const time_t* t, struct tm* result) {
#ifdef _WIN32
  return localtime_s(result, t) == 0;
#else
  return localtime_r(t, result) != nullptr;
#endif
}

// Normalises the clock with mktime and localtime. Returns false, leaving the
// clock as it was, when the calendar cannot represent it.
bool Normalise(struct tm* clock) {
  struct tm copy = *clock;
  copy.tm_wday = -1;  // mktime sets it only when it succeeds
  const time_t t = mktime(&copy);
  struct tm result;
  if (copy.tm_wday == -1 || !LocalTime(&t, &result)) return false;
  *clock = result;
  return true;
}

}  // namespace

int ReadNumber(const char* text) {
  int value = 0;
  return ReadSigned(&text, &value) ? value : 0;
}

int WholeNumber(double value) {
  if (!std::isfinite(value)) return 0;
  return ClampToInt(value);
}

int RideMinutesAt(int distance, double speed) { return SixtyTimesRounded(distance, speed); }

int AverageSpeedFor(int distance, double minutes) {
  return SixtyTimesRounded(distance, minutes);
}

int AddSaturated(int a, int b) {
  return ClampToInt(static_cast<long long>(a) + b);
}

struct tm StartClock(time_t now, const char* start_text) {
  struct tm today = {};
  LocalTime(&now, &today);
  today.tm_sec = 0;
  struct tm clock = today;
  const char* p = start_text;
  int hour, minute;
  if (ReadSigned(&p, &hour)) {
    clock.tm_hour = hour;
    if (*p == ':') {
      ++p;
      if (ReadSigned(&p, &minute)) clock.tm_min = minute;
    }
  }
  if (Normalise(&clock)) return clock;
  Normalise(&today);
  return today;
}

bool AdvanceClock(struct tm* clock, int minutes) {
  // Carry whole hours over first, so that the minute field cannot overflow.
  const long long sum = static_cast<long long>(clock->tm_min) + minutes;
  struct tm advanced = *clock;
  advanced.tm_min = static_cast<int>(sum % 60);
  advanced.tm_hour = static_cast<int>(clock->tm_hour + sum / 60);
  if (!Normalise(&advanced)) return false;
  *clock = advanced;
  return true;
}

std::string ClockText(const struct tm& clock) {
  char text[9];
  if (strftime(text, sizeof text, "%H:%M", &clock) == 0) return "00:00";
  return text;
}

std::string TotalTimeText(const struct tm& clock, int total_minutes) {
  struct tm total = clock;
  total.tm_hour = 0;
  total.tm_sec = 0;
  total.tm_min = total_minutes;
  if (Normalise(&total)) return ClockText(total);
  // Past the calendar's range: the same hours and minutes of the day, by arithmetic.
  const long long day_minutes = ((total_minutes % 1440) + 1440) % 1440;
  char text[9];
  snprintf(text, sizeof text, "%02lld:%02lld", day_minutes / 60, day_minutes % 60);
  return text;
}
