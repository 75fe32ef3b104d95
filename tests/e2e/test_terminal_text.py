"""Text from outside in messages: a roster's fields, a records file's, file names and option
values reach the terminal, from every program, with their control characters shown (^[, ^J, M-^[), never raw, so that none can clear
the screen, set the window's title or forge a line of its own."""
import re

from harness import ON_WINE, only_on_linux, unittest
from test_results import ResultsTest, csv_bytes
from test_riders import ARGS, RiderTest, roster_bytes

# Clears the screen and sets the window's title; a C1 CSI; a line forged below the message.
CLEAR = "\x1b[2J\x1b]0;owned\x07"
FORGED = "\nRoute sheet written to 'ev.html'."
# What a terminal would act on: C0 controls (TAB aside), DEL, C1 controls in UTF-8.
RAW_CONTROL = re.compile("[\x00-\x08\x0a-\x1f\x7f\x80-\x9f]")


def assert_shown_lines(test, expected, stream):
    """The stream holds exactly the lines `expected` and nothing a terminal acts on."""
    text = stream.decode("utf-8")
    test.assertEqual("".join(line + "\n" for line in expected), text)
    test.assertIsNone(RAW_CONTROL.search(text.replace("\n", "")), ascii(text))


class MessageTest(RiderTest):
    def assertOneShownLine(self, expected, stream):
        assert_shown_lines(self, [expected], stream)


class RosterFields(MessageTest):
    CASES = [
        # (the roster's records after its header, the message)
        ([("1", "a", "A", CLEAR)], "bad.csv:2: row '^[[2J^[]0;owned^G' is not a whole number"),
        ([("1" + FORGED, "a", "A", "1"), ("1" + FORGED, "b", "A", "1")],
         # A field with a line break spans two lines of the file.
         "bad.csv:4: number '1^JRoute sheet written to 'ev.html'.' again (first on line 2)"),
        ([("7\r\x1b[1A", "a", "A", "1"), ("7\r\x1b[1A", "b", "A", "1")],
         "bad.csv:4: number '7^M^[[1A' again (first on line 2)"),
        ([("1", "a", "A", "\u009b2J \u00e0\u0160\u0420\u00a0\u20ac\x7f")],
         "bad.csv:2: row 'M-^[2J \u00e0\u0160\u0420\u00a0\u20ac^?' is not a whole number"),
    ]

    def test_fields_shown_escaped_in_the_refusal(self):
        for records, message in self.CASES:
            for options in ([], ["--csv"]):
                with self.subTest(message=message, options=options):
                    self.write("bad.csv", roster_bytes([("number", "name", "grade", "row")] + records))
                    result = self.sheet(*(ARGS + options + ["--riders", "bad.csv", "night.xml"]))
                    self.assertEqual((2, b""), (result.returncode, result.stdout))
                    self.assertOneShownLine("rallyplan-sheet: " + message, result.stderr)


class OptionValues(MessageTest):
    def test_values_shown_escaped(self):
        cases = [
            (self.sheet, ["--rows", CLEAR, "night.xml"],
             "rallyplan-sheet: --rows takes a whole number from 0 to 500, not '^[[2J^[]0;owned^G'"),
            (self.sheet, ["--x" + CLEAR, "night.xml"], "rallyplan-sheet: unknown option '--x^[[2J^[]0;owned^G'"),
            (self.rallyplan, ["--check", CLEAR, "night.xml"],
             "rallyplan: --check '^[[2J^[]0;owned^G': not a check number"),
            (self.rallyplan, ["--x" + FORGED], "rallyplan: unknown option '--x^JRoute sheet "
                                                                 "written to 'ev.html'.'"),
        ]
        for run, args, message in cases:
            with self.subTest(args=args):
                result = run(*args)
                self.assertEqual(2, result.returncode)
                lines = result.stderr.decode("utf-8").split("\n")
                self.assertEqual(message, lines[0])
                self.assertIsNone(RAW_CONTROL.search(lines[0]), ascii(lines[0]))
                self.assertIn(lines[1:], ([""], ["Try '%s --help'." % message.split(":")[0], ""]))

    def rallyplan(self, *args):
        return self.run_rallyplan([], *args)


class FileNames(MessageTest):
    def test_missing_document_named_escaped(self):
        result = self.sheet("ev" + CLEAR + ".xml")
        self.assertEqual(1, result.returncode)
        self.assertOneShownLine("rallyplan-sheet: cannot read 'ev^[[2J^[]0;owned^G.xml': no such file",
                                result.stderr)

    @only_on_linux
    def test_wizard_refusal_names_the_document_escaped(self):
        # A folder that is not there: the refusal comes before the first question.
        result = self.run_rallyplan([], "gone" + FORGED + "/ev.xml")
        self.assertEqual(1, result.returncode)
        self.assertOneShownLine("Could not edit 'gone^JRoute sheet written to 'ev.html'./ev.xml': its folder "
                                "'gone^JRoute sheet written to 'ev.html'.' does not exist; nothing was asked or "
                                "written.", result.stderr)

    @only_on_linux
    def test_sheet_named_escaped_on_success(self):
        # Linux file names may hold any byte but "/": a line break and one that is no UTF-8.
        name = b"ev\x1b[2J\nx\x9b.html"
        result = self.sheet("night.xml", name.decode("utf-8", "surrogateescape"))
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertOneShownLine("Route sheet written to 'ev^[[2J^JxM-^[.html'.", result.stdout)


class ResultsMessages(ResultsTest):
    def test_records_fields_shown_escaped_in_the_problems(self):
        self.write("bad.csv", csv_bytes([("check", "number", "time"), ("1", "7" + CLEAR, "9:30"),
                                         ("Check" + FORGED, "1", "9:30")]))
        result = self.results("hill.xml", "arrivals.csv", "bad.csv")
        self.assertEqual(1, result.returncode)
        assert_shown_lines(self, ["bad.csv:2: number '7^[[2J^[]0;owned^G' is not on the roster",
                                  # A field with a line break spans two lines of the file.
                                  "bad.csv:3: rider 1: no check 'Check^JRoute sheet written to 'ev.html'.' in "
                                  "the document"], result.stderr)
        assert_shown_lines(self, ["Provisional results written to 'hill-results.html', with 2 problems in the "
                                  "records."], result.stdout)

    def test_names_and_values_shown_escaped(self):
        cases = [
            (["hill.xml", "gone" + CLEAR + ".csv"],
             ["rallyplan-results: cannot read the records 'gone^[[2J^[]0;owned^G.csv': no such file; nothing "
              "written"]),
            (["--missed-tt", FORGED, "hill.xml", "arrivals.csv"],
             ["rallyplan-results: --missed-tt takes dnf or slowest+50, not '^JRoute sheet written to 'ev.html'.'",
              "Try 'rallyplan-results --help'."]),
        ]
        for args, lines in cases:
            with self.subTest(args=args):
                result = self.results(*args)
                self.assertEqual((2, b""), (result.returncode, result.stdout))
                assert_shown_lines(self, lines, result.stderr)

    @only_on_linux
    def test_output_named_escaped_on_success(self):
        name = b"out\x1b[2J\nx\x9b.csv"
        result = self.results("--csv", "-o", name.decode("utf-8", "surrogateescape"), "hill.xml", "arrivals.csv",
                              "tt.csv")
        self.assertEqual((0, b""), (result.returncode, result.stderr))
        assert_shown_lines(self, ["Results written to 'out^[[2J^JxM-^[.csv'."], result.stdout)


if __name__ == "__main__":
    unittest.main()
