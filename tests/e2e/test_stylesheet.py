"""rallyplan.xsl, the browser's view of the event document: xsltproc applies it through the
document's own stylesheet line, as a browser that still applies XSLT does, and every stored
value must show, as text, in its cell."""
import html.parser
import os
import re
import shutil
import subprocess

from harness import RallyplanTest, unittest

STYLESHEET = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "stylesheet", "rallyplan.xsl")
NBSP = "\u00a0"

# Everything a run asks for, except what it works out itself: ride times, opening times
# and the grades' totals come from the run.
PLAN = """<?xml version="1.0" ?>
<?xml-stylesheet href="rallyplan.xsl" type="text/xsl"?>
<event>
    <header>
        <date>12 avril</date>
        <title>Rallye des Crêtes &amp; Шумава{nbsp}Cup</title>
        <series>Club</series>
        <series>Élite</series>
    </header>
    <checks>
        <check><open>8:30</open><location>Café Šumava</location><number>Start</number></check>
        <check>
            <distance>20</distance><number>Check 1</number><average>30</average>
            <location>Quarry gate</location><fuel position="after">1</fuel>
            <description><general>Forest tracks</general><tt>1</tt></description>
            <finish><grade>Juniors</grade></finish>
        </check>
        <check>
            <distance>24</distance><number>Check 2</number><average>32</average>
            <location>&lt;b&gt;x&lt;/b&gt;</location>
            <description>
                <general>rocky climb</general><tt>2</tt><tt>3</tt>
                <warning>steep drop after the gate</warning><warning>Сход{nbsp}вниз</warning>
            </description>
        </check>
        <check>
            <distance>33</distance><number>Check 3</number><average>22</average>
            <location>Ridge café</location><fuel position="before">2</fuel>
            <finish><grade>C</grade></finish>
        </check>
    </checks>
    <fuel-location><fuel>1</fuel><location>Car park at the quarry gate</location></fuel-location>
    <fuel-location><fuel>2</fuel><location>Behind the café «Ёлка» &lt;u&gt;left&lt;/u&gt;</location></fuel-location>
    <tt-location><tt>1</tt><location>Loop behind the quarry</location></tt-location>
    <tt-location><tt>2</tt><tt>3</tt><location>Twin loops &lt;i&gt;wet&lt;/i&gt;</location></tt-location>
</event>
""".format(nbsp=NBSP)

CHECKS_HEADING = ["Check", "Opens", "km", "km/h", "Min", "Location", "Fuel", "TTs", "Notes", "Terrain",
                  "Finish", "Total time", "Total km"]
# Worked out by hand: 20 km at 30 km/h is 40 minutes from 8:30, 24 at 32 is 45, 33 at 22 is
# 90; the grade C rides 40 + 45 + 90 minutes over 20 + 24 + 33 km. A warning per line.
CHECK_ROWS = [
    ["Start", "8:30", "", "", "", "Café Šumava", "", "", "", "", "", "", ""],
    ["Check 1", "09:10", "20", "30", "40", "Quarry gate", "1 (after)", "1", "", "Forest tracks",
     "Juniors", "00:40", "20"],
    ["Check 2", "09:55", "24", "32", "45", "<b>x</b>", "", "2, 3",
     "steep drop after the gate | Сход" + NBSP + "вниз", "rocky climb", "", "", ""],
    ["Check 3", "11:25", "33", "22", "90", "Ridge café", "2 (before)", "", "", "", "C", "02:55", "77"],
]


class View(html.parser.HTMLParser):
    """Every tag opened; each table's rows by class, with whether the row is in the table's
    head; the text of the title, headings and paragraphs. Blank runs become one blank, and
    a line break in a cell " | "; a no-break space stays what it is."""

    def __init__(self, text):
        super().__init__()
        self.tags, self.tables, self.texts = [], {}, {}
        self._rows = self._cells = self._text = None
        self._in_head = False
        self.feed(text)
        self.close()

    def handle_starttag(self, tag, attrs):
        self.tags.append(tag)
        if tag == "table":
            self._rows = self.tables.setdefault(dict(attrs).get("class"), [])
        elif tag == "thead":
            self._in_head = True
        elif tag == "tr" and self._rows is not None:
            self._cells = []
            self._rows.append((self._in_head, self._cells))
        elif tag in ("td", "th") and self._cells is not None:
            self._cells.append("")
        elif tag == "br" and self._cells:
            self._cells[-1] += " | "
        elif tag in ("title", "h1", "h2", "p"):
            self._text = [tag + "." + (dict(attrs).get("class") or ""), ""]

    def handle_endtag(self, tag):
        if tag == "thead":
            self._in_head = False
        elif tag == "table":
            self._rows = self._cells = None
        elif self._text and tag == self._text[0].split(".")[0]:
            self.texts[self._text[0]] = squeeze(self._text[1])
            self._text = None

    def handle_data(self, data):
        if self._cells:
            self._cells[-1] += data
        if self._text:
            self._text[1] += data

    def rows(self, table):
        """The rows of the table's body, each a list of its cells' text."""
        return [[squeeze(c) for c in cells] for in_head, cells in self.tables[table] if not in_head]

    def heading(self, table):
        return [[squeeze(c) for c in cells] for in_head, cells in self.tables[table] if in_head]


def squeeze(text):
    # Not str.split(): that would take a no-break space for a blank.
    return re.sub(r"[ \t\r\n]+", " ", text).strip()


class Stylesheet(RallyplanTest):
    def view(self, document="plan.xml"):
        """The page that the document's stylesheet line makes of it, rallyplan.xsl copied
        beside it as a browser would find it, parsed."""
        self.assertIsNotNone(shutil.which("xsltproc"), "xsltproc is missing (tools/install-deps.sh test)")
        shutil.copy(STYLESHEET, self.path("rallyplan.xsl"))
        result = subprocess.run(["xsltproc", "--nonet", document], cwd=self.folder, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, timeout=60)
        self.assertEqual(0, result.returncode, result.stderr.decode("utf-8", "replace"))
        self.assertEqual(b"", result.stderr)
        self.assertIn(b'charset=UTF-8"', result.stdout)
        return View(result.stdout.decode("utf-8"))

    def test_every_stored_value_of_a_run_in_its_cell(self):
        # Input ended at once: the run keeps every stored answer and stores what follows.
        self.write("plan.xml", PLAN)
        result = self.run_rallyplan("", "plan.xml")
        self.assertEqual(0, result.returncode, result.stderr)
        view = self.view()

        title = "Rallye des Crêtes & Шумава" + NBSP + "Cup"
        self.assertEqual(title, view.texts["title."])
        self.assertEqual(title, view.texts["h1.title"])
        self.assertEqual("12 avril", view.texts["p.date"])
        self.assertEqual("Series: Club, Élite", view.texts["p.series"])

        self.assertEqual([CHECKS_HEADING], view.heading("checks"))
        self.assertEqual(CHECK_ROWS, view.rows("checks"))
        self.assertEqual([["1", "Car park at the quarry gate"], ["2", "Behind the café «Ёлка» <u>left</u>"]],
                         view.rows("fuel-dumps"))
        self.assertEqual([["1", "Loop behind the quarry"], ["2, 3", "Twin loops <i>wet</i>"]], view.rows("tts"))
        # The stored markup is text: no element of it reached the page.
        self.assertEqual([], [t for t in view.tags if t in ("b", "i", "u")])

    def test_stored_values_shown_as_they_are_not_worked_out(self):
        # Values no arithmetic would give, under a root of another name, with elements
        # missing: each shows as stored, a missing one as an empty cell.
        self.write("plan.xml", """<?xml version="1.0" ?>
<?xml-stylesheet href="rallyplan.xsl" type="text/xsl"?>
<rally>
    <header><title>&lt;script&gt;alert(1)&lt;/script&gt;</title></header>
    <checks>
        <check><open>8.30</open><number>Start</number></check>
        <check>
            <distance>12.5</distance><number>Check 1</number><average>abc</average><time>7</time>
            <open>23:59</open><location>A &amp; B</location><fuel>9</fuel>
            <finish><grade>A</grade><time>00:01</time><distance>999</distance></finish>
        </check>
        <check><distance>5</distance><open>1:2</open></check>
    </checks>
</rally>
""")
        view = self.view()
        self.assertEqual("<script>alert(1)</script>", view.texts["h1.title"])
        self.assertNotIn("script", view.tags[view.tags.index("body"):])
        self.assertNotIn("p.date", view.texts)
        self.assertNotIn("p.series", view.texts)
        self.assertEqual([
            ["Start", "8.30", "", "", "", "", "", "", "", "", "", "", ""],
            ["Check 1", "23:59", "12.5", "abc", "7", "A & B", "9", "", "", "", "A", "00:01", "999"],
            ["", "1:2", "5", "", "", "", "", "", "", "", "", "", ""],
        ], view.rows("checks"))
        self.assertNotIn("fuel-dumps", view.tables)
        self.assertNotIn("tts", view.tables)


if __name__ == "__main__":
    unittest.main()
