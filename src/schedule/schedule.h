// The schedule arithmetic that the wizard and the route sheet share: numbers read
// from answers, ride minutes and speeds, and the schedule clock with its texts.
#ifndef RALLYPLAN_SCHEDULE_SCHEDULE_H_
#define RALLYPLAN_SCHEDULE_SCHEDULE_H_

#include <ctime>
#include <string>

// Reads the number at the start of `text` as ReadNumber does. Returns false,
// *value untouched, when there are no digits.
bool ReadNumberPrefix(const char* text, int* value);

// Returns the number at the start of `text` by atoi's rules (white space, sign,
// digits; 0 when there are none), saturated at the 32-bit range.
int ReadNumber(const char* text);

// Returns `value` truncated toward zero and clamped to the 32-bit range; 0 when
// it is not finite.
int WholeNumber(double value);

// Returns the ride minutes over `distance` km at `speed` kph, rounded: the whole
// number of (distance / speed) * 60 + 0.5, evaluated in that order; 0 when that
// is not finite.
int RideMinutesAt(int distance, double speed);

// Returns the average speed in kph that rides `distance` km in `minutes`, rounded
// as RideMinutesAt rounds: the same formula with the two swapped.
int AverageSpeedFor(int distance, double minutes);

// Returns a + b, saturated at the 32-bit range.
int AddSaturated(int a, int b);

// The schedule clock is the time of day in whole minutes after midnight, 0 to
// 1439: it rolls over at midnight and never depends on the date or on the
// daylight-saving state of the day the program runs.
constexpr int kMinutesPerDay = 24 * 60;

// Returns `minutes` after midnight (any number of days, either way) as a clock.
int MinuteOfDay(long long minutes);

// Reads a time of day "hh:mm" as a start time is read: an hour and a minute by
// ReadNumber's rules, a colon between them. Returns false, *clock untouched,
// when either is missing; otherwise the time rolled over into the day.
bool ReadClock(const char* text, int* clock);

// Returns the schedule clock at the start time read from `start_text` ("hh:mm"),
// rolled over into the day: what cannot be read keeps the current hour or minute
// of `now` in local time (in UTC when the local time cannot be had).
int StartClock(time_t now, const char* start_text);

// Returns the clock `minutes` later (earlier when negative), rolled over at midnight.
int AdvanceClock(int clock, int minutes);

// Where the walk of the checks stands after a check: the totals from the start,
// that check's leg included, and the clock it opens at.
struct WalkTotals {
  int distance = 0;        // km
  int minutes = 0;         // ride minutes
  int clock = 0;           // the schedule clock
  long long clock_on = 0;  // the same in minutes from the start day's midnight
};

// One step of the walk, the one the wizard's check loop and the schedule both
// take: moves `walk` on by a leg of `km` ridden in `minutes`, the totals grown
// by them (saturated at the 32-bit range) and the clock advanced.
void StepWalk(int km, int minutes, WalkTotals* walk);

// Returns the ride minutes of a check whose distance and average speed are
// stored as these texts, each read by ReadNumber: RideMinutesAt of the two.
int StoredRideMinutes(const std::string& distance, const std::string& average);

// Returns the clock's time of day as "%H:%M".
std::string ClockText(int clock);

// Returns the total ride time as the time of day "%H:%M" that `total_minutes`
// after midnight shows.
std::string TotalTimeText(int total_minutes);

#endif  // RALLYPLAN_SCHEDULE_SCHEDULE_H_
