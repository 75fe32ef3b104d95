// The riders of race day, read from a CSV roster: each rider's number, name,
// grade and row of the start, and what in the roster needs the organiser's eye.
#ifndef RALLYPLAN_SCHEDULE_ROSTER_H_
#define RALLYPLAN_SCHEDULE_ROSTER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct Rider {
  std::string number;  // as written, blanks around it dropped, as for every field
  std::string name;    // a first and a last name given apart are joined by a blank
  std::string grade;
  std::string club, machine;  // empty when the roster has no such column
  int row = 0;                // counted from the first row, as --first-row counts
  int line = 0;               // the line of the roster where the rider's record begins
};

// The rows riders may start in, from `first_row` to `last_row`, and where they
// go when the roster has no row column: `per_row` to a row, in the order of the
// file, from the first row.
struct RosterPlacement {
  int first_row = 0;
  int per_row = 3;
  int last_row = 999;
};

// The most rows of riders a sheet lays out, and the results read: more than
// eight hours of starts at a row a minute, which no one-day event has.
constexpr int kMostRows = 500;

// The largest roster read, and the most riders it may hold: no more than the
// due-time bound of the cards lets through (a start and a check for each), and
// room for many columns beside the riders' own.
constexpr uint64_t kLargestRoster = uint64_t{64} << 20;
constexpr size_t kMostRiders = 500000;

// Reads a roster: UTF-8 CSV (a byte-order mark allowed) with a header row whose
// columns are found by name, ignoring case and blanks: number, name and grade,
// under the names entry systems give them (kRosterHeaders), and row, club and
// machine when given. The separator, ',' or ';', is the first of them in the
// header line. Quoting is RFC 4180's; blanks around a quoted field are
// dropped, and so are records with nothing in them. Numbers equal as whole
// numbers ("7", "07") are one rider's. Puts the riders in *riders in starting
// order: by row, then as they stand in the file. Returns false with one line
// "FILE:LINE: fault" in *err, `file` being the name to give; also past
// kMostRiders riders, found as soon as the next one is read.
bool ReadRoster(const std::string& bytes, const std::string& file, const RosterPlacement& placement,
                std::vector<Rider>* riders, std::string* err);

// Returns what numbers equal as whole numbers share, by which the roster finds
// a repeat: "7" for "7" and "007", "0" for "00"; any other number as written.
std::string RiderNumberKey(const std::string& number);

// ReadRoster over the file `name`. Returns false with the reason in *err, also
// when the file cannot be read or is larger than kLargestRoster, which is found
// before it is read whole.
bool LoadRoster(const std::string& name, const RosterPlacement& placement,
                std::vector<Rider>* riders, std::string* err);

// Returns the highest row of the riders, or -1 when there are none.
int LastRiderRow(const std::vector<Rider>& riders);

enum class RosterWarningKind {
  kGradeNeverFinishes,  // no check finishes the grade: the riders ride to the end
  kRowOverFull,         // more riders in a row than --per-row
};

// What needs the organiser's eye, worded only where the sheet is written.
struct RosterWarning {
  RosterWarningKind kind = RosterWarningKind::kGradeNeverFinishes;
  std::string grade;                 // kGradeNeverFinishes
  int row = 0;                       // kRowOverFull
  int per_row = 0;                   // kRowOverFull: the most a row should hold
  std::vector<std::string> numbers;  // the riders concerned, in starting order
};

// Returns the warnings of riders in starting order, given the grades that some
// check finishes: one per grade that none does, then one per over-full row, in
// the order of the riders.
std::vector<RosterWarning> RosterWarnings(const std::vector<Rider>& riders,
                                          const std::vector<std::string>& finishing_grades,
                                          int per_row);

#endif  // RALLYPLAN_SCHEDULE_ROSTER_H_
