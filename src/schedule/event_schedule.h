// The schedule of an event document, computed once by the wizard's own
// arithmetic: every check's distances, speed, ride minutes, opening time and
// fuel, the grade finishes, the event's lists, and the plan's warnings as typed
// values. The route sheet's writers (HTML, CSV) write from it and compute nothing.
#ifndef RALLYPLAN_SCHEDULE_EVENT_SCHEDULE_H_
#define RALLYPLAN_SCHEDULE_EVENT_SCHEDULE_H_

#include <tinyxml.h>

#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

// The limits the warnings are given against (rallyplan-sheet's options).
struct ScheduleLimits {
  int min_gap = 5;      // km: a check closer than this to the one before
  int fuel_range = 80;  // km: a stretch longer than this without fuel
  int max_speed = 60;   // km/h: an average speed above this
};

// A finding of the plan, as typed values: where it is, and what, one record of
// named fields for each kind. Texts are as stored, blanks normalised; labels
// name other checks, "" naming the start. Words only where it is written out.
struct Warning {
  // The document lists no check (`standing_in` "") or its first has a
  // distance: that check, `standing_in`, stands in for the start.
  struct NoStartCheck {
    std::string standing_in;
  };
  struct NoStartTime {};
  // The start time is not hh:mm: rallyplan kept the current minute when it
  // read an hour, otherwise the current hour and minute.
  struct StartTimeNotClock {
    std::string start_time;
    bool hour_read = false;
  };
  struct DistanceReadAs {
    std::string stored;
    int km = 0;
  };
  struct SpeedReadAs {
    std::string stored;
    int speed = 0;
  };
  // A speed of 0 or below: the check gets no ride time.
  struct NoRideTime {
    int speed = 0;
  };
  struct SpeedAbove {
    int speed = 0, limit = 0;
  };
  // The stored ride time is not the `minutes` the schedule rides `km` in at `speed`.
  struct RideTimeStored {
    std::string stored;
    int minutes = 0, km = 0, speed = 0;
  };
  struct TooClose {
    int km = 0, limit = 0;
    std::string previous;
  };
  // `km` without fuel since `fuel_from`, at a fuel dump or, `to_last_check`,
  // at the last check.
  struct FuelRange {
    int km = 0, range = 0;
    std::string fuel_from;
    bool to_last_check = false;
  };
  struct FuelDumpNotListed {
    std::string dump;
  };
  struct FuelNoPosition {
    std::string dump;
  };
  struct FuelPositionUnknown {
    std::string position;
  };
  struct TtNotListed {
    std::string tt;
  };
  struct GradeTwice {
    std::string grade, first_at;
  };
  // A finish of `grades` (its grade text) stores another total than the
  // schedule's `minutes` or `km` from the start.
  struct FinishTimeStored {
    std::string grades, stored;
    int minutes = 0;
  };
  struct FinishDistanceStored {
    std::string grades, stored;
    int km = 0;
  };
  // No stored opening time in hh:mm form: the schedule's `clock` is used.
  struct NoOpeningTime {
    int clock = 0;
  };
  struct OpensDiffer {
    int stored_clock = 0, clock = 0;
  };
  struct OpensBefore {
    int clock = 0, previous_clock = 0;
    std::string previous;
  };
  struct FuelDumpUnused {
    std::string dump;
  };
  struct TtUnused {
    std::string tt;
  };
  using Detail = std::variant<NoStartCheck, NoStartTime, StartTimeNotClock, DistanceReadAs,
                              SpeedReadAs, NoRideTime, SpeedAbove, RideTimeStored, TooClose,
                              FuelRange, FuelDumpNotListed, FuelNoPosition, FuelPositionUnknown,
                              TtNotListed, GradeTwice, FinishTimeStored, FinishDistanceStored,
                              NoOpeningTime, OpensDiffer, OpensBefore, FuelDumpUnused, TtUnused>;

  int check = -1;  // index into EventSchedule::checks; -1 for the event or the start
  Detail detail;
};

// One check after the start. Texts are as stored (the first element of each
// name); numbers are what the schedule makes of them.
struct ScheduleCheck {
  std::string label;        // its number, or "Check " and its place when it has none
  std::string short_label;  // "3" for "Check 3", otherwise the label
  std::string distance_text, average_text, time_text;
  bool has_distance = false, has_average = false, has_time = false;
  std::string location, general;  // general: the section's terrain
  std::string fuel, position;     // the fuel dump, and the first position given
  bool has_position = false;
  bool has_finish = false;
  std::string grade;                // the first grade text of a finish here, as stored
  std::vector<std::string> grades;  // FinishGrades(grade): the grades that finish here
  std::vector<std::string> tts, notes;

  int distance = 0;        // km, read as the wizard reads it
  int speed = 0;           // km/h, the same
  int leg_minutes = 0;     // this leg's ride minutes: RideMinutesAt(distance, speed)
  int total_distance = 0;  // km from the start, this leg included
  int total_minutes = 0;   // ride minutes from the start, this leg included
  int opens = 0;           // the schedule clock (minute of the day) it opens at
  long long opens_on = 0;  // minutes from the start day's midnight, for the chart
  bool fuel_here = false;  // a fuel dump at this check
  int since_fuel = 0;      // km since fuel (or the start), this leg included
  std::string fuel_from;   // the label of the check where fuel was; "" for the start
};

// A grade that finishes: at checks[check], with that check's totals. A check
// whose grade text names several grades finishes each of them.
struct GradeFinish {
  std::string grade;
  size_t check = 0;
};

struct FuelDumpEntry {
  std::string fuel, location;
};

struct TtEntry {
  std::vector<std::string> tts;
  std::string location;
};

struct EventSchedule {
  std::string title, date;
  std::vector<std::string> series;
  bool has_start = false;  // the first check of the list, as the start
  std::string start_open, start_location;
  bool start_is_clock = false;  // start_open reads as "hh:mm"
  int key = 0;                  // the clock the start opens at
  std::vector<ScheduleCheck> checks;
  std::vector<GradeFinish> finishes;
  std::vector<FuelDumpEntry> fuel_dumps;
  std::vector<TtEntry> tts;
  std::vector<Warning> warnings;  // in the order a reader meets them
};

// Returns the start as a row of the schedule, for the writers to write as they
// write the checks: labelled kStartLabel, at the start's place, opening at the
// key time, with nothing ridden yet.
ScheduleCheck StartRow(const EventSchedule& schedule);

// Computes the schedule of a loaded document.
void ComputeSchedule(const TiXmlDocument& document, const ScheduleLimits& limits,
                     EventSchedule* schedule);

// Returns the text with blanks trimmed and each run of them made one space, as
// fuel dumps, TTs and grades are matched.
std::string Normalized(const std::string& text);

// Returns the text with its ASCII letters lowered, as headers, labels and the
// words of a record are matched whatever their case.
std::string Lowered(std::string text);

// Returns the grades a finish's grade text names: the items between commas,
// each Normalized, empty ones and repeats dropped, in the order written.
// "Expert, Clubman" names two; a text without a comma names itself alone.
std::vector<std::string> FinishGrades(const std::string& text);

// The clock row `row` is due at a check opening at `opens`.
int DueClock(int opens, int row);

// The clock a check opening at `opens` closes at: `late` minutes after the
// last row is due.
int ClosingClock(int opens, int last_row, int late);

// Returns the description of each TT of the event's list by its number as
// Normalized makes it, the first entry's when one is listed twice.
std::unordered_map<std::string, std::string> TtDescriptions(const EventSchedule& schedule);

#endif  // RALLYPLAN_SCHEDULE_EVENT_SCHEDULE_H_
