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
  // Any count but one takes the plural. The numbers are joined unescaped, as the result is plain
  // text that the caller escapes for HTML.
  std::string out = numbers.size() == 1 ? "rider " : "riders ";
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) out += i + 1 == numbers.size() ? " and " : ", ";
    out += numbers[i];
  }
  return out;
}

// The riders of each row in starting order, as ranges of day.riders.
std::vector<std::pair<size_t, size_t>> RowRanges(const RaceDay& day) {
  // Ranges are half open. Rows 1, 1, 2 give (0, 2) and (2, 3). The riders of a row must stand next
  // to each other in `day.riders`, or the row would get several ranges.
  std::vector<std::pair<size_t, size_t>> ranges;
  for (size_t i = 0; i < day.riders.size(); ++i) {
    if (i == 0 || day.riders[i].row != day.riders[i - 1].row) ranges.emplace_back(i, i);
    ranges.back().second = i + 1;
  }
  return ranges;
}

// The rider's club and machine on a line of their own, when the roster gives either.
void AppendClubAndMachine(const Rider& rider, const char* cls, std::string* out) {
  if (!HasText(rider.club) && !HasText(rider.machine)) return;
  *out += std::string("<p class=\"") + cls + "\">";
  Text(rider.club, out);
  if (HasText(rider.club) && HasText(rider.machine)) *out += " \u00B7 ";
  Text(rider.machine, out);
  *out += "</p>\n";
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
  AppendClubAndMachine(rider, "card-club", out);
}

// Returns the characters of a text, as a card's narrow place column counts them.
size_t Characters(const std::string& text) {
  size_t characters = 0;
  for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
  return characters;
}

// A place longer than this is cut to one line on a card, and written whole
// under the card's table.
constexpr size_t kCardPlaceCharacters = 18;

// A line for a fuel dump or a TT on the way: where the rider meets it.
void AppendStopLine(const RouteStop& stop, std::string* out) {
  *out += "<tr class=\"stop\">\n<td colspan=\"7\"><strong>";
  Text((stop.kind == StopKind::kFuel ? "Fuel " : "TT ") + stop.name, out);
  *out += "</strong>";
  if (stop.kind == StopKind::kFuel && HasText(stop.position)) Text(" (" + stop.position + ")", out);
  if (HasText(stop.description)) Text(": " + stop.description, out);
  *out += "</td>\n</tr>\n";
}

// A post's line: its label (and the finish), the place cut to one line, the
// leg's km and ride time, the due time large, and boxes to write in.
void AppendPostLine(const CardLine& line, std::string* out) {
  const Post& post = *line.post;
  *out += line.finish ? "<tr class=\"finish\">\n<td class=\"post\">" : "<tr>\n<td class=\"post\">";
  Text(post.short_label, out);
  *out += "</td>\n<td class=\"place\">";
  if (line.finish) *out += "<span class=\"finish-mark\">Finish</span> ";
  Text(post.location, out);
  *out += "</td>\n<td class=\"number leg\">";
  if (post.check >= 0) {
    *out += std::to_string(post.km) + " km<br>" + DurationText(post.allowance);
  }
  *out +=
      "</td>\n<td class=\"due\">" + ClockText(line.due) +
      "</td>\n<td class=\"box\"></td>\n<td class=\"box\"></td>\n<td class=\"box\"></td>\n</tr>\n";
}

}  // namespace

// Gives plain text, with the grade and the numbers unescaped. The verbs and nouns follow the
// count, so one rider "has" no grade and the time card "runs" on.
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
  bool clubs = false, machines = false;
  for (const Rider& rider : day.riders) {
    clubs = clubs || HasText(rider.club);
    machines = machines || HasText(rider.machine);
  }
  // Row, start and number as wide as they need; the rider takes what the
  // club and machine leave.
  const int rider_width = 61 - (clubs ? 19 : 0) - (machines ? 16 : 0);
  *out +=
      "<section class=\"start-list\">\n<h2>Start list</h2>\n<table class=\"start-list\">\n"
      "<colgroup>\n<col style=\"width: 6%\">\n<col style=\"width: 8%\">\n"
      "<col style=\"width: 7%\">\n<col style=\"width: " +
      std::to_string(rider_width) + "%\">\n<col style=\"width: 18%\">\n";
  if (clubs) *out += "<col style=\"width: 19%\">\n";
  if (machines) *out += "<col style=\"width: 16%\">\n";
  *out +=
      "</colgroup>\n<thead><tr>\n<th class=\"number\">Row</th>\n<th>Start</th>\n<th class=\"number\">No.</th>\n"
      "<th>Rider</th>\n<th>Grade</th>\n";
  if (clubs) *out += "<th>Club</th>\n";
  if (machines) *out += "<th>Machine</th>\n";
  *out += "</tr></thead>\n";
  // A body per row, so that a row's riders stay together on a page.
  for (const auto& range : RowRanges(day)) {
    const int row = day.riders[range.first].row;
    *out += "<tbody>\n";
    for (size_t i = range.first; i < range.second; ++i) {
      const Rider& rider = day.riders[i];
      *out += i == range.first ? "<tr class=\"row-start\">\n" : "<tr>\n";
      if (i == range.first) {
        const std::string span = std::to_string(range.second - range.first);
        *out += "<td class=\"number\" rowspan=\"" + span + "\">" + std::to_string(row) +
                "</td>\n<td class=\"time\" rowspan=\"" + span + "\">" +
                ClockText(DueClock(schedule.key, row)) + "</td>\n";
      }
      *out += "<td class=\"number\"><strong>";
      Text(rider.number, out);
      *out += "</strong></td>\n<td>";
      Text(rider.name, out);
      *out += "</td>\n<td>";
      Text(rider.grade, out);
      *out += "</td>\n";
      if (clubs) {
        *out += "<td>";
        Text(rider.club, out);
        *out += "</td>\n";
      }
      if (machines) {
        *out += "<td>";
        Text(rider.machine, out);
        *out += "</td>\n";
      }
      *out += "</tr>\n";
    }
    *out += "</tbody>\n";
  }
  *out += "</table>\n</section>\n";
  // The same riders by number, for a rider looking for their minute.
  *out +=
      "<section class=\"start-index\">\n<h2>Start list by number</h2>\n"
      "<div class=\"number-index\">\n";
  for (const size_t i : RidersByNumber(day)) {
    const Rider& rider = day.riders[i];
    *out += "<p class=\"index-entry\"><strong>";
    Text(rider.number, out);
    *out += "</strong> <span class=\"token\">row " + std::to_string(rider.row) + "</span> " +
            "<span class=\"time\">" + ClockText(DueClock(schedule.key, rider.row)) + "</span> ";
    Text(rider.name, out);
    *out += "</p>\n";
  }
  *out += "</div>\n</section>\n";
}

void AppendTimeCards(const EventSchedule& schedule, const RaceDay& day, int late,
                     std::string* out) {
  const std::string late_line = "<p class=\"late\">Late limit: " + std::to_string(late) +
                                " minutes after each due time.</p>\n";
  *out += "<section class=\"time-cards\">\n<h2>Time cards</h2>\n<div class=\"time-card-grid\">\n";
  for (size_t i = 0; i < day.riders.size(); ++i) {
    AppendCardHead(schedule, day.riders[i], out);
    *out +=
        "<table class=\"card-checks\">\n<colgroup>\n<col style=\"width: 12%\">\n"
        "<col style=\"width: 29%\">\n<col style=\"width: 10%\">\n<col style=\"width: 16%\">\n"
        "<col style=\"width: 12%\">\n<col style=\"width: 12%\">\n<col style=\"width: 9%\">\n"
        "</colgroup>\n<thead><tr>\n<th>Check</th>\n<th>Place</th>\n"
        "<th class=\"number\">Leg</th>\n<th>Due</th>\n<th>New due or late</th>\n<th>Time</th>\n"
        "<th>Crew</th>\n</tr></thead>\n<tbody>\n";
    // The card of a grade that no check finishes ends at the last check, no finish.
    const std::vector<CardLine> lines = CardLines(day, i);
    std::vector<const Post*> cut;
    for (size_t k = 0; k < lines.size(); ++k) {
      const Post& post = *lines[k].post;
      for (const RouteStop& stop : post.stops) {
        if (!stop.after_check) AppendStopLine(stop, out);
      }
      AppendPostLine(lines[k], out);
      // A rider whose card ends here meets nothing after it.
      for (const RouteStop& stop : post.stops) {
        if (stop.after_check && k + 1 < lines.size()) AppendStopLine(stop, out);
      }
      if (Characters(post.location) > kCardPlaceCharacters) cut.push_back(&post);
    }
    *out += "</tbody>\n</table>\n";
    if (!cut.empty()) {
      *out += "<p class=\"places\">";
      for (size_t k = 0; k < cut.size(); ++k) {
        if (k > 0) *out += "; ";
        *out += "<strong>";
        Text(cut[k]->short_label, out);
        *out += "</strong> ";
        Text(cut[k]->location, out);
      }
      *out += "</p>\n";
    }
    *out += late_line + "</div>\n";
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
