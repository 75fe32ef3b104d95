// The route sheet made by rallyplan-sheet itself: the result tree rallyplan.xsl
// builds from the walk over the checks, built here element for element in the
// stylesheet's order and written out as libxslt writes it.
#include "sheet/sheet_render.h"

#include <cmath>
#include <utility>
#include <vector>

#include "sheet/html_tree.h"
#include "sheet/row_sections.h"
#include "sheet/sheet_walk.h"
#include "sheet_style.h"  // made from the stylesheet

namespace {

// Builds the route sheet of an event document as HTML or CSV. RenderSheet has ReadEventSheet fill
// an EventSheet, then passes it to Csv, which appends records to a string, or to Html, which grows
// one HtmlTree section by section in page order and turns it into text at the end. Many figures in
// the check records are text, and StringNumber makes them numbers where a time or coordinate is
// computed. When rows are asked for, Html leaves a template of opening times in the page, which
// ExpandRowSections works from afterwards, so that step has to come last.
bool WithRows(const SheetOptions& options) { return options.rows >= 0; }

// Numbers are written as XPath writes them, so a whole one has no decimal point: 46 gives "46".
std::string Text(double value) { return XPathNumber(value); }

using Node = HtmlTree::Node;

// Serves for paragraphs and spans as well as table cells. A null cls leaves the class attribute
// out, and the node is returned so that callers can add more to it.
Node Cell(HtmlTree* tree, Node row, const char* name, const char* cls, const std::string& text) {
  Node cell = tree->Add(row, name);
  if (cls) tree->Set(cell, "class", cls);
  tree->Text(cell, text);
  return cell;
}

// Adds items and separators to the tree as they come; JoinedText follows the same rule but returns
// one string, for CSV fields and cells filled in one go. An empty list gives nothing in either.
void Joined(HtmlTree* tree, Node parent, const std::vector<std::string>& items, const char* between) {
  for (size_t k = 0; k < items.size(); ++k) {
    if (k > 0) tree->Text(parent, between);
    tree->Text(parent, items[k]);
  }
}

std::string JoinedText(const std::vector<std::string>& items, const char* between) {
  std::string out;
  for (size_t k = 0; k < items.size(); ++k) {
    if (k > 0) out += between;
    out += items[k];
  }
  return out;
}

// The inside of a CSS string: backslash, quote and "<" escaped.
std::string CssString(const std::string& text) {
  std::string out;
  for (char c : text) {
    // Inside a style element "</style" would end the element even within a CSS string, so "<" goes
    // out as its hex escape. The space closes the escape: "<b" becomes "\3c b", where "\3cb" would
    // be read as one other character.
    if (c == '<') {
      out += "\\3c ";
    } else if (c == '\\' || c == '"') {
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
  return out;
}

// The last row is due `rows` minutes after the check opens, and the late limit runs from there. A
// check that opens at minute 540 (9:00) with rows 20 and late 60 closes at minute 620, 10:20. It
// makes sense only when rows is not negative, so callers test WithRows first.
std::string Closes(const SheetOptions& options, double opens) {
  return TimeOfDay(opens + options.rows + options.late);
}

void Header(HtmlTree* tree, Node body, const EventSheet& event, const SheetOptions& options) {
  Node h1 = tree->Add(body, "h1");
  tree->Set(h1, "class", "title");
  tree->Text(h1, event.title);
  Cell(tree, body, "p", "date", event.date);
  if (!event.series.empty()) {
    Node p = Cell(tree, body, "p", "series", "Series: ");
    Joined(tree, p, event.series, ", ");
  }
  if (event.has_start) {
    Node p = Cell(tree, body, "p", "start", "Key time ");
    Node strong = tree->Add(p, "strong");
    // With no start_clock to format, the text of start_open is shown as it stands.
    tree->Text(strong, event.start_clock.empty() ? event.start_open : TimeOfDay(StringNumber(event.start_clock)));
    // NormalizeSpace serves only for the test, so a location of nothing but spaces counts as
    // missing while a real one is printed unchanged.
    if (!NormalizeSpace(event.start_location).empty()) {
      tree->Text(p, ", start at ");
      tree->Text(p, event.start_location);
    }
  }
  if (WithRows(options)) {
    const std::string last = Text(options.rows), late = Text(options.late);
    Cell(tree, body, "p", "rows",
         "Due times for row " + Text(options.first_row) + " to row " + last + "; late limit " + late +
             " minutes. Row r is due at a check r minutes after it opens; the check closes " + late +
             " minutes after row " + last + " is due.");
  }
}

void Warnings(HtmlTree* tree, Node body, const EventSheet& event) {
  // Looks through the findings first, so that a plan without warnings gets neither the heading nor
  // an empty list. The list below keeps the order start, checks, unused entries.
  bool any = !event.start_finding.empty() || !event.unused_findings.empty();
  for (const CheckRecord& r : event.checks) any = any || !r.findings.empty();
  if (!any) return;
  tree->Text(tree->Add(body, "h2"), "Plan warnings");
  Node list = tree->Add(body, "ul");
  tree->Set(list, "class", "warnings");
  if (!event.start_finding.empty()) tree->Text(tree->Add(list, "li"), event.start_finding);
  for (const CheckRecord& r : event.checks) {
    for (const std::string& finding : r.findings) tree->Text(tree->Add(list, "li"), finding);
  }
  for (const std::string& finding : event.unused_findings) tree->Text(tree->Add(list, "li"), finding);
}

// Each width is a whole style declaration, one for each column, so the list must be as long as the
// names given to HeadRow.
void Columns(HtmlTree* tree, Node table, const std::vector<const char*>& widths) {
  Node group = tree->Add(table, "colgroup");
  for (const char* width : widths) tree->Set(tree->Add(group, "col"), "style", width);
}

// Each pair is the heading's text and its class, null for none.
void HeadRow(HtmlTree* tree, Node table, const std::vector<std::pair<const char*, const char*>>& names) {
  Node row = tree->Add(tree->Add(table, "thead"), "tr");
  for (const auto& name : names) Cell(tree, row, "th", name.second, name.first);
}

// The cells follow the order of the headings in Schedule: twelve, or thirteen with Closes. A cell
// added, dropped or moved here needs the same change in the widths, the headings and the start row
// there.
void ScheduleRow(HtmlTree* tree, Node body, const CheckRecord& r, const SheetOptions& options) {
  const CheckTexts& c = r.texts;
  const std::string ride = Duration(StringNumber(r.ride));
  Node row = tree->Add(body, "tr");
  if (c.has_finish) tree->Set(row, "class", "finish");
  Cell(tree, row, "td", nullptr, r.short_label);
  Node where = Cell(tree, row, "td", nullptr, c.location);
  if (!NormalizeSpace(c.general).empty()) {
    tree->Add(where, "br");
    Cell(tree, where, "span", "small", c.general);
  }
  Cell(tree, row, "td", "number", c.distance);
  Cell(tree, row, "td", "number", r.km);
  Cell(tree, row, "td", "number", c.average);
  Cell(tree, row, "td", "number", c.time);
  Cell(tree, row, "td", "number", ride);
  Cell(tree, row, "td", "time", TimeOfDay(StringNumber(r.opens)));
  if (WithRows(options)) Cell(tree, row, "td", "time", Closes(options, StringNumber(r.opens)));
  // The cell is added even when there is no fuel, or the cells after it would move one column to
  // the left.
  Node fuel = tree->Add(row, "td");
  if (!NormalizeSpace(c.fuel).empty()) {
    tree->Text(fuel, c.fuel);
    if (c.has_position) {
      const std::string& text = c.position;
      tree->Text(fuel, " ");
      Node span = tree->Add(fuel, "span");
      // "(before)" stays whole; a long text may still break to fit.
      if (Characters(text) <= 12) tree->Set(span, "class", "token");
      tree->Text(span, "(" + text + ")");
    }
    tree->Add(fuel, "br");
    // The distance counts from the start or from the last fuel; any value of r.from other than
    // "the start" is shown as "fuel", as in "35 km since fuel".
    Cell(tree, fuel, "span", "small", r.fuel + " km since " + (r.from == "the start" ? "the start" : "fuel"));
  }
  tree->Text(tree->Add(row, "td"), JoinedText(c.tts, ", "));
  Node warnings = tree->Add(row, "td");
  for (size_t k = 0; k < c.notes.size(); ++k) {
    if (k > 0) tree->Add(warnings, "br");
    tree->Text(warnings, c.notes[k]);
  }
  Node finish = tree->Add(row, "td");
  // Checks without a finish keep an empty cell here, which holds the column in place.
  if (c.has_finish) {
    tree->Text(finish, c.grade);
    tree->Text(finish, " finish: ");
    Cell(tree, finish, "span", "token", "ride " + ride);
    tree->Text(finish, ", " + r.km + " km");
  }
}

void Schedule(HtmlTree* tree, Node parent, const EventSheet& event, const SheetOptions& options) {
  const bool rows = WithRows(options);
  Node table = tree->Add(parent, "table");
  tree->Set(table, "class", "checks");
  // The widths add up to 100% with the Closes column and to 93% without it, so a further column
  // has to take its share from the others.
  std::vector<const char*> widths = {"width: 6%", "width: 14%", "width: 5%", "width: 6%", "width: 5%",
                                     "width: 5%", "width: 6%",  "width: 7%"};
  if (rows) widths.push_back("width: 7%");
  for (const char* w : {"width: 10%", "width: 6%", "width: 11%", "width: 12%"}) widths.push_back(w);
  Columns(tree, table, widths);
  std::vector<std::pair<const char*, const char*>> names = {
      {"No.", nullptr},         {"Where", nullptr},       {"km", "number"},     {"Total km", "number"},
      {"km/h", "number"},       {"Min", "number"},        {"Ride", "number"},   {"Opens", nullptr}};
  if (rows) names.push_back({"Closes", nullptr});
  for (const char* name : {"Fuel", "TTs", "Warnings", "Finish"}) names.push_back({name, nullptr});
  HeadRow(tree, table, names);
  Node body = tree->Add(table, "tbody");
  // The start is no check record, so its row is written by hand: 0 km, a ride of 0:00 and the key
  // time as its opening.
  Node start = tree->Add(body, "tr");
  tree->Set(start, "class", "start");
  Cell(tree, start, "td", "token", "Start");
  Cell(tree, start, "td", nullptr, event.start_location);
  Cell(tree, start, "td", "number", "");
  Cell(tree, start, "td", "number", "0");
  Cell(tree, start, "td", "number", "");
  Cell(tree, start, "td", "number", "");
  Cell(tree, start, "td", "number", "0:00");
  Cell(tree, start, "td", "time", TimeOfDay(event.key));
  if (rows) Cell(tree, start, "td", "time", Closes(options, event.key));
  // Empty cells for Fuel, TTs, Warnings and Finish.
  for (int k = 0; k < 4; ++k) tree->Add(start, "td");
  for (const CheckRecord& r : event.checks) ScheduleRow(tree, body, r, options);
}

// The plot area inside the picture's 720 by 340 units.
constexpr double kPlotLeft = 46, kPlotRight = 700, kPlotTop = 16, kPlotBottom = 300;

// Returns the new node, so that a text element can be given its text in the same statement.
Node Svg(HtmlTree* tree, Node parent, const char* name,
         std::initializer_list<std::pair<const char*, std::string>> attributes) {
  Node node = tree->Add(parent, name);
  for (const auto& a : attributes) tree->Set(node, a.first, a.second);
  return node;
}

// Rounds to one decimal: 123.456 becomes 1234.56, then 1235, then 123.5. That keeps the attributes
// short.
double Coordinate(double v) { return Round(v * 10) / 10; }

// Plots minutes of the day across and total km upwards. SVG counts y downwards, so heights are
// subtracted from kPlotBottom. The caller leaves the chart out when there are no checks.
void Chart(HtmlTree* tree, Node body, const EventSheet& event) {
  const std::vector<CheckRecord>& records = event.checks;
  const double x0 = event.lo_clock;
  const double hi_clock = event.hi_clock;
  // When hi_clock equals lo_clock the axis gets an hour: 480 and 480 give an x1 of 540. Otherwise
  // sx would divide by zero.
  const double x1 = hi_clock + 60 * (hi_clock <= x0 ? 1 : 0);
  const double lo_km = event.lo_km, hi_km = event.hi_km;
  // The km axis begins at 0 even if the lowest figure is 12; only a negative lo_km moves it down.
  const double y0 = lo_km * (lo_km < 0 ? 1 : 0);
  // The same guard for sy: a highest figure of 0 km gives an axis of 10 km.
  const double y1 = hi_km + 10 * (hi_km <= y0 ? 1 : 0);
  // Picture units per minute: 654 units over a day of 600 minutes make 1.09.
  const double sx = (kPlotRight - kPlotLeft) / (x1 - x0);
  const double sy = (kPlotBottom - kPlotTop) / (y1 - y0);
  // Spaces the labels so that a long event stays readable: up to 40 checks give 1, a label for
  // each, and 100 checks give ceil(2.5), which is 3.
  const double label_every = ceil(static_cast<double>(records.size()) / 40);
  Node svg = Svg(tree, body, "svg", {{"class", "chart"}, {"viewBox", "0 0 720 340"}, {"role", "img"}});
  tree->Text(tree->Add(svg, "title"), "Total distance against time of day");
  Svg(tree, svg, "rect",
      {{"x", Text(kPlotLeft)}, {"y", Text(kPlotTop)}, {"width", Text(kPlotRight - kPlotLeft)},
       {"height", Text(kPlotBottom - kPlotTop)}, {"fill", "none"}, {"stroke", "#000"}, {"stroke-width", "1"}});
  // Keeps the hour lines to about a dozen: 600 minutes give a step of 1 hour, 1500 minutes give
  // ceil(25 / 12), which is 3.
  const double hour_step = ceil((x1 - x0) / 60 / 12);
  // Begins at the first whole hour on the axis: an x0 of 490 gives hour 9. The test on hour_step
  // ends the loop when the step is zero or not a number, where adding it would never pass x1.
  for (double hour = ceil(x0 / 60); hour * 60 <= x1 && hour_step > 0; hour = hour + hour_step) {
    const std::string x = Text(Coordinate(kPlotLeft + (hour * 60 - x0) * sx));
    Svg(tree, svg, "line",
        {{"x1", x}, {"y1", Text(kPlotTop)}, {"x2", x}, {"y2", Text(kPlotBottom)}, {"stroke", "#000"},
         {"stroke-width", "0.3"}, {"stroke-dasharray", "2,3"}});
    tree->Text(Svg(tree, svg, "text", {{"x", x}, {"y", "314"}, {"text-anchor", "middle"}}), TimeOfDay(hour * 60));
  }
  // Steps are multiples of 10 km: an axis of 150 km gives 18.75, rounded up to 20, so lines at 0,
  // 20 and on to 140.
  const double km_step = ceil((y1 - y0) / 8 / 10) * 10;
  for (double km = ceil(y0 / 10) * 10; km <= y1 && km_step > 0; km = km + km_step) {
    const double y = Coordinate(kPlotBottom - (km - y0) * sy);
    Svg(tree, svg, "line",
        {{"x1", Text(kPlotLeft)}, {"y1", Text(y)}, {"x2", Text(kPlotRight)}, {"y2", Text(y)},
         {"stroke", "#000"}, {"stroke-width", "0.3"}, {"stroke-dasharray", "2,3"}});
    tree->Text(Svg(tree, svg, "text", {{"x", Text(kPlotLeft - 4)}, {"y", Text(y + 3)}, {"text-anchor", "end"}}),
               Text(km));
  }
  tree->Text(Svg(tree, svg, "text", {{"x", Text(kPlotRight)}, {"y", "336"}, {"text-anchor", "end"}}),
             "time of day");
  tree->Text(Svg(tree, svg, "text", {{"x", "4"}, {"y", "10"}}), "km");
  // The start lies at the key time and 0 km. That is kPlotBottom - (0 - y0) * sy, hence the plus
  // sign; with y0 at 0 the circle sits on the bottom line.
  Svg(tree, svg, "circle",
      {{"cx", Text(Coordinate(kPlotLeft + (event.key - x0) * sx))}, {"cy", Text(Coordinate(kPlotBottom + y0 * sy))},
       {"r", "3"}, {"fill", "#fff"}, {"stroke", "#000"}});
  for (size_t k = 0; k < records.size(); ++k) {
    const CheckRecord& r = records[k];
    // The leg to this check begins at the previous opening time and at km less d, so each line can
    // be drawn from its own record alone.
    const double km = StringNumber(r.km), d = StringNumber(r.d);
    const double ax = Coordinate(kPlotLeft + (StringNumber(r.prev_opens) - x0) * sx);
    const double ay = Coordinate(kPlotBottom - (km - d - y0) * sy);
    const double bx = Coordinate(kPlotLeft + (StringNumber(r.opens) - x0) * sx);
    const double by = Coordinate(kPlotBottom - (km - y0) * sy);
    const std::string grade = NormalizeSpace(r.texts.grade);
    Svg(tree, svg, "line",
        {{"x1", Text(ax)}, {"y1", Text(ay)}, {"x2", Text(bx)}, {"y2", Text(by)}, {"stroke", "#000"},
         {"stroke-width", "1"}});
    if (!grade.empty()) {
      // The offsets of 3.5 centre the square, 7 units wide, on the point.
      Svg(tree, svg, "rect",
          {{"class", "finish"}, {"x", Text(bx - 3.5)}, {"y", Text(by - 3.5)}, {"width", "7"}, {"height", "7"},
           {"fill", "#000"}});
      tree->Text(Svg(tree, svg, "text",
                     {{"class", "grade"}, {"x", Text(bx - 5)}, {"y", Text(by + 13)}, {"text-anchor", "end"},
                      {"font-weight", "bold"}}),
                 grade);
    } else {
      Svg(tree, svg, "circle",
          {{"cx", Text(bx)}, {"cy", Text(by)}, {"r", "2.5"}, {"fill", "#fff"}, {"stroke", "#000"}});
    }
    // Finishes and the last check are labelled whatever their number; the others only when r.i is
    // a multiple of label_every, such as 3, 6 and 9 for a step of 3.
    if (!grade.empty() || fmod(StringNumber(r.i), label_every) == 0 || k + 1 == records.size()) {
      tree->Text(Svg(tree, svg, "text",
                     {{"class", "point"}, {"x", Text(bx - 4)}, {"y", Text(by - 5)}, {"text-anchor", "end"}}),
                 r.short_label);
    }
  }
  // The line break and the spaces after it are part of the text that is written; a browser shows
  // them as one space.
  Cell(tree, body, "p", "small",
       "Each point is a check, labelled with its number; the slope of each leg is its\n"
       "      speed. Black squares are grade finishes, with the grade beside them.");
}

void Grades(HtmlTree* tree, Node body, const std::vector<CheckRecord>& records) {
  // Without a grade on any check, both the heading and the table are left out.
  bool any = false;
  for (const CheckRecord& r : records) any = any || r.texts.has_grade;
  if (!any) return;
  tree->Text(tree->Add(body, "h2"), "Grades");
  Node table = tree->Add(body, "table");
  tree->Set(table, "class", "grades");
  Columns(tree, table, {"width: 22%", "width: 12%", "width: 46%", "width: 10%", "width: 10%"});
  HeadRow(tree, table,
          {{"Grade", nullptr}, {"Finishes at", nullptr}, {"Where", nullptr}, {"km", "number"}, {"Ride", "number"}});
  Node rows = tree->Add(table, "tbody");
  for (const CheckRecord& r : records) {
    const std::string& grade = r.texts.grade;
    // Checks whose grade is blank get no row; the others come in the order of the checks.
    if (NormalizeSpace(grade).empty()) continue;
    Node row = tree->Add(rows, "tr");
    Cell(tree, row, "td", nullptr, grade);
    Cell(tree, row, "td", nullptr, r.label);
    Cell(tree, row, "td", nullptr, r.texts.location);
    Cell(tree, row, "td", "number", r.km);
    Cell(tree, row, "td", "number", Duration(StringNumber(r.ride)));
  }
}

// The opening times that ExpandRowSections lays the crew sheets and rider cards out from.
void RowTimes(HtmlTree* tree, Node body, const EventSheet& event) {
  // Browsers don't display the contents of a template element, so these times stay hidden in the
  // page. RenderSheet fails if ExpandRowSections doesn't find the form it expects, so the nesting
  // of elements here must be changed only together with that function.
  Node times = tree->Add(body, "template");
  tree->Set(times, "class", "row-times");
  // Each item is an i holding the opening time as unformatted text, then a b with the label and
  // location, then a u with the short label.
  auto item = [&](const std::string& opens, const std::string& location, const std::string& label,
                  const std::string& short_label) {
    Node i = tree->Add(times, "i");
    tree->Text(i, opens);
    Node b = tree->Add(i, "b");
    tree->Text(b, label);
    if (!NormalizeSpace(location).empty()) tree->Text(b, ": " + location);
    tree->Text(tree->Add(i, "u"), short_label);
  };
  // The start goes first, as a post that opens at the key time; the checks follow in their order.
  item(event.key_clock, event.start_location, "Start", "Start");
  for (const CheckRecord& r : event.checks) item(r.opens, r.texts.location, r.label, r.short_label);
}

// A list under its heading: a table of two columns, returning its body.
Node ListTable(HtmlTree* tree, Node body, const char* heading, const char* cls, const char* first,
               const char* second) {
  // The callers add rows of two cells to the body returned, to match the two widths and headings
  // here.
  tree->Text(tree->Add(body, "h2"), heading);
  Node table = tree->Add(body, "table");
  tree->Set(table, "class", cls);
  Columns(tree, table, {"width: 12%", "width: 88%"});
  HeadRow(tree, table, {{first, nullptr}, {second, nullptr}});
  return tree->Add(table, "tbody");
}

void Lists(HtmlTree* tree, Node body, const EventSheet& event) {
  // An empty list gets no heading, and the two lists don't depend on each other.
  if (!event.fuel_dumps.empty()) {
    Node rows = ListTable(tree, body, "Fuel dumps", "fuel-dumps", "Fuel dump", "How riders know it");
    for (const FuelDumpEntry& entry : event.fuel_dumps) {
      Node row = tree->Add(rows, "tr");
      Cell(tree, row, "td", nullptr, entry.fuel);
      Cell(tree, row, "td", nullptr, entry.location);
    }
  }
  if (!event.tts.empty()) {
    Node rows = ListTable(tree, body, "Timed tests", "tts", "TT", "Description");
    for (const TtEntry& entry : event.tts) {
      Node row = tree->Add(rows, "tr");
      Joined(tree, tree->Add(row, "td"), entry.tts, ", ");
      Cell(tree, row, "td", nullptr, entry.location);
    }
  }
}

// The order of the calls is the order of the sections on the page, since each one appends to body.
std::string Html(const EventSheet& event, const SheetOptions& options) {
  HtmlTree tree;
  const std::string title = NormalizeSpace(event.title);
  // A title that is blank once its spaces are normalised gives way to "Route sheet", as the page
  // title and the print header below both need some text.
  const std::string page_title = title.empty() ? "Route sheet" : title;
  Node html = tree.Add(HtmlTree::kDocument, "html");
  tree.Set(html, "lang", "en");
  Node head = tree.Add(html, "head");
  Node viewport = tree.Add(head, "meta");
  tree.Set(viewport, "name", "viewport");
  tree.Set(viewport, "content", "width=device-width");
  tree.Text(tree.Add(head, "title"), page_title);
  Node style = tree.Add(head, "style");
  tree.Text(style, kSheetStyle);
  // Prints the title at the top of every page. It stands inside a quoted CSS string, so it goes
  // through CssString, or a quote in the title would end the string early.
  tree.Text(style, "@page { @top-center { content: \"" + CssString(page_title) + "\"; font: 8pt sans-serif; } }\n");
  Node body = tree.Add(html, "body");
  Header(&tree, body, event, options);
  Warnings(&tree, body, event);
  if (event.has_start) {
    tree.Text(tree.Add(body, "h2"), "Schedule");
    Schedule(&tree, body, event, options);
  }
  // The chart depends on the checks alone, while the schedule table above needs a start.
  if (!event.checks.empty()) {
    tree.Text(tree.Add(body, "h2"), "Schedule chart");
    Chart(&tree, body, event);
  }
  Grades(&tree, body, event.checks);
  // The first item of the template is the start, so there has to be one as well as rows.
  if (WithRows(options) && event.has_start) RowTimes(&tree, body, event);
  Lists(&tree, body, event);
  return tree.Html();
}

// ===== CSV: RFC 4180, a header record, CR LF line ends, every field quoted =====

void CsvRecord(const std::vector<std::string>& fields, bool with_rows, std::string* out) {
  // Quoting every field means that commas and line breaks inside one need no care of their own.
  for (size_t k = 0; k < fields.size(); ++k) {
    // Field 9, counted from 0, is Closes. Callers pass it whether or not there are rows and it is
    // dropped here, so header and records keep the same columns. A field added before it changes
    // this number.
    if (k == 9 && !with_rows) continue;
    *out += '"';
    for (char c : fields[k]) {
      // A quote inside a field is doubled: 12" is written as "12""".
      if (c == '"') *out += '"';
      *out += c;
    }
    *out += k + 1 == fields.size() ? "\"\r\n" : "\",";
  }
}

std::string Csv(const EventSheet& event, const SheetOptions& options) {
  const bool rows = WithRows(options);
  std::string out;
  CsvRecord({"Check", "Location", "Terrain", "km", "Total km", "km/h", "Min", "Ride", "Opens", "Closes",
             "Fuel dump", "Fuel position", "km since fuel", "TTs", "Warnings", "Finishing grade"},
            rows, &out);
  // Sixteen fields, as in the header; those that have no meaning for the start are empty, so that
  // the columns stay aligned.
  if (event.has_start) {
    CsvRecord({"Start", event.start_location, "", "", "0", "", "", "0:00", TimeOfDay(event.key),
               rows ? Closes(options, event.key) : "", "", "", "", "", "", ""},
              rows, &out);
  }
  for (const CheckRecord& r : event.checks) {
    const CheckTexts& c = r.texts;
    const double opens = StringNumber(r.opens);
    // The km since fuel is given only where the check has fuel. Lists share one field: TTs are
    // parted by commas, warnings by semicolons.
    CsvRecord({r.label, c.location, c.general, c.distance, r.km, c.average, c.time,
               Duration(StringNumber(r.ride)), TimeOfDay(opens), rows ? Closes(options, opens) : "", c.fuel,
               c.position, NormalizeSpace(c.fuel).empty() ? "" : r.fuel, JoinedText(c.tts, ", "),
               JoinedText(c.notes, "; "), c.grade},
              rows, &out);
  }
  return out;
}

}  // namespace

// Callers must go by the result: when the row sections fail, *out already holds the page without
// them.
bool RenderSheet(const std::string& document, const std::string& document_name,
                 const SheetOptions& options, std::string* out, std::string* err) {
  EventSheet event;
  if (!ReadEventSheet(document, document_name, options, &event, err)) return false;
  *out = options.csv ? Csv(event, options) : Html(event, options);
  // Works in place on the finished HTML. CSV has no row sections, only the Closes column that Csv
  // has already written, so it skips this step.
  if (!options.csv && WithRows(options) &&
      !ExpandRowSections({options.first_row, options.rows, options.late}, out)) {
    *err = "cannot make the sheet: the row times are not in the form expected";
    return false;
  }
  return true;
}
