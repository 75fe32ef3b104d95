// The start list, the riders' time cards and the riders' CSV: words and
// layout only; the times are the race day's.
#include "sheet/rider_sections.h"

#include <utility>

#include "schedule/schedule.h"
#include "sheet/csv_writer.h"
#include "sheet/html_writer.h"
#include "sheet/sheet_text.h"

namespace {

void Text(const std::string& text, std::string* out) { AppendHtmlText(text, out); }

// "rider 7", "riders 7 and 12", "riders 7, 12 and 15".
std::string RidersText(const std::vector<std::string>& numbers) {
  std::string out = numbers.size() == 1 ? "rider " : "riders ";
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) out += i + 1 == numbers.size() ? " and " : ", ";
    out += numbers[i];
  }
  return out;
}

// The riders of each row in starting order, as ranges of day.riders.
std::vector<std::pair<size_t, size_t>> RowRanges(const RaceDay& day) {
  std::vector<std::pair<size_t, size_t>> ranges;
  for (size_t i = 0; i < day.riders.size(); ++i) {
    if (i == 0 || day.riders[i].row != day.riders[i - 1].row) ranges.emplace_back(i, i);
    ranges.back().second = i + 1;
  }
  return ranges;
}

void AppendCardHead(const EventSchedule& schedule, const Rider& rider, std::string* out) {
  *out += "<div class=\"time-card\">\n<p class=\"card-event\">";
  Text(schedule.title, out);
  if (HasText(schedule.date)) {
    *out += ", ";
    Text(schedule.date, out);
  }
  *out += "</p>\n<p class=\"card-rider\"><span class=\"rider-number\">";
  Text(rider.number, out);
  *out += "</span> <span class=\"rider-name\">";
  Text(rider.name, out);
  *out += "</span></p>\n<p class=\"card-facts\">Grade <strong>";
  Text(rider.grade, out);
  *out += "</strong> <span class=\"token\">Row <strong>" + std::to_string(rider.row) +
          "</strong></span> <span class=\"token\">Start <strong>" +
          ClockText(DueClock(schedule.key, rider.row)) + "</strong></span></p>\n";
}

}  // namespace

std::string RosterWarningText(const RosterWarning& warning) {
  const size_t count = warning.numbers.size();
  switch (warning.kind) {
    case RosterWarningKind::kGradeNeverFinishes:
      if (!HasText(warning.grade)) {
        return RidersText(warning.numbers) + (count == 1 ? " has" : " have") +
               " no grade, so no check finishes it: the time card" + (count == 1 ? "" : "s") +
               " run" + (count == 1 ? "s" : "") + " to the last check.";
      }
      return "No check finishes grade \u201C" + warning.grade + "\u201D of " +
             RidersText(warning.numbers) + ": the time card" + (count == 1 ? "" : "s") + " run" +
             (count == 1 ? "s" : "") + " to the last check.";
    case RosterWarningKind::kRowOverFull:
      return "Row " + std::to_string(warning.row) + " holds " + std::to_string(count) +
             " riders, more than " + std::to_string(warning.per_row) +
             " a row (--per-row): " + RidersText(warning.numbers) + ".";
  }
  return "";
}

void AppendStartList(const EventSchedule& schedule, const RaceDay& day, std::string* out) {
  *out +=
      "<section class=\"start-list\">\n<h2>Start list</h2>\n<table class=\"start-list\">\n"
      "<colgroup>\n<col style=\"width: 8%\">\n<col style=\"width: 9%\">\n"
      "<col style=\"width: 83%\">\n</colgroup>\n"
      "<thead><tr>\n<th class=\"number\">Row</th>\n<th>Start</th>\n<th>Riders</th>\n"
      "</tr></thead>\n<tbody>\n";
  for (const auto& range : RowRanges(day)) {
    const int row = day.riders[range.first].row;
    *out += "<tr>\n<td class=\"number\">" + std::to_string(row) + "</td>\n<td class=\"time\">" +
            ClockText(DueClock(schedule.key, row)) + "</td>\n<td>";
    for (size_t i = range.first; i < range.second; ++i) {
      const Rider& rider = day.riders[i];
      *out += "<span class=\"rider\"><strong>";
      Text(rider.number, out);
      *out += "</strong> ";
      Text(rider.name, out);
      *out += " <span class=\"grade\">(";
      Text(rider.grade, out);
      *out += ")</span></span>";
      if (i + 1 < range.second) *out += ' ';
    }
    *out += "</td>\n</tr>\n";
  }
  *out += "</tbody>\n</table>\n</section>\n";
}

void AppendTimeCards(const EventSchedule& schedule, const RaceDay& day, int late,
                     std::string* out) {
  const std::string late_line = "<p class=\"late\">Late limit: " + std::to_string(late) +
                                " minutes after each due time.</p>\n";
  *out += "<section class=\"time-cards\">\n<h2>Time cards</h2>\n<div class=\"time-card-grid\">\n";
  for (size_t i = 0; i < day.riders.size(); ++i) {
    const Rider& rider = day.riders[i];
    AppendCardHead(schedule, rider, out);
    *out +=
        "<table class=\"card-checks\">\n<colgroup>\n<col style=\"width: 20%\">\n"
        "<col style=\"width: 30%\">\n<col style=\"width: 11%\">\n<col style=\"width: 13%\">\n"
        "<col style=\"width: 14%\">\n<col style=\"width: 12%\">\n</colgroup>\n"
        "<thead><tr>\n<th>Check</th>\n<th>Location</th>\n<th class=\"number\">Ride</th>\n"
        "<th>Due</th>\n<th>Time</th>\n<th>Crew</th>\n</tr></thead>\n<tbody>\n";
    // The card of a grade that no check finishes ends at the last check, no finish.
    for (const CardLine& line : CardLines(day, i)) {
      const Post& post = *line.post;
      *out += line.finish ? "<tr class=\"finish\">\n<td>" : "<tr>\n<td>";
      Text(post.label, out);
      *out += "</td>\n<td>";
      Text(post.location, out);
      if (line.finish) {
        *out += "<br><span class=\"small\">Finish of grade ";
        Text(rider.grade, out);
        *out += "</span>";
      }
      *out += "</td>\n<td class=\"number\">";
      if (post.check >= 0) *out += DurationText(post.allowance);
      *out += "</td>\n<td class=\"time\">" + ClockText(line.due) +
              "</td>\n<td class=\"box\"></td>\n<td class=\"box\"></td>\n</tr>\n";
    }
    *out += "</tbody>\n</table>\n" + late_line + "</div>\n";
  }
  *out += "</div>\n</section>\n";
}

std::string RiderCsv(const EventSchedule& schedule, const RaceDay& day) {
  std::string out = "number,name,grade,row,check,location,due\r\n";
  if (!schedule.has_start) return out;
  for (size_t i = 0; i < day.riders.size(); ++i) {
    const Rider& rider = day.riders[i];
    const std::string fields = CsvField(rider.number) + ',' + CsvField(rider.name) + ',' +
                               CsvField(rider.grade) + ',' + CsvField(std::to_string(rider.row)) +
                               ',';
    for (const CardLine& line : CardLines(day, i)) {
      out += fields + CsvField(line.post->label) + ',' + CsvField(line.post->location) + ',' +
             CsvField(ClockText(line.due)) + "\r\n";
    }
  }
  return out;
}
