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
#include <vector>

// The limits the warnings are given against (rallyplan-sheet's options).
struct ScheduleLimits {
  int min_gap = 5;      // km: a check closer than this to the one before
  int fuel_range = 80;  // km: a stretch longer than this without fuel
  int max_speed = 60;   // km/h: an average speed above this
};

// What a warning is about. The comment names the fields of Warning it uses.
enum class WarningKind {
  kNoStartCheck,          // other: the label of the first check, standing in; "" when none
  kNoStartTime,           // (the start has no start time)
  kStartTimeNotClock,     // text: the start time; flag: its hour is read, only the minute kept
  kDistanceReadAs,        // text: the distance as stored; a: the km read
  kSpeedReadAs,           // text: the speed as stored; a: the km/h read
  kNoRideTime,            // a: the km/h read, 0 or below
  kSpeedAbove,            // a: the km/h read; b: the limit
  kRideTimeStored,        // text: the ride time as stored; a: minutes used; b: km; c: km/h
  kTooClose,              // a: the km; b: the limit; other: the check before ("" for the start)
  kFuelRange,             // a: km without fuel; b: the range; other: where fuel was ("" for
                          // the start); flag: the stretch to the last check, not to fuel
  kFuelDumpNotListed,     // text: the fuel dump
  kFuelNoPosition,        // text: the fuel dump
  kFuelPositionUnknown,   // text: the position as stored
  kTtNotListed,           // text: the TT
  kGradeTwice,            // text: the grade; other: the check it finished at first
  kFinishTimeStored,      // text: the total time as stored; a: the schedule's ride minutes;
                          // other: the grade text
  kFinishDistanceStored,  // text: the total distance as stored; a: the schedule's km;
                          // other: the grade text
  kNoOpeningTime,         // a: the clock the schedule uses
  kOpensDiffer,           // a: the stored clock; b: the schedule's clock
  kOpensBefore,           // a: the clock; b: the clock of the check before; other: its label
  kFuelDumpUnused,        // text: the fuel dump
  kTtUnused,              // text: the TT
};

struct Warning {
  Warning(WarningKind kind_of = WarningKind::kNoStartCheck, int check_index = -1,
          std::string text_of = "", std::string other_of = "")
      : kind(kind_of), check(check_index), text(std::move(text_of)), other(std::move(other_of)) {}
  WarningKind kind;
  int check = -1;     // index into EventSchedule::checks; -1 for the event or the start
  std::string text;   // a value as stored, blanks normalised
  std::string other;  // another check's label
  long long a = 0, b = 0, c = 0;
  bool flag = false;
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
  int ride_minutes = 0;    // RideMinutesAt(distance, speed)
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

// Computes the schedule of a loaded document.
void ComputeSchedule(const TiXmlDocument& document, const ScheduleLimits& limits,
                     EventSchedule* schedule);

// Returns the text with blanks trimmed and each run of them made one space, as
// fuel dumps, TTs and grades are matched.
std::string Normalized(const std::string& text);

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
