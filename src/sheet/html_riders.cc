// The start list and the riders' time cards: words and layout only; the times
// are the race day's.
#include "sheet/html_riders.h"

#include <string>
#include <utility>
#include <vector>

#include "schedule/schedule.h"
#include "sheet/sheet_text.h"

namespace {

// The riders of each row in starting order, as ranges of day.riders.
std::vector<std::pair<size_t, size_t>> RowRanges(const RaceDay& day) {
  std::vector<std::pair<size_t, size_t>> ranges;
  for (size_t i = 0; i < day.riders.size(); ++i) {
    if (i == 0 || day.riders[i].row != day.riders[i - 1].row) ranges.emplace_back(i, i);
    ranges.back().second = i + 1;
  }
  return ranges;
}

// A cell of the start list's table, for a column that is there.
void Cell(const std::string& text, HtmlPage* page) { page->Line("td", nullptr, text); }

void StartTable(const RaceDay& day, HtmlPage* page) {
  bool clubs = false, machines = false;
  for (const Rider& rider : day.riders) {
    clubs = clubs || HasText(rider.club);
    machines = machines || HasText(rider.machine);
  }
  // Row, start and number as wide as they need; the rider takes what the
  // club and machine leave.
  const int rider_width = 64 - (clubs ? 19 : 0) - (machines ? 19 : 0);
  page->Raw(
      "<section class=\"start-list\">\n<h2>Start list</h2>\n<table class=\"start-list\">\n"
      "<colgroup>\n<col style=\"width: 6%\">\n<col style=\"width: 8%\">\n"
      "<col style=\"width: 7%\">\n<col style=\"width: " +
      std::to_string(rider_width) + "%\">\n<col style=\"width: 15%\">\n");
  if (clubs) page->Raw("<col style=\"width: 19%\">\n");
  if (machines) page->Raw("<col style=\"width: 19%\">\n");
  page->Raw(
      "</colgroup>\n<thead><tr>\n<th class=\"number\">Row</th>\n<th>Start</th>\n"
      "<th class=\"number\">No.</th>\n<th>Rider</th>\n<th>Grade</th>\n");
  if (clubs) page->Raw("<th>Club</th>\n");
  if (machines) page->Raw("<th>Machine</th>\n");
  page->Raw("</tr></thead>\n");
  // A body per row, so that a row's riders stay together on a page.
  for (const auto& range : RowRanges(day)) {
    const int row = day.riders[range.first].row;
    page->Raw("<tbody>\n");
    for (size_t i = range.first; i < range.second; ++i) {
      const Rider& rider = day.riders[i];
      page->Raw(i == range.first ? "<tr class=\"row-start\">\n" : "<tr>\n");
      if (i == range.first) {
        const std::string span = std::to_string(range.second - range.first);
        page->Open("td", {{"class", "number"}, {"rowspan", span}});
        page->Raw(std::to_string(row) + "</td>\n");
        page->Open("td", {{"class", "time"}, {"rowspan", span}});
        page->Raw(ClockText(DueAt(day.posts.front(), row)) + "</td>\n");
      }
      page->Between("<td class=\"number\"><strong>", rider.number, "</strong></td>\n");
      Cell(rider.name, page);
      Cell(rider.grade, page);
      if (clubs) Cell(rider.club, page);
      if (machines) Cell(rider.machine, page);
      page->Raw("</tr>\n");
    }
    page->Raw("</tbody>\n");
  }
  page->Raw("</table>\n</section>\n");
}

// The same riders by number, for a rider looking for their minute.
void NumberIndex(const RaceDay& day, HtmlPage* page) {
  page->Raw(
      "<section class=\"start-index\">\n<h2>Start list by number</h2>\n"
      "<div class=\"number-index\">\n");
  for (const size_t i : RidersByNumber(day)) {
    const Rider& rider = day.riders[i];
    page->Between("<p class=\"index-entry\"><strong>", rider.number, "</strong> ");
    page->Raw("<span class=\"token\">row " + std::to_string(rider.row) +
              "</span> <span class=\"time\">" + ClockText(DueAt(day.posts.front(), rider.row)) +
              "</span> ");
    page->Text(rider.name);
    page->Raw("</p>\n");
  }
  page->Raw("</div>\n</section>\n");
}

// The rider's club and machine on a line of their own, when the roster gives either.
void ClubAndMachine(const Rider& rider, HtmlPage* page) {
  if (!HasText(rider.club) && !HasText(rider.machine)) return;
  page->Raw("<p class=\"card-club\">");
  page->Text(rider.club);
  if (HasText(rider.club) && HasText(rider.machine)) page->Raw(" \u00B7 ");
  page->Text(rider.machine);
  page->Raw("</p>\n");
}

// The card's head: the event, the rider, the grade, the row and `start`, the
// rider's due time at the start.
void CardHead(const EventSchedule& schedule, const Rider& rider, int start, HtmlPage* page) {
  page->Raw("<div class=\"time-card\">\n<p class=\"card-event\">");
  page->Text(schedule.title);
  if (HasText(schedule.date)) {
    page->Raw(", ");
    page->Text(schedule.date);
  }
  page->Between("</p>\n<p class=\"card-rider\"><span class=\"rider-number\">", rider.number,
                "</span> <span class=\"rider-name\">");
  page->Text(rider.name);
  page->Between("</span></p>\n<p class=\"card-facts\">Grade <strong>", rider.grade,
                "</strong> <span class=\"token\">Row <strong>");
  page->Raw(std::to_string(rider.row) + "</strong></span> <span class=\"token\">Start <strong>" +
            ClockText(start) + "</strong></span></p>\n");
  ClubAndMachine(rider, page);
}

// A place longer than this is cut to one line on a card, and written whole
// under the card's table; the finish's mark takes the room of a few more.
constexpr size_t kCardPlaceCharacters = 14, kFinishMarkCharacters = 7;

// A line for a fuel dump or a TT on the way: where the rider meets it.
void StopLine(const RouteStop& stop, HtmlPage* page) {
  page->Between("<tr class=\"stop\">\n<td colspan=\"7\"><strong>",
                (stop.kind == StopKind::kFuel ? "Fuel " : "TT ") + stop.name, "</strong>");
  if (stop.kind == StopKind::kFuel && HasText(stop.position)) {
    page->Text(" (" + stop.position + ")");
  }
  if (HasText(stop.description)) page->Text(": " + stop.description);
  page->Raw("</td>\n</tr>\n");
}

// A post's line: its label (and the finish), the place cut to one line, the
// leg's km and allowance, the due time large, and boxes to write in.
void PostLine(const CardLine& line, HtmlPage* page) {
  const Post& post = *line.post;
  page->Raw(line.finish ? "<tr class=\"finish\">\n" : "<tr>\n");
  page->Between("<td class=\"post\">", post.short_label, "</td>\n<td class=\"place\">");
  if (line.finish) page->Raw("<span class=\"finish-mark\">Finish</span> ");
  page->Text(post.location);
  page->Raw("</td>\n<td class=\"number leg\">");
  if (post.check >= 0)
    page->Raw(std::to_string(post.km) + " km<br>" + DurationText(post.allowance));
  page->Raw("</td>\n<td class=\"due\">" + ClockText(line.due) +
            "</td>\n<td class=\"box\"></td>\n<td class=\"box\"></td>\n<td class=\"box\"></td>\n"
            "</tr>\n");
}

// The card's table: a line per post up to the card's end, the fuel dumps and
// TTs between them; then the places cut short, written whole.
void CardTable(const std::vector<CardLine>& lines, HtmlPage* page) {
  page->Raw(
      "<table class=\"card-checks\">\n<colgroup>\n<col style=\"width: 11%\">\n"
      "<col style=\"width: 25%\">\n<col style=\"width: 11%\">\n<col style=\"width: 17%\">\n"
      "<col style=\"width: 12%\">\n<col style=\"width: 12%\">\n<col style=\"width: 12%\">\n"
      "</colgroup>\n<thead><tr>\n<th>Check</th>\n<th>Place</th>\n"
      "<th class=\"number\">Leg</th>\n<th>Due</th>\n<th>New due or late</th>\n<th>Time</th>\n"
      "<th>Crew</th>\n</tr></thead>\n<tbody>\n");
  std::vector<const Post*> cut;
  for (size_t k = 0; k < lines.size(); ++k) {
    const Post& post = *lines[k].post;
    for (const RouteStop& stop : post.stops) {
      if (!stop.after_check) StopLine(stop, page);
    }
    PostLine(lines[k], page);
    // A rider whose card ends here meets nothing after it.
    for (const RouteStop& stop : post.stops) {
      if (stop.after_check && k + 1 < lines.size()) StopLine(stop, page);
    }
    const size_t mark = lines[k].finish ? kFinishMarkCharacters : 0;
    if (Characters(post.location) + mark > kCardPlaceCharacters) cut.push_back(&post);
  }
  page->Raw("</tbody>\n</table>\n");
  if (cut.empty()) return;
  page->Raw("<p class=\"places\">");
  for (size_t k = 0; k < cut.size(); ++k) {
    if (k > 0) page->Raw("; ");
    page->Between("<strong>", cut[k]->short_label, "</strong> ");
    page->Text(cut[k]->location);
  }
  page->Raw("</p>\n");
}

}  // namespace

void StartList(const RaceDay& day, HtmlPage* page) {
  if (day.posts.empty()) return;
  StartTable(day, page);
  NumberIndex(day, page);
}

void TimeCards(const EventSchedule& schedule, const RaceDay& day, int late, HtmlPage* page) {
  const std::string late_line = "<p class=\"late\">Late limit: " + std::to_string(late) +
                                " minutes after each due time.</p>\n";
  page->Raw(
      "<section class=\"time-cards\">\n<h2>Time cards</h2>\n<div class=\"time-card-grid\">\n");
  for (size_t i = 0; i < day.riders.size(); ++i) {
    // The card of a grade that no check finishes ends at the last check, no finish.
    const std::vector<CardLine> lines = CardLines(day, i);
    if (lines.empty()) continue;
    CardHead(schedule, day.riders[i], lines.front().due, page);
    CardTable(lines, page);
    page->Raw(late_line + "</div>\n");
  }
  page->Raw("</div>\n</section>\n");
}
