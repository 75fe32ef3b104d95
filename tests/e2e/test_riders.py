"""Race day with a roster: rallyplan-sheet --riders writes a start list, a time card per rider
and the riders' numbers on the crew sheets, or with --csv a record per rider and check."""
import csv
import html as html_text
import io
import os
import re
import subprocess

from harness import ON_WINE, unittest
from test_sheet import LINUX_SHEET, SheetTest, Tables, first_difference, plan

# Worked out by hand: the start at 23:20; check 1, 20 km at 30 km/h, 40 minutes, opens 00:00;
# check 2, 15 km at 30 km/h, 30 minutes, 00:30, where grade B finishes; check 3, 30 km at
# 40 km/h, 45 minutes, 01:15, where grade A finishes. Row r is due r minutes after opening.
NIGHT = """<?xml version="1.0" ?>
<event>
<header><title>Night Trial</title><date>1 May</date></header>
<checks>
<check><open>23:20</open><location>Clubhouse</location><number>Start</number></check>
<check><distance>20</distance><number>Check 1</number><average>30</average><time>40</time>
<open>00:00</open><location>Quarry</location></check>
<check><distance>15</distance><number>Check 2</number><average>30</average><time>30</time>
<open>00:30</open><location>Ridge</location>
<finish><grade>B</grade><time>01:10</time><distance>35</distance></finish></check>
<check><distance>30</distance><number>Check 3</number><average>40</average><time>45</time>
<open>01:15</open><location>Ford</location>
<finish><grade>A</grade><time>01:55</time><distance>65</distance></finish></check>
</checks>
</event>
"""

# Two to a row from row 1: 7 and 12 in row 1, 3 and 21 in row 2, 5 in row 3. Grade X
# finishes nowhere, so 21 rides to the last check; 5's name would be a formula.
ROSTER = [("number", "name", "grade"), ("7", "Ann \u00c0\u0160 \u0420\u0443\u0441\u00a0\u20ac", "A"),
          ("12", "Bob, \"the Bold\"", "B"), ("3", "Cy", "A"), ("21", "Dee", "X"), ("5", "=Eve", "B")]
ARGS = ["--first-row", "1", "--per-row", "2"]

# number, row, and the due time at the start and each check the rider's card holds.
DUE = [
    ("7", 1, ["23:21", "00:01", "00:31", "01:16"]),
    ("12", 1, ["23:21", "00:01", "00:31"]),
    ("3", 2, ["23:22", "00:02", "00:32", "01:17"]),
    ("21", 2, ["23:22", "00:02", "00:32", "01:17"]),
    ("5", 3, ["23:23", "00:03", "00:33"]),
]
LABELS = ["Start", "Check 1", "Check 2", "Check 3"]
SHORT_LABELS = ["Start", "1", "2", "3"]
KM = ["", "20", "15", "30"]
LOCATIONS = ["Clubhouse", "Quarry", "Ridge", "Ford"]
ALLOWANCES = ["", "0:40", "0:30", "0:45"]
# The numbers each crew sees due, by row: grade B ends at check 2.
CREW_NUMBERS = {
    "Start": {1: "7, 12", 2: "3, 21", 3: "5"},
    "Check 1": {1: "7, 12", 2: "3, 21", 3: "5"},
    "Check 2": {1: "7, 12", 2: "3, 21", 3: "5"},
    "Check 3": {1: "7", 2: "3, 21", 3: ""},
}


def roster_bytes(records, separator=",", bom=False, line_end="\r\n"):
    """The roster as a spreadsheet saves it: every field with a quote or separator quoted."""
    lines = []
    for record in records:
        fields = []
        for field in record:
            if any(c in field for c in (separator, '"', "\n", "\r")):
                field = '"' + field.replace('"', '""') + '"'
            fields.append(field)
        lines.append(separator.join(fields))
    return ("\ufeff" if bom else "").encode() + (line_end.join(lines) + line_end).encode()


class RiderTest(SheetTest):
    def setUp(self):
        super().setUp()
        self.write("night.xml", NIGHT)
        self.write("roster.csv", roster_bytes(ROSTER))

    def riders_sheet(self, *args, roster="roster.csv", out="night.html"):
        result = self.sheet(*(ARGS + list(args) + ["--riders", roster, "night.xml", out]))
        self.assertEqual(0, result.returncode, result.stderr)
        return self.read(out).decode("utf-8")


class TimeCards(RiderTest):
    def test_each_card_to_the_riders_finish(self):
        html = self.riders_sheet()
        cards = html.split('<div class="time-card">')[1:]
        self.assertEqual(len(DUE), len(cards))
        for card, (number, row, due) in zip(cards, DUE):
            with self.subTest(number=number):
                card = Tables('<div class="time-card">' + card.split("</table>")[0] + "</table></div>")
                name, grade = [(r[1], r[2]) for r in ROSTER if r[0] == number][0]
                self.assertEqual(" ".join((number + " " + name).split()), card.texts["card-rider"])
                self.assertEqual("Grade %s Row %d Start %s" % (grade, row, due[0]), card.texts["card-facts"])
                lines = card.tables["card-checks"]
                self.assertEqual(["Check", "Place", "Leg", "Due", "New due or late", "Time", "Crew"], lines[0])
                expected = []
                for k, time in enumerate(due):
                    location = LOCATIONS[k]
                    if k == len(due) - 1 and grade != "X":
                        location = "Finish " + location
                    leg = "%s km | %s" % (KM[k], ALLOWANCES[k]) if k else ""
                    expected.append([SHORT_LABELS[k], location, leg, time, "", "", ""])
                self.assertEqual(expected, lines[1:])
                # The due time in 12 pt bold, the finish marked, in the sheet's own style.
                self.assertRegex(html, r"table\.card-checks td\.due \{[^}]*font-size: 12pt; font-weight: bold;")
        # The late limit, once on every card.
        self.assertEqual(len(DUE), html.count("<p class=\"late\">Late limit: 60 minutes after each due time.</p>"))
        self.assertEqual(len(DUE), self.riders_sheet("--late", "25").count("Late limit: 25 minutes"))

    def test_start_list_by_row(self):
        html = self.riders_sheet()
        data = Tables(html)
        self.assertEqual([["Row", "Start", "No.", "Rider", "Grade"],
                          ["1", "23:21", "7", "Ann \u00c0\u0160 \u0420\u0443\u0441\u00a0\u20ac", "A"],
                          ["12", "Bob, \"the Bold\"", "B"],
                          ["2", "23:22", "3", "Cy", "A"], ["21", "Dee", "X"],
                          ["3", "23:23", "5", "=Eve", "B"]], data.tables["start-list"])
        # The index by number: each rider's row and start.
        self.assertEqual(["3 row 2 23:22 Cy", "5 row 3 23:23 =Eve", "7 row 1 23:21 Ann \u00c0\u0160 "
                          "\u0420\u0443\u0441\u00a0\u20ac", "12 row 1 23:21 Bob, \"the Bold\"", "21 row 2 23:22 Dee"],
                         [html_text.unescape(re.sub(r"[ \n]+", " ", re.sub("<[^>]*>", "", entry))) for entry in
                          re.findall(r'<p class="index-entry">(.*?)</p>', html)])
        self.assertNotIn("Club", html.split('<section class="start-list">')[1].split("</section>")[0])

    def test_crew_sheets_name_the_riders_due(self):
        html = self.riders_sheet()
        crews = html.split('<section class="crew">')[1:]
        self.assertEqual(len(CREW_NUMBERS), len(crews))
        for crew in crews:
            sheet = Tables(crew.split("</section>")[0])
            title = sheet.texts[None].split(":")[0]
            # Each row's due riders, a box after each number for the minute it came in.
            numbers = {}
            for line in crew.split("<tbody>")[1].split("</tbody>")[0].split("<tr>")[1:]:
                row = int(re.search(r'<td class="number">(\d+)</td>', line).group(1))
                numbers[row] = ", ".join(re.findall(r'<span class="arrival-number">([^<]*)</span><span class="box">'
                                                    r'</span>', line))
            self.assertEqual(CREW_NUMBERS[title], numbers, title)
            self.assertIn("Marshal's name", crew)

    def test_warnings_name_the_riders(self):
        rows = [("number", "name", "grade", "row"), ("1", "a", "A", "4"), ("2", "b", "Z", "4"), ("3", "c", "A", "4"),
                ("4", "d", "Z", "2")]
        self.write("rows.csv", roster_bytes(rows))
        data = Tables(self.riders_sheet(roster="rows.csv"))
        self.assertEqual(["No check finishes grade \u201cZ\u201d of riders 4 and 2: the time cards run to the last "
                          "check.",
                          "Row 4 holds 3 riders, more than 2 a row (--per-row): riders 1, 2 and 3."],
                         data.items["warnings"])
        # Rows come from the roster: up to row 4, row 1 and 3 with nobody in them.
        self.assertEqual(["Row", "Start", "No.", "Rider", "Grade"], data.tables["start-list"][0])
        self.assertEqual(["2", "4"], [line[0] for line in data.tables["start-list"][1:] if len(line) == 5])
        self.assertIn("Due times for row 1 to row 4;", data.texts["rows"])

    def test_rows_option_and_roster_together(self):
        # --rows beyond the roster's rows gives crew sheets to that row; a roster past --rows
        # takes the rows it needs.
        for rows, last in (("6", 6), ("2", 3)):
            with self.subTest(rows=rows):
                html = self.riders_sheet("--rows", rows)
                crew = Tables(html.split('<section class="crew">')[1].split("</section>")[0])
                listed = [int(line[0]) for line in crew.tables["arrivals"][1:]]
                self.assertEqual(list(range(1, last + 1)), sorted(listed))
                self.assertEqual(len(DUE), html.count('<div class="time-card">'))


class RiderCsv(RiderTest):
    def test_a_record_per_rider_and_check(self):
        result = self.sheet(*(ARGS + ["--csv", "--riders", "roster.csv", "night.xml"]))
        self.assertEqual((0, b"Route sheet written to 'night.csv'.\n"), (result.returncode, result.stdout))
        data = self.read("night.csv")
        self.assertTrue(data.startswith(b"number,name,grade,row,check,location,due\r\n"), data[:80])
        records = list(csv.reader(io.StringIO(data.decode("utf-8"), newline="")))
        expected = [["number", "name", "grade", "row", "check", "location", "due"]]
        for number, row, due in DUE:
            name, grade = [(r[1], r[2]) for r in ROSTER if r[0] == number][0]
            if name.startswith("="):
                name = "'" + name  # a spreadsheet takes it for text, not a formula
            for k, time in enumerate(due):
                expected.append([number, name, grade, str(row), LABELS[k], LOCATIONS[k], time])
        self.assertEqual(expected, records)


class RosterForms(RiderTest):
    def test_separators_and_byte_order_marks_read_alike(self):
        expected = {}
        for separator in (",", ";"):
            for bom in (False, True):
                for line_end in ("\r\n", "\n"):
                    with self.subTest(separator=separator, bom=bom, line_end=line_end):
                        self.write("form.csv", roster_bytes(ROSTER, separator, bom, line_end))
                        for kind in ("html", "csv"):
                            options = ["--csv"] if kind == "csv" else []
                            result = self.sheet(*(ARGS + options + ["--riders", "form.csv", "night.xml", "out"]))
                            self.assertEqual(0, result.returncode, result.stderr)
                            made = self.read("out")
                            expected.setdefault(kind, made)
                            self.assertTrue(made == expected[kind], first_difference(expected[kind], made))
        self.assertEqual(["12", "Bob, \"the Bold\"", "B"], Tables(expected["html"].decode()).tables["start-list"][2])


class RosterErrors(RiderTest):
    """Each fault: one line naming the file, the line and the fault; status 2; nothing written."""

    HEADER = "number,name,grade,row\r\n"
    CASES = [
        ("number,name\r\n1,a\r\n", "bad.csv:1: no 'grade' column in the header (it needs number, name and "
                                   "grade; a grade is headed grade, class or category)"),
        ("Num;Name;Grade\r\n1;a;A\r\n",
         "bad.csv:1: no 'number' column in the header (it needs number, name and grade; a number is headed "
         "number, no, no., nr, #, race no, race number or bib)"),
        (HEADER + "7,a,A,1\r\n07,c,A,2\r\n", "bad.csv:3: number '07' again (first on line 2, as '7')"),
        (HEADER + "1,a,A,1\r\n,b,A,1\r\n", "bad.csv:3: no number"),
        (HEADER + "7,a,A,1\r\n8,b,A,1\r\n7,c,A,2\r\n", "bad.csv:4: number '7' again (first on line 2)"),
        (HEADER + "1,a,A,1.5\r\n", "bad.csv:2: row '1.5' is not a whole number"),
        (HEADER + "1,a,A,two\r\n", "bad.csv:2: row 'two' is not a whole number"),
        (HEADER + "1,a,A,0\r\n", "bad.csv:2: row 0 is before the first row 1"),
        (HEADER + "1,\"a\r\nb\",A,1\r\n2,\"c,A,1\r\n", "bad.csv:4: a quoted field that is never closed"),
        (HEADER + "1,a\"b,A,1\r\n", "bad.csv:2: a quote inside a field that does not begin with one"),
        (HEADER + "1,\"a\"b,A,1\r\n", "bad.csv:2: text after the closing quote of a field"),
        ((HEADER + "1,a,A,1\r\n2,Ren\xe9,A,1\r\n").encode("latin-1"),
         "bad.csv:3: not UTF-8 (the byte 0xE9); save the roster as CSV in UTF-8"),
        ((HEADER + "1,a,A,1\r\n").encode("utf-16"),
         "bad.csv:1: not UTF-8 but UTF-16; save the roster as CSV in UTF-8"),
    ]

    def test_each_fault_on_one_line(self):
        for roster, message in self.CASES:
            for options in ([], ["--csv"]):
                with self.subTest(message=message, options=options):
                    self.write("bad.csv", roster)
                    self.write("old.html", "kept")
                    result = self.sheet(*(ARGS + options + ["--riders", "bad.csv", "night.xml", "old.html"]))
                    self.assertEqual((2, b"", "rallyplan-sheet: %s\n" % message),
                                     (result.returncode, result.stdout, result.stderr.decode("utf-8")))
                    self.assertEqual(b"kept", self.read("old.html"))
                    result = self.sheet(*(ARGS + options + ["--riders", "bad.csv", "night.xml"]))
                    self.assertEqual(2, result.returncode)
                    self.assertFalse(os.path.exists(self.path("night.csv" if options else "night.html")))

    def test_missing_roster_and_bad_options(self):
        result = self.sheet("--riders", "none.csv", "night.xml")
        self.assertEqual((2, "rallyplan-sheet: cannot read the roster 'none.csv': no such file\n"),
                         (result.returncode, result.stderr.decode()))
        for args in (["--per-row", "0"], ["--per-row", "x"], ["--riders"]):
            with self.subTest(args=args):
                result = self.sheet(*(["night.xml"] + args))
                self.assertEqual(2, result.returncode)
                self.assertIn(args[0], result.stderr.decode())
        self.assertFalse(os.path.exists(self.path("night.html")))

    def test_too_many_due_times_refused(self):
        # 2,000 riders to the last of 500 checks: 1,002,000 lines of cards, past the bound.
        self.write("long.xml", plan([{}] * 500))
        self.write("many.csv", roster_bytes([("number", "name", "grade")] +
                                            [(str(n), "R", "Open") for n in range(2000)]))
        for options in ([], ["--csv"]):
            with self.subTest(options=options):
                result = self.sheet(*(options + ["--per-row", "5", "--riders", "many.csv", "long.xml", "out"]))
                self.assertEqual((1, "rallyplan-sheet: the time cards of 2000 riders over 500 checks would hold "
                                     "1002000 due times, more than 1000000\n"),
                                 (result.returncode, result.stderr.decode()))
                self.assertFalse(os.path.exists(self.path("out")))

    def test_help_names_the_options(self):
        result = self.sheet("--help")
        self.assertEqual(0, result.returncode)
        shown = " ".join(result.stdout.decode().split())
        for option in ("--riders ROSTER", "--per-row K", "(default 3)", "race no, race number or bib",
                       "At most 64 MiB and 500000 riders"):
            self.assertIn(option, shown)

    def test_roster_past_its_bound_refused(self):
        # 64 MiB is the bound: one byte past it is refused before the roster is read.
        head = b"number,name,grade,notes\n7,Ann,A,"
        for size, refused in ((64 << 20, False), ((64 << 20) + 1, True)):
            with self.subTest(size=size):
                with open(self.path("big.csv"), "wb") as f:
                    f.write(head + b"x" * (size - len(head)))
                result = self.sheet("--riders", "big.csv", "night.xml", "out.html")
                if refused:
                    self.assertEqual((2, "rallyplan-sheet: cannot read the roster 'big.csv': it is larger than "
                                         "64 MiB, the most a roster may be\n"),
                                     (result.returncode, result.stderr.decode()))
                    self.assertFalse(os.path.exists(self.path("out.html")))
                else:
                    self.assertEqual(0, result.returncode, result.stderr)
                    os.remove(self.path("out.html"))
        os.remove(self.path("big.csv"))

    def test_entry_sheet_headers_and_repeated_numbers(self):
        self.write("entries.csv", roster_bytes([("Race No", "Rider", "Class", "Club", "Bike"),
                                                ("7", "Ann", "A", "Hill MCC", "Beta 300"),
                                                ("12", "Bob", "B", "Vale", "KTM")], ";"))
        html = self.riders_sheet(roster="entries.csv")
        self.assertIn("Bob", html)
        self.write("again.csv", roster_bytes([("bib", "first name", "surname", "category"),
                                              ("07", "Ann", "Smith", "A"), ("7", "Bob", "Jones", "B")]))
        result = self.sheet(*(ARGS + ["--riders", "again.csv", "night.xml", "out.html"]))
        self.assertEqual((2, "rallyplan-sheet: again.csv:3: number '7' again (first on line 2, as '07')\n"),
                         (result.returncode, result.stderr.decode()))
        self.assertFalse(os.path.exists(self.path("out.html")))


# Several grades at one finish: check 2 (40 km, 1:20 from the start at 8:00) finishes the grades
# its text names, check 3 none. The text as typed, the grades it names, and how the sheet names them.
SEVERAL_GRADES = [
    ("A", ["A"], "A"),
    ("A, B", ["A", "B"], "A, B"),
    (" A ,B ", ["A", "B"], "A, B"),
    ("A,,B", ["A", "B"], "A, B"),
]
SEVERAL_ROSTER = [("number", "name", "grade"), ("1", "Ann", "A"), ("2", "Bob", "B"), ("3", "Cy", "C")]


def several_grades_plan(text):
    return plan([{}, {"grade": text}, {}]).replace(
        "<time>00:00</time><distance>0</distance>", "<time>01:20</time><distance>40</distance>")


class SeveralGradesAtOneFinish(RiderTest):
    def test_each_grade_named_finishes_with_the_same_totals(self):
        self.write("several.csv", roster_bytes(SEVERAL_ROSTER))
        for text, grades, shown in SEVERAL_GRADES:
            with self.subTest(text=text):
                self.write("several.xml", several_grades_plan(text))
                result = self.sheet("--riders", "several.csv", "several.xml", "several.html")
                self.assertEqual(0, result.returncode, result.stderr)
                sheet = self.read("several.html").decode("utf-8")
                tables = Tables(sheet).tables
                # The totals: each grade at check 2 with the schedule's, the finish cell naming them all.
                self.assertEqual([[g, "Check 2", "Point 2", "40", "1:20"] for g in grades], tables["grades"][1:])
                self.assertEqual(shown + " finish: ride 1:20, 40 km", tables["checks"][3][-1])
                self.assertNotIn("stores the total", sheet)
                crew = sheet.split('<section class="crew">')[3].split("</section>")[0]
                self.assertIn("<li>Finish of grade%s <strong>%s</strong>" % ("s" if len(grades) > 1 else "", shown), crew)
                # Each card: to check 2 and its finish for a grade named, else on to check 3 unfinished.
                for card, (number, _, grade) in zip(sheet.split('<div class="time-card">')[1:], SEVERAL_ROSTER[1:]):
                    lines = [(row.startswith(' class="finish"'), re.search(r'<td class="post">([^<]*)', row).group(1))
                             for row in card.split("<tbody>")[1].split("</tbody>")[0].split("<tr")[1:]
                             if 'class="post"' in row]
                    finishes = grade in grades
                    self.assertEqual([(False, "Start"), (False, "1"), (finishes, "2")] + ([] if finishes else [(False, "3")]),
                                     lines, "rider %s" % number)
                self.assertEqual(["No check finishes grade \u201c%s\u201d" % g for g in ("A", "B", "C") if g not in grades],
                                 re.findall("No check finishes grade \u201c[^\u201d]*\u201d", sheet))


@unittest.skipUnless(ON_WINE and os.path.exists(LINUX_SHEET), "needs the Windows build and the Linux one")
class RidersOnBothPlatforms(RiderTest):
    def test_same_bytes_as_on_linux(self):
        self.write("semicolons.csv", roster_bytes(ROSTER, ";", bom=True))
        for roster in ("roster.csv", "semicolons.csv"):
            for options in ([], ["--csv"], ["--rows", "5", "--late", "30"]):
                with self.subTest(roster=roster, options=options):
                    args = ARGS + options + ["--riders", roster, "night.xml"]
                    self.assertEqual(0, self.sheet(*(args + ["wine.out"])).returncode)
                    linux = subprocess.run([LINUX_SHEET] + args + ["linux.out"], cwd=self.folder,
                                           stdout=subprocess.DEVNULL, timeout=120)
                    self.assertEqual(0, linux.returncode)
                    ours = self.read("wine.out")
                    self.assertTrue(ours == self.read("linux.out"), first_difference(self.read("linux.out"), ours))
                    self.assertIn("\u0420\u0443\u0441\u00a0\u20ac".encode(), ours)

    def test_several_grades_at_one_finish_same_bytes(self):
        self.write("several.csv", roster_bytes(SEVERAL_ROSTER))
        for text, _, _ in SEVERAL_GRADES:
            with self.subTest(text=text):
                self.write("several.xml", several_grades_plan(text))
                args = ["--riders", "several.csv", "several.xml"]
                self.assertEqual(0, self.sheet(*(args + ["wine.html"])).returncode)
                linux = subprocess.run([LINUX_SHEET] + args + ["linux.html"], cwd=self.folder,
                                       stdout=subprocess.DEVNULL, timeout=120)
                self.assertEqual(0, linux.returncode)
                ours = self.read("wine.html")
                self.assertTrue(ours == self.read("linux.html"), first_difference(self.read("linux.html"), ours))


if __name__ == "__main__":
    unittest.main()
