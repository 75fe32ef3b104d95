"""rallyplan-results: the returned time cards and TT times scored against the cards' due times,
read back as a user would: the classification and detail CSVs with Python's csv module, the
problems on standard error, the refusals, the page's text."""
import csv
import io
import os
import re
import shlex
import subprocess

from harness import ON_WINE, RallyplanTest, unittest
from test_riders import NIGHT, roster_bytes
from test_sheet import Tables, first_difference

RESULTS = shlex.split(os.environ.get("RALLYPLAN_RESULTS",
                                     os.path.join(os.path.dirname(__file__), "../../build/rallyplan-results")))
LINUX_RESULTS = os.environ.get("RALLYPLAN_LINUX_RESULTS", "")

# Worked out by hand. The start at 09:00; Check 1 after 30 minutes (09:30); Check 2 after 40
# (10:10), TT 1 in its section, where grade B finishes; Check 3 after 20 (10:30), TT 2; Check 4
# after 30 (11:00), TT 1 again, where grade A finishes: A rides TT 1 twice.
HILL = """<?xml version="1.0" ?>
<event>
<header><title>Hill &amp; Dale</title><date>1 May</date></header>
<checks>
<check><open>9:00</open><location>Clubhouse</location><number>Start</number></check>
<check><distance>15</distance><number>Check 1</number><average>30</average><time>30</time>
<open>09:30</open><location>Quarry</location></check>
<check><distance>20</distance><number>Check 2</number><average>30</average><time>40</time>
<open>10:10</open><location>Ridge</location><description><tt>1</tt></description>
<finish><grade>B</grade></finish></check>
<check><distance>10</distance><number>Check 3</number><average>30</average><time>20</time>
<open>10:30</open><location>Ford</location><description><tt>2</tt></description></check>
<check><distance>15</distance><number>Check 4</number><average>30</average><time>30</time>
<open>11:00</open><location>Barn</location><description><tt>1</tt></description>
<finish><grade>A</grade></finish></check>
</checks>
<tt-location><tt>1</tt><location>Woods</location></tt-location>
<tt-location><tt>2</tt><location>Field</location></tt-location>
</event>
"""

ROSTER = [("number", "name", "grade", "row"),
          ("1", "Ann", "A", "0"), ("2", "Bob <b>", "A", "0"),
          ("3", "\u00c9lodie \u0160imek\u00a0\u20ac", "A", "1"), ("4", "\u0414\u043c\u0438\u0442\u0440\u0438\u0439", "A", "1"),
          ("5", "Eve", "A", "2"),
          ("11", "Cy", "B", "0"), ("12", "Dee, the Bold", "B", "0"), ("13", "=Fay", "B", "1")]

# Each rider's arrivals at Check 1 to 4 ("" for none).
CARDS = {
    "1": ["9:30", "10:08", "10:30", "10:55"],   # early at Check 2 (2 minutes), late at 3, early at the finish
    "2": ["09:30", "10:10", "10:30", "11:00"],  # on time: the same total as 1, better at the last TT
    "3": ["10:31", "11:12"],                    # 60 late at Check 1 is in, 61 at Check 2 is out
    "4": ["9:31", "10:11:45"],                  # stops after Check 2
    "11": ["9:30", "10:05"],                    # B: early at its finish, free
    "12": ["9:28", "10:08", "10:28"],           # early at Check 1; Check 3 is past B's finish
    "13": ["9:31", "10:11"],
}
TT_TIMES = [("1", "1", "100"), ("1", "1", "1:50"), ("1", "2", "50.00"),
            ("2", "1", "100"), ("2", "1", "100"), ("2", "2", "5:00"),
            ("3", "1", "100"), ("3", "1", "100"), ("3", "2", "50"),
            ("4", "1", "100"),
            ("11", "1", "130"), ("12", "1", "100"), ("13", "1", "130.009")]

CLASSIFICATION = [
    ["grade", "place", "number", "name", "status", "penalty", "tt", "total"],
    ["B", "1", "11", "Cy", "", "0", "130.00", "130.00"],
    ["B", "1", "13", "'=Fay", "", "0", "130.00", "130.00"],
    ["B", "3", "12", "Dee, the Bold", "", "120", "100.00", "220.00"],
    ["A", "1", "2", "Bob <b>", "", "0", "500.00", "500.00"],
    ["A", "2", "1", "Ann", "", "240", "260.00", "500.00"],
    ["A", "", "3", ROSTER[3][1], "time out at Check 2", "3660", "250.00", ""],
    ["A", "", "4", ROSTER[4][1], "DNF after Check 2", "0", "100.00", ""],
    ["A", "", "5", "Eve", "DNS", "0", "0.00", ""],
]

# number: (check, due, arrival, difference, penalty, lateness) for each check of the route.
DETAIL = {
    "1": [("Check 1", "09:30", "09:30", "0", "0", "0"), ("Check 2", "10:10", "10:08", "-2", "120", "0"),
          ("Check 3", "10:28", "10:30", "2", "120", "2"), ("Check 4", "11:00", "10:55", "-5", "0", "2")],
    "3": [("Check 1", "09:31", "10:31", "60", "3600", "60"), ("Check 2", "11:11", "11:12", "1", "60", "61"),
          ("Check 3", "11:32", "", "", "0", "61"), ("Check 4", "12:02", "", "", "0", "61")],
    "4": [("Check 1", "09:31", "09:31", "0", "0", "0"), ("Check 2", "10:11", "10:11", "0", "0", "0"),
          ("Check 3", "10:31", "", "", "0", "0"), ("Check 4", "11:01", "", "", "0", "0")],
    "5": [("Check 1", "09:32", "", "", "0", "0"), ("Check 2", "10:12", "", "", "0", "0"),
          ("Check 3", "10:32", "", "", "0", "0"), ("Check 4", "11:02", "", "", "0", "0")],
    "12": [("Check 1", "09:30", "09:28", "-2", "120", "0"), ("Check 2", "10:08", "10:08", "0", "0", "0")],
}


def csv_bytes(records, separator=","):
    return roster_bytes(records, separator)


def parsed(data):
    return list(csv.reader(io.StringIO(data.decode("utf-8"), newline="")))


class ResultsTest(RallyplanTest):
    def setUp(self):
        super().setUp()
        self.write("hill.xml", HILL)
        self.write("roster.csv", roster_bytes(ROSTER))
        arrivals = [("check", "number", "time")]
        for number, times in CARDS.items():
            arrivals += [(str(i + 1), number, t) for i, t in enumerate(times) if t]
        self.write("arrivals.csv", csv_bytes(arrivals))
        self.write("tt.csv", csv_bytes([("number", "tt", "time")] + TT_TIMES))

    def results(self, *args, roster="roster.csv"):
        result = subprocess.run(RESULTS + ["--riders", roster] + list(args), cwd=self.folder,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
        if ON_WINE:
            result.stdout = result.stdout.replace(b"\r\n", b"\n")
            result.stderr = result.stderr.replace(b"\r\n", b"\n")
        return result

    def lines(self, result):
        return result.stderr.decode("utf-8").splitlines()


class ScoredByHand(ResultsTest):
    def test_classification_csv(self):
        result = self.results("--csv", "hill.xml", "arrivals.csv", "tt.csv")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual("Results written to 'hill-results.csv'.\n", result.stdout.decode())
        self.assertEqual(b"", result.stderr)
        data = self.read("hill-results.csv")
        self.assertTrue(data.startswith(b'"grade","place","number","name","status","penalty","tt","total"\r\n'))
        self.assertEqual(CLASSIFICATION, parsed(data))

    def test_detail_csv(self):
        result = self.results("--csv", "--detail", "hill.xml", "arrivals.csv", "tt.csv")
        self.assertEqual(0, result.returncode, result.stderr)
        records = parsed(self.read("hill-detail.csv"))
        self.assertEqual(["number", "name", "grade", "check", "due", "arrival", "difference", "penalty",
                          "lateness"], records[0])
        # A line per rider and check of the route: four for A, two for B.
        self.assertEqual(5 * 4 + 3 * 2, len(records) - 1)
        for number, expected in DETAIL.items():
            with self.subTest(number=number):
                mine = [tuple(r[3:]) for r in records[1:] if r[0] == number]
                self.assertEqual(expected, mine)

    def test_precision_and_penalties_follow_the_options(self):
        result = self.results("--csv", "-o", "-", "--late-penalty", "30", "--early-penalty", "0",
                              "--tt-precision", "0.001", "--late", "61", "hill.xml", "arrivals.csv", "tt.csv")
        self.assertEqual(0, result.returncode, result.stderr)
        rows = {r[2]: r for r in parsed(result.stdout)[1:]}
        # 13's 130.009 kept whole: 11 ahead of it now; 12's early minute is free.
        self.assertEqual(["B", "3", "13", "'=Fay", "", "0", "130.009", "130.009"], rows["13"])
        self.assertEqual(["B", "1", "12", "Dee, the Bold", "", "0", "100.000", "100.000"], rows["12"])
        self.assertEqual("60", rows["1"][5])  # late 2 at 30 s, early free
        self.assertEqual(["A", "", "3", ROSTER[3][1], "DNF after Check 2", "1830", "250.000", ""], rows["3"])

    def test_options_anywhere_before_the_double_dash(self):
        for args in (["hill.xml", "arrivals.csv", "tt.csv", "--csv", "-o", "out.csv"],
                     ["hill.xml", "--output=out.csv", "arrivals.csv", "--csv", "tt.csv"],
                     ["--csv", "hill.xml", "arrivals.csv", "-oout.csv", "--", "tt.csv"]):
            with self.subTest(args=args):
                result = self.results(*args)
                self.assertEqual((0, b""), (result.returncode, result.stderr))
                self.assertEqual("Results written to 'out.csv'.\n", result.stdout.decode())
                self.assertEqual(CLASSIFICATION, parsed(self.read("out.csv")))
                os.remove(self.path("out.csv"))
        # After the double dash, an option's name is a records file's.
        result = self.results("hill.xml", "arrivals.csv", "--", "--csv")
        self.assertEqual(2, result.returncode)
        self.assertEqual(["rallyplan-results: cannot read the records '--csv': no such file; nothing written"],
                         self.lines(result))

    def test_page(self):
        result = self.results("hill.xml", "arrivals.csv", "tt.csv")
        self.assertEqual(0, result.returncode, result.stderr)
        page = self.read("hill-results.html").decode("utf-8")
        parsed_page = Tables(page)
        self.assertEqual([], parsed_page.stack, "every element closed")
        self.assertNotIn("Provisional", page)
        self.assertIn("Bob &lt;b&gt;", page)
        self.assertIn("<title>Results: Hill &amp; Dale</title>", page)
        rows = parsed_page.tables["classification"]
        self.assertEqual(["Place", "No.", "Name", "TT 1", "Penalty (s)", "Total", "Gap"], rows[0])
        self.assertEqual(["1", "11", "Cy", "2:10.00", "0", "2:10.00", ""], rows[1])
        self.assertEqual(["3", "12", "Dee, the Bold", "1:40.00", "120", "3:40.00", "+1:30.00"], rows[3])
        self.assertEqual(["Place", "No.", "Name", "TT 2", "TT 1", "Penalty (s)", "Total", "Gap"], rows[4])
        self.assertEqual(["2", "1", "Ann", "0:50.00", "3:30.00", "240", "8:20.00", "+0:00.00"], rows[6])
        self.assertEqual(["", "3", ROSTER[3][1], "time out at Check 2"], rows[7])
        # The scored card of 3: the carried due times and the running lateness.
        card = parsed_page.tables["scored"]
        self.assertIn(["Check 2", "Ridge", "11:11", "11:12", "+1", "60", "61"], card)
        self.assertIn("an arrival at Check 3, after the grade's finish, ignored", page)
        # 4 stopped before Check 3: neither TT 2 nor TT 1's second ride is missed, and the one
        # time stands alone.
        self.assertIn("TT 2: no time<br>TT 1: 1:40.00</p>", page)
        self.assertIn("Time out: more than 60 minutes late in all (--late): 60 is still in, 61 is out.", page)


class Names(ResultsTest):
    def test_names_in_any_language_reach_their_files(self):
        # Cyrillic and Czech names, which Windows' ANSI code page cannot hold, and an emoji.
        folder = "\u0422\u0440\u0430\u0441\u0441\u0430"
        os.makedirs(self.path(folder))
        names = {"hill.xml": folder + "/\u0141u\u017eice \U0001F3CD.xml",
                 "roster.csv": folder + "/jezdci \u0159\u00e1dek.csv",
                 "arrivals.csv": folder + "/\u043f\u0440\u0438\u0431\u044b\u0442\u0438\u0435.csv",
                 "tt.csv": "\u6797\u9053 tt.csv"}
        for plain, name in names.items():
            self.write(name, self.read(plain))
        result = self.results("--csv", names["hill.xml"], names["arrivals.csv"], names["tt.csv"],
                              roster=names["roster.csv"])
        self.assertEqual(0, result.returncode, result.stderr)
        output = folder + "/\u0141u\u017eice \U0001F3CD-results.csv"
        self.assertEqual("Results written to '%s'.\n" % output, result.stdout.decode("utf-8"))
        self.assertEqual(CLASSIFICATION, parsed(self.read(output)))
        # A problem names its file as given.
        self.write(names["tt.csv"], csv_bytes([("tt", "number", "time"), ("1", "99", "100")]))
        result = self.results("-o", "-", names["hill.xml"], names["tt.csv"], roster=names["roster.csv"])
        self.assertEqual(1, result.returncode)
        self.assertEqual([names["tt.csv"] + ":2: number '99' is not on the roster"], self.lines(result))


class SeveralGradesAtOneFinish(ResultsTest):
    def test_each_grade_named_finishes_there(self):
        self.write("hill.xml", HILL.replace("<grade>A</grade>", "<grade>A, C</grade>"))
        self.write("roster.csv", roster_bytes(ROSTER[:3] + [("21", "Gus", "C", "0")]))
        self.write("c.csv", csv_bytes([("check", "number", "time")] +
                                      [(str(i + 1), "21", t) for i, t in enumerate(CARDS["2"])]))
        self.write("c-tt.csv", csv_bytes([("tt", "number", "time"), ("1", "21", "90"), ("1", "21", "90"),
                                          ("2", "21", "90")]))
        result = self.results("--csv", "-o", "-", "hill.xml", "arrivals.csv", "tt.csv", "c.csv", "c-tt.csv")
        self.assertEqual(1, result.returncode)  # the riders of the other grades are not on this roster
        rows = parsed(result.stdout)
        self.assertEqual(["A", "1", "2", "Bob <b>", "", "0", "500.00", "500.00"], rows[1])
        # C rides the whole route, early free at its finish.
        self.assertEqual(["C", "1", "21", "Gus", "", "0", "270.00", "270.00"], rows[3])


    def test_a_grade_spelt_with_more_blanks_is_the_grade_its_card_finishes(self):
        self.write("hill.xml", HILL.replace("<grade>A</grade>", "<grade>Club man</grade>"))
        self.write("roster.csv", roster_bytes([("number", "name", "grade", "row"), ("1", "Ann", "Club man", "0"),
                                               ("2", "Bob", "Club  man", "0"), ("4", "Dee", "Club man", "1")]))
        self.write("more.csv", csv_bytes([("tt", "number", "time"), ("1", "4", "100"), ("1", "4", "100")]))
        self.write("more-a.csv", csv_bytes([("check", "number", "time"), ("3", "4", "10:31"), ("4", "4", "11:01")]))
        result = self.results("--csv", "-o", "-", "--missed-tt", "slowest+50", "hill.xml", "arrivals.csv", "tt.csv",
                              "more.csv", "more-a.csv")
        self.assertEqual(1, result.returncode)  # the other grades' riders are not on this roster
        # One classification: Bob's 5:00 at TT 2 is the grade's slowest, which Dee's missing ride gets.
        self.assertEqual([["Club man", "1", "2", "Bob", "", "0", "500.00", "500.00"],
                          ["Club man", "2", "1", "Ann", "", "240", "260.00", "500.00"],
                          ["Club man", "3", "4", "Dee", "", "0", "650.00", "650.00"]], parsed(result.stdout)[1:])


class NightEvent(ResultsTest):
    def test_an_event_through_midnight(self):
        # Start 23:20, row 1 due at Check 1 at 00:01 and Check 2 (B's finish) at 00:31.
        self.write("night.xml", NIGHT)
        self.write("night-roster.csv", roster_bytes([("number", "name", "grade", "row"),
                                                    ("7", "Ann", "B", "1"), ("8", "Bob", "B", "1")]))
        self.write("night.csv", csv_bytes([("check", "number", "time"), ("1", "7", "23:59"), ("2", "7", "00:42"),
                                           ("1", "8", "0:03"), ("2", "8", "0:30")]))
        self.write("night-tt.csv", csv_bytes([("tt", "number", "start", "finish")]))
        result = self.results("--csv", "--detail", "-o", "-", "night.xml", "night.csv", "night-tt.csv",
                              roster="night-roster.csv")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual([["7", "Ann", "B", "Check 1", "00:01", "23:59", "-2", "120", "0"],
                          ["7", "Ann", "B", "Check 2", "00:29", "00:42", "13", "780", "13"],
                          ["8", "Bob", "B", "Check 1", "00:01", "00:03", "2", "120", "2"],
                          ["8", "Bob", "B", "Check 2", "00:33", "00:30", "-3", "0", "2"]],
                         parsed(result.stdout)[1:])

    def test_a_tt_ridden_through_midnight(self):
        # TT 1 on the way to Check 2: Ann rides it across midnight, Bob just after it.
        self.write("night.xml", NIGHT.replace("<open>00:30</open><location>Ridge</location>",
                                              "<open>00:30</open><location>Ridge</location>"
                                              "<description><tt>1</tt></description>"))
        self.write("night-roster.csv", roster_bytes([("number", "name", "grade", "row"),
                                                    ("7", "Ann", "B", "1"), ("8", "Bob", "B", "1")]))
        self.write("night.csv", csv_bytes([("check", "number", "time"), ("1", "7", "23:59"), ("2", "7", "00:42"),
                                           ("1", "8", "0:03"), ("2", "8", "0:30")]))
        self.write("night-tt.csv", csv_bytes([("tt", "number", "start", "finish"),
                                              ("1", "7", "23:59:50.00", "00:00:40.259"),
                                              ("1", "8", "00:10:00", "0:11:05.5")]))
        result = self.results("--csv", "-o", "-", "night.xml", "night.csv", "night-tt.csv", roster="night-roster.csv")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual([["B", "1", "8", "Bob", "", "120", "65.50", "185.50"],
                          ["B", "2", "7", "Ann", "", "900", "50.25", "950.25"]], parsed(result.stdout)[1:])


class Problems(ResultsTest):
    def test_each_problem_with_its_line_and_the_results_provisional(self):
        self.write("bad.csv", csv_bytes([("check", "number", "time"), ("1", "99", "9:30"), ("9", "1", "9:30"),
                                         ("1", "2", "8:55"), ("2", "2", "9h10"), ("3", "1", "10:31"),
                                         ("1", "", "9:30")]))
        self.write("badtt.csv", csv_bytes([("tt", "number", "time"), ("7", "1", "50"), ("2", "11", "50"),
                                           ("1", "12", "1:60")]))
        self.write("clock.csv", csv_bytes([("tt", "number", "start", "finish"),
                                           ("1", "5", "10:05:00.00", "10:04:00.00")]))
        self.write("fix.csv", csv_bytes([("number", "kind", "target", "value", "reason"),
                                         ("2", "penalty", "", "60", ""), ("2", "bonus", "", "60", "why"),
                                         ("13", "time", "Check 4", "11:00", "why")]))
        result = self.results("hill.xml", "arrivals.csv", "tt.csv", "bad.csv", "badtt.csv", "clock.csv", "fix.csv")
        self.assertEqual(1, result.returncode)
        self.assertEqual([
            "bad.csv:2: number '99' is not on the roster",
            "bad.csv:3: rider 1: no check '9' in the document",
            "bad.csv:4: rider 2: arrival at 08:55, before the rider's start at 09:00",
            "bad.csv:5: rider 2: the time '9h10' cannot be read (a time of day such as 9:05 or 09:05:30)",
            "bad.csv:6: rider 1: a second arrival minute at Check 3 (the first at arrivals.csv:4): held until "
            "a correction settles it",
            "bad.csv:7: no rider number",
            "badtt.csv:2: rider 1: no TT '7' in the document",
            "badtt.csv:3: rider 11: TT 2 is not on the route of grade 'B'",
            "badtt.csv:4: rider 12: the time '1:60' cannot be read (a TT time such as 5:12.34, 1:05:12.34 or "
            "312.34)",
            "clock.csv:2: rider 5: TT finish 10:04:00.00 before its start 10:05:00.00",
            "fix.csv:2: rider 2: a correction without a reason",
            "fix.csv:3: rider 2: no correction of the kind 'bonus' (time, tt, penalty or status)",
            "fix.csv:4: rider 13: Check 4 is not on the route of grade 'B'",
        ], self.lines(result))
        self.assertEqual("Provisional results written to 'hill-results.html', with 13 problems in the records.\n",
                         result.stdout.decode())
        page = Tables(self.read("hill-results.html").decode("utf-8"))
        self.assertEqual("Provisional", page.texts["provisional"])
        self.assertIn("bad.csv:6: rider 1: a second arrival minute at Check 3 (the first at arrivals.csv:4): "
                      "held until a correction settles it", page.items[None])
        # Each rider's card lists the rider's records that were ignored, too.
        for item in ("Problem (bad.csv:4): arrival at 08:55, before the rider's start at 09:00",
                     "Problem (bad.csv:6): a second arrival minute at Check 3 (the first at arrivals.csv:4): held "
                     "until a correction settles it",
                     "Problem (fix.csv:4): Check 4 is not on the route of grade 'B'"):
            self.assertIn(item, page.items[None])
        # Rider 1 is held; the rest stands as scored by hand.
        result = self.results("--csv", "-o", "-", "hill.xml", "arrivals.csv", "tt.csv", "bad.csv")
        rows = {r[2]: r for r in parsed(result.stdout)[1:]}
        self.assertEqual("held: two arrival minutes at Check 3", rows["1"][4])
        self.assertEqual(CLASSIFICATION[4][:2] + ["2"], rows["2"][:3])

    def test_the_same_record_twice_and_an_empty_time_are_no_problem(self):
        self.write("again.csv", csv_bytes([("check", "number", "time"), ("1", "1", "09:30:50"), ("Check 4", "5", ""),
                                           ("check 1", "2", "9:30")]))
        result = self.results("--csv", "-o", "-", "hill.xml", "arrivals.csv", "tt.csv", "again.csv")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual(CLASSIFICATION, parsed(result.stdout))


class Corrections(ResultsTest):
    def test_each_kind(self):
        self.write("bad.csv", csv_bytes([("check", "number", "time"), ("3", "1", "10:31")]))
        self.write("fix.csv", csv_bytes([
            ("number", "kind", "target", "value", "reason"),
            ("1", "time", "Check 3", "10:30", "crew sheet re-read"),      # settles the conflict
            ("4", "time", "3", "10:31", "second sheet"),                  # fills a gap...
            ("4", "time", "4", "11:01", "second sheet"),
            ("4", "tt", "2", "55", "timing strip"),                       # ...and the TT 2 ride
            ("4", "tt", "TT 1", "100", "timing strip"),                   # TT 1 replaced: two rides
            ("4", "tt", "1", "99.5", "timing strip"),
            ("11", "penalty", "", "+120", "cut the course"),
            ("12", "penalty", "", "-60", "protest upheld"),
            ("2", "status", "", "DSQ", "outside assistance"),
        ]))
        result = self.results("--csv", "-o", "-", "hill.xml", "arrivals.csv", "tt.csv", "bad.csv", "fix.csv")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual([
            ["B", "1", "13", "'=Fay", "", "0", "130.00", "130.00"],
            ["B", "2", "12", "Dee, the Bold", "", "60", "100.00", "160.00"],
            ["B", "3", "11", "Cy", "", "120", "130.00", "250.00"],
            ["A", "1", "4", ROSTER[4][1], "", "0", "254.50", "254.50"],
            ["A", "2", "1", "Ann", "", "240", "260.00", "500.00"],
            ["A", "", "3", ROSTER[3][1], "time out at Check 2", "3660", "250.00", ""],
            ["A", "", "2", "Bob <b>", "DSQ: outside assistance", "0", "500.00", ""],
            ["A", "", "5", "Eve", "DNS", "0", "0.00", ""],
        ], parsed(result.stdout)[1:])
        page = self.results("-o", "-", "hill.xml", "arrivals.csv", "tt.csv", "bad.csv", "fix.csv").stdout.decode()
        self.assertIn("Correction (fix.csv:8): penalty +120, because cut the course", page)
        # A check named by its place is shown by its label.
        self.assertIn("Correction (fix.csv:3): time Check 3 10:31, because second sheet", page)


    def test_the_same_corrections_given_twice_count_once(self):
        self.write("fix.csv", csv_bytes([
            ("number", "kind", "target", "value", "reason"),
            ("11", "penalty", "", "+120", "cut the course"),
            ("13", "tt", "1", "125", "timing strip"),
            ("2", "tt", "1", "100", "timing strip"),  # A rides TT 1 twice: two rides of 100
            ("2", "tt", "1", "100", "timing strip"),
        ]))
        once = self.results("--csv", "-o", "-", "hill.xml", "arrivals.csv", "tt.csv", "fix.csv")
        twice = self.results("--csv", "-o", "-", "hill.xml", "arrivals.csv", "tt.csv", "fix.csv", "fix.csv")
        self.assertEqual((0, b""), (twice.returncode, twice.stderr))
        self.assertEqual(parsed(once.stdout), parsed(twice.stdout))
        rows = {r[2]: r for r in parsed(twice.stdout)[1:]}
        self.assertEqual(["B", "3", "11", "Cy", "", "120", "130.00", "250.00"], rows["11"])
        self.assertEqual(["B", "1", "13", "'=Fay", "", "0", "125.00", "125.00"], rows["13"])
        self.assertEqual(CLASSIFICATION[4], rows["2"])
        page = self.results("-o", "-", "hill.xml", "arrivals.csv", "tt.csv", "fix.csv", "fix.csv").stdout.decode()
        self.assertEqual(1, page.count("Correction (fix.csv:2): penalty +120, because cut the course"))
        self.assertIn("fix.csv:2: the same record as fix.csv:2 (a correction), merged", page)
        self.assertIn("fix.csv:3: the same record as fix.csv:3 (TT 1), merged", page)

    def test_corrections_that_disagree_hold_the_rider_whatever_the_order(self):
        self.write("fix1.csv", csv_bytes([("number", "kind", "target", "value", "reason"),
                                          ("4", "time", "2", "10:11", "marshal"), ("5", "status", "", "DSQ", "x")]))
        self.write("fix2.csv", csv_bytes([("number", "kind", "target", "value", "reason"),
                                          ("4", "time", "Check 2", "10:12", "timekeeper"),
                                          ("5", "status", "", "DNS", "y")]))
        outputs = []
        for files in (["fix1.csv", "fix2.csv"], ["fix2.csv", "fix1.csv"]):
            result = self.results("--csv", "-o", "-", "hill.xml", "arrivals.csv", "tt.csv", *files)
            self.assertEqual(1, result.returncode)
            outputs.append(parsed(result.stdout))
            first, second = files
            self.assertEqual([
                "%s:2: rider 4: a second time correction at Check 2 with another minute (the first at %s:2): "
                "held until one of them is taken out" % (second, first),
                "%s:3: rider 5: a status correction %s where the one at %s:3 gives %s: held until one of them "
                "is taken out" % (second, "DNS" if second == "fix2.csv" else "DSQ", first,
                                  "DSQ" if second == "fix2.csv" else "DNS"),
            ], self.lines(result))
        self.assertEqual(outputs[0], outputs[1])
        rows = {r[2]: r for r in outputs[0][1:]}
        self.assertEqual("held: two time corrections at Check 2", rows["4"][4])
        self.assertEqual("held: two status corrections that differ", rows["5"][4])

    def test_status_dnf_and_dns_and_the_faults_of_corrections(self):
        self.write("fix.csv", csv_bytes([
            ("number", "kind", "target", "value", "reason"),
            ("13", "status", "", "DNF", "retired at the ford"),  # though in at B's finish
            ("11", "status", "", "dns", "did not start after all"),
            ("12", "status", "", "OUT", "x"),
            ("1", "penalty", "", "two minutes", "x"),
            ("1", "time", "2", "10h08", "x"),
            ("11", "tt", "2", "55", "x"),
            ("99", "penalty", "", "+60", "x"),
            ("5", "time", "Check 9", "9:00", "x"),
            ("5", "tt", "7", "50", "x"),
            ("4", "penalty", "", "+1.5", "x"),
        ]))
        result = self.results("--csv", "-o", "-", "hill.xml", "arrivals.csv", "tt.csv", "fix.csv")
        self.assertEqual(1, result.returncode)
        self.assertEqual([
            "fix.csv:4: rider 12: no status 'OUT' (DSQ, DNF or DNS)",
            "fix.csv:5: rider 1: the penalty 'two minutes' cannot be read (seconds such as +120 or -60)",
            "fix.csv:6: rider 1: the time '10h08' cannot be read (a time of day such as 9:05 or 09:05:30)",
            "fix.csv:7: rider 11: TT 2 is not on the route of grade 'B'",
            "fix.csv:8: number '99' is not on the roster",
            "fix.csv:9: rider 5: no check 'Check 9' in the document",
            "fix.csv:10: rider 5: no TT '7' in the document",
            "fix.csv:11: rider 4: the penalty '+1.5' cannot be read (seconds such as +120 or -60)",
        ], self.lines(result))
        # The faulty corrections change nothing; the statuses override the scoring.
        self.assertEqual([
            ["B", "1", "12", "Dee, the Bold", "", "120", "100.00", "220.00"],
            ["B", "", "13", "'=Fay", "DNF after Check 2", "0", "130.00", ""],
            ["B", "", "11", "Cy", "DNS", "0", "130.00", ""],
        ] + CLASSIFICATION[4:], parsed(result.stdout)[1:])
        page = self.results("-o", "-", "hill.xml", "arrivals.csv", "tt.csv", "fix.csv").stdout.decode()
        self.assertIn("Correction (fix.csv:2): status DNF, because retired at the ford", page)


class ManyTts(ResultsTest):
    def test_more_tts_than_columns_go_on_a_line_under_the_rider(self):
        # A rides TT 1 twice and TT 2 to 6 once: six TTs, more than the page has columns for.
        self.write("hill.xml", HILL.replace("<description><tt>2</tt></description>",
                                            "<description><tt>2</tt><tt>3</tt><tt>4</tt><tt>5</tt><tt>6</tt>"
                                            "</description>")
                   .replace("<tt-location><tt>2</tt>", "".join("<tt-location><tt>%d</tt><location>Field %d</location>"
                                                               "</tt-location>" % (n, n) for n in range(3, 7))
                            + "<tt-location><tt>2</tt>"))
        self.write("more.csv", csv_bytes([("tt", "number", "time")] + [(str(n), "2", "10") for n in range(3, 7)]))
        result = self.results("hill.xml", "arrivals.csv", "tt.csv", "more.csv")
        self.assertEqual(0, result.returncode, result.stderr)
        rows = Tables(self.read("hill-results.html").decode("utf-8")).tables["classification"]
        self.assertEqual(["Place", "No.", "Name", "TTs", "Penalty (s)", "Total", "Gap"], rows[4])
        self.assertEqual(["1", "2", "Bob <b>", "9:00.00", "0", "9:00.00", ""], rows[5])
        self.assertEqual(["", "", "TT 2 5:00.00 \u00b7 TT 3 0:10.00 \u00b7 TT 4 0:10.00 \u00b7 TT 5 0:10.00 \u00b7 "
                          "TT 6 0:10.00 \u00b7 TT 1 3:20.00"], rows[6])
        # B rides only TT 1: a column of its own.
        self.assertEqual(["Place", "No.", "Name", "TT 1", "Penalty (s)", "Total", "Gap"], rows[0])


class Refusals(ResultsTest):
    def assertRefused(self, expected, *args, roster="roster.csv"):
        result = self.results(*args, roster=roster)
        self.assertEqual(2, result.returncode, result.stderr)
        self.assertEqual([expected], self.lines(result))
        self.assertEqual(b"", result.stdout)
        self.assertFalse(os.path.exists(self.path("hill-results.html")))
        self.assertFalse(os.path.exists(self.path("hill-results.csv")))

    def test_records_files_that_cannot_be_used(self):
        cases = [
            ("nope.csv", None, "cannot read the records 'nope.csv': no such file"),
            ("folder.csv", None, "cannot read the records 'folder.csv': it is not a readable file (%s)"
             % ("Access denied" if ON_WINE else "not a regular file")),
            ("empty.csv", b"", "empty.csv:1: the file is empty: no header row (check, number, time (arrivals); "
                               "tt, number, time or tt, number, start, finish (TT times); number, kind, target, "
                               "value, reason (corrections))"),
            ("short.csv", b"check,number\n1,7\n",
             "short.csv:1: no 'time' column in the header of arrivals (check, number, time)"),
            ("fix.csv", b"number;kind;value;reason\n",
             "fix.csv:1: no 'target' column in the header of corrections (number, kind, target, value, reason)"),
            ("quotes.csv", b"check,number,time\n1,1,9:30\n1,\"2,9:30\n",
             "quotes.csv:3: a quoted field that is never closed"),
            ("latin.csv", b"check,number,time\n1,1,9:30\n1,2,9:30 \xe9\n",
             "latin.csv:3: not UTF-8 (the byte 0xE9); save the file as CSV in UTF-8"),
            ("other.csv", b"\xef\xbb\xbfnumber,name,grade\n1,a,A\n",
             "other.csv:1: the header is none of the kinds of records: check, number, time (arrivals); tt, "
             "number, time or tt, number, start, finish (TT times); number, kind, target, value, reason "
             "(corrections)"),
        ]
        os.mkdir(self.path("folder.csv"))
        for name, data, why in cases:
            with self.subTest(name=name):
                if data is not None:
                    self.write(name, data)
                self.assertRefused("rallyplan-results: " + why + "; nothing written",
                                   "hill.xml", "arrivals.csv", name)

    def test_a_roster_or_document_that_cannot_be_used(self):
        self.write("bad-roster.csv", b"number,name,grade\n1,\"a,A\n")
        self.assertRefused("rallyplan-results: bad-roster.csv:2: a quoted field that is never closed; nothing written",
                           "hill.xml", "arrivals.csv", roster="bad-roster.csv")
        self.assertRefused("rallyplan-results: cannot read 'gone.xml': no such file; nothing written",
                           "gone.xml", "arrivals.csv")

    def test_no_output_over_an_input(self):
        for output in ("hill.xml", "roster.csv", "tt.csv", "./arrivals.csv"):
            with self.subTest(output=output):
                before = self.read(output)
                self.assertRefused("rallyplan-results: the results would be written over '%s', which they are made "
                                   "from; nothing written" % output.replace("./", ""),
                                   "-o", output, "hill.xml", "arrivals.csv", "tt.csv")
                self.assertEqual(before, self.read(output))

    def test_command_lines(self):
        cases = [
            (["--bogus", "hill.xml", "arrivals.csv"], "unknown option '--bogus'"),
            (["--detail", "hill.xml", "arrivals.csv"], "--detail is a form of --csv: give both"),
            (["hill.xml"], "no records file named"),
            (["--missed-tt", "zero", "hill.xml", "a.csv"], "--missed-tt takes dnf or slowest+50, not 'zero'"),
            (["--tt-precision", "0.05", "hill.xml", "a.csv"], "--tt-precision takes 1, 0.1, 0.01 or 0.001, not '0.05'"),
            (["--late", "-1", "hill.xml", "a.csv"], "--late takes a whole number from 0 to 1440, not '-1'"),
        ]
        for args, why in cases:
            with self.subTest(args=args):
                result = self.results(*args)
                self.assertEqual(2, result.returncode)
                self.assertEqual(["rallyplan-results: " + why, "Try 'rallyplan-results --help'."], self.lines(result))
        # A fault after the operands is still a fault, not the name of a records file.
        for args, why in ((["hill.xml", "arrivals.csv", "--bogus"], "unknown option '--bogus'"),
                          (["hill.xml", "arrivals.csv", "-o"], "-o needs a value")):
            with self.subTest(args=args):
                result = self.results(*args)
                self.assertEqual((2, b""), (result.returncode, result.stdout))
                self.assertEqual("rallyplan-results: " + why, self.lines(result)[0])
        result = subprocess.run(RESULTS + ["hill.xml", "a.csv"], cwd=self.folder, stderr=subprocess.PIPE, timeout=120)
        self.assertEqual(2, result.returncode)
        self.assertIn(b"--riders ROSTER.csv", result.stderr)
        for option in ("--help", "-h"):
            shown = self.results(option)
            self.assertEqual(0, shown.returncode)
            for name in ("--late-penalty", "--early-penalty", "--missed-tt", "--tt-precision", "--detail", "-o"):
                self.assertIn(name, shown.stdout.decode())
        version = os.environ.get("RALLYPLAN_VERSION")
        for option in ("--version", "-V"):
            shown = self.results(option)
            self.assertEqual(0, shown.returncode)
            self.assertRegex(shown.stdout.decode(), r"\Arallyplan-results %s\n\Z"
                             % (re.escape(version) if version else r"[0-9][0-9.]*"))


@unittest.skipUnless(ON_WINE and os.path.exists(LINUX_RESULTS), "needs the Windows build and the Linux one")
class ResultsOnBothPlatforms(ResultsTest):
    def test_same_bytes_as_on_linux(self):
        self.write("bad.csv", csv_bytes([("check", "number", "time"), ("3", "1", "10:31"), ("1", "99", "9:30")], ";"))
        # A correction of each kind, and TT rides by the clock.
        self.write("fix.csv", csv_bytes([("number", "kind", "target", "value", "reason"),
                                         ("4", "time", "3", "10:31", "second sheet"), ("4", "tt", "2", "55", "strip"),
                                         ("11", "penalty", "", "+120", "cut the course \u2013 \u0161"),
                                         ("5", "status", "", "DNS", "ill")]))
        self.write("clock.csv", csv_bytes([("tt", "number", "start", "finish"), ("2", "4", "10:20:00.00", "10:21:03.456")]))
        inputs = ["hill.xml", "arrivals.csv", "tt.csv", "bad.csv", "fix.csv", "clock.csv"]
        for options in ([], ["--csv"], ["--csv", "--detail"], ["--missed-tt", "slowest+50", "--tt-precision", "1"]):
            with self.subTest(options=options):
                ours = self.results(*(options + ["-o", "wine.out"] + inputs))
                self.assertEqual(1, ours.returncode, ours.stderr)
                linux = subprocess.run([LINUX_RESULTS, "--riders", "roster.csv"] + options + ["-o", "linux.out"] + inputs,
                                       cwd=self.folder, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=120)
                self.assertEqual(1, linux.returncode)
                self.assertEqual(linux.stderr, ours.stderr)
                theirs, mine = self.read("linux.out"), self.read("wine.out")
                self.assertTrue(theirs == mine, first_difference(theirs, mine))
                self.assertIn("\u00c9lodie \u0160imek\u00a0\u20ac".encode(), mine)


if __name__ == "__main__":
    unittest.main()
