// The HTML writer of the results: words and layout only, written with the
// escaping writer of the other pages; every number is the scoring's.
#include "results/results_html.h"

#include <algorithm>
#include <unordered_map>

#include "document/markup_text.h"
#include "results/record_times.h"
#include "schedule/schedule.h"

namespace {

// The page's style: A4 pages numbered as the route sheet's, table headers on
// every page, rows and cards kept whole.
constexpr char kResultsCss[] = R"css(
@page { size: A4; margin: 14mm 10mm 14mm 10mm;
        @bottom-center { content: "Page " counter(page) " of " counter(pages); font: 8pt sans-serif; } }
html { background: #fff; color: #000; }
body { font: 9pt/1.3 "DejaVu Sans", Arial, Helvetica, sans-serif; margin: 0 auto;
       padding: 8px; max-width: 190mm; box-sizing: border-box; overflow-wrap: break-word; }
h1 { font-size: 16pt; margin: 0 0 2px; }
h2 { font-size: 12pt; margin: 14px 0 4px; break-after: avoid; page-break-after: avoid; }
h3 { font-size: 10pt; margin: 8px 0 3px; break-after: avoid; page-break-after: avoid; }
p { margin: 0 0 3px; }
p.provisional { font-size: 14pt; font-weight: bold; border: 2px solid #000; padding: 2px 6px;
                display: inline-block; margin: 4px 0; }
table { width: 100%; border-collapse: collapse; table-layout: fixed; margin-bottom: 6px; }
th, td { border: 1px solid #000; padding: 2px 3px; vertical-align: top; text-align: left; }
th { font-weight: bold; background: #e8e8e8; overflow-wrap: normal; }
td.number, th.number { text-align: right; white-space: nowrap; }
td.time { white-space: nowrap; }
td.status { font-style: italic; }
tr.unclassified td { color: #333; }
tr.first-unclassified td { border-top: 2px solid #000; }
tr.tt-times td { font-size: 8pt; border-top: none; }
tr.tt-times span.token { white-space: nowrap; }
tr.tt-times { break-before: avoid; page-break-before: avoid; }
thead { display: table-header-group; }
tr { break-inside: avoid; page-break-inside: avoid; }
section.grade { break-inside: auto; }
section.cards, section.problems, section.rules { break-before: page; page-break-before: always; }
div.card { border: 1px dashed #000; padding: 2.5mm 3mm 2mm; margin: 0 0 4mm;
           break-inside: avoid; page-break-inside: avoid; }
div.card p.card-rider { font-size: 11pt; font-weight: bold; }
div.card span.rider-number { display: inline-block; border: 2px solid #000; padding: 0 5px;
                             min-width: 7mm; text-align: center; margin-right: 4px; }
div.card p.card-facts span.token { margin-right: 10px; white-space: nowrap; }
div.card p.card-status { font-weight: bold; }
div.card table { font-size: 8.5pt; }
ul { margin: 2px 0 4px; padding-left: 18px; }
li { margin: 1px 0; }
@media print {
  body { padding: 0; max-width: none; }
  th { background: none; border-bottom: 2px solid #000; }
}
)css";

// The page builder with the table cells of the results' tables.
struct Page : HtmlPage {
  // Names, labels and other text from outside go through these, Element or Text, which escape it.
  // Raw is for fixed markup and for numbers and times made here.
  void Cell(const std::string& text, const char* cls = nullptr) { Element("td", cls, text); }
  void Head(const std::string& text, const char* cls = nullptr) { Element("th", cls, text); }
};

// A plus sign is added for lateness alone: 3 gives "+3", 0 gives "0", and -2 brings its own minus.
std::string Signed(long long value) { return (value > 0 ? "+" : "") + std::to_string(value); }

// `place.file` is an index into the names in the order the files were read, so `files` must be the
// list from the same Records.
std::string Place(const RecordPlace& place, const std::vector<std::string>& files) {
  return files[static_cast<size_t>(place.file)] + ":" + std::to_string(place.line);
}

// The TTs a grade's classification shows, from its riders' routes.
std::vector<std::string> TtsOfGrade(const Results& results, const GradeResults& grade) {
  // Takes the list of the rider with the most TTs, as riders may have lists of different length.
  // Equal length keeps the first one found, and a grade whose riders have no TTs gives an empty
  // list.
  std::vector<std::string> tts;
  for (const size_t i : grade.scores) {
    if (results.scores[i].tts.size() > tts.size()) {
      tts.clear();
      for (const TtScore& tt : results.scores[i].tts) tts.push_back(tt.tt);
    }
  }
  return tts;
}

// The most TTs that get a column each in the classification, at A4's width;
// a grade with more has one column of their sum and each rider's times on a
// line of their own under the rider's.
constexpr size_t kMostTtColumns = 5;

// The rider's time at each TT, on a line of their own: "TT 1 5:12.34 · TT 2
// 4:01.00", each TT's kept whole where the line wraps.
void TtTimesLine(const RiderScore& s, int decimals, Page* page) {
  // The separator stands outside the spans, which do not wrap, so a line can break between two TTs
  // but not inside one. A star marks a time that was given in place of a missing one.
  for (size_t i = 0; i < s.tts.size(); ++i) {
    const TtScore& tt = s.tts[i];
    page->Raw(i ? " \u00b7 " : "");
    page->Element(
        "span", "token",
        "TT " + tt.tt + " " + RideTimeText(tt.counted, decimals) + (tt.substituted ? "*" : ""));
  }
}

// Writes one section per grade with a single table: the classified in the order of `grade.scores`,
// then the unclassified. The number of TTs decides the layout once for the whole grade, and the
// header, the column widths and the rows all have to follow that same choice.
void Classification(const ScoringEvent& event, const Results& results, const ScoringRules& rules,
                    Page* page) {
  const int d = rules.tt_decimals;
  for (const GradeResults& grade : results.grades) {
    std::vector<std::string> tts = TtsOfGrade(results, grade);
    // Decided before the list is cut down to one entry below; asked afterwards, the size would no
    // longer tell.
    const bool lines = tts.size() > kMostTtColumns;
    if (lines) tts.resize(1);  // their sum's column
    page->Raw("<section class=\"grade\">\n");
    page->Element("h2", nullptr, "Grade " + grade.grade);
    page->Raw("\n<table class=\"classification\">\n<colgroup>\n");
    // Place, number, the TTs, penalty, total and gap in percent of the width;
    // the name takes what is left, several TTs narrower.
    const int n = static_cast<int>(tts.size());
    // The TTs share 40 percent, at most 10 each: 3 TTs get 10 each and 5 get 8 each. The test for
    // 0 also keeps the division from being by zero.
    const int tt_width = lines ? 12 : n == 0 ? 0 : std::min(10, 40 / n);
    // The seven widths add up to 100. With 5 TTs the name gets 100 - (12 + 40 + 32) = 16, without
    // TTs 56, and with the single column of sums 44.
    const int widths[] = {6, 6, 100 - (6 + 6 + n * tt_width + 11 + 11 + 10), tt_width, 11, 11, 10};
    for (int k = 0; k < 7; ++k) {
      // The fourth width is written once per TT, which is no times at all for a grade without TTs;
      // the others once.
      for (int times = k == 3 ? n : 1; times > 0; --times) {
        page->Raw("<col style=\"width: " + std::to_string(widths[k]) + "%\">\n");
      }
    }
    page->Raw("</colgroup>\n<thead><tr>");
    page->Head("Place", "number");
    page->Head("No.", "number");
    page->Head("Name");
    for (const std::string& tt : tts) page->Head(lines ? "TTs" : "TT " + tt, "number");
    page->Head("Penalty (s)", "number");
    page->Head("Total", "number");
    page->Head("Gap", "number");
    page->Raw("</tr></thead>\n<tbody>\n");
    // Picks out the first unclassified row, which gets the heavier line above it. That relies on
    // the unclassified standing together after the classified.
    bool first_out = true;
    for (const size_t i : grade.scores) {
      const RiderScore& s = results.scores[i];
      const ScoringRider& rider = event.riders[i];
      if (s.status != Status::kClassified) {
        page->Raw(first_out ? "<tr class=\"unclassified first-unclassified\">"
                            : "<tr class=\"unclassified\">");
        first_out = false;
        page->Cell("", "number");
        page->Cell(rider.number, "number");
        page->Cell(rider.name);
        // The status takes the place of the TT columns and of penalty, total and gap: with 3 TTs
        // it spans 6, which makes 9 columns with the three cells before it.
        page->Raw("<td class=\"status\" colspan=\"" + std::to_string(tts.size() + 3) + "\">");
        page->Text(StatusText(s));
        page->Raw("</td></tr>\n");
        continue;
      }
      page->Raw("<tr>");
      page->Cell(std::to_string(s.place), "number");
      page->Cell(rider.number, "number");
      page->Cell(rider.name);
      if (lines) page->Cell(RideTimeText(s.tt, d), "number");
      // Skipped when the TTs have a line of their own, as the cell of their sum has then filled
      // the one TT column.
      for (size_t t = 0; !lines && t < tts.size(); ++t) {
        // A rider with fewer TTs than the grade's longest list gets empty cells, so that penalty
        // and total stay under their headers.
        page->Cell(t < s.tts.size()
                       ? RideTimeText(s.tts[t].counted, d) + (s.tts[t].substituted ? "*" : "")
                       : "",
                   "number");
      }
      page->Cell(std::to_string(s.penalty), "number");
      page->Cell(RideTimeText(s.total, d), "number");
      // The leader's cell is empty, and so is that of a rider who shares place 1 with no gap. A
      // rider at place 1 by a better TT alone leaves the next one a gap of zero, which is still
      // shown.
      page->Cell(s.place == 1 && s.gap == 0 ? "" : "+" + RideTimeText(s.gap, d), "number");
      page->Raw("</tr>\n");
      if (lines) {
        // Two empty cells and one across 5 make the 7 columns of this layout. The class of the row
        // keeps it on the same page as the rider's row above.
        page->Raw("<tr class=\"tt-times\"><td></td><td></td><td colspan=\"5\">");
        TtTimesLine(s, d, page);
        page->Raw("</td></tr>\n");
      }
    }
    page->Raw("</tbody>\n</table>\n");
    // The footnote is written when some rider of the grade, classified or not, has a substituted
    // time, so the star is explained under the table that uses it.
    bool substituted = false;
    for (const size_t i : grade.scores) {
      for (const TtScore& tt : results.scores[i].tts) substituted = substituted || tt.substituted;
    }
    if (substituted) {
      page->Element("p", nullptr,
                    "* a ride without a time, given the slowest time of the grade at that TT "
                    "and half of it again.");
    }
    page->Raw("</section>\n");
  }
}

// Puts a note into words with the place of its record first. A merged record names the earlier one
// as well, so that both lines can be looked up.
std::string NoteText(const CardNote& note, const std::vector<std::string>& files) {
  switch (note.kind) {
    case NoteKind::kMerged:
      return Place(note.place, files) + ": the same record as " + Place(note.first, files) + " (" +
             note.subject + "), merged";
    case NoteKind::kAfterFinish:
      return Place(note.place, files) + ": an arrival at " + note.subject +
             ", after the grade's finish, ignored";
    case NoteKind::kNoArrival:
      return Place(note.place, files) + ": no arrival at " + note.subject;
  }
  // Reached for a kind without a case above; a new kind of note needs its own case, or its list
  // item comes out empty.
  return "";
}

// The problems of each rider's records, by the rider's number key, in the order of the problems.
std::unordered_map<std::string, std::vector<const Problem*>> ProblemsByRider(
    const Results& results) {
  // Holds pointers into `results.problems`, so the results must stay alive and unchanged while the
  // map is in use.
  std::unordered_map<std::string, std::vector<const Problem*>> by_rider;
  for (const Problem& problem : results.problems) {
    // A problem without a rider's number belongs to no card and is shown in the Problems section
    // alone. The key made by NumberKey has to be used for looking up too.
    if (!problem.number.empty()) by_rider[NumberKey(problem.number)].push_back(&problem);
  }
  return by_rider;
}

// Writes one rider's card from top to bottom: the facts, the status, the checks, the TTs, the sums
// and last what was corrected, noted or refused. The rider and the route are found through
// `s.rider`, so the card does not depend on where the score stands in its list.
void Card(const EventSchedule& schedule, const ScoringEvent& event, const RiderScore& s,
          const ScoringRules& rules, const std::vector<std::string>& files,
          const std::vector<const Problem*>& problems, Page* page) {
  const int d = rules.tt_decimals;
  const ScoringRider& rider = event.riders[s.rider];
  const Route& route = event.routes[rider.route];
  page->Raw("<div class=\"card\">\n<p class=\"card-rider\"><span class=\"rider-number\">");
  page->Text(rider.number);
  page->Raw("</span> ");
  page->Text(rider.name);
  page->Raw("</p>\n<p class=\"card-facts\"><span class=\"token\">Grade <strong>");
  page->Text(rider.grade);
  page->Raw("</strong></span><span class=\"token\">Row <strong>" + std::to_string(rider.row) +
            "</strong></span><span class=\"token\">Start <strong>" +
            ClockText(MinuteOfDay(rider.start)) + "</strong></span>");
  // Place and total appear in the facts for a classified rider alone; the others get a status line
  // in their place, which says when it comes from a correction.
  if (s.status == Status::kClassified) {
    page->Raw("<span class=\"token\">Place <strong>" + std::to_string(s.place) +
              "</strong></span><span class=\"token\">Total <strong>" + RideTimeText(s.total, d) +
              "</strong></span>");
  }
  page->Raw("</p>\n");
  if (s.status != Status::kClassified) {
    page->Element("p", "card-status",
                  StatusText(s) + (s.status_corrected ? " (a correction)" : ""));
    page->Raw("\n");
  }
  page->Raw(
      "<table class=\"scored\">\n<colgroup><col style=\"width: 22%\"><col style=\"width: 24%\">"
      "<col style=\"width: 10%\"><col style=\"width: 11%\"><col style=\"width: 10%\">"
      "<col style=\"width: 11%\"><col style=\"width: 12%\"></colgroup>\n<thead><tr>");
  for (const char* head : {"Check", "Location"}) page->Head(head);
  for (const char* head : {"Due", "Arrival", "Diff.", "Penalty (s)", "Lateness"}) {
    page->Head(head, "number");
  }
  page->Raw("</tr></thead>\n<tbody>\n");
  for (size_t post = 0; post < s.posts.size(); ++post) {
    const PostScore& at = s.posts[post];
    // The post's position along the route is not the check's position in the schedule, so the
    // location is looked up through this index. One outside the schedule gives an empty cell.
    const size_t check = route.posts[post].check;
    page->Raw("<tr>");
    page->Cell(route.posts[post].label);
    page->Cell(check < schedule.checks.size() ? schedule.checks[check].location : "");
    page->Cell(ClockText(MinuteOfDay(at.due)), "number");
    // Held is asked first and so wins over an arrival time. After it come the arrival, with "(c)"
    // when corrected, and a dash for no arrival.
    page->Cell(at.held      ? "held"
               : at.arrived ? ClockText(MinuteOfDay(at.arrival)) + (at.corrected ? " (c)" : "")
                            : "\u2013",
               "number");
    // Left empty without an arrival, where a difference of 0 would read as being on time; penalty
    // and lateness are still printed.
    page->Cell(at.arrived ? Signed(at.difference) : "", "number");
    page->Cell(std::to_string(at.penalty), "number");
    page->Cell(std::to_string(at.lateness), "number");
    page->Raw("</tr>\n");
  }
  page->Raw("</tbody>\n</table>\n");
  if (!s.tts.empty()) {
    page->Raw("<p>");
    for (size_t i = 0; i < s.tts.size(); ++i) {
      const TtScore& tt = s.tts[i];
      std::string text = "TT " + tt.tt + ": ";
      // Said when there is neither a time nor a substitute; a ride with a substitute is explained
      // by the part added below.
      if (tt.times.empty() && !tt.substituted) text += "no time";
      for (size_t k = 0; k < tt.times.size(); ++k) {
        text += (k ? " + " : "") + RideTimeText(tt.times[k], d);
      }
      // Shows how the time was made up: a ride of 5:00.00 and one missing, with 7:30.00 as the
      // substitute, reads "5:00.00 + 1 × 7:30.00", then the reason in brackets and "= 12:30.00".
      if (tt.substituted) {
        text += std::string(tt.times.empty() ? "" : " + ") + std::to_string(tt.missing) +
                " \u00d7 " + RideTimeText(tt.substitute, d) +
                " (no time: the slowest of the grade and a half)";
      }
      // A single time is its own sum, so the equals sign is added for several times or for a
      // substitute.
      if (tt.times.size() > 1 || tt.substituted) text += " = " + RideTimeText(tt.counted, d);
      if (tt.corrected) text += " (a correction)";
      page->Raw(i ? "<br>" : "");
      page->Text(text);
    }
    page->Raw("</p>\n");
  }
  // Written for the unclassified as well, so their card still shows the sums that the
  // classification leaves out.
  page->Element("p", nullptr,
                "Penalties " + std::to_string(s.penalty) + " s, TT " + RideTimeText(s.tt, d) +
                    ", total " + RideTimeText(s.total, d) + ".");
  page->Raw("\n");
  // The list is opened when at least one of its three sources has an entry, so a card with nothing
  // to report has no empty list.
  if (!s.corrections.empty() || !s.notes.empty() || !problems.empty()) {
    page->Raw("<ul>\n");
    for (const CorrectionRecord& c : s.corrections) {
      std::string text = "Correction (" + Place(c.place, files) + "): " + c.kind;
      // A check by its label, however the correction named it.
      const int check = Lowered(c.kind) == "time" ? FindCheck(event.labels, c.target) : -1;
      if (check >= 0) {
        text += " " + event.labels[static_cast<size_t>(check)];
      } else if (!c.target.empty()) {
        text += " " + c.target;
      }
      // An empty value is part of what was corrected, so it is written out as "none" rather than
      // left as a gap in the sentence.
      text += " " + (c.value.empty() ? std::string("none") : c.value) + ", because " + c.reason;
      page->Element("li", nullptr, text);
      page->Raw("\n");
    }
    for (const CardNote& note : s.notes) {
      page->Element("li", nullptr, NoteText(note, files));
      page->Raw("\n");
    }
    // The rider's records that were not used, as the problems page words them, without
    // the rider's number.
    for (const Problem* problem : problems) {
      ::Problem unnamed = *problem;
      // Done on the copy, since the Problems section goes through the same list later and needs
      // the number there.
      unnamed.number.clear();
      page->Element("li", nullptr,
                    "Problem (" + Place(problem->place, files) + "): " + ProblemText(unnamed));
      page->Raw("\n");
    }
    page->Raw("</ul>\n");
  }
  page->Raw("</div>\n");
}

// Prints the rules from the values the run was scored with, next to the options that set them, so
// a page on paper tells how to get the same results again.
void Rules(const ScoringRules& rules, Page* page) {
  // The index is the number of decimals, so 2 prints "0.01". The list matches the one TakeOption
  // reads the option with, and a further precision has to go into both.
  static const char* const kPrecisions[] = {"1", "0.1", "0.01", "0.001"};
  page->Raw("<section class=\"rules\">\n<h2>Rules in force</h2>\n<ul>\n");
  // The limit is spelled out from both sides to settle the edge: with 60, the text says that 60 is
  // still in and 61 is out.
  const std::string items[] = {
      "Time-card rules: each check's due time is the arrival at the check before (or its due "
      "time, without one) plus the leg's allowance on the card; the arrival minute drops the "
      "seconds.",
      "Late: " + std::to_string(rules.late_penalty) + " s a minute (--late-penalty).",
      "Early: " + std::to_string(rules.early_penalty) +
          " s a minute (--early-penalty), free at the grade's finish.",
      "Time out: more than " + std::to_string(rules.late) +
          " minutes late in all (--late): " + std::to_string(rules.late) + " is still in, " +
          std::to_string(rules.late + 1) + " is out.",
      std::string("A TT ride without a time: ") +
          (rules.missed_tt == MissedTt::kDnf
               ? "the rider is not classified (--missed-tt dnf)."
               : "the slowest time of the grade at that TT and half of it again "
                 "(--missed-tt slowest+50)."),
      std::string("TT times truncated to ") + kPrecisions[rules.tt_decimals] +
          " s (--tt-precision).",
      "Result: the TT times and every penalty, lowest first in each grade; a tie goes to the "
      "better time at the grade's last TT, then at the one before it; still equal, the same "
      "place.",
  };
  for (const std::string& item : items) {
    page->Element("li", nullptr, item);
    page->Raw("\n");
  }
  page->Raw("</ul>\n</section>\n");
}

}  // namespace

// Builds the page in reading order: head and style, title, classification, scored cards, problems
// and rules. Whether there are problems is asked once and decides the word "Provisional" in the
// title, on the printed pages and in the body, as well as the Problems section, so these cannot
// disagree.
std::string ResultsPage(const EventSchedule& schedule, const ScoringEvent& event,
                        const Results& results, const ScoringRules& rules,
                        const std::vector<std::string>& files) {
  Page page;
  // A rough size to save regrowing the string, not a limit: 100 riders and 5 checks reserve 4000 +
  // 100 × 3500 = 354000 bytes.
  page.out.reserve(4000 + results.scores.size() * (1500 + 400 * event.labels.size()));
  // Normalized before it is tested, so the plain "Results" stands in when nothing is left of the
  // title.
  std::string title = Normalized(schedule.title);
  title = title.empty() ? "Results" : "Results: " + title;
  const bool provisional = !results.problems.empty();
  page.Raw(
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width\">\n");
  page.Element("title", nullptr, (provisional ? "Provisional " : "") + title);
  page.Raw("\n<style>");
  page.Raw(kResultsCss);
  // The title on every printed page, and on every one that the results are provisional.
  page.Raw("@page { @top-center { content: \"");
  // Inside a style element HTML escapes are not read, so the title goes in as a CSS string through
  // Raw; a quote in it must not end the string.
  page.Raw(CssString((provisional ? "Provisional " : "") + title));
  page.Raw("\"; font: 8pt sans-serif; } }\n</style>\n</head>\n<body>\n");
  // Left without "Provisional", which the boxed line below says in the body.
  page.Element("h1", nullptr, title);
  page.Raw("\n");
  if (!Normalized(schedule.date).empty()) {
    page.Element("p", nullptr, Normalized(schedule.date));
    page.Raw("\n");
  }
  if (provisional) {
    page.Raw("<p class=\"provisional\">Provisional</p>\n");
    page.Element("p", nullptr,
                 std::to_string(results.problems.size()) +
                     (results.problems.size() == 1 ? " record needs" : " records need") +
                     " the results tent's eye: see Problems.");
    page.Raw("\n");
  }
  Classification(event, results, rules, &page);
  // Made once for all the cards, so the list of problems is not searched again for each rider.
  const auto problems = ProblemsByRider(results);
  // Stands in for a rider without problems, so that both sides of the choice below are existing
  // vectors and the card gets a reference without a copy.
  static const std::vector<const Problem*> kNone;
  page.Raw("<section class=\"cards\">\n<h2>Scored cards</h2>\n");
  // The cards follow the order of the classification, grade by grade, so a rider's card is found
  // in the same sequence as the row in the table.
  for (const GradeResults& grade : results.grades) {
    for (const size_t i : grade.scores) {
      // The rider's number goes through the same NumberKey as the numbers in the problems, or two
      // spellings of one number would miss each other.
      const auto found = problems.find(NumberKey(event.riders[i].number));
      Card(schedule, event, results.scores[i], rules, files,
           found == problems.end() ? kNone : found->second, &page);
    }
  }
  page.Raw("</section>\n");
  if (provisional) {
    page.Raw("<section class=\"problems\">\n<h2>Problems</h2>\n<ul>\n");
    // Lists all problems, also those already shown on a card, because a problem whose number fits
    // no rider appears on no card.
    for (const Problem& problem : results.problems) {
      page.Element("li", nullptr, Place(problem.place, files) + ": " + ProblemText(problem));
      page.Raw("\n");
    }
    page.Raw("</ul>\n</section>\n");
  }
  Rules(rules, &page);
  page.Raw("</body>\n</html>\n");
  return page.out;
}
