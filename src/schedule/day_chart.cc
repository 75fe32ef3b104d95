// The schedule chart's time marks.
#include "schedule/day_chart.h"

#include <algorithm>

namespace {

// Returns the first multiple of `step` above `value`, for negative values too.
long long NextMultiple(long long value, long long step) {
  const long long below = value >= 0 ? value / step * step : -((-value + step - 1) / step) * step;
  return below + step;
}

}  // namespace

std::vector<TimeMark> ChartTimeMarks(const EventSchedule& schedule) {
  std::vector<TimeMark> marks;
  const long long start = schedule.key;
  marks.push_back({start, TimeMarkKind::kStart});
  if (schedule.checks.empty()) return marks;
  long long finish = start;
  for (const ScheduleCheck& c : schedule.checks) finish = std::max(finish, c.opens_on);
  if (finish == start) return marks;
  const long long span = finish - start;
  // Whole hours to a step, so that no more than kMostHourMarks fall between.
  const long long hours = (span / 60 + kMostHourMarks - 1) / kMostHourMarks;
  const long long step = std::max(1LL, hours) * 60;
  for (long long hour = NextMultiple(start, step); hour < finish; hour += step) {
    marks.push_back({hour, TimeMarkKind::kHour});
  }
  marks.push_back({finish, TimeMarkKind::kFinish});
  return marks;
}
