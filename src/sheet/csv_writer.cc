// The CSV writer.
#include "sheet/csv_writer.h"

#include <vector>

#include "schedule/schedule.h"
#include "sheet/sheet_text.h"

namespace {

// An optional sign, digits, and an optional fraction: what a spreadsheet reads
// as that number and nothing more.
bool IsPlainNumber(const std::string& text) {
  // An empty text is fine here: text[0] is then the terminating null, no digit follows, and the
  // result is false.
  size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
  const size_t digits = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  if (i == digits) return false;
  if (i < text.size() && text[i] == '.') {
    const size_t fraction = ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    // A point needs a digit after it, so "-5." is not plain, while "-.5" has already failed for
    // want of a digit before it.
    if (i == fraction) return false;
  }
  // Anything left over disqualifies the text: "-5+2" stops at the second sign and counts as a
  // formula.
  return i == text.size();
}

// Only a leading sign can be excused by IsPlainNumber; the other four characters can't begin a
// number.
bool StartsFormula(const std::string& text) {
  if (text.empty()) return false;
  switch (text[0]) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
      return !IsPlainNumber(text);
    default:
      return false;
  }
}

void Record(const std::vector<std::string>& fields, std::string* out) {
  for (size_t k = 0; k < fields.size(); ++k) {
    if (k > 0) *out += ',';
    *out += CsvField(fields[k]);
  }
  *out += "\r\n";
}

}  // namespace

std::string CsvField(const std::string& text) {
  // The apostrophe goes inside the quotes, so =A1 becomes "'=A1".
  std::string out = StartsFormula(text) ? "\"'" : "\"";
  for (char c : text) {
    // A quote inside a field is doubled: a"b is written "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  return out + '"';
}

std::string CsvSheet(const EventSchedule& schedule, const SheetOptions& options) {
  const bool rows = options.rows >= 0;
  // The closing time, or no field at all without rows.
  auto with_closes = [&](std::vector<std::string> fields, int opens) {
    // Index 9 is the place right after "Opens"; the header inserts "Closes" at the same index, so
    // both must move together.
    if (rows)
      fields.insert(fields.begin() + 9, ClockText(ClosingClock(opens, options.rows, options.late)));
    return fields;
  };
  std::string out;
  // Fifteen columns, in the order that the start record and the check records below must repeat.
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
    // The distance since fuel stays empty, not 0, unless fuel_here is set.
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
