// The schedule arithmetic: numbers read from answers, ride minutes and speeds, and
// the schedule clock with its texts.
#ifndef RALLYPLAN_WIZARD_SCHEDULE_H_
#define RALLYPLAN_WIZARD_SCHEDULE_H_

#include <ctime>
#include <string>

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

// Returns the schedule clock for today (the local date of `now`) at the start
// time read from `start_text` ("hh:mm"): what cannot be read keeps the current
// hour or minute, seconds are 0, and the result is normalised. When the calendar
// cannot represent that, the current time of day is kept.
struct tm StartClock(time_t now, const char* start_text);

// Advances the clock by `minutes` and normalises it in local time. Returns false,
// leaving the clock as it was, when the calendar cannot represent the result.
bool AdvanceClock(struct tm* clock, int minutes);

// Returns the clock's time of day as "%H:%M".
std::string ClockText(const struct tm& clock);

// Returns the total ride time as the time of day "%H:%M" that `total_minutes`
// after midnight of the clock's day shows.
std::string TotalTimeText(const struct tm& clock, int total_minutes);

#endif  // RALLYPLAN_WIZARD_SCHEDULE_H_
