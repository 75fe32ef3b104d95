// The CSV writer.
#include "sheet/csv_writer.h"

#include <vector>

#include "schedule/schedule.h"
#include "sheet/sheet_text.h"

namespace {

void Record(const std::vector<std::string>& fields, std::string* out) {
  for (size_t k = 0; k < fields.size(); ++k) {
    if (k > 0) *out += ',';
    *out += CsvField(fields[k]);
  }
  *out += "\r\n";
}

}  // namespace

std::string CsvSheet(const EventSchedule& schedule, const SheetOptions& options) {
  const bool rows = options.rows >= 0;
  // The closing time, or no field at all without rows.
  auto with_closes = [&](std::vector<std::string> fields, int opens) {
    if (rows)
      fields.insert(fields.begin() + 9, ClockText(ClosingClock(opens, options.rows, options.late)));
    return fields;
  };
  std::string out;
  std::vector<std::string> header = {
      "Check",         "Location",      "Terrain", "km",       "Total km",
      "km/h",          "Min",           "Ride",    "Opens",    "Fuel dump",
      "Fuel position", "km since fuel", "TTs",     "Warnings", "Finishing grade"};
  if (rows) header.insert(header.begin() + 9, "Closes");
  Record(header, &out);
  if (schedule.has_start) {
    Record(with_closes({"Start", schedule.start_location, "", "", "0", "", "", "0:00",
                        ClockText(schedule.key), "", "", "", "", "", ""},
                       schedule.key),
           &out);
  }
  for (const ScheduleCheck& c : schedule.checks) {
    Record(with_closes(
               {c.label, c.location, c.general, c.distance_text, std::to_string(c.total_distance),
                c.average_text, c.time_text, DurationText(c.total_minutes), ClockText(c.opens),
                c.fuel, c.position, c.fuel_here ? std::to_string(c.since_fuel) : "",
                Joined(c.tts, ", "), Joined(c.notes, "; "), c.grade},
               c.opens),
           &out);
  }
  return out;
}
