"""The club event's race-day pack as Chromium lays it out and prints it on A4: due times large
enough to read in the rain, write-in boxes large enough for a pen, cards and crew sheets whole on
their pages, the chart's time axis readable (tests/plans/club-event.*). Skipped without Chromium."""
import os
import re
import shutil
import subprocess
import tempfile

import chromium
from harness import SHEET, stored_plan, unittest

FINISH = {"Sportsman": 2, "Veteran": 3, "Expert": 6, "Clubman": 6}
CHECKS = 7  # the start and six checks
ROSTER = [line.split(";") for line in stored_plan("club-event.csv").decode("utf-8").splitlines()[1:]]
# A due time on a card per check of the rider's route; at a check, a box for each rider due.
DUE_ON_CARDS = sum(FINISH[grade] + 1 for _, _, grade, _, _ in ROSTER)
DUE_AT_CHECKS = [sum(1 for r in ROSTER if check <= FINISH[r[2]]) for check in range(CHECKS)]

# What the laid-out pack shows, measured in the page (sizes in CSS pixels and points).
MEASURE = r"""
var time = /^\d\d:\d\d$/, r = {due: [], card_boxes: [], crew_boxes: [], cut_lines: [],
                              times: [], grades: [], legs: []};
function size(e) { var b = e.getBoundingClientRect(); return [b.width, b.height]; }
// Every cell of a time card that holds a time of day is a due time.
document.querySelectorAll('div.time-card td').forEach(function (td) {
  if (!time.test(td.textContent.trim())) return;
  var s = getComputedStyle(td);
  r.due.push([parseFloat(s.fontSize) * 0.75, parseInt(s.fontWeight, 10)]);
});
// A place cut to one line is written whole under the card's table; nothing else is cut or
// reaches past its cell.
r.lost = [];
document.querySelectorAll('div.time-card').forEach(function (c) {
  r.cut_lines.push(getComputedStyle(c).borderTopStyle);
  c.querySelectorAll('.box').forEach(function (b) { r.card_boxes.push(size(b)); });
  var places = c.querySelector('p.places'), whole = places ? places.textContent : '';
  c.querySelectorAll('td, th').forEach(function (td) {
    if (td.scrollWidth <= td.clientWidth + 1) return;
    var place = td.classList.contains('place') ? td.lastChild.textContent.trim() : '';
    if (!place || whole.indexOf(place) < 0) r.lost.push(td.textContent);
  });
});
document.querySelectorAll('section.crew').forEach(function (s) {
  var boxes = [];
  s.querySelectorAll('.box').forEach(function (b) { boxes.push(size(b)); });
  r.crew_boxes.push(boxes);
});
// How many lines a cell's text takes: its boxes' tops, those of a smaller type on the same line
// a pixel or two apart.
function lines(cell) {
  var range = document.createRange(), tops = [], count = 0, last = -100;
  range.selectNodeContents(cell);
  Array.prototype.forEach.call(range.getClientRects(), function (r) { tops.push(r.top); });
  tops.sort(function (a, b) { return a - b; }).forEach(function (top) {
    if (top > last + 4) count++;
    last = top;
  });
  return count;
}
// A card's place on one line, in every line of a post (its second cell).
r.place_lines = [];
document.querySelectorAll('div.time-card tr').forEach(function (tr) {
  if (tr.cells.length > 1 && tr.cells[0].tagName === 'TD') r.place_lines.push(lines(tr.cells[1]));
});
// A number of the schedule on one line, never broken between its digits.
r.broken = [];
document.querySelectorAll('table.checks td.number').forEach(function (td) {
  var range = document.createRange();
  range.selectNodeContents(td);
  if (range.getClientRects().length > 1) r.broken.push(td.textContent);
});
// The chart in its own units: the labels of the time axis, the grades' labels, the route's legs.
var svg = document.querySelector('svg.chart');
if (svg) {
  var view = svg.viewBox.baseVal;
  r.view = [view.x, view.y, view.width, view.height];
  svg.querySelectorAll('text').forEach(function (t) {
    var b = t.getBBox(), box = [b.x, b.y, b.x + b.width, b.y + b.height, t.textContent];
    if (time.test(t.textContent)) r.times.push(box);
    if (t.getAttribute('class') === 'grade') r.grades.push(box);
  });
  svg.querySelectorAll('line').forEach(function (l) {
    if (l.getAttribute('stroke-width') !== '1') return;  // the grid is thinner
    r.legs.push([l.x1.baseVal.value, l.y1.baseVal.value, l.x2.baseVal.value, l.y2.baseVal.value]);
  });
}
return r;
"""


def crosses(leg, box):
    """Whether the segment runs through the box (x0, y0, x1, y1), by clipping it to the box."""
    (ax, ay, bx, by), (x0, y0, x1, y1) = leg, box[:4]
    low, high = 0.0, 1.0
    for p, q in ((ax - bx, ax - x0), (bx - ax, x1 - ax), (ay - by, ay - y0), (by - ay, y1 - ay)):
        if p == 0:
            if q < 0:
                return False
        elif p < 0:
            low = max(low, q / p)
        else:
            high = min(high, q / p)
    return low <= high


def mm(pixels):
    """Millimetres to a tenth, as the browser's rounding of a box in millimetres may fall short by a hair."""
    return round(pixels / chromium.MM, 1)


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


@unittest.skipIf(chromium.MISSING, chromium.MISSING)
class ClubPackInChromium(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="rallyplan-chromium-")
        for name in ("club-event.xml", "club-event.csv"):
            with open(os.path.join(cls.folder, name), "wb") as f:
                f.write(stored_plan(name))
        made = subprocess.run(SHEET + ["--riders", "club-event.csv", "club-event.xml", "pack.html"],
                              cwd=cls.folder, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              env=dict(os.environ, TZ="UTC"), timeout=120)
        assert made.returncode == 0, made.stderr
        cls.sheet = os.path.join(cls.folder, "pack.html")
        cls.pdf = os.path.join(cls.folder, "pack.pdf")
        cls.shown = chromium.measure(cls.sheet, MEASURE, cls.folder)
        cls.pages = chromium.print_pages(cls.sheet, cls.pdf, cls.folder)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def test_due_times_at_least_12_pt_bold(self):
        self.assertIsNotNone(self.shown, "the pack did not render")
        self.assertEqual(DUE_ON_CARDS, len(self.shown["due"]))
        small = [(pt, weight) for pt, weight in self.shown["due"] if pt < 12 or weight < 700]
        self.assertEqual([], small)

    def test_write_in_boxes_large_enough_for_a_pen(self):
        # At a check, a box of 10 by 10 mm at least for each rider's arrival minute.
        self.assertEqual(DUE_AT_CHECKS, [len(boxes) for boxes in self.shown["crew_boxes"]])
        small = [(mm(w), mm(h)) for boxes in self.shown["crew_boxes"] for w, h in boxes if mm(w) < 10 or mm(h) < 10]
        self.assertEqual([], small)
        # On a card, three to a line (a new due time or the minutes late, the time, the crew's
        # mark), 10 mm wide and a written line high.
        self.assertEqual(3 * DUE_ON_CARDS, len(self.shown["card_boxes"]))
        small = sorted({(mm(w), mm(h)) for w, h in self.shown["card_boxes"] if mm(w) < 10 or mm(h) < 7})
        self.assertEqual([], small)

    def test_cards_whole_two_or_more_to_a_page_with_cut_lines(self):
        self.assertEqual(["dashed"] * len(ROSTER), self.shown["cut_lines"])
        # A place on one line, cut if need be and then written whole on the card.
        self.assertEqual([1] * DUE_ON_CARDS, self.shown["place_lines"])
        self.assertEqual([], self.shown["lost"])
        # A card opens with its row and start time and closes with the late limit, both in its
        # half of the page: every card that opens on a page and in a column closes there.
        cards = []
        for number, (width, _, words) in enumerate(chromium.page_words(self.pdf), 1):
            opens, closes = [], []
            for k, (x0, y0, _, _, word) in enumerate(words):
                following = " ".join(w[4] for w in words[k:k + 4])
                if re.fullmatch(r"Row \d+ Start \d\d:\d\d", following):
                    opens.append((x0 >= width / 2, y0))
                elif word == "Late" and k + 1 < len(words) and words[k + 1][4] == "limit:":
                    closes.append((x0 >= width / 2, y0))
            for column in (False, True):
                top = sorted(y for c, y in opens if c == column)
                bottom = sorted(y for c, y in closes if c == column)
                self.assertEqual(len(top), len(bottom), "page %d: a card split" % number)
                self.assertTrue(all(a < b for a, b in zip(top, bottom)), "page %d: a card split" % number)
            if opens:
                cards.append(len(opens))
        self.assertEqual(len(ROSTER), sum(cards))
        self.assertEqual([], [n for n in cards[:-1] if n < 2], "two or more cards to every page but the last")

    def test_crew_sheets_on_two_pages_at_most(self):
        # A crew sheet opens with its check and opening time, and ends with the marshal's line.
        headings = [n for n, page in enumerate(self.pages)
                    if re.search(r"^ *(Start|Check \d+): .*\n *Opens \d\d:\d\d; last row", page, re.M)]
        cards = next(n for n, page in enumerate(self.pages) if "Time cards" in page)
        self.assertEqual(CHECKS, len(headings))
        spans = [b - a for a, b in zip(headings, headings[1:] + [cards])]
        self.assertEqual([], [s for s in spans if s > 2], spans)
        self.assertEqual([], [a for a, b in zip(headings, headings[1:] + [cards])
                              if "Marshal's name" not in self.pages[b - 1]])
        # The start's sheet lists all 60 riders.
        self.assertEqual(len(ROSTER), DUE_AT_CHECKS[0])

    def test_schedule_numbers_whole(self):
        self.assertEqual([], self.shown["broken"])

    def test_chart_time_axis_from_start_to_finish_and_labels_clear(self):
        self.assertTrue(self.shown["times"], "no time labels on the chart")
        x0, y0, width, height = self.shown["view"]
        times = sorted(self.shown["times"])
        self.assertEqual(["10:30", "14:16"], [times[0][4], times[-1][4]])
        inside = [t[4] for t in times + self.shown["grades"]
                  if t[0] >= x0 and t[1] >= y0 and t[2] <= x0 + width and t[3] <= y0 + height]
        self.assertEqual([t[4] for t in times + self.shown["grades"]], inside)
        self.assertEqual([], [(a[4], b[4]) for a, b in zip(times, times[1:]) if overlap(a, b)])
        self.assertEqual(["Sportsman", "Veteran", "Expert, Clubman"], [g[4] for g in self.shown["grades"]])
        self.assertEqual(CHECKS - 1, len(self.shown["legs"]))
        self.assertEqual([], [g[4] for g in self.shown["grades"] for leg in self.shown["legs"] if crosses(leg, g)])


if __name__ == "__main__":
    unittest.main()
