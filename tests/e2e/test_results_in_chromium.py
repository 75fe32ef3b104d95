"""The results page as Chromium lays it out and prints it on A4: nothing past the page's edge or
its cell, the title (and "Provisional" while there are problems) and the page number on every
printed page, no scored card split across pages. Skipped without Chromium; the Windows build's
page is the same bytes (test_results), so it is looked at once, on Linux."""
import os
import re
import tempfile

import chromium
from harness import ON_WINE, unittest
from test_results import HILL, ResultsTest, csv_bytes

# Cells whose text reaches past them, tables past the page's right edge, tokens broken over lines.
MEASURE = r"""
var r = {width: document.documentElement.scrollWidth, window: innerWidth, wide: [], spilled: [], broken: []};
document.querySelectorAll('table').forEach(function (t) {
  if (t.getBoundingClientRect().right > innerWidth) r.wide.push(t.className); });
document.querySelectorAll('td, th').forEach(function (c) {
  if (c.scrollWidth > c.clientWidth + 1) r.spilled.push(c.textContent); });
document.querySelectorAll('.token').forEach(function (t) {
  if (t.getClientRects().length > 1) r.broken.push(t.textContent); });
return r;
"""

# Six TTs at Check 3, each ridden an hour and more: more than the classification has columns for.
MANY_TTS = HILL.replace("<description><tt>2</tt></description>",
                        "<description>" + "".join("<tt>%d</tt>" % n for n in range(2, 8)) + "</description>").replace(
    "<tt-location><tt>2</tt>",
    "".join("<tt-location><tt>%d</tt><location>Field %d</location></tt-location>" % (n, n) for n in range(3, 8))
    + "<tt-location><tt>2</tt>")


@unittest.skipIf(ON_WINE, "the page is the same bytes on both platforms")
@unittest.skipIf(chromium.MISSING, chromium.MISSING)
class ResultsInChromium(ResultsTest):
    def setUp(self):
        super().setUp()
        self.work = tempfile.mkdtemp(dir=self.folder)

    def page(self, *args):
        result = self.results("-o", "page.html", *args)
        self.assertIn(result.returncode, (0, 1), result.stderr)
        return self.path("page.html")

    def assertLaidOut(self, page):
        measured = chromium.measure(page, MEASURE, self.work)
        self.assertIsNotNone(measured, "the page rendered")
        self.assertLessEqual(measured["width"], measured["window"])
        self.assertEqual(([], [], []), (measured["wide"], measured["spilled"], measured["broken"]))

    def assertPrinted(self, page, title):
        pages = chromium.print_pages(page, os.path.join(self.work, "page.pdf"), self.work)
        self.assertGreater(len(pages), 1)
        for n, text in enumerate(pages, 1):
            with self.subTest(page=n):
                words = " ".join(text.split())
                self.assertIn(title, words)
                self.assertIn("Page %d of %d" % (n, len(pages)), words)
                # A scored card opens with the rider's grade, row and start, and ends with the sums.
                self.assertEqual(len(re.findall(r"Grade \S+ Row \d+ Start \d\d:\d\d", words)),
                                 words.count("Penalties "))

    def test_provisional_results_with_a_correction(self):
        self.write("bad.csv", csv_bytes([("check", "number", "time"), ("3", "1", "10:31"), ("1", "99", "9:30")]))
        self.write("fix.csv", csv_bytes([("number", "kind", "target", "value", "reason"),
                                         ("4", "time", "3", "10:31", "second crew sheet, read at the results tent"),
                                         ("11", "penalty", "", "+120", "cut the course")]))
        page = self.page("hill.xml", "arrivals.csv", "tt.csv", "bad.csv", "fix.csv")
        self.assertLaidOut(page)
        self.assertPrinted(page, "Provisional Results: Hill & Dale")

    def test_more_tts_than_columns_and_hour_long_rides(self):
        self.write("hill.xml", MANY_TTS)
        self.write("more.csv", csv_bytes([("tt", "number", "time")] + [(str(n), "2", "1:02:03.45") for n in range(3, 8)]))
        page = self.page("hill.xml", "arrivals.csv", "tt.csv", "more.csv")
        self.assertLaidOut(page)
        self.assertPrinted(page, "Results: Hill & Dale")


if __name__ == "__main__":
    unittest.main()
