"""Changing a planned event: a run begun at a later check, a check put in or taken out,
everything after it worked out again."""
import os
import re
import subprocess

from harness import COMMAND, ON_WINE, RallyplanTest, Terminal, only_on_linux, stored_plan, unittest

# Six checks from 8:00, as rallyplan saves them: 20 km at 30, 15 at 45, 24 at 36 (grade
# C), 30 at 40 (TT 1), 18 at 27, 12 at 24 (grade B); fuel dumps 1 and 2, TT 1 listed.
SIX = stored_plan("six-checks.xml").replace(b"\n", b"\r\n")

# The details of a check answered empty: location, fuel, terrain, TT, warning, grade.
NO_DETAILS = ["", "", "", "", "", ""]


def checks_of(document):
    """Each check after the start as (label, distance, opens, location, grade total or None)."""
    found = []
    for check in re.findall(rb"<check>(.*?)</check>", document, re.S)[1:]:
        def text(name, within=check):
            m = re.search(rb"<%s>([^<]*)</%s>" % (name, name), within)
            return m.group(1).decode() if m else None
        finish = re.search(rb"<finish>(.*?)</finish>", check, re.S)
        total = None
        if finish:
            total = (text(b"grade", finish.group(1)), text(b"time", finish.group(1)),
                     text(b"distance", finish.group(1)))
        leg = re.sub(rb"<finish>.*?</finish>", b"", check, flags=re.S)
        found.append((text(b"number", leg), text(b"distance", leg), text(b"open", leg),
                      text(b"location", leg), total))
    return found


# What a run with input ended at once makes of the six checks: what they store.
AS_STORED = [
    ("Check 1", "20", "08:40", "Gate", None),
    ("Check 2", "15", "09:00", "Farm", None),
    ("Check 3", "24", "09:40", "Ridge", ("C", "01:40", "59")),
    ("Check 4", "30", "10:25", "Quarry", None),
    ("Check 5", "18", "11:05", "Wood", None),
    ("Check 6", "12", "11:35", "Finish", ("B", "03:35", "119")),
]


class Replanning(RallyplanTest):
    def setUp(self):
        super().setUp()
        self.write("hill.xml", SIX)

    def replan(self, answers, *options):
        result = self.run_rallyplan(answers, *options, "hill.xml")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual(b"", result.stderr)
        saved = self.read("hill.xml")
        self.assertNotRegex(saved, rb"<check\s*/>|<check>\s*</check>", "no empty check is left")
        return self.console(result), checks_of(saved)

    def assertBeginsAt(self, console, line, number):
        """Nothing before the line that says what was kept, then check N's banner and question."""
        self.assertEqual([line, " *** Check %d ***" % number], console[:2])
        self.assertTrue(console[2].startswith("How far to this check [km]? :> "), console[2])

    def test_check_with_input_ended_at_once_changes_nothing(self):
        console, checks = self.replan("", "--check", "4")
        self.assertBeginsAt(console, " Kept as stored: the header, the start and checks 1 to 3.", 4)
        self.assertEqual(SIX, self.read("hill.xml"))
        self.assertShown("hill.html")

    def test_check_with_a_speed_changed(self):
        # Check 4 at 50 kph instead of 40: 36 minutes instead of 45, every later check
        # 9 minutes earlier.
        console, checks = self.replan(["30", "50", "36"], "--check=4")
        self.assertBeginsAt(console, " Kept as stored: the header, the start and checks 1 to 3.", 4)
        self.assertIn(" This will take 36 minutes", console)
        self.assertEqual(AS_STORED[:3] + [
            ("Check 4", "30", "10:16", "Quarry", None),
            ("Check 5", "18", "10:56", "Wood", None),
            ("Check 6", "12", "11:26", "Finish", ("B", "03:26", "119")),
        ], checks)
        self.assertIn(" Total time so far 03:26", console)

    def test_insert_splits_the_leg(self):
        # A new check 4, 12 km at 36 kph (20 minutes) into the 30 km leg to the Quarry,
        # which keeps 18 km: 27 minutes at its 40 kph.
        console, checks = self.replan(["12", "36", "20", "Ford"] + NO_DETAILS[1:], "--insert", "4")
        self.assertBeginsAt(
            console, " Check 4 is new. Kept as stored: the header, the start and checks 1 to 3.", 4)
        self.assertIn(" *** Check 5 ***", console)
        self.assertIn("How far to this check [km]? :> 18", console, "pre-typed, then kept")
        self.assertEqual(AS_STORED[:3] + [
            ("Check 4", "12", "10:00", "Ford", None),
            ("Check 5", "18", "10:27", "Quarry", None),
            ("Check 6", "18", "11:07", "Wood", None),
            ("Check 7", "12", "11:37", "Finish", ("B", "03:37", "119")),
        ], checks)
        document = self.read("hill.xml")
        self.assertEqual(1, document.count(b"<tt>1</tt>\r\n            </description>"), "the TT stays at the Quarry")

    def test_insert_beyond_the_old_leg_leaves_the_next_distance(self):
        console, checks = self.replan(["35", "35", "60"] + NO_DETAILS, "--insert", "4")
        self.assertIn(" The new check lies beyond the old leg of 30 km: the next check's distance stays.",
                      console)
        self.assertEqual(["Check 4", "Check 5", "Check 6", "Check 7"], [c[0] for c in checks[3:]])
        self.assertEqual(("35", "10:40"), checks[3][1:3])
        self.assertEqual(("30", "11:25"), checks[4][1:3])

    def test_insert_after_the_last_check_and_before_the_first(self):
        console, checks = self.replan(["8", "24", "20", "Car park"] + NO_DETAILS[1:], "--insert", "7")
        self.assertEqual(AS_STORED + [("Check 7", "8", "11:55", "Car park", None)], checks)
        console, checks = self.replan(["5", "30", "10", "Lane"] + NO_DETAILS[1:], "--insert", "1")
        self.assertEqual([("Check 1", "5", "08:10", "Lane", None),
                          ("Check 2", "15", "08:40", "Gate", None)], checks[:2])
        self.assertEqual(("Check 8", "8", "11:55"), checks[-1][:3], "the leg split: no later time moves")

    def test_insert_with_input_ended_at_once_puts_nothing_in(self):
        # The new check's distance is kept empty, which ends the walk there, and the
        # walk removes the check it left empty.
        console, checks = self.replan("", "--insert", "4")
        self.assertBeginsAt(
            console, " Check 4 is new. Kept as stored: the header, the start and checks 1 to 3.", 4)
        self.assertEqual(SIX, self.read("hill.xml"))

    def test_delete_joins_the_legs_with_input_ended_at_once(self):
        # Check 3 (24 km, grade C) out: the Quarry is 54 km on, 81 minutes at its 40 kph.
        console, checks = self.replan("", "--delete", "3")
        self.assertBeginsAt(
            console, " Check 3 is deleted, its 24 km added to the next leg, now 54 km. "
                     "Kept as stored: the header, the start and checks 1 and 2.", 3)
        self.assertEqual(AS_STORED[:2] + [
            ("Check 3", "54", "10:21", "Quarry", None),
            ("Check 4", "18", "11:01", "Wood", None),
            ("Check 5", "12", "11:31", "Finish", ("B", "03:31", "119")),
        ], checks)
        document = self.read("hill.xml")
        self.assertNotIn(b"Ridge", document)
        self.assertNotIn(b"Check 6", document)
        for listed in (b"<fuel>1</fuel>", b"<fuel>2</fuel>", b"<tt>1</tt>\r\n        <location>"):
            self.assertIn(listed, document, "the lists stay")

    def test_delete_with_answers(self):
        # The joined 54 km at 45 kph: 72 minutes.
        console, checks = self.replan(["54", "45", "72"], "--delete", "3")
        self.assertEqual(AS_STORED[:2] + [
            ("Check 3", "54", "10:12", "Quarry", None),
            ("Check 4", "18", "10:52", "Wood", None),
            ("Check 5", "12", "11:22", "Finish", ("B", "03:22", "119")),
        ], checks)

    def test_delete_the_last_check_ends_the_walk(self):
        console, checks = self.replan("", "--delete", "6")
        self.assertEqual([" Check 6 is deleted. Kept as stored: the header, the start and checks 1 to 5.",
                          " - - - - - - - - - - - - - - - - -"], console[:2])
        self.assertTrue(console[2].startswith("Enter Fuel Dump number      :> "), console[2])
        self.assertNotIn(" *** Check 6 ***", console)
        self.assertEqual(AS_STORED[:5], checks)

    def test_delete_with_a_changed_plan_after_it(self):
        # The fuel dump moved: the new check 2 (the Ridge) gets fuel 1 and grade A.
        answers = ["39", "36", "65", "Ridge", "1", "after", "", "", "", "A"]
        console, checks = self.replan(answers, "--delete", "2")
        self.assertEqual(AS_STORED[:1] + [
            ("Check 2", "39", "09:45", "Ridge", ("A", "01:45", "59")),
            ("Check 3", "30", "10:30", "Quarry", None),
            ("Check 4", "18", "11:10", "Wood", None),
            ("Check 5", "12", "11:40", "Finish", ("B", "03:40", "119")),
        ], checks)


class BadOptions(RallyplanTest):
    def test_bad_or_clashing_options_write_nothing(self):
        # The options, and the line on standard error.
        cases = [
            (["--check", "0"], "rallyplan: --check 0: checks are numbered from 1"),
            (["--check", "7"], "rallyplan: --check 7: 'hill.xml' has 6 checks"),
            (["--delete", "7"], "rallyplan: --delete 7: 'hill.xml' has 6 checks"),
            (["--insert", "8"], "rallyplan: --insert 8: 'hill.xml' has 6 checks: a new one can be check 1 to 7"),
            (["--insert=0"], "rallyplan: --insert 0: checks are numbered from 1"),
            (["--check", "x"], "rallyplan: --check 'x': not a check number"),
            (["--check", "3.5"], "rallyplan: --check '3.5': not a check number"),
            (["--delete", "-1"], "rallyplan: --delete '-1': not a check number"),
            (["--check="], "rallyplan: --check '': not a check number"),
            (["--check", "99999999999"], "rallyplan: --check 99999999999: no event has that many checks"),
            # Past 32 bits by as little as one, or by 2^32 onto check 3; signs, blanks and digits of
            # another script that a C library would read.
            (["--check", "2147483648"], "rallyplan: --check 2147483648: no event has that many checks"),
            (["--delete", "4294967299"], "rallyplan: --delete 4294967299: no event has that many checks"),
            (["--check", "+3"], "rallyplan: --check '+3': not a check number"),
            (["--insert", " 3"], "rallyplan: --insert ' 3': not a check number"),
            (["--check", "3abc"], "rallyplan: --check '3abc': not a check number"),
            (["--delete", "\uff12"], "rallyplan: --delete '\uff12': not a check number"),
            (["--check", "2", "--delete", "3"],
             "rallyplan: --check 2 and --delete 3 cannot be used together: one of --check, --insert and --delete per run"),
            (["--insert", "2", "--insert", "2"],
             "rallyplan: --insert 2 and --insert 2 cannot be used together: one of --check, --insert and --delete per run"),
        ]
        self.write("hill.xml", SIX)
        for options, told in cases:
            with self.subTest(options):
                result = self.run_rallyplan(["20"] * 40, *options, "hill.xml")
                self.assertEqual(2, result.returncode)
                self.assertEqual(b"", result.stdout, "nothing asked")
                self.assertEqual(told + "\n", result.stderr.decode())
                self.assertEqual(["hill.xml"], os.listdir(self.folder), "nothing written or locked")
                self.assertEqual(SIX, self.read("hill.xml"))
        self.assertIsNone(self.viewer_calls(expect_call=False))

    def test_a_bad_number_is_told_before_the_lock_is_tried(self):
        self.write("hill.xml", SIX)
        holder = subprocess.Popen(COMMAND + ["hill.xml"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, cwd=self.folder, env=self.env)
        self.addCleanup(lambda: holder.poll() is None and holder.kill())
        self.wait_for_output(holder.stdout, b"Event Date?", "the first run holds the lock", timeout=60)
        bad = self.run_rallyplan("", "--check", "7", "hill.xml")
        self.assertEqual((2, "rallyplan: --check 7: 'hill.xml' has 6 checks\n"),
                         (bad.returncode, bad.stderr.decode()))
        good = self.run_rallyplan("", "--check", "6", "hill.xml")
        self.assertEqual(1, good.returncode)
        self.assertIn("it is being edited by another run", good.stderr.decode())
        holder.communicate(b"", timeout=60)
        self.assertEqual(0, holder.returncode)

    def test_option_without_its_number(self):
        result = self.run_rallyplan("", "--check")
        self.assertEqual((2, "rallyplan: --check needs a check number\n"),
                         (result.returncode, result.stderr.decode()))
        self.assertEqual([], os.listdir(self.folder))

    def test_checks_the_walk_cannot_reach(self):
        no_distance = SIX.replace(b"<distance>15</distance>", b"<distance> </distance>")
        no_start = SIX.replace(b"<open>8:00</open>", b"")
        cases = [
            (b"", ["--insert", "1"], "--insert 1: 'hill.xml' could not be loaded (Failed to open file)"),
            (no_distance, ["--check", "3"],
             "--check 3: check 2 of 'hill.xml' has no distance, so the walk ends there, before check 3"),
            (no_start, ["--delete", "1"],
             "--delete 1: 'hill.xml' has no start time, and the run ends before the checks without one"),
            (b"<event><checks><check><open>8:00</open></check></checks></event>", ["--check", "1"],
             "--check 1: 'hill.xml' has no checks after the start"),
            (b"<event><check>", ["--check", "1"],
             "--check 1: 'hill.xml' could not be loaded (Error reading Element value.)"),
        ]
        for document, options, told in cases:
            with self.subTest(options=options, told=told):
                if document:
                    self.write("hill.xml", document)
                elif os.path.exists(self.path("hill.xml")):
                    os.remove(self.path("hill.xml"))
                result = self.run_rallyplan("", *options, "hill.xml")
                self.assertEqual((2, "rallyplan: " + told + "\n"), (result.returncode, result.stderr.decode()))
                self.assertEqual(b"", result.stdout)
                self.assertEqual(["hill.xml"] if document else [], os.listdir(self.folder))
                if document:
                    self.assertEqual(document, self.read("hill.xml"))

    def test_help_names_the_options_with_examples(self):
        shown = self.run_rallyplan("", "--help").stdout.decode()
        for told in ["--check N", "--insert N", "--delete N", "rallyplan --check 7 hill.xml",
                     "rallyplan --insert 5 hill.xml",
                     "rallyplan --delete 3 hill.xml " + ("<NUL" if ON_WINE else "</dev/null")]:
            self.assertIn(told, shown)


@only_on_linux  # readline on a pseudo-terminal; the Windows console's keys below
class CtrlDOnAShownValue(RallyplanTest):
    def test_ctrl_d_keeps_the_line_shown_and_ends_input(self):
        # Keys at check 4's distance (30 shown), what the line then shows, and the
        # opening times of checks 4 to 6 that follow from what is kept.
        cases = [
            (b"\x04", "30", ["10:25", "11:05", "11:35"]),
            (b"\x7f\x7f25\x04", "25", ["10:18", "10:58", "11:28"]),  # 25 km at 40: 38 minutes
            (b"\x15\x04", "30", ["10:25", "11:05", "11:35"]),  # erased: the stored value, shown
        ]
        for keys, kept, opens in cases:
            with self.subTest(keys=keys):
                self.write("hill.xml", SIX)
                term = Terminal(self, "--check", "4", "hill.xml")
                term.expect("How far to this check [km]? :> 30")
                term.send(keys)
                self.assertEqual(0, term.finish())
                screen = term.screen()
                at = screen.index(" *** Check 4 ***")
                self.assertEqual(["How far to this check [km]? :> " + kept,
                                  " Input has ended: every remaining question keeps its stored value.",
                                  "At what avg speed [kph]?    :> 40"], screen[at + 1:at + 4])
                self.assertIn("Where is this check set up? :> Quarry", screen)
                self.assertIn(" Total time so far " + {"30": "03:35", "25": "03:28"}[kept], screen)
                checks = checks_of(self.read("hill.xml"))
                self.assertEqual([kept, "18", "12"], [c[1] for c in checks[3:]])
                self.assertEqual(opens, [c[2] for c in checks[3:]])

    def test_ctrl_d_at_a_later_question_shows_every_kept_value(self):
        self.write("hill.xml", SIX)
        term = Terminal(self, "--check", "4", "hill.xml")
        term.expect("How far to this check [km]? :> 30")
        term.send("\r")
        term.expect("At what avg speed [kph]?    :> 40")
        term.send(b"\x15" b"50\r")
        term.expect("OR how long to ride [[m]mm]?:> 36")
        term.send(b"\x04")
        self.assertEqual(0, term.finish())
        screen = term.screen()
        at = screen.index("OR how long to ride [[m]mm]?:> 36")
        self.assertEqual([" Input has ended: every remaining question keeps its stored value.",
                          " Check opens at 10:16",
                          "Where is this check set up? :> Quarry",
                          "Enter Fuel Dump number      :> ",
                          "What is the terrain like?   :> ",
                          "Which TT is in this section?:> 1"], screen[at + 1:at + 7])
        self.assertEqual(["10:16", "10:56", "11:26"], [c[2] for c in checks_of(self.read("hill.xml"))[3:]])


@unittest.skipUnless(ON_WINE, "needs the Windows build under Wine")
class CtrlZOnAShownValue(RallyplanTest):
    def test_ctrl_z_enter_on_a_shown_value_keeps_it_and_ends_input(self):
        self.write("hill.xml", SIX)
        term = Terminal(self, "--check", "4", "hill.xml", raw=True)
        term.expect("How far to this check [km]? :> 30", timeout=60)
        term.send(b"\x1a\r")
        self.assertEqual(0, term.finish(timeout=60))
        screen = term.screen()
        at = screen.index(" *** Check 4 ***")
        self.assertEqual([" Input has ended: every remaining question keeps its stored value.",
                          "At what avg speed [kph]?    :> 40"], screen[at + 2:at + 4])
        self.assertIn("Where is this check set up? :> Quarry", screen)
        self.assertEqual(AS_STORED, checks_of(self.read("hill.xml")))


if __name__ == "__main__":
    unittest.main()
