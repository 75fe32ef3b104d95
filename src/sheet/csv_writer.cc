// The CSV writer.
#include "sheet/csv_writer.h"

#include <vector>

#include "schedule/schedule.h"
#include "sheet/sheet_text.h"

namespace {

// The fields, a comma between each two.
void Fields(const std::vector<std::string>& fields, std::string* out) {
  for (size_t k = 0; k < fields.size(); ++k) {
    // The comma goes before each field but the first, so an empty field still keeps its place
    // between commas.
    if (k > 0) *out += ',';
    *out += CsvField(fields[k]);
  }
}

// Appends to `out` without clearing it, so a caller can write the first fields of a record itself
// and let this finish the line, as RiderCsv does.
void Record(const std::vector<std::string>& fields, std::string* out) {
  Fields(fields, out);
  *out += "\r\n";
}

// A row of the schedule, the start's or a check's; the closing time, or no
// field at all without rows.
void ScheduleRecord(const ScheduleCheck& c, const SheetOptions& options, std::string* out) {
  // These fifteen fields stand in the order of the header in CsvSheet; a field added or moved here
  // must change there too.
  std::vector<std::string> fields = {c.label,
                                     c.location,
                                     c.general,
                                     c.distance_text,
                                     std::to_string(c.total_distance),
                                     c.average_text,
                                     c.time_text,
                                     DurationText(c.total_minutes),
                                     ClockText(c.opens),
                                     c.fuel,
                                     c.position,
                                     c.fuel_here ? std::to_string(c.since_fuel) : "",
                                     Joined(c.tts, ", "),
                                     Joined(c.notes, "; "),
                                     c.grade};
  // Zero rows still gives the column; only a negative count leaves it out. Opens is field 8, so
  // inserting at 9 puts the closing time right after it.
  if (options.rows >= 0) {
    fields.insert(fields.begin() + 9, ClockText(ClosingClock(c.opens, options.rows, options.late)));
  }
  Record(fields, out);
}

}  // namespace

std::string CsvSheet(const EventSchedule& schedule, const SheetOptions& options) {
  std::string out;
  std::vector<std::string> header = {
      "Check",         "Location",      "Terrain", "km",       "Total km",
      "km/h",          "Min",           "Ride",    "Opens",    "Fuel dump",
      "Fuel position", "km since fuel", "TTs",     "Warnings", "Finishing grade"};
  // The same test and index as in ScheduleRecord, or the names would shift against the values.
  if (options.rows >= 0) header.insert(header.begin() + 9, "Closes");
  Record(header, &out);
  if (schedule.has_start) ScheduleRecord(StartRow(schedule), options, &out);
  for (const ScheduleCheck& c : schedule.checks) ScheduleRecord(c, options, &out);
  return out;
}

std::string RiderCsv(const RaceDay& day) {
  std::string out = "number,name,grade,row,check,location,due\r\n";
  for (size_t i = 0; i < day.riders.size(); ++i) {
    const Rider& rider = day.riders[i];
    // The rider's fields begin each of their records.
    std::string who;
    // Fields rather than Record, as the line must go on: number 7, Ann, grade A, row 3 give
    // "7,Ann,A,3,", and the three fields below complete the header's seven.
    Fields({rider.number, rider.name, rider.grade, std::to_string(rider.row)}, &who);
    who += ',';
    // A rider without card lines adds no record.
    for (const CardLine& line : CardLines(day, i)) {
      out += who;
      Record({line.post->label, line.post->location, ClockText(line.due)}, &out);
    }
  }
  return out;
}
