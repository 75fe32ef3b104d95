// The times the results tent types: times of day at a check or a TT's start
// and finish, and the length of a TT ride, held in milliseconds; and the
// occurrence of a time of day nearest a due time, for events through midnight.
#ifndef RALLYPLAN_RESULTS_RECORD_TIMES_H_
#define RALLYPLAN_RESULTS_RECORD_TIMES_H_

#include <string>

constexpr long long kMillisecondsPerMinute = 60 * 1000;
constexpr long long kMillisecondsPerDay = 24 * 60 * kMillisecondsPerMinute;

// The most decimals of a second a TT time keeps (--tt-precision 0.001).
constexpr int kMostTtDecimals = 3;

// Reads a time of day: "H:MM", "HH:MM" or "HH:MM:SS", and with `fraction` also
// "HH:MM:SS.hh" (any number of decimals, those past the thousandth dropped).
// Blanks around it are allowed. Returns false, *milliseconds untouched, for
// anything else, an hour past 23 or a minute or second past 59 included.
bool ReadTimeOfDay(const std::string& text, bool fraction, long long* milliseconds);

// Reads the length of a TT ride: "m:ss.hh", "h:mm:ss.hh" or plain seconds
// ("312.34"), the decimals optional, and truncates it (never rounds) to
// `decimals` decimals of a second. Returns false, *milliseconds untouched, for
// anything else.
bool ReadRideTime(const std::string& text, int decimals, long long* milliseconds);

// Returns `milliseconds` truncated toward zero to `decimals` decimals of a second.
long long TruncatedTo(long long milliseconds, int decimals);

// Returns the occurrence of the time of day `time_of_day` (milliseconds after
// a midnight) nearest to `due`, both counted from the start day's midnight:
// 00:10 near a due 23:50 is the next day's. Of two as near, the earlier.
long long NearestOccurrence(long long time_of_day, long long due);

// Returns the whole minute that `milliseconds` (from the start day's midnight,
// maybe before it) falls in: seconds are dropped.
long long MinuteOf(long long milliseconds);

// Returns milliseconds as seconds with `decimals` decimals: "312.34", "-60.00".
std::string SecondsText(long long milliseconds, int decimals);

// Returns a ride time as the results show it: "5:12.34", "1:02:03.40", with
// `decimals` decimals of a second.
std::string RideTimeText(long long milliseconds, int decimals);

#endif  // RALLYPLAN_RESULTS_RECORD_TIMES_H_
