// The time marks of the schedule chart, from the schedule: the start, every
// hour between and the last opening, so that the day can be read end to end.
#ifndef RALLYPLAN_SCHEDULE_DAY_CHART_H_
#define RALLYPLAN_SCHEDULE_DAY_CHART_H_

#include <vector>

#include "schedule/event_schedule.h"

enum class TimeMarkKind {
  kStart,   // the start's opening
  kHour,    // a whole hour between the start and the finish
  kFinish,  // the latest opening of a check
};

struct TimeMark {
  long long minutes = 0;  // from the start day's midnight, as ScheduleCheck::opens_on
  TimeMarkKind kind = TimeMarkKind::kHour;
};

// The most hour marks between the start and the finish: a longer day is marked
// every few hours instead.
constexpr int kMostHourMarks = 12;

// Returns the marks in order of time: the start, the hours strictly between it
// and the finish (every hour, or every few when there would be more than
// kMostHourMarks), and the finish. An event without checks has the start only;
// a finish at the start's minute is no mark of its own.
std::vector<TimeMark> ChartTimeMarks(const EventSchedule& schedule);

#endif  // RALLYPLAN_SCHEDULE_DAY_CHART_H_
