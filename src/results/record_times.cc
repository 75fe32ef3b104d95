// Reading and writing the times of the results, in whole milliseconds so that
// truncation to the precision is exact.
#include "results/record_times.h"

#include <cstdio>

namespace {

// Parses typed clock times and ride lengths into whole milliseconds, and turns millisecond counts
// back into text. The readers trim blanks, then pass one index through the digit, colon and
// fraction helpers, which move it past what they accept. A reader succeeds only when the index
// reaches the end of the text, and stores its result only then. The formatters take the sign off
// first and share one fraction writer, which cuts digits and does not round.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text between the blanks around it.
std::string Inner(const std::string& text) {
  size_t first = 0, last = text.size();
  while (first < last && (text[first] == ' ' || text[first] == '\t')) ++first;
  while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
  return text.substr(first, last - first);
}

// Reads `least` to `most` digits at *at into *value.
bool Digits(const std::string& text, size_t* at, size_t least, size_t most, long long* value) {
  size_t i = *at;
  long long number = 0;
  while (i < text.size() && IsDigit(text[i]) && i - *at < most) {
    number = number * 10 + (text[i] - '0');
    ++i;
  }
  // A digit beyond `most` is a failure, not a leftover: with at most two digits, "123" is refused
  // rather than read as 12.
  if (i - *at < least || (i < text.size() && IsDigit(text[i]))) return false;
  *at = i;
  *value = number;
  return true;
}

// Reads ".ddd..." at *at, if there, as milliseconds: digits past the third dropped.
bool Fraction(const std::string& text, size_t* at, long long* milliseconds) {
  *milliseconds = 0;
  // No point at all counts as a fraction of zero, but a point with no digit behind it fails below.
  if (*at >= text.size() || text[*at] != '.') return true;
  size_t i = *at + 1;
  long long scale = 100;
  const size_t first = i;
  while (i < text.size() && IsDigit(text[i])) {
    *milliseconds += (text[i] - '0') * scale;
    // The scale runs 100, 10, 1, 0, so ".3456" adds 300, 40, 5 and nothing for the 6, however many
    // digits follow.
    scale /= 10;
    ++i;
  }
  if (i == first) return false;
  *at = i;
  return true;
}

// Reads ":dd" at *at, under 60.
bool Sexagesimal(const std::string& text, size_t* at, long long* value) {
  if (*at >= text.size() || text[*at] != ':') return false;
  // The index moves even when the digits then fail, so a caller must give up on false.
  ++*at;
  return Digits(text, at, 2, 2, value) && *value < 60;
}

// Appends the first `decimals` digits of the fraction of a second of `size`
// milliseconds, after a point; nothing for none.
void AppendFraction(long long size, int decimals, std::string* out) {
  if (decimals <= 0) return;
  char fraction[8];
  // Padded to three digits so that cutting from the left works: 40 ms gives "040", and two
  // decimals give ".04". `size` must not be negative, nor `decimals` above three.
  snprintf(fraction, sizeof fraction, "%03lld", size % 1000);
  *out += '.';
  out->append(fraction, static_cast<size_t>(decimals));
}

}  // namespace

bool ReadTimeOfDay(const std::string& given, bool fraction, long long* milliseconds) {
  const std::string text = Inner(given);
  size_t at = 0;
  long long hour = 0, minute = 0, second = 0, part = 0;
  if (!Digits(text, &at, 1, 2, &hour) || hour > 23 || !Sexagesimal(text, &at, &minute)) {
    return false;
  }
  const bool seconds = at < text.size() && text[at] == ':';
  if (seconds && !Sexagesimal(text, &at, &second)) return false;
  // A fraction is read only behind seconds; in "10:05.5" the point is left over and the end test
  // refuses it.
  if (fraction && seconds && !Fraction(text, &at, &part)) return false;
  if (at != text.size()) return false;
  *milliseconds = ((hour * 60 + minute) * 60 + second) * 1000 + part;
  return true;
}

bool ReadRideTime(const std::string& given, int decimals, long long* milliseconds) {
  const std::string text = Inner(given);
  size_t at = 0;
  long long first = 0, second = 0, third = 0, part = 0, whole = 0;
  // What this number means depends on the colons that follow: none makes it seconds, one minutes,
  // two hours. As minutes it may pass 59, so "90:15" is 5415 seconds.
  if (!Digits(text, &at, 1, 6, &first)) return false;
  if (at < text.size() && text[at] == ':') {
    if (!Sexagesimal(text, &at, &second)) return false;
    if (at < text.size() && text[at] == ':') {
      // h:mm:ss: the hours are few, the minutes under 60.
      if (first > 99 || !Sexagesimal(text, &at, &third)) return false;
      whole = (first * 60 + second) * 60 + third;
    } else {
      whole = first * 60 + second;
    }
  } else {
    whole = first;
  }
  if (!Fraction(text, &at, &part) || at != text.size()) return false;
  *milliseconds = TruncatedTo(whole * 1000 + part, decimals);
  return true;
}

long long TruncatedTo(long long milliseconds, int decimals) {
  long long unit = 1;
  // With two decimals the unit is 10 and 312345 becomes 312340; with three it stays 1 and nothing
  // is cut.
  for (int i = decimals; i < kMostTtDecimals; ++i) unit *= 10;
  return milliseconds - milliseconds % unit;
}

long long NearestOccurrence(long long time_of_day, long long due) {
  long long days = due / kMillisecondsPerDay;
  // Division truncates toward zero, so a due time before the start day's midnight needs a step
  // down: -600000 (ten minutes before it) belongs to day -1, not day 0.
  if (due % kMillisecondsPerDay < 0) --days;
  long long best = time_of_day + days * kMillisecondsPerDay;
  // The nearest occurrence may lie a day to either side of the one on the due day. For 00:10 and a
  // due 23:50, the same day is 23:40 off and the next day 0:20, so the next day wins.
  for (long long candidate : {best - kMillisecondsPerDay, best + kMillisecondsPerDay}) {
    const long long off = candidate > due ? candidate - due : due - candidate;
    const long long best_off = best > due ? best - due : due - best;
    if (off < best_off || (off == best_off && candidate < best)) best = candidate;
  }
  return best;
}

long long MinuteOf(long long milliseconds) {
  long long minute = milliseconds / kMillisecondsPerMinute;
  // Rounds down before midnight too: -1 ms falls in minute -1, not minute 0.
  if (milliseconds % kMillisecondsPerMinute < 0) --minute;
  return minute;
}

std::string SecondsText(long long milliseconds, int decimals) {
  const bool negative = milliseconds < 0;
  const long long size = negative ? -milliseconds : milliseconds;
  // The sign is written apart because the whole seconds can be zero: -500 with two decimals is
  // "-0.50".
  std::string out = (negative ? "-" : "") + std::to_string(size / 1000);
  AppendFraction(size, decimals, &out);
  return out;
}

std::string RideTimeText(long long milliseconds, int decimals) {
  const bool negative = milliseconds < 0;
  const long long size = negative ? -milliseconds : milliseconds;
  const long long seconds = size / 1000;
  char text[48];
  if (seconds >= 3600) {
    snprintf(text, sizeof text, "%s%lld:%02lld:%02lld", negative ? "-" : "", seconds / 3600,
             seconds / 60 % 60, seconds % 60);
  } else {
    snprintf(text, sizeof text, "%s%lld:%02lld", negative ? "-" : "", seconds / 60, seconds % 60);
  }
  std::string out = text;
  AppendFraction(size, decimals, &out);
  return out;
}
