"""The route sheet: rallyplan-sheet applies the stylesheet and writes standalone HTML."""
import html.parser
import os
import shlex
import subprocess

from harness import ON_WINE, RallyplanTest, only_on_linux, unittest
from test_format import SAMPLE

# The program, with the emulator in front of it when it is the Windows build.
SHEET = shlex.split(os.environ.get("RALLYPLAN_SHEET",
                                   os.path.join(os.path.dirname(__file__), "../../build/rallyplan-sheet")))
VERSION = os.environ.get("RALLYPLAN_VERSION", "")


class Tables(html.parser.HTMLParser):
    """The text of every cell, by table class and row; and the open tags, to see they balance."""

    VOID = {"meta", "col", "br", "img", "link", "hr", "input"}

    def __init__(self, text):
        super().__init__()
        self.tables, self.texts, self.stack = {}, {}, []
        self._table = self._row = self._cell = self._class = None
        self.feed(text)

    def handle_starttag(self, tag, attrs):
        if tag == "br" and self._cell is not None:
            self._cell += " | "
        if tag not in self.VOID:
            self.stack.append(tag)
        attrs = dict(attrs)
        if tag == "table":
            self._table = self.tables.setdefault(attrs.get("class"), [])
        elif tag == "tr" and self._table is not None:
            self._row = []
            self._table.append(self._row)
        elif tag in ("td", "th") and self._row is not None:
            self._cell = ""
        elif tag in ("p", "h1"):
            self._class = attrs.get("class")
            self.texts[self._class] = ""

    def handle_endtag(self, tag):
        assert self.stack and self.stack[-1] == tag, "unbalanced </%s> in %s" % (tag, self.stack)
        self.stack.pop()
        if tag in ("td", "th") and self._cell is not None:
            self._row.append(self._cell.strip())
            self._cell = None
        elif tag == "table":
            self._table = self._row = None
        elif tag in ("p", "h1"):
            self._class = None

    def handle_data(self, data):
        if self._cell is not None:
            self._cell += data
        elif self._class is not None:
            self.texts[self._class] += data


class SheetTest(RallyplanTest):
    def sheet(self, *args):
        result = subprocess.run(SHEET + list(args), cwd=self.folder, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, timeout=120)
        if ON_WINE:
            result.stdout = result.stdout.replace(b"\r\n", b"\n")
            result.stderr = result.stderr.replace(b"\r\n", b"\n")
        return result

    def tables(self, name="rallyplan.html"):
        text = self.read(name).decode("utf-8")
        lint = subprocess.run(["xmllint", "--html", "--noout", self.path(name)], stderr=subprocess.PIPE)
        self.assertEqual(b"", lint.stderr)
        parsed = Tables(text)
        self.assertEqual([], parsed.stack, "every element closed")
        return parsed


def dozen_check_answers():
    """A dozen checks answered in full: fuel at every fourth, TTs and warnings here and there,
    the grades B and A finishing at checks 6 and 12."""
    answers = ["3 May", "Hill Trial", "Club", "Cup", "", "7:45", "Village hall"]
    for i in range(1, 13):
        km, speed = 8 + 2 * i, 30 if i % 2 else 60
        answers += [str(km), str(speed), str(km * 60 // speed), "Point %d" % i]
        answers += [str(i // 4), "before" if i % 8 else "after"] if i % 4 == 0 else [""]
        answers += ["Rocky" if i % 2 else ""]
        answers += (["%d" % i, "%da" % i] if i % 3 == 0 else []) + [""]
        answers += (["Drop at %d" % i, "Cattle"] if i % 5 == 0 else []) + [""]
        answers += ["B" if i == 6 else "A" if i == 12 else ""]
    answers += ["", "1", "Farm gate", "2", "Barn", "3", "Church", "", "3", "3a", "", "Quarry", "6", "",
                "Woods", ""]
    return answers


class Sheet(SheetTest):
    def test_sample_every_value_in_its_row(self):
        self.write("rallyplan.xml", SAMPLE)
        result = self.sheet("rallyplan.xml")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual(b"Route sheet written to 'rallyplan.html'.\n", result.stdout)
        sheet = self.tables()
        self.assertEqual("Quarry Run", sheet.texts["title"])
        self.assertEqual("12 April", sheet.texts["date"])
        self.assertEqual("Series: Club", sheet.texts["series"])
        self.assertEqual("Start opens at 8:30, Clubhouse", sheet.texts["start"])
        header, row = sheet.tables["checks"]
        self.assertEqual(["No.", "Where", "km", "Total km", "km/h", "Min", "Opens", "Fuel",
                          "Terrain", "TTs", "Warnings", "Finish"], header)
        self.assertEqual(["1", "Quarry gate", "20", "20", "30", "40", "09:10", "1 (after)",
                          "Forest tracks", "1", "", "Juniors finish: 00:40, 20 km"], row)
        self.assertEqual([["Fuel dump", "How riders know it"], ["1", "Car park at the quarry gate"]],
                         sheet.tables["fuel-dumps"])
        self.assertEqual([["TT", "Description"], ["1", "Loop behind the quarry"]], sheet.tables["tts"])
        self.assertEqual(SAMPLE, self.read("rallyplan.xml"))

    def test_dozen_checks_with_two_finishing_grades(self):
        self.assertEqual(0, self.run_rallyplan(dozen_check_answers(), "hill.xml").returncode)
        self.assertEqual(0, self.sheet("hill.xml", "sheet.html").returncode)
        sheet = self.tables("sheet.html")
        rows = sheet.tables["checks"][1:]
        self.assertEqual(12, len(rows))
        so_far, minute = 0, 7 * 60 + 45
        for i, row in enumerate(rows, 1):
            km, speed = 8 + 2 * i, 30 if i % 2 else 60
            so_far += km
            minute += km * 60 // speed
            self.assertEqual([str(i), "Point %d" % i, str(km), str(so_far), str(speed)], row[:5])
            self.assertEqual("%02d:%02d" % divmod(minute, 60), row[6])
            self.assertEqual("%d (%s)" % (i // 4, "before" if i % 8 else "after") if i % 4 == 0 else "",
                             row[7])
            self.assertEqual("Rocky" if i % 2 else "", row[8])
            self.assertEqual("%d, %da" % (i, i) if i % 3 == 0 else "", row[9])
            self.assertEqual("Drop at %d | Cattle" % i if i % 5 == 0 else "", row[10])
            grade = {6: "B", 12: "A"}.get(i)
            finish = "%s finish: %02d:%02d, %d km" % ((grade,) + divmod(minute - 465, 60) + (so_far,))
            self.assertEqual(finish if grade else "", row[11])
        self.assertEqual([["1", "Farm gate"], ["2", "Barn"], ["3", "Church"]], sheet.tables["fuel-dumps"][1:])
        self.assertEqual([["3, 3a", "Quarry"], ["6", "Woods"]], sheet.tables["tts"][1:])

    def test_other_root_and_missing_elements_still_give_a_sheet(self):
        self.write("odd.xml", "<rally><checks><check/><check><distance>x</distance></check>"
                              "<check><location>Somewhere</location><distance>5</distance></check>"
                              "</checks><tt-location><location>No number</location></tt-location></rally>")
        self.assertEqual(0, self.sheet("odd.xml").returncode)
        sheet = self.tables("odd.html")
        self.assertEqual("", sheet.texts["title"])
        self.assertEqual(["", "", "x", "0", "", "", "", "", "", "", "", ""], sheet.tables["checks"][1])
        self.assertEqual(["", "Somewhere", "5", "5"], sheet.tables["checks"][2][:4])
        self.assertEqual([["", "No number"]], sheet.tables["tts"][1:])
        self.write("bare.xml", "<event/>")
        self.assertEqual(0, self.sheet("bare.xml").returncode)
        self.assertEqual({}, self.tables("bare.html").tables)


class Errors(SheetTest):
    def test_missing_unreadable_or_own_document(self):
        self.write("broken.xml", "<event><header>")
        self.write("plan.xml", SAMPLE)
        os.symlink("plan.xml", self.path("link.html"))
        cases = [
            (["missing.xml"], "cannot read 'missing.xml': no such file"),
            (["broken.xml"], "cannot read 'broken.xml'"),
            (["."], "cannot read '.': not a readable file"),
            (["plan.xml", "plan.xml"], "would be written over the document 'plan.xml'"),
            (["plan.xml", "link.html"], "would be written over the document 'plan.xml'"),
            (["plan.xml", "no-folder/plan.html"], "cannot write 'no-folder/plan.html'"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                result = self.sheet(*args)
                self.assertEqual(1, result.returncode)
                self.assertIn(message, result.stderr.decode())
        self.assertEqual(SAMPLE, self.read("plan.xml"))
        self.assertEqual(["broken.xml", "link.html", "plan.xml"], sorted(os.listdir(self.folder)))

    def test_the_sheet_is_replaced_whole_not_written_in_place(self):
        self.write("plan.xml", SAMPLE)
        self.write("old.html", "the sheet of last week")
        # A second name for the old sheet sees whether its bytes were overwritten.
        os.link(self.path("old.html"), self.path("plan.html"))
        self.assertEqual(0, self.sheet("plan.xml").returncode)
        self.assertEqual(b"the sheet of last week", self.read("old.html"))
        self.assertIn(b"Quarry Run", self.read("plan.html"))
        self.assertEqual(["old.html", "plan.html", "plan.xml"], sorted(os.listdir(self.folder)))


class CommandLine(SheetTest):
    OPTIONS = ["--rows N", "--first-row 0|1", "--late MINUTES", "--min-gap KM", "--fuel-range KM",
               "--max-speed KPH", "--csv", "--help", "--version"]

    def test_help_names_every_option_and_its_default(self):
        result = self.sheet("--help")
        self.assertEqual((0, b""), (result.returncode, result.stderr))
        shown = result.stdout.decode()
        self.assertTrue(shown.startswith("usage: rallyplan-sheet [--rows N]"), shown)
        for option in self.OPTIONS:
            self.assertIn("  " + option, shown)
        for default in ("(default 0)", "(default 60)", "(default 5)", "(default 80", "(default 60;"):
            self.assertIn(default, shown)
        self.assertEqual([], os.listdir(self.folder))

    def test_version(self):
        result = self.sheet("--version", "plan.xml")
        self.assertEqual(0, result.returncode)
        self.assertRegex(result.stdout.decode(), r"^rallyplan-sheet \d+\.\d+\.\d+\n$")
        if VERSION:
            self.assertEqual("rallyplan-sheet %s\n" % VERSION, result.stdout.decode())

    def test_unknown_options_and_bad_values_write_nothing(self):
        self.write("plan.xml", SAMPLE)
        cases = [
            (["-x", "plan.xml"], "unknown option '-x'"),
            (["plan.xml", "--colour"], "unknown option '--colour'"),
            (["--rows", "five", "plan.xml"], "--rows takes a whole number from 0 to 999, not 'five'"),
            (["--late=", "plan.xml"], "--late takes a whole number"),
            (["--first-row", "2", "plan.xml"], "--first-row takes a whole number from 0 to 1"),
            ([], "no document named"),
        ]
        for args, reason in cases:
            with self.subTest(args=args):
                result = self.sheet(*args)
                self.assertEqual(2, result.returncode)
                self.assertEqual(b"", result.stdout)
                lines = result.stderr.decode().split("\n")
                self.assertEqual("rallyplan-sheet: " + reason, lines[0][:len(reason) + 17])
                self.assertTrue(lines[1].startswith("usage: rallyplan-sheet "), lines)
        self.assertEqual(["plan.xml"], os.listdir(self.folder))

    def test_double_dash_ends_the_options(self):
        self.write("-plan.xml", SAMPLE)
        result = self.sheet("--", "-plan.xml")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual(b"Route sheet written to '-plan.html'.\n", result.stdout)
        self.assertIn(b"Quarry Run", self.read("-plan.html"))


if __name__ == "__main__":
    unittest.main()
