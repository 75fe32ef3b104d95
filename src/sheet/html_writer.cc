// The HTML writer: each part of the page from the schedule, written with a
// plain escaping writer.
#include "sheet/html_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <utility>
#include <vector>

#include "schedule/day_chart.h"
#include "schedule/race_day.h"
#include "schedule/schedule.h"
#include "sheet/html_riders.h"
#include "sheet/sheet_text.h"
#include "sheet_css.h"  // made from src/sheet/sheet.css

namespace {

// The grades a finish names as the sheet writes them: the list joined by
// commas (" A ,B " and "A,,B" are "A, B"), or the text as stored when it names
// none.
std::string FinishText(const ScheduleCheck& c) {
  return c.grades.empty() ? c.grade : Joined(c.grades, ", ");
}

// Zero counts as having rows; only a negative count leaves out the row sentence, the Closes
// column, the crew sheets and the cards.
bool WithRows(const SheetOptions& options) { return options.rows >= 0; }

// Appends a coordinate of the chart to a tenth, without a needless ".0".
void AppendCoordinate(double value, std::string* out) {
  // The value is held as a whole number of tenths: 46.25 gives 462.5, which rounds away from zero
  // to 463 and comes out as "46.3".
  const double rounded = std::round(value * 10);
  char text[48];
  // Far beyond the picture, where a typo's distance puts a point, a tenth is no matter.
  if (!(std::fabs(rounded) < 1e17)) {
    // The negated test also sends NaN here. Neither NaN nor a value beyond the integer's range may
    // reach the cast below, where the conversion would be undefined.
    snprintf(text, sizeof text, "%.0f", rounded / 10);
    *out += text;
    return;
  }
  const long long tenths = static_cast<long long>(rounded);
  // The digits are taken from the absolute value, since % on a negative number gives negative
  // remainders; the sign is put back at the end.
  unsigned long long whole = static_cast<unsigned long long>(tenths < 0 ? -tenths : tenths);
  // Digits come out last first, so the buffer is filled from its end towards its start and `p`
  // marks the first character written.
  char* const end = text + sizeof text;
  char* p = end;
  // The tenth and its point are written only when not zero: 125 becomes "12.5" and 120 becomes
  // "12". The division that follows drops the tenth in both cases.
  if (whole % 10 != 0) {
    *--p = static_cast<char>('0' + whole % 10);
    *--p = '.';
  }
  whole /= 10;
  // The body runs at least once, so that 0 still gives "0" and 5 tenths give "0.5".
  do {
    *--p = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  // The sign is taken from the rounded number, not from `value`: -0.04 rounds to no tenths and is
  // written "0", not "-0".
  if (tenths < 0) *--p = '-';
  out->append(p, static_cast<size_t>(end - p));
}

// The form for attribute lists, which need a string of their own. The loop over the checks in
// Chart appends straight to the page where it can.
std::string Coordinate(double value) {
  std::string text;
  AppendCoordinate(value, &text);
  return text;
}

// Has a meaning only when WithRows holds, which callers test first. By the rule Header prints, a
// check that opens at 9:00 with 30 rows and a late limit of 60 closes at 10:30.
std::string Closes(const SheetOptions& options, int opens) {
  return ClockText(ClosingClock(opens, options.rows, options.late));
}

void Header(const EventSchedule& s, const SheetOptions& options, HtmlPage* page) {
  page->Line("h1", "title", s.title);
  page->Line("p", "date", s.date);
  if (!s.series.empty()) page->Line("p", "series", "Series: " + Joined(s.series, ", "));
  if (s.has_start) {
    page->Open("p", {{"class", "start"}});
    page->Raw("Key time <strong>");
    page->Text(s.start_is_clock ? ClockText(s.key) : s.start_open);
    page->Raw("</strong>");
    if (HasText(s.start_location)) page->Text(", start at " + s.start_location);
    page->Raw("</p>\n");
  }
  if (WithRows(options)) {
    const std::string last = std::to_string(options.rows), late = std::to_string(options.late);
    page->Line("p", "rows",
               "Due times for row " + std::to_string(options.first_row) + " to row " + last +
                   "; late limit " + late +
                   " minutes. Row r is due at a check r minutes after it opens; the check closes " +
                   late + " minutes after row " + last + " is due.");
  }
}

void Warnings(const EventSchedule& s, const RaceDay* day, HtmlPage* page) {
  if (s.warnings.empty() && (!day || day->warnings.empty())) return;
  page->Line("h2", nullptr, "Plan warnings");
  page->Raw("<ul class=\"warnings\">\n");
  for (const Warning& w : s.warnings) page->Line("li", nullptr, WarningText(s, w));
  if (day) {
    for (const RosterWarning& w : day->warnings) page->Line("li", nullptr, RosterWarningText(w));
  }
  page->Raw("</ul>\n");
}

void Columns(const std::vector<std::string>& widths, HtmlPage* page) {
  page->Raw("<colgroup>\n");
  for (const std::string& width : widths) {
    page->Open("col", {{"style", width}});
    page->Raw("\n");
  }
  page->Raw("</colgroup>\n");
}

void HeadRow(const std::vector<std::pair<const char*, const char*>>& names, HtmlPage* page) {
  page->Raw("<thead><tr>\n");
  for (const auto& name : names) page->Line("th", name.second, name.first);
  page->Raw("</tr></thead>\n");
}

void FuelCell(const ScheduleCheck& c, HtmlPage* page) {
  page->Raw("<td>");
  if (c.fuel_here) {
    page->Text(c.fuel);
    if (c.has_position) {
      page->Raw(" ");
      // "(before)" stays whole; a long text may still break to fit.
      page->Raw(Characters(c.position) <= 12 ? "<span class=\"token\">" : "<span>");
      page->Text("(" + c.position + ")");
      page->Raw("</span>");
    }
    page->Raw("<br>");
    page->Line(
        "span", "small",
        std::to_string(c.since_fuel) + " km since " + (c.fuel_from.empty() ? "the start" : "fuel"));
  }
  page->Raw("</td>\n");
}

// Returns a TT's description from the event's list, or "" without one.
std::string TtDescription(const std::string& tt,
                          const std::unordered_map<std::string, std::string>& tt_descriptions) {
  const auto found = tt_descriptions.find(Normalized(tt));
  return found == tt_descriptions.end() ? std::string() : found->second;
}

// The cells of the schedule, thousands of them: their tags given whole.
constexpr char kTd[] = "<td>";
constexpr char kTdNumber[] = "<td class=\"number\">";
constexpr char kTdTime[] = "<td class=\"time\">";
constexpr char kTdEnd[] = "</td>\n";

// The TTs of a check, each with its description from the event's list.
void TtsCell(const ScheduleCheck& c,
             const std::unordered_map<std::string, std::string>& tt_descriptions, HtmlPage* page) {
  page->Raw(kTd);
  // TTs one after another with one description (a test ridden twice) share
  // its line: "3, 4 Malham Moor".
  for (size_t k = 0; k < c.tts.size();) {
    const std::string description = TtDescription(c.tts[k], tt_descriptions);
    size_t end = k + 1;
    while (end < c.tts.size() && HasText(description) &&
           TtDescription(c.tts[end], tt_descriptions) == description) {
      ++end;
    }
    if (k > 0) page->Raw("<br>");
    page->Between("<strong>",
                  Joined(std::vector<std::string>(c.tts.begin() + static_cast<std::ptrdiff_t>(k),
                                                  c.tts.begin() + static_cast<std::ptrdiff_t>(end)),
                         ", "),
                  "</strong>");
    if (HasText(description)) page->Between(" <span class=\"small\">", description, "</span>");
    k = end;
  }
  page->Raw(kTdEnd);
}

// A check's notes, then the grades finishing there with the ride and km to
// them: `ride_total` and `total`.
void NotesAndFinishCells(const ScheduleCheck& c, const std::string& ride_total,
                         const std::string& total, HtmlPage* page) {
  page->Raw(kTd);
  for (size_t k = 0; k < c.notes.size(); ++k) {
    if (k > 0) page->Raw("<br>");
    page->Text(c.notes[k]);
  }
  page->Raw("</td>\n<td>");
  if (c.has_finish) {
    page->Text(FinishText(c));
    // "ride 1:16" stays whole; a ride of a million hours may still break to fit.
    page->Raw(ride_total.size() <= 7 ? " finish: <span class=\"token\">ride "
                                     : " finish: <span>ride ");
    page->Text(ride_total);
    page->Raw("</span>, ");
    page->Text(total);
    page->Raw(" km");
  }
  page->Raw("</td>\n");
}

// A row of the schedule, the start's (StartRow) or a check's.
void ScheduleRow(const ScheduleCheck& c, bool start, const SheetOptions& options,
                 const std::unordered_map<std::string, std::string>& tt_descriptions,
                 HtmlPage* page) {
  const std::string ride_total = DurationText(c.total_minutes);
  const std::string total = std::to_string(c.total_distance);
  if (start) {
    page->Raw("<tr class=\"start\">\n");
    page->Line("td", "token", c.short_label);
  } else {
    page->Raw(c.has_finish ? "<tr class=\"finish\">\n" : "<tr>\n");
    page->Between(kTd, c.short_label, kTdEnd);
  }
  page->Between(kTd, c.location, "");
  if (HasText(c.general)) page->Between("<br><span class=\"small\">", c.general, "</span>\n");
  page->Raw(kTdEnd);
  page->Between(kTdNumber, c.distance_text, kTdEnd);
  page->Between(kTdNumber, total, kTdEnd);
  page->Between(kTdNumber, c.average_text, kTdEnd);
  page->Between(kTdNumber, c.time_text, kTdEnd);
  page->Between(kTdNumber, ride_total, kTdEnd);
  page->Between(kTdTime, ClockText(c.opens), kTdEnd);
  if (WithRows(options)) page->Between(kTdTime, Closes(options, c.opens), kTdEnd);
  FuelCell(c, page);
  TtsCell(c, tt_descriptions, page);
  NotesAndFinishCells(c, ride_total, total, page);
  page->Raw("</tr>\n");
}

// The longest text of each of the schedule's columns, in characters.
struct ColumnCharacters {
  // No., km, Total km, km/h, Min, Ride, Opens[, Closes]: their longest texts,
  // the headers' words among them.
  std::vector<size_t> numbers;
  // Where, Fuel, TTs, Warnings, Finish: their longest lines.
  std::vector<size_t> texts;
};

// The headers of the text columns, in characters.
constexpr size_t kTextHeaders[] = {5, 4, 3, 8, 6};

ColumnCharacters CharactersOf(const EventSchedule& s, bool rows,
                              const std::unordered_map<std::string, std::string>& tt_descriptions) {
  constexpr size_t kWidestNumber = 12;
  ColumnCharacters columns = {{5, 2, 5, 4, 3, 4, 5}, {5, 0, 0, 0, 0}};
  std::vector<size_t>& numbers = columns.numbers;
  std::vector<size_t>& texts = columns.texts;
  if (rows) numbers.push_back(6);
  for (const ScheduleCheck& c : s.checks) {
    const size_t values[] = {Characters(c.short_label),
                             Characters(c.distance_text),
                             Characters(std::to_string(c.total_distance)),
                             Characters(c.average_text),
                             Characters(c.time_text),
                             Characters(DurationText(c.total_minutes))};
    for (size_t k = 0; k < sizeof values / sizeof values[0]; ++k) {
      numbers[k] = std::max(numbers[k], std::min(values[k], kWidestNumber));
    }
    texts[0] = std::max({texts[0], Characters(c.location), Characters(c.general)});
    if (c.fuel_here) texts[1] = std::max({texts[1], Characters(c.fuel) + 12, size_t{14}});
    for (const std::string& tt : c.tts) {
      const auto found = tt_descriptions.find(Normalized(tt));
      texts[2] =
          std::max(texts[2], Characters(tt) + 1 +
                                 (found == tt_descriptions.end() ? 0 : Characters(found->second)));
    }
    for (const std::string& note : c.notes) texts[3] = std::max(texts[3], Characters(note));
    if (c.has_finish) texts[4] = std::max(texts[4], Characters(FinishText(c)) + 22);
  }
  return columns;
}

// Returns the columns' widths in mm of the page, in the order of the table:
// No., Where, then the numbers, then the other texts.
std::vector<double> ColumnMm(const ColumnCharacters& columns) {
  constexpr double kPageMm = 190, kCharacterMm = 1.95, kPaddingMm = 1.9;
  constexpr size_t kMostWeight = 40;
  std::vector<double> mm;
  double left = kPageMm;
  for (const size_t characters : columns.numbers) {
    mm.push_back(static_cast<double>(characters) * kCharacterMm + kPaddingMm);
    left -= mm.back();
  }
  // Each text column has room for its header; the place counts thrice in
  // sharing the rest, for a place is read at a glance and the rest at leisure.
  const std::vector<size_t>& texts = columns.texts;
  double weights = 0;
  std::vector<double> weight;
  for (size_t k = 0; k < texts.size(); ++k) {
    left -= static_cast<double>(kTextHeaders[k]) * kCharacterMm + kPaddingMm;
    weight.push_back(static_cast<double>(std::min(texts[k], kMostWeight)) * (k == 0 ? 3 : 1));
    weights += weight.back();
  }
  for (size_t k = 0; k < texts.size(); ++k) {
    mm.push_back(static_cast<double>(kTextHeaders[k]) * kCharacterMm + kPaddingMm +
                 (left > 0 && weights > 0 ? left * weight[k] / weights : 0));
  }
  const size_t where = columns.numbers.size();
  std::rotate(mm.begin() + 1, mm.begin() + static_cast<std::ptrdiff_t>(where),
              mm.begin() + static_cast<std::ptrdiff_t>(where) + 1);
  return mm;
}

// The schedule's columns sized to what they hold, as widths of the page: a
// number or time column as wide as its longest value or header word, at the
// schedule's 8 pt in bold (finishes are bold); the text columns share the rest,
// each by how much it holds, an empty one no wider than its header.
std::vector<std::string> ScheduleWidths(
    const EventSchedule& s, bool rows,
    const std::unordered_map<std::string, std::string>& tt_descriptions) {
  const std::vector<double> mm = ColumnMm(CharactersOf(s, rows, tt_descriptions));
  double total = 0;
  for (const double width : mm) total += width;
  std::vector<std::string> widths;
  for (const double width : mm) {
    char text[32];
    snprintf(text, sizeof text, "width: %.1f%%", width * 100 / total);
    widths.push_back(text);
  }
  return widths;
}

void Schedule(const EventSchedule& s, const SheetOptions& options, HtmlPage* page) {
  const bool rows = WithRows(options);
  page->Line("h2", nullptr, "Schedule");
  page->Raw("<table class=\"checks\">\n");
  const std::unordered_map<std::string, std::string> tt_descriptions = TtDescriptions(s);
  Columns(ScheduleWidths(s, rows, tt_descriptions), page);
  std::vector<std::pair<const char*, const char*>> names = {
      {"No.", nullptr},   {"Where", nullptr}, {"km", "number"},   {"Total km", "number"},
      {"km/h", "number"}, {"Min", "number"},  {"Ride", "number"}, {"Opens", nullptr}};
  if (rows) names.push_back({"Closes", nullptr});
  for (const char* name : {"Fuel", "TTs", "Warnings", "Finish"}) names.push_back({name, nullptr});
  HeadRow(names, page);
  page->Raw("<tbody>\n");
  ScheduleRow(StartRow(s), true, options, tt_descriptions, page);
  for (const ScheduleCheck& c : s.checks) ScheduleRow(c, false, options, tt_descriptions, page);
  page->Raw("</tbody>\n</table>\n");
}

// The plot area inside the picture's 720 by 340 units.
constexpr double kPlotLeft = 46, kPlotRight = 700, kPlotTop = 16, kPlotBottom = 300;
// About how wide a character of the chart's bold 9-unit labels is, and the
// gap between a point and the grade beside it.
constexpr double kLabelCharacter = 5.6, kLabelGap = 6;

void SvgText(const std::string& text, HtmlAttributes attributes, HtmlPage* page) {
  page->Open("text", attributes);
  page->Text(text);
  page->Raw("</text>");
}

void GridLine(double x1, double y1, double x2, double y2, HtmlPage* page) {
  page->Open("line", {{"x1", Coordinate(x1)},
                      {"y1", Coordinate(y1)},
                      {"x2", Coordinate(x2)},
                      {"y2", Coordinate(y2)},
                      {"stroke", "#000"},
                      {"stroke-width", "0.3"},
                      {"stroke-dasharray", "2,3"}});
  page->Raw("</line>");
}

// Returns the width a label of the chart takes, in the picture's units.
double LabelWidth(const std::string& text) {
  return static_cast<double>(Characters(text)) * kLabelCharacter;
}

// Minutes of the day across, km up: where the schedule's values go in the picture.
struct ChartScale {
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0, sx = 1, sy = 1;
  double X(double minutes) const { return kPlotLeft + (minutes - x0) * sx; }
  double Y(double km) const { return kPlotBottom - (km - y0) * sy; }
};

// The scale that holds every check, with room around the line so that the
// first point stays off the axes, and room on the right for the grades that
// finish there, written to the right of their points.
ChartScale ScaleFor(const EventSchedule& s) {
  ChartScale scale;
  double& x0 = scale.x0;
  double& x1 = scale.x1;
  double& y0 = scale.y0;
  double& y1 = scale.y1;
  x0 = x1 = s.key;
  for (const ScheduleCheck& c : s.checks) {
    x0 = std::min(x0, static_cast<double>(c.opens_on));
    x1 = std::max(x1, static_cast<double>(c.opens_on));
    y0 = std::min(y0, static_cast<double>(c.total_distance));
    y1 = std::max(y1, static_cast<double>(c.total_distance));
  }
  if (x1 <= x0) x1 = x0 + 60;
  if (y1 <= y0) y1 = y0 + 10;
  const double x_room = (x1 - x0) * 0.02, y_room = (y1 - y0) * 0.06;
  x0 -= x_room;
  x1 += 2 * x_room;
  y1 += y_room;
  const double width = kPlotRight - kPlotLeft;
  // A grade label as wide as half the plot at most makes room; a longer one is cut.
  double reach = x1;
  for (const ScheduleCheck& c : s.checks) {
    if (!HasText(c.grade)) continue;
    const double label = std::min(LabelWidth(FinishText(c)) + kLabelGap + 4, width / 2);
    reach = std::max(reach, x0 + (static_cast<double>(c.opens_on) - x0) * width / (width - label));
  }
  x1 = reach;
  scale.sx = width / (x1 - x0);
  scale.sy = (kPlotBottom - kPlotTop) / (y1 - y0);
  return scale;
}

// The time of day under the plot: the start and the finish in bold, each hour
// between as a grid line, labelled where its label keeps clear of theirs.
void TimeAxis(const EventSchedule& s, const ChartScale& scale, HtmlPage* page) {
  const std::vector<TimeMark> marks = ChartTimeMarks(s);
  std::vector<double> ends;  // where the start's and the finish's labels stand
  for (const TimeMark& mark : marks) {
    if (mark.kind != TimeMarkKind::kHour)
      ends.push_back(scale.X(static_cast<double>(mark.minutes)));
  }
  // Two labels of "hh:mm" centred closer than this would touch.
  constexpr double kLabelSpace = 34;
  for (const TimeMark& mark : marks) {
    const double x = scale.X(static_cast<double>(mark.minutes));
    const std::string text = ClockText(MinuteOfDay(mark.minutes));
    if (mark.kind != TimeMarkKind::kHour) {
      page->Open("line", {{"x1", Coordinate(x)},
                          {"y1", Coordinate(kPlotTop)},
                          {"x2", Coordinate(x)},
                          {"y2", Coordinate(kPlotBottom + 4)},
                          {"stroke", "#000"},
                          {"stroke-width", "0.6"}});
      page->Raw("</line>");
      SvgText(text,
              {{"class", mark.kind == TimeMarkKind::kStart ? "start-time" : "finish-time"},
               {"x", Coordinate(x)},
               {"y", "314"},
               {"text-anchor", "middle"},
               {"font-weight", "bold"}},
              page);
      continue;
    }
    GridLine(x, kPlotTop, x, kPlotBottom, page);
    bool clear = true;
    for (const double end : ends) clear = clear && std::fabs(x - end) >= kLabelSpace;
    if (clear) {
      SvgText(text,
              {{"class", "hour"}, {"x", Coordinate(x)}, {"y", "314"}, {"text-anchor", "middle"}},
              page);
    }
  }
}

// The km up the left side, a grid line at every step.
void DistanceAxis(const ChartScale& scale, HtmlPage* page) {
  const double km_step = std::ceil((scale.y1 - scale.y0) / 8 / 10) * 10;
  for (double km = std::ceil(scale.y0 / 10) * 10; km <= scale.y1; km += km_step) {
    GridLine(kPlotLeft, scale.Y(km), kPlotRight, scale.Y(km), page);
    SvgText(Coordinate(km),
            {{"x", "42"}, {"y", Coordinate(scale.Y(km) + 3)}, {"text-anchor", "end"}}, page);
  }
}

// A leg from (ax, ay) to (bx, by), thousands of them: written piece by piece.
void Leg(double ax, double ay, double bx, double by, std::string* out) {
  *out += "<line x1=\"";
  AppendCoordinate(ax, out);
  *out += "\" y1=\"";
  AppendCoordinate(ay, out);
  *out += "\" x2=\"";
  AppendCoordinate(bx, out);
  *out += "\" y2=\"";
  AppendCoordinate(by, out);
  *out += "\" stroke=\"#000\" stroke-width=\"1\"></line>";
}

// A grade finish: a black square, the grades below and right of it, where
// neither leg runs (the route climbs to the right).
void FinishPoint(const ScheduleCheck& c, double bx, double by, HtmlPage* page) {
  page->Open("rect", {{"class", "finish"},
                      {"x", Coordinate(bx - 3.5)},
                      {"y", Coordinate(by - 3.5)},
                      {"width", "7"},
                      {"height", "7"},
                      {"fill", "#000"}});
  page->Raw("</rect>");
  SvgText(FinishText(c),
          {{"class", "grade"},
           {"x", Coordinate(bx + kLabelGap)},
           {"y", Coordinate(by + 13)},
           {"font-weight", "bold"}},
          page);
}

// The route: a leg per check, a point at each, the checks labelled above and
// left of their points (one in so many when there are hundreds), every finish.
void RouteLine(const EventSchedule& s, const ChartScale& scale, HtmlPage* page) {
  page->Open("circle", {{"cx", Coordinate(scale.X(s.key))},
                        {"cy", Coordinate(scale.Y(0))},
                        {"r", "3"},
                        {"fill", "#fff"},
                        {"stroke", "#000"}});
  page->Raw("</circle>");
  const size_t label_every = (s.checks.size() + 39) / 40;
  double ax = scale.X(s.key), ay = scale.Y(0);
  std::string& out = page->out;
  for (size_t k = 0; k < s.checks.size(); ++k) {
    const ScheduleCheck& c = s.checks[k];
    const double bx = scale.X(static_cast<double>(c.opens_on)), by = scale.Y(c.total_distance);
    Leg(ax, ay, bx, by, &out);
    const bool finish = HasText(c.grade);
    if (finish) {
      FinishPoint(c, bx, by, page);
    } else {
      out += "<circle cx=\"";
      AppendCoordinate(bx, &out);
      out += "\" cy=\"";
      AppendCoordinate(by, &out);
      out += "\" r=\"2.5\" fill=\"#fff\" stroke=\"#000\"></circle>";
    }
    if (finish || (k + 1) % label_every == 0 || k + 1 == s.checks.size()) {
      SvgText(c.short_label,
              {{"class", "point"},
               {"x", Coordinate(bx - 4)},
               {"y", Coordinate(by - 5)},
               {"text-anchor", "end"}},
              page);
    }
    ax = bx;
    ay = by;
  }
}

// Total distance against the time of day: a point per check, a line per leg.
void Chart(const EventSchedule& s, HtmlPage* page) {
  const ChartScale scale = ScaleFor(s);
  // The heading, the picture and its caption are kept on one page.
  page->Raw("<div class=\"chart\">\n");
  page->Line("h2", nullptr, "Schedule chart");
  page->Raw(
      "<svg class=\"chart\" viewBox=\"0 0 720 340\" role=\"img\">"
      "<title>Total distance against time of day</title>\n"
      "<rect x=\"46\" y=\"16\" width=\"654\" height=\"284\" fill=\"none\" stroke=\"#000\" "
      "stroke-width=\"1\"></rect>");
  TimeAxis(s, scale, page);
  DistanceAxis(scale, page);
  SvgText("time of day", {{"x", "700"}, {"y", "336"}, {"text-anchor", "end"}}, page);
  SvgText("km", {{"x", "4"}, {"y", "10"}}, page);
  RouteLine(s, scale, page);
  page->Raw("</svg>\n");
  page->Line("p", "small",
             "Each point is a check, labelled with its number; the slope of each leg is its speed. "
             "Black squares are grade finishes, with the grades beside them. The start and the "
             "last check's opening are in bold under the line.");
  page->Raw("</div>\n");
}

void Grades(const EventSchedule& s, HtmlPage* page) {
  if (s.finishes.empty()) return;
  page->Line("h2", nullptr, "Grades");
  page->Raw("<table class=\"grades\">\n");
  Columns({"width: 22%", "width: 12%", "width: 46%", "width: 10%", "width: 10%"}, page);
  HeadRow({{"Grade", nullptr},
           {"Finishes at", nullptr},
           {"Where", nullptr},
           {"km", "number"},
           {"Ride", "number"}},
          page);
  page->Raw("<tbody>\n");
  for (const GradeFinish& finish : s.finishes) {
    const ScheduleCheck& c = s.checks[finish.check];
    page->Raw("<tr>\n");
    page->Line("td", nullptr, finish.grade);
    page->Line("td", nullptr, c.label);
    page->Line("td", nullptr, c.location);
    page->Line("td", "number", std::to_string(c.total_distance));
    page->Line("td", "number", DurationText(c.total_minutes));
    page->Raw("</tr>\n");
  }
  page->Raw("</tbody>\n</table>\n");
}

constexpr int kDueColumns = 6;

// The crew's times: opening, the last row's due time, closing.
void CrewTimes(const Post& post, const SheetOptions& options, HtmlPage* page) {
  page->Raw("<p class=\"crew-times\">Opens <strong>");
  page->Raw(ClockText(post.opens));
  page->Raw("</strong>; last row ");
  page->Raw(std::to_string(options.rows));
  page->Raw(" due <strong>");
  page->Raw(ClockText(DueAt(post, options.rows)));
  page->Raw("</strong>; closes <strong>");
  page->Raw(Closes(options, post.opens));
  page->Raw("</strong> (late limit ");
  page->Raw(std::to_string(options.late));
  page->Raw(" minutes).</p>\n");
}

// What a crew needs to know of its post: the grades finishing there, its fuel
// dump, the TTs on the way in, and the warnings of the section.
void CrewFacts(const EventSchedule& s, const Post& post, HtmlPage* page) {
  page->Raw("<ul class=\"crew-facts\">\n");
  const ScheduleCheck* c = post.check >= 0 ? &s.checks[static_cast<size_t>(post.check)] : nullptr;
  if (c && !c->grades.empty()) {
    page->Between("<li>Finish of grade", c->grades.size() == 1 ? "" : "s", " <strong>");
    page->Text(Joined(c->grades, ", "));
    page->Raw("</strong>: their riders end here.</li>\n");
  } else {
    page->Raw("<li>No grade finishes here.</li>\n");
  }
  for (const RouteStop& stop : post.stops) {
    page->Raw("<li>");
    if (stop.kind == StopKind::kFuel) {
      page->Between("Fuel dump <strong>", stop.name, "</strong>");
      if (HasText(stop.position)) page->Text(" (" + stop.position + ")");
    } else {
      page->Between("TT <strong>", stop.name, "</strong> on the way in");
    }
    if (HasText(stop.description)) page->Text(": " + stop.description);
    page->Raw("</li>\n");
  }
  if (c) {
    for (const std::string& note : c->notes) page->Between("<li>Warning: ", note, "</li>\n");
  }
  page->Raw("</ul>\n");
}

// The riders due, row by row, each number with a box to write its arrival
// minute in: the order the arrivals are typed in from.
void ArrivalTable(const Post& post, const SheetOptions& options, const RaceDay& day,
                  HtmlPage* page) {
  const std::vector<std::vector<size_t>> due =
      RidersDue(day, post.check, options.first_row, options.rows);
  page->Raw("<table class=\"arrivals\">\n");
  Columns({"width: 8%", "width: 12%", "width: 80%"}, page);
  HeadRow({{"Row", "number"}, {"Due", nullptr}, {"Riders: arrival minute", nullptr}}, page);
  page->Raw("<tbody>\n");
  for (int row = options.first_row; row <= options.rows; ++row) {
    // A row with nobody due stays, for a late entry to be written in.
    const std::vector<size_t>& riders = due[static_cast<size_t>(row - options.first_row)];
    page->Raw("<tr>\n<td class=\"number\">");
    page->Raw(std::to_string(row));
    page->Raw("</td>\n<td class=\"due\">");
    page->Raw(ClockText(DueAt(post, row)));
    page->Raw("</td>\n<td class=\"arrivals\">");
    for (const size_t rider : riders) {
      page->Between("<span class=\"arrival\"><span class=\"arrival-number\">",
                    day.riders[rider].number, "</span><span class=\"box\"></span></span>");
    }
    page->Raw("</td>\n</tr>\n");
  }
  page->Raw("</tbody>\n</table>\n");
  page->Raw(
      "<p class=\"marshal\">Marshal's name <span class=\"write-line\"></span> Signature "
      "<span class=\"write-line\"></span></p>\n");
}

// The due times of every row, running down six columns of row and due time.
void DueTable(const Post& post, const SheetOptions& options, HtmlPage* page) {
  page->Raw("<table class=\"due-times\">\n<thead><tr>\n");
  for (int i = 0; i < kDueColumns; ++i) page->Raw("<th>Row</th>\n<th>Due</th>\n");
  page->Raw("</tr></thead>\n<tbody>\n");
  const int lines = (options.rows - options.first_row + kDueColumns) / kDueColumns;
  for (int line = 0; line < lines; ++line) {
    page->Raw("<tr>\n");
    for (int column = 0; column < kDueColumns; ++column) {
      const int row = options.first_row + line + column * lines;
      if (row > options.rows) {
        page->Raw("<td></td>\n<td></td>\n");
        continue;
      }
      page->Raw("<td>");
      page->Raw(std::to_string(row));
      page->Raw("</td>\n<td>");
      page->Raw(ClockText(DueAt(post, row)));
      page->Raw("</td>\n");
    }
    page->Raw("</tr>\n");
  }
  page->Raw("</tbody>\n</table>\n");
}

// The crew's sheet of one post: its times and, with riders, what the crew
// must know and a box for each rider's arrival; without, every row's due time.
void CrewSheet(const EventSchedule& s, const Post& post, const SheetOptions& options,
               const RaceDay* day, HtmlPage* page) {
  page->Raw("<section class=\"crew\">");
  page->Line("h2", nullptr,
             HasText(post.location) ? post.label + ": " + post.location : post.label);
  CrewTimes(post, options, page);
  if (day) {
    CrewFacts(s, post, page);
    ArrivalTable(post, options, *day, page);
  } else {
    DueTable(post, options, page);
  }
  page->Raw("</section>\n");
}

// The crew sheets of the start and every check, and a card for each row with
// its due time at each of them.
void RowSections(const EventSchedule& s, const SheetOptions& options, const RaceDay* day,
                 HtmlPage* page) {
  const std::vector<Post> posts = day ? day->posts : PostsOf(s);
  if (day) StartList(*day, page);
  page->Raw("<div class=\"crews\">\n");
  for (const Post& post : posts) CrewSheet(s, post, options, day, page);
  if (day) {
    page->Raw("</div>\n");
    TimeCards(s, *day, options.late, page);
    return;
  }
  page->Raw("</div>\n<div class=\"cards\">\n<h2>Rider cards</h2>\n");
  for (int row = options.first_row; row <= options.rows; ++row) {
    page->Raw("<div class=\"card\">\n<strong>Row ");
    page->Raw(std::to_string(row));
    page->Raw("</strong>:");
    for (const Post& post : posts) {
      page->Raw(" <span class=\"due\"><b>");
      page->Text(post.short_label);
      page->Raw("</b> ");
      page->Raw(ClockText(DueAt(post, row)));
      page->Raw("</span>");
    }
    page->Raw("\n</div>\n");
  }
  page->Raw("</div>\n");
}

// A list under its heading: a table of two columns.
void ListTable(const char* heading, const char* cls, const char* first, const char* second,
               const std::vector<std::pair<std::string, std::string>>& rows, HtmlPage* page) {
  page->Line("h2", nullptr, heading);
  page->Open("table", {{"class", cls}});
  page->Raw("\n");
  Columns({"width: 12%", "width: 88%"}, page);
  HeadRow({{first, nullptr}, {second, nullptr}}, page);
  page->Raw("<tbody>\n");
  for (const auto& row : rows) {
    page->Raw("<tr>\n");
    page->Line("td", nullptr, row.first);
    page->Line("td", nullptr, row.second);
    page->Raw("</tr>\n");
  }
  page->Raw("</tbody>\n</table>\n");
}

void Lists(const EventSchedule& s, HtmlPage* page) {
  if (!s.fuel_dumps.empty()) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const FuelDumpEntry& entry : s.fuel_dumps) rows.emplace_back(entry.fuel, entry.location);
    ListTable("Fuel dumps", "fuel-dumps", "Fuel dump", "How riders know it", rows, page);
  }
  if (!s.tts.empty()) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const TtEntry& entry : s.tts) rows.emplace_back(Joined(entry.tts, ", "), entry.location);
    ListTable("Timed tests", "tts", "TT", "Description", rows, page);
  }
}

}  // namespace

std::string HtmlSheet(const EventSchedule& s, const SheetOptions& options, const RaceDay* day) {
  HtmlPage page;
  // About what the page comes to, so the text grows in few steps.
  size_t room = 8000 + 900 * s.checks.size();
  if (WithRows(options)) {
    room += (s.checks.size() + 1) *
            (800 + 60 * static_cast<size_t>(options.rows - options.first_row + 1));
  }
  page.out.reserve(room);
  std::string title = Normalized(s.title);
  if (title.empty()) title = "Route sheet";
  page.Raw(
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width\">\n");
  page.Line("title", nullptr, title);
  page.Raw("<style>\n");
  page.Raw(kSheetCss);
  page.Raw("@page { @top-center { content: \"");
  page.out += CssString(title);
  page.Raw("\"; font: 8pt sans-serif; } }\n</style>\n</head>\n<body>\n");
  Header(s, options, &page);
  Warnings(s, day, &page);
  if (s.has_start) Schedule(s, options, &page);
  if (!s.checks.empty()) Chart(s, &page);
  Grades(s, &page);
  if (WithRows(options) && s.has_start) RowSections(s, options, day, &page);
  Lists(s, &page);
  page.Raw("</body>\n</html>\n");
  return page.out;
}
