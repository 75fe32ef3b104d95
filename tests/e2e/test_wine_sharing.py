"""Files another program holds open under Wine, as a spreadsheet or an editor holds the
file it has open: writing it and letting others only read it, or letting nobody in.
What may be read is read as it stands; what may not is refused, never begun afresh."""
import os
import select
import shlex
import subprocess

from harness import ON_WINE, RallyplanTest, Terminal, stored_plan, unittest
from test_riders import ROSTER, roster_bytes
import test_results

SHEET = shlex.split(os.environ.get("RALLYPLAN_SHEET", ""))
RESULTS = shlex.split(os.environ.get("RALLYPLAN_RESULTS", ""))
HOLD_OPEN = shlex.split(os.environ.get("RALLYPLAN_HOLD_OPEN", ""))
STORED = b"<event><header><title>Old plan</title></header><checks/></event>"
SHARING_VIOLATION = "it is not a readable file (Sharing violation)"
# A time long before any run, which a file keeps unless something writes it.
OLD_TIME = 1262304000


class HeldFile:
    """A file held open for writing by the tests' helper program until released."""

    def __init__(self, test, name, share):
        self.process = subprocess.Popen(HOLD_OPEN + [name, share], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, cwd=test.folder, env=test.env)
        test.addCleanup(self.release)
        ready, _, _ = select.select([self.process.stdout], [], [], 60)
        said = self.process.stdout.readline() if ready else b""
        test.assertEqual(b"held", said.strip(), "the helper holds no file: %r" % said)

    def release(self):
        if self.process.poll() is None:
            self.process.stdin.close()
            self.process.wait(timeout=60)
            self.process.stdout.close()
            self.process.stderr.close()


@unittest.skipUnless(ON_WINE, "needs the Windows build under Wine")
class HeldOpen(RallyplanTest):
    def hold(self, name, share="read"):
        return HeldFile(self, name, share)

    def sheet(self, *args, program=SHEET):
        result = subprocess.run(program + list(args), cwd=self.folder, env=self.env, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, timeout=120)
        result.stdout = result.stdout.replace(b"\r\n", b"\n")
        result.stderr = result.stderr.replace(b"\r\n", b"\n")
        return result

    def test_a_document_open_for_writing_elsewhere_is_read_as_it_stands(self):
        self.write("ev.xml", STORED)
        held = self.hold("ev.xml")
        result = self.run_rallyplan("", "ev.xml")  # input ends at once: every value kept
        console = self.console(result)
        self.assertNotIn("'. Creating.", console)
        self.assertIn("Event Title?                :> Old plan", console)
        # The save cannot replace a file held so, and says so; the answers kept are the
        # event's, not a new document's.
        self.assertEqual(1, result.returncode)
        self.assertEqual("Could not save 'ev.xml': Sharing violation; the file there was left as it was.",
                         result.stderr.decode().splitlines()[0])
        self.assertIn(b"<title>Old plan</title>", self.read("ev.xml.recovered"))
        self.assertFalse(os.path.exists(self.path("ev.xml.unreadable")), "nothing was unreadable")
        held.release()
        self.assertEqual(STORED, self.read("ev.xml"))

    def test_a_document_no_other_program_may_read_is_refused_before_the_first_question(self):
        self.write("ev.xml", STORED)
        held = self.hold("ev.xml", "none")
        result = self.run_rallyplan(["13 May", "New plan"], "ev.xml")
        self.assertEqual(1, result.returncode)
        self.assertEqual(b"", result.stdout)
        self.assertEqual("Could not edit 'ev.xml': %s; nothing was asked or written." % SHARING_VIOLATION,
                         result.stderr.decode().strip())
        held.release()
        self.assertEqual(["ev.xml"], os.listdir(self.folder), "no copy, no recovery file, no lock left")
        self.assertEqual(STORED, self.read("ev.xml"))
        # Let go of, it is the event again.
        again = self.run_rallyplan("", "--no-view", "ev.xml")
        self.assertEqual(0, again.returncode, again.stderr)
        self.assertIn("Event Title?                :> Old plan", self.console(again))

    def test_the_sheet_reads_a_document_and_a_roster_held_open_elsewhere(self):
        self.write("ev.xml", stored_plan("sample.xml"))
        self.write("riders.csv", roster_bytes(ROSTER))
        document, roster = self.hold("ev.xml"), self.hold("riders.csv")
        made = self.sheet("--riders", "riders.csv", "ev.xml")
        self.assertEqual(0, made.returncode, made.stderr.decode())
        self.assertIn("Ann \u00c0\u0160", self.read("ev.html").decode())
        document.release()
        roster.release()
        os.remove(self.path("ev.html"))
        # Held so that nobody may read it, each is refused by name, and nothing is written.
        cases = [("ev.xml", 1, "rallyplan-sheet: cannot read 'ev.xml': " + SHARING_VIOLATION),
                 ("riders.csv", 2, "rallyplan-sheet: cannot read the roster 'riders.csv': " + SHARING_VIOLATION)]
        for name, status, message in cases:
            with self.subTest(name):
                held = self.hold(name, "none")
                refused = self.sheet("--riders", "riders.csv", "ev.xml")
                self.assertEqual(status, refused.returncode)
                self.assertEqual(message, refused.stderr.decode().strip())
                self.assertFalse(os.path.exists(self.path("ev.html")))
                held.release()

    def test_the_results_read_files_held_open_elsewhere_and_name_those_none_may_read(self):
        # Named as an organiser's files are, in Czech, German and Cyrillic.
        document, roster, records = "T\u0159ebo\u0148.xml", "M\u00fcller.csv", "\u041f\u0440\u0438\u0435\u0437\u0434.csv"
        self.write(document, test_results.HILL)
        self.write(roster, roster_bytes(test_results.ROSTER))
        self.write(records, test_results.csv_bytes([("check", "number", "time"), ("1", "1", "9:30")]))
        args = ["--riders", roster, "--csv", "-o", "-", document, records]
        held = [self.hold(name) for name in (document, roster, records)]
        made = self.sheet(*args, program=RESULTS)
        self.assertEqual(0, made.returncode, made.stderr.decode())
        self.assertIn("\u00c9lodie \u0160imek", made.stdout.decode())
        for each in held:
            each.release()
        cases = [(document, "cannot read '%s': "), (roster, "cannot read the roster '%s': "),
                 (records, "cannot read the records '%s': ")]
        for name, refusal in cases:
            with self.subTest(name):
                each = self.hold(name, "none")
                refused = self.sheet("--riders", roster, document, records, program=RESULTS)
                self.assertEqual(2, refused.returncode)
                self.assertEqual("rallyplan-results: " + refusal % name + SHARING_VIOLATION + "; nothing written",
                                 refused.stderr.decode().strip())
                self.assertEqual(sorted([document, roster, records]), sorted(os.listdir(self.folder)))
                each.release()
        # The arrivals typed into a records file none may read: refused before the first question.
        before = self.read(records)
        each = self.hold(records, "none")
        refused = self.sheet("--enter", "1", "--riders", roster, document, records, program=RESULTS)
        self.assertEqual((2, b""), (refused.returncode, refused.stdout))
        self.assertEqual("rallyplan-results: cannot read '%s': %s; it was left as it was; nothing was asked or "
                         "written." % (records, SHARING_VIOLATION), refused.stderr.decode().strip())
        each.release()
        self.assertEqual(before, self.read(records))

    def test_arrivals_typed_into_a_records_file_open_elsewhere_are_refused_before_the_first_question(self):
        # Open in a spreadsheet, which lets others read it but not write it: it could be
        # read, but the first answer could not have been saved.
        document, roster, records = "hill.xml", "roster.csv", "P\u0159\u00edjezdy.csv"
        self.write(document, test_results.HILL)
        self.write(roster, roster_bytes(test_results.ROSTER))
        before = test_results.csv_bytes([("check", "number", "time"), ("2", "4", "10:11")])
        self.write(records, before)
        os.utime(self.path(records), (OLD_TIME, OLD_TIME))
        held = self.hold(records)
        refused = self.enter(["9:31"], roster, document, records)
        self.assertEqual((2, b""), (refused.returncode, refused.stdout))
        self.assertEqual("rallyplan-results: cannot type into '%s': it may not be written (Sharing violation); "
                         "nothing was asked or written." % records, refused.stderr.decode().strip())
        held.release()
        self.assertEqual(before, self.read(records))
        self.assertEqual(OLD_TIME, os.stat(self.path(records)).st_mtime)
        self.assertEqual(sorted([document, roster, records]), sorted(os.listdir(self.folder)))
        # Let go of, it is typed into; the check before the first question changes nothing
        # of it, not even its time, when no answer is given.
        ended = self.enter([], roster, document, records)
        self.assertEqual(0, ended.returncode, ended.stderr.decode())
        self.assertEqual(OLD_TIME, os.stat(self.path(records)).st_mtime)
        typed = self.enter(["9:31"], roster, document, records)
        self.assertEqual(0, typed.returncode, typed.stderr.decode())
        self.assertEqual(before + b"1,1,9:31\r\n", self.read(records))

    def enter(self, answers, roster, document, records):
        """The arrivals dialogue of Check 1 with `answers` piped, one a line."""
        data = "".join(a + "\n" for a in answers).encode()
        result = subprocess.run(RESULTS + ["--enter", "1", "--riders", roster, document, records], input=data,
                                cwd=self.folder, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                timeout=120)
        result.stdout = result.stdout.replace(b"\r\n", b"\n")
        result.stderr = result.stderr.replace(b"\r\n", b"\n")
        return result


def on_screen(text):
    """`text` as the screen model holds it: one character a byte of its UTF-8."""
    return text.encode().decode("latin-1")


@unittest.skipUnless(ON_WINE, "needs the Windows build under Wine")
class RetriedSave(RallyplanTest):
    QUESTION = "Try to save again [y/n]?    :> y"

    def test_a_retry_that_saves_removes_the_recovery_file_of_any_name(self):
        # Names the ANSI code page holds (1252 has the u umlaut) and does not; both
        # were passed to the narrow call as their UTF-8 bytes, which name no file.
        # The last answered with Ctrl-Z Enter: the end of input keeps the y shown, and tries.
        for name, answer in (("M\u00fcller.xml", "\r"), ("T\u0159ebo\u0148.xml", "\r"), ("plan.xml", "\x1a\r")):
            with self.subTest(name):
                self.write(name, STORED)
                held = HeldFile(self, name, "read")
                term = Terminal(self, name, raw=True)
                term.expect("Event Date?", timeout=60)
                term.send("\x1a\r")  # Ctrl-Z Enter: input ends, everything kept, the save tried
                term.expect(self.QUESTION, timeout=60)
                kept = name + ".recovered"
                self.assertIn(b"<title>Old plan</title>", self.read(kept))
                held.release()
                term.send(answer)
                self.assertEqual(0, term.finish(timeout=60))
                self.assertIn(on_screen(" Saved; '%s' is no longer needed and was removed." % kept),
                              "".join(term.screen()))
                self.assertFalse(os.path.exists(self.path(kept)))
                # So the next run names no failed save.
                again = self.run_rallyplan("", "--no-view", name)
                self.assertEqual(0, again.returncode, again.stderr)
                self.assertNotIn("An earlier run could not save", again.stdout.decode())


if __name__ == "__main__":
    unittest.main()
