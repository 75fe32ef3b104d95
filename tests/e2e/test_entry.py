"""The arrivals dialogue, rallyplan-results --enter CHECK: a check crew's sheet typed in row by
row with each rider's due time pre-typed, every answer in the records file before the next
question, on a terminal and piped, and under Wine on its console."""
import csv
import io
import os
import shlex
import shutil
import signal
import subprocess
import time

from harness import ON_WINE, RallyplanTest, Terminal, only_on_linux, unittest
from test_riders import ARGS, NIGHT, ROSTER, roster_bytes

RESULTS = shlex.split(os.environ.get("RALLYPLAN_RESULTS", os.path.join(os.path.dirname(__file__),
                                                                        "../../build/rallyplan-results")))
# What a run that Ctrl-C ended exits with under Wine (STATUS_CONTROL_C_EXIT's lowest byte).
WINE_INTERRUPTED = 0xC000013A & 0xFF
# Keys of a terminal: backspace, erase the line (on Wine's console, which takes no key
# for it from a terminal, backspaces enough for any time shown), end input (Ctrl-Z and
# Enter on Windows), interrupt.
BACKSPACE = b"\x7f"
ERASE = BACKSPACE * 10 if ON_WINE else b"\x15"
END = b"\x1a\r" if ON_WINE else b"\x04"
INTERRUPT = b"\x03"
# The Wine console takes longer to show its first question.
FIRST_WAIT = 60 if ON_WINE else 10

# Worked out by hand from NIGHT and ROSTER with --first-row 1 --per-row 2: at check 2 (opens
# 00:30) row 1 (7, 12) is due 00:31, row 2 (3, 21) 00:32, row 3 (5) 00:33. Grade B (12, 5)
# finishes there, so at check 3 (opens 01:15, 45 minutes on) only 7 (row 1, 01:16) and 3 and
# 21 (row 2, 01:17) are due. Rider 7 starts at 23:21.
HEADER = "check,number,time\n"


def question(number):
    return ("Rider %s arrived at?" % number).ljust(28) + ":> "


# Without the blank after the mark, which a screen shows only once something follows it.
ANOTHER = "Another rider number?".ljust(28) + ":>"


def records(data):
    """The records of a file as a CSV reader reads them: (check, number, time) after the header."""
    return [tuple(row) for row in csv.reader(io.StringIO(data.decode()))][1:]


def kill_session(leader):
    """SIGKILL to every process of the session `leader` leads: the program, and under Wine
    the Windows process that its loader started, which a kill of the loader alone leaves
    running."""
    for entry in os.listdir("/proc"):
        try:
            with open("/proc/%s/stat" % entry) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except (OSError, IndexError):
            continue
        # After the name: state, parent, process group, session.
        if int(fields[3]) == leader:
            os.kill(int(entry), signal.SIGKILL)


class EntryTest(RallyplanTest):
    def setUp(self):
        super().setUp()
        self.write("night.xml", NIGHT)
        self.write("riders.csv", roster_bytes(ROSTER))

    def args(self, check, *files):
        return ["--enter", check, "--riders", "riders.csv"] + ARGS + ["night.xml"] + list(files)

    def terminal(self, check, *files):
        return Terminal(self, raw=ON_WINE, command=RESULTS + self.args(check, *files))

    def enter(self, answers, check, *files):
        """Runs the dialogue with `answers` piped, one a line; returns the completed process."""
        data = "".join(a + "\n" for a in answers).encode()
        result = subprocess.run(RESULTS + self.args(check, *files), input=data, cwd=self.folder,
                                env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
        result.stdout = result.stdout.replace(b"\r\n", b"\n")
        result.stderr = result.stderr.replace(b"\r\n", b"\n")
        return result

    def answer(self, term, number, keys, shown="", timeout=30, times=1):
        """Waits for the question of rider `number` with `shown` pre-typed, then types `keys`
        and Enter. A question asked again shows what was typed at it before: `times` 2."""
        term.expect((question(number) + shown).rstrip(), timeout=timeout, times=times)
        term.send(keys + b"\r")

    def saved(self, name="arrivals.csv"):
        return self.read(name).decode()


class OnTheTerminal(EntryTest):
    def test_enter_keeps_the_due_time_an_edit_changes_it_an_erase_is_no_arrival(self):
        term = self.terminal("2", "arrivals.csv")
        term.expect(" Row 1, due 00:31", timeout=FIRST_WAIT)
        self.answer(term, "7", b"", "00:31", timeout=FIRST_WAIT)
        self.answer(term, "12", BACKSPACE + b"5", "00:31")
        term.expect(" Row 2, due 00:32")
        self.answer(term, "3", ERASE, "00:32")
        self.answer(term, "21", ERASE + b"-", "00:32")
        term.expect(" Row 3, due 00:33")
        self.answer(term, "5", ERASE + b"0:29", "00:33")
        term.expect(ANOTHER)
        term.send(b"\r")
        term.expect(" Check 2: 1 on their minute, 1 early, 1 late, 2 no arrival.")
        self.assertEqual(0, term.finish(timeout=60))
        self.assertEqual(HEADER + "2,7,00:31\n2,12,00:35\n2,3,\n2,21,\n2,5,0:29\n", self.saved())
        screen = term.screen()
        self.assertIn(question("12") + "00:35", screen, "the edit is shown as typed")
        self.assertNotIn("WriteConsoleInput failed", "\n".join(screen))

    def test_ctrl_d_ends_at_once_and_the_rest_keep_what_is_stored(self):
        self.write("arrivals.csv", HEADER + "2,21,00:40\n")
        term = self.terminal("2", "arrivals.csv")
        self.answer(term, "7", b"", "00:31", timeout=FIRST_WAIT)
        term.expect(question("12") + "00:31")
        term.send(END)
        term.expect(" Check 2: 1 on their minute, 0 early, 1 late, 0 no arrival, 3 not entered.")
        self.assertEqual(0, term.finish(timeout=60))
        screen = "\n".join(term.screen())
        self.assertNotIn(ANOTHER, screen)
        self.assertNotIn(question("3"), screen)
        self.assertEqual(HEADER + "2,21,00:40\n2,7,00:31\n", self.saved())

    def test_ctrl_c_drops_the_answer_being_typed_and_keeps_every_answer_given(self):
        term = self.terminal("2", "arrivals.csv")
        self.answer(term, "7", BACKSPACE + b"3", "00:31", timeout=FIRST_WAIT)
        term.expect(question("12") + "00:31")
        term.send(BACKSPACE + b"9")
        term.expect(question("12") + "00:39")
        if ON_WINE:
            term.send(INTERRUPT)
        else:
            term.process.send_signal(signal.SIGINT)
        status = term.finish(timeout=60)
        self.assertEqual(WINE_INTERRUPTED if ON_WINE else -signal.SIGINT, status)
        self.assertEqual(HEADER + "2,7,00:33\n", self.saved())
        # The lock went with the process: the next clerk types on, the stored time pre-typed.
        result = self.enter(["00:33", "00:31"], "2", "arrivals.csv")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual(HEADER + "2,7,00:33\n2,12,00:31\n", self.saved())

    @only_on_linux
    def test_the_session_ending_keeps_every_answer_given_and_stores_none_for_the_rider_asked(self):
        for signal_number in (signal.SIGHUP, signal.SIGTERM):
            with self.subTest(signal.Signals(signal_number).name):
                self.write("arrivals.csv", HEADER)
                term = self.terminal("2", "arrivals.csv")
                self.answer(term, "7", BACKSPACE + b"3", "00:31", timeout=FIRST_WAIT)
                term.expect(question("12") + "00:31")
                term.send(BACKSPACE + b"9")
                term.expect(question("12") + "00:39")
                term.process.send_signal(signal_number)
                self.assertEqual(0, term.finish(timeout=60))
                term.expect(" Check 2: 0 on their minute, 0 early, 1 late, 0 no arrival, 4 not entered.")
                self.assertNotIn(ANOTHER, "\n".join(term.screen()))
                self.assertEqual(HEADER + "2,7,00:33\n", self.saved())

    def test_carried_due_times_follow_a_late_arrival_at_the_check_before(self):
        # 7 arrived at check 2 six minutes late (00:37), in an earlier file; 3 early at 00:30,
        # in the records file itself; 21 has no arrival there: the plan's 01:17 carries on.
        self.write("check2.csv", HEADER + "2,7,00:37\n")
        self.write("arrivals.csv", HEADER + "2,3,00:30\n")
        term = self.terminal("3", "arrivals.csv", "check2.csv")
        term.expect(" Row 1, due 01:16", timeout=FIRST_WAIT)
        self.answer(term, "7", b"", "01:22", timeout=FIRST_WAIT)
        term.expect(" Row 2, due 01:17")
        self.answer(term, "3", b"", "01:15")
        self.answer(term, "21", b"", "01:17")
        term.expect(ANOTHER)
        term.send(b"\r")
        term.expect(" Check 3: 3 on their minute, 0 early, 0 late, 0 no arrival.")
        self.assertEqual(0, term.finish(timeout=60))
        self.assertEqual(HEADER + "2,3,00:30\n3,7,01:22\n3,3,01:15\n3,21,01:17\n", self.saved())
        self.assertEqual(HEADER + "2,7,00:37\n", self.read("check2.csv").decode(), "only read")

    def test_a_rider_not_expected_here(self):
        # 12 rides grade B, which finished at check 2; 99 is on no roster.
        term = self.terminal("3", "arrivals.csv")
        for number, due in (("7", "01:16"), ("3", "01:17"), ("21", "01:17")):
            self.answer(term, number, b"", due, timeout=FIRST_WAIT)
        term.expect(ANOTHER)
        term.send(b"99\r")
        term.expect(" Rider 99 is not on the roster.")
        term.expect(ANOTHER, times=2)
        term.send(b"12\r")
        self.answer(term, "12", b"01:30")
        term.expect(ANOTHER, times=3)
        term.send(b"\r")
        term.expect(" Check 3: 3 on their minute, 0 early, 0 late, 0 no arrival, 1 not expected here.")
        self.assertEqual(0, term.finish(timeout=60))
        self.assertEqual(HEADER + "3,7,01:16\n3,3,01:17\n3,21,01:17\n3,12,01:30\n", self.saved())

    def test_refuses_a_time_it_cannot_read_or_one_before_the_start(self):
        term = self.terminal("1", "arrivals.csv")
        self.answer(term, "7", ERASE + b"0:6", "00:01", timeout=FIRST_WAIT)
        term.expect(" '0:6' is not a time of day: type it as HH:MM or HH:MM:SS.")
        # 23:20 is the occurrence nearest the due 00:01: the evening before, before 23:21.
        self.answer(term, "7", ERASE + b"23:20", "0:6", times=2)
        term.expect(" 23:20 is before the start of rider 7 at 23:21.")
        self.answer(term, "7", ERASE + b"23:59", "23:20", times=2)
        term.expect(question("12") + "00:01")
        term.send(END)
        self.assertEqual(0, term.finish(timeout=60))
        self.assertEqual(HEADER + "1,7,23:59\n", self.saved())


class OnePipe(EntryTest):
    def test_scripted_answers_one_a_line_an_empty_line_no_arrival(self):
        result = self.enter(["00:31", "", "-", "00:40", "0:33", "21", "00:32", ""], "2", "arrivals.csv")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual(HEADER + "2,7,00:31\n2,12,\n2,3,\n2,21,00:32\n2,5,0:33\n", self.saved())
        shown = result.stdout.decode()
        self.assertIn(" Check 2: 3 on their minute, 0 early, 0 late, 2 no arrival.", shown)
        # The input ran out of answers before the summary: no question left unanswered.
        self.assertEqual(b"", result.stderr)

    def test_the_files_other_lines_are_kept_byte_for_byte(self):
        # A byte-order mark, ';', CR LF, another column, quoting, other checks' lines, a blank line,
        # accents and NBSP: only the time of 7 at check 2 changes, and 12's line is added.
        before = ("\ufeffNote;Number;Check;Time\r\n\"Fell; \"\"ok\"\"\";7;2;00:50\r\n"
                  "Ren\u00e9\u00a0\u0160 \u0420\u0430\u043b\u043b\u0438;3;1;00:02\r\n\r\n;21;Check 2;00:32\r\n").encode()
        self.write("arrivals.csv", before)
        result = self.enter(["00:36", "00:31"], "2", "arrivals.csv")
        self.assertEqual(0, result.returncode, result.stderr)
        after = before.replace(b";2;00:50", b";2;00:36") + b";12;2;00:31\r\n"
        self.assertEqual(after, self.read("arrivals.csv"))

    def test_refuses_a_records_file_it_cannot_read_and_never_rewrites_it(self):
        for name, data, why in (
                ("bad.csv", b"check,number,time\n2,7,\"00:31\n", "bad.csv:2: a quoted field that is never closed"),
                ("tt.csv", b"tt,number,time\n1,7,5:00\n", "tt.csv:1: no 'check' column"),
                ("latin1.csv", b"check,number,time\n2,7,00:31\xe9\n", "latin1.csv:2: not UTF-8")):
            with self.subTest(name=name):
                self.write(name, data)
                result = self.enter(["00:31"], "2", name)
                self.assertEqual(2, result.returncode)
                self.assertIn(why, result.stderr.decode())
                self.assertIn("nothing was asked or written", result.stderr.decode())
                self.assertNotIn(b"arrived at?", result.stdout)
                self.assertEqual(data, self.read(name))

    def test_refuses_a_records_file_that_is_an_input(self):
        for name in ("night.xml", "riders.csv"):
            with self.subTest(name=name):
                before = self.read(name)
                result = self.enter(["00:31"], "2", name)
                self.assertEqual(2, result.returncode)
                self.assertIn("nothing was asked or written", result.stderr.decode())
                self.assertEqual(before, self.read(name))

    def test_refuses_a_check_the_document_does_not_have(self):
        for check in ("4", "0", "Check 9"):
            with self.subTest(check=check):
                result = self.enter(["00:31"], check, "arrivals.csv")
                self.assertEqual(2, result.returncode)
                self.assertIn("has no check '%s'" % check, result.stderr.decode())
                self.assertFalse(os.path.exists(self.path("arrivals.csv")))

    def test_command_lines_it_refuses(self):
        for args, why in (
                (["--enter", "2", "--csv"], "--enter writes only the records file: no --csv or --output with it"),
                (["--enter", "2", "-o", "out.csv"], "--enter writes only the records file: no --csv or --output with it"),
                (["--enter", ""], "--enter needs a check: its place or its label")):
            with self.subTest(args=args):
                result = subprocess.run(RESULTS + args + ["--riders", "riders.csv", "night.xml", "arrivals.csv"],
                                        cwd=self.folder, env=self.env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
                self.assertEqual(2, result.returncode)
                self.assertEqual(["rallyplan-results: " + why, "Try 'rallyplan-results --help'."],
                                 result.stderr.decode().splitlines())
                self.assertFalse(os.path.exists(self.path("arrivals.csv")))

    def test_a_number_from_the_roster_is_shown_never_raw(self):
        self.write("riders.csv", roster_bytes([("number", "name", "grade"), ("7\x1b[2J", "Ann", "A")]))
        result = self.enter([""], "2", "arrivals.csv")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertNotIn(b"\x1b", result.stdout)
        self.assertIn(b"Rider 7^[[2J arrived at?", result.stdout)
        self.assertEqual(HEADER + "2,7\x1b[2J,\n", self.saved())

    def test_a_label_in_any_language_names_the_check(self):
        label = "Contr\u00f4le \u0420\u0438\u0434\u0436\u00a02"
        self.write("night.xml", NIGHT.replace("<number>Check 2</number>", "<number>%s</number>" % label))
        result = self.enter(["00:33", "00:31"], label, "arrivals.csv")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertIn(" %s: 1 on their minute, 0 early, 1 late, 0 no arrival, 3 not entered." % label,
                      result.stdout.decode())
        self.assertEqual(HEADER + "%s,7,00:33\n%s,12,00:31\n" % (label, label), self.saved())
        # The results find the check by the label the file names it by.
        scored = subprocess.run(RESULTS + ["--riders", "riders.csv"] + ARGS + ["--csv", "--detail", "-o", "-",
                                                                               "night.xml", "arrivals.csv"],
                                cwd=self.folder, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                timeout=120)
        self.assertEqual(0, scored.returncode, scored.stderr)
        detail = list(csv.DictReader(io.StringIO(scored.stdout.decode().replace("\r\n", "\n"))))
        self.assertIn(("7", label, "00:33"), [(d["number"], d["check"], d["arrival"]) for d in detail])

    def test_names_the_check_by_its_label_too(self):
        result = self.enter(["00:31"], "check 2", "arrivals.csv")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual(HEADER + "check 2,7,00:31\n", self.saved())
        # Its lines are found by place as well as by label.
        result = self.enter(["", "00:35"], "2", "arrivals.csv")
        self.assertEqual(HEADER + "check 2,7,\n2,12,00:35\n", self.saved())


@only_on_linux
class PrivateRecords(EntryTest):
    def test_a_new_records_file_is_as_private_as_the_document_an_old_one_keeps_its_bits(self):
        os.chmod(self.path("night.xml"), 0o600)
        result = self.enter(["00:31"], "2", "arrivals.csv")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual(0o600, os.stat(self.path("arrivals.csv")).st_mode & 0o777)
        # An arrival changed replaces the file, keeping the bits it has.
        os.chmod(self.path("arrivals.csv"), 0o640)
        result = self.enter(["00:33"], "2", "arrivals.csv")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual(HEADER + "2,7,00:33\n", self.saved())
        self.assertEqual(0o640, os.stat(self.path("arrivals.csv")).st_mode & 0o777)


# Another user than root, whom a file's mode binds, as it binds a clerk.
NOBODY = 65534
AS_NOBODY = ["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups"] \
    if not ON_WINE and os.geteuid() == 0 else []
# A time long before any run, which a file keeps unless something writes it.
OLD_TIME = 1262304000


@only_on_linux
class UnwritableRecords(EntryTest):
    """A records file the answers could not be written to is refused before the first
    question, as one that cannot be read is, and left as it was."""

    def enter_as_clerk(self, answers, check, *files):
        """The dialogue run by a user whom modes bind: a copy of the program that user may
        reach, in a folder that is theirs."""
        command = RESULTS
        if AS_NOBODY:
            copy = os.path.join(self._root, "rallyplan-results")
            shutil.copy(RESULTS[0], copy)
            os.chmod(self._root, 0o755)
            for top, folders, names in os.walk(self.folder):
                for entry in [top] + [os.path.join(top, n) for n in folders + names]:
                    os.chown(entry, NOBODY, NOBODY)
            command = AS_NOBODY + [copy]
        data = "".join(a + "\n" for a in answers).encode()
        return subprocess.run(command + self.args(check, *files), input=data, cwd=self.folder, env=self.env,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)

    def assertRefused(self, result, name, why):
        self.assertEqual(2, result.returncode)
        self.assertEqual(b"", result.stdout, "no question asked")
        self.assertEqual("rallyplan-results: cannot type into '%s': %s; nothing was asked or written.\n" % (name, why),
                         result.stderr.decode())

    def test_a_read_only_records_file_is_refused_before_the_first_question(self):
        before = HEADER + "1,7,00:01\n"
        self.write("arrivals.csv", before)
        os.chmod(self.path("arrivals.csv"), 0o444)
        os.utime(self.path("arrivals.csv"), (OLD_TIME, OLD_TIME))
        result = self.enter_as_clerk(["00:31", "00:31"], "2", "arrivals.csv")
        self.assertRefused(result, "arrivals.csv", "it may not be written (Permission denied)")
        self.assertEqual(before, self.saved())
        self.assertEqual(OLD_TIME, os.stat(self.path("arrivals.csv")).st_mtime)
        self.assertEqual(["arrivals.csv", "night.xml", "riders.csv"], sorted(os.listdir(self.folder)))
        # Made writable again, it takes the answers.
        os.chmod(self.path("arrivals.csv"), 0o644)
        result = self.enter_as_clerk(["00:31"], "2", "arrivals.csv")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual(before + "2,7,00:31\n", self.saved())

    def test_a_new_records_file_in_a_read_only_folder_is_refused_before_the_first_question(self):
        os.mkdir(self.path("sheets"))
        os.chmod(self.path("sheets"), 0o555)
        result = self.enter_as_clerk(["00:31"], "2", "sheets/arrivals.csv")
        self.assertRefused(result, "sheets/arrivals.csv", "its folder 'sheets' may not be written (Permission denied)")
        self.assertEqual([], os.listdir(self.path("sheets")))


class TwoClerks(EntryTest):
    def test_the_second_clerk_on_one_file_is_refused_two_files_both_work(self):
        first = self.terminal("2", "arrivals.csv")
        first.expect(question("7") + "00:31", timeout=FIRST_WAIT)
        second = self.enter(["00:40"], "2", "arrivals.csv")
        self.assertEqual(1, second.returncode)
        self.assertIn("'arrivals.csv' is being typed into by another clerk; nothing was asked or written.",
                      second.stderr.decode())
        self.assertNotIn(b"arrived at?", second.stdout)
        # Another check in another file, while the first clerk still types.
        other = self.enter(["01:16"], "3", "check3.csv")
        self.assertEqual(0, other.returncode, other.stderr)
        self.assertEqual(HEADER + "3,7,01:16\n", self.saved("check3.csv"))
        first.send(b"\r")
        first.expect(question("12"))
        first.send(END)
        self.assertEqual(0, first.finish(timeout=60))
        self.assertEqual(HEADER + "2,7,00:31\n", self.saved())

    def test_a_kill_between_answers_leaves_a_whole_file_with_every_answer_given(self):
        self.write("arrivals.csv", HEADER + "1,7,00:01\n")
        term = self.terminal("2", "arrivals.csv")
        self.answer(term, "7", b"", "00:31", timeout=FIRST_WAIT)
        self.answer(term, "12", BACKSPACE + b"4", "00:31")
        term.expect(question("3") + "00:32")
        kill_session(term.process.pid)
        self.assertEqual(-signal.SIGKILL, term.process.wait(timeout=30))
        self.assertEqual(HEADER + "1,7,00:01\n2,7,00:31\n2,12,00:34\n", self.saved())
        self.assertEqual(["arrivals.csv", "night.xml", "riders.csv"],
                         sorted(f for f in os.listdir(self.folder) if not f.endswith("lock")))
        # The next run takes the lock the killed one left, and pre-types what was saved.
        result = self.enter(["00:31", "00:34", "00:32"], "2", "arrivals.csv")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual(HEADER + "1,7,00:01\n2,7,00:31\n2,12,00:34\n2,3,00:32\n", self.saved())


class SixtyRiders(EntryTest):
    """A check's sheet of 60 riders, 50 on their minute: 50 Enters and 10 edits, and the results
    score the file."""

    def test_fifty_enters_and_ten_edits_then_the_results_score_it(self):
        roster = [("number", "name", "grade")] + [(str(n), "Rider %d" % n, "A") for n in range(1, 61)]
        self.write("riders.csv", roster_bytes(roster))
        term = self.terminal("1", "arrivals.csv")
        expected = []
        for n in range(1, 61):
            # Row r is due 00:0r at check 1; every sixth rider arrives three minutes late.
            row = 1 + (n - 1) // 2
            due, late = "00:%02d" % row, "00:%02d" % (row + 3)
            edited = n % 6 == 0
            self.answer(term, str(n), ERASE + late.encode() if edited else b"", due,
                        timeout=FIRST_WAIT if n == 1 else 30)
            expected.append(("1", str(n), late if edited else due))
        term.expect(ANOTHER)
        term.send(b"\r")
        term.expect(" Check 1: 50 on their minute, 0 early, 10 late, 0 no arrival.")
        self.assertEqual(0, term.finish(timeout=60))
        self.assertEqual(expected, records(self.read("arrivals.csv")))
        scored = subprocess.run(RESULTS + ["--riders", "riders.csv"] + ARGS + ["--csv", "-o", "-", "night.xml",
                                                                               "arrivals.csv"],
                                cwd=self.folder, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                timeout=120)
        self.assertIn(scored.returncode, (0, 1), scored.stderr)
        lines = list(csv.DictReader(io.StringIO(scored.stdout.decode().replace("\r\n", "\n"))))
        self.assertEqual(60, len(lines))
        self.assertEqual({str(n) for n in range(1, 61)}, {line["number"] for line in lines})


if __name__ == "__main__":
    unittest.main()
