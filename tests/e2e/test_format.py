"""The written form of the event document, and answers or faults that must not lose it."""
import glob
import os
import resource
import signal
import subprocess

from harness import ON_WINE, RallyplanTest, load_lines, unittest

SAMPLE_ANSWERS = [
    "12 April", "Quarry Run", "Club", "", "8:30", "Clubhouse",
    "20", "30", "40", "Quarry gate", "1", "after", "Forest tracks", "1", "", "", "Juniors",
    "", "1", "Car park at the quarry gate", "", "1", "", "Loop behind the quarry", "",
]

SAMPLE = """<?xml version="1.0" ?>
<?xml-stylesheet href="rallyplan.xsl" type="text/xsl"?>
<event>
    <header>
        <date>12 April</date>
        <title>Quarry Run</title>
        <series>Club</series>
    </header>
    <checks>
        <check>
            <open>8:30</open>
            <location>Clubhouse</location>
            <number>Start</number>
        </check>
        <check>
            <distance>20</distance>
            <number>Check 1</number>
            <average>30</average>
            <time>40</time>
            <open>09:10</open>
            <location>Quarry gate</location>
            <fuel position="after">1</fuel>
            <description>
                <general>Forest tracks</general>
                <tt>1</tt>
            </description>
            <finish>
                <grade>Juniors</grade>
                <time>00:40</time>
                <distance>20</distance>
            </finish>
        </check>
    </checks>
    <fuel-location>
        <fuel>1</fuel>
        <location>Car park at the quarry gate</location>
    </fuel-location>
    <tt-location>
        <tt>1</tt>
        <location>Loop behind the quarry</location>
    </tt-location>
</event>
""".replace("\n", "\r\n").encode()

TITLE_QUESTION = "Event Title?                :> "


def title_only(title):
    """Answers that store `title` and take the early end."""
    return b"\n" + title + b"\n\n\n\n"


class WrittenForm(RallyplanTest):
    def test_sample_byte_for_byte_and_kept_through_the_next_run(self):
        self.run_rallyplan(SAMPLE_ANSWERS)
        self.assertEqual(SAMPLE, self.read("rallyplan.xml"))
        result = self.run_rallyplan("")
        self.assertEqual(SAMPLE, self.read("rallyplan.xml"), "no second declaration or stylesheet")
        self.assertNotIn("Could not load", result.stdout.decode())

    def test_byte_order_mark_is_written_back_only_when_it_was_there(self):
        for mark in (b"\xef\xbb\xbf", b""):
            with self.subTest(mark=mark):
                self.write("rallyplan.xml", mark + b"<event><header/><checks/></event>")
                self.run_rallyplan("")
                self.assertTrue(self.read("rallyplan.xml").startswith(mark + b"<event>\r\n"))

    def test_answers_come_back_as_typed(self):
        cases = [
            (b"Fish & Chips", b"Fish &amp; Chips", "Fish & Chips"),
            (b"Quarry  Run", b"Quarry  Run", "Quarry Run"),  # inner blanks: one on reading
            (b"&#x41; <b>", b"&amp;#x41; &lt;b&gt;", "&#x41; <b>"),
            (b"say \"hi\" 'x'", b"say &quot;hi&quot; &apos;x&apos;", "say \"hi\" 'x'"),
            (b"tab\there", b"tab&#x09;here", "tab\there"),
        ]
        for typed, written, read_back in cases:
            with self.subTest(typed=typed):
                if os.path.exists(self.path("rallyplan.xml")):
                    os.unlink(self.path("rallyplan.xml"))
                self.run_rallyplan(title_only(typed))
                self.assertIn(b"<title>" + written + b"</title>", self.read("rallyplan.xml"))
                result = self.run_rallyplan("")
                self.assertIn(TITLE_QUESTION + read_back, self.console(result))


class HostileAnswers(RallyplanTest):
    CASES = [
        # typed, stored
        (b"Caf\xe9", "Caf\u00e9"),                      # Windows-1252 right before the end tag
        (b"\x80\xbf lone", "\u20ac\u00bf lone"),          # lone continuation bytes
        (b"\x1b[31mred\x1b[0m", "[31mred[0m"),          # an escape sequence
        (b"bell\x07", "bell"),
        (b"&#x", "&#x"),
        (b"&#xZZ;", "&#xZZ;"),
        (b"]]>", "]]>"),
        (b"a\r\x00b", "ab"),
        (b"\xef\xbf\xbe\xef\xbf\xbfnon", "non"),        # U+FFFE and U+FFFF
        ("r\u00e9sum\u00e9 \u2713 \U0001F3CD".encode(), "r\u00e9sum\u00e9 \u2713 \U0001F3CD"),
        (b"x" + "\u00e9".encode() * 60, "x" + "\u00e9" * 49),  # 100 bytes end inside a character
        (b"\xed\xa0\x80 \xc0\xaf", "\u00ed\u00a0\u20ac \u00c0\u00af"),  # surrogate, overlong
    ]

    def test_each_answer_saves_a_file_that_loads_again(self):
        for typed, stored in self.CASES:
            with self.subTest(typed=typed):
                if os.path.exists(self.path("rallyplan.xml")):
                    os.unlink(self.path("rallyplan.xml"))
                self.assertEqual(0, self.run_rallyplan(title_only(typed)).returncode)
                lint = subprocess.run(["xmllint", "--noout", self.path("rallyplan.xml")],
                                      stderr=subprocess.PIPE)
                self.assertEqual(0, lint.returncode, lint.stderr)
                result = self.run_rallyplan("")
                self.assertNotIn("Could not load", result.stdout.decode())
                self.assertIn(TITLE_QUESTION + stored, result.stdout.decode("utf-8"))


class Faults(RallyplanTest):
    START_ONLY = ["", "", "", "8:30", "", ""]

    def test_save_into_a_missing_folder_is_reported(self):
        result = self.run_rallyplan(self.START_ONLY, "no such folder/plan.xml")
        self.assertEqual(1, result.returncode)
        errors = result.stderr.decode().splitlines()
        self.assertEqual(1, len(errors))
        self.assertRegex(errors[0], r"^Could not save 'no such folder/plan.xml': .+; the file there was left as it was\.$")
        if not ON_WINE:
            self.assertIn("No such file or directory", errors[0])
        self.assertIsNone(self.viewer_calls(expect_call=False))

    def test_unreadable_file_is_kept_beside_the_new_one(self):
        broken = [b"<event><header><date>d</date></header><checks><check>", b"\x00\x01 not xml"]
        for i, data in enumerate(broken):
            self.write("rallyplan.xml", data)
            result = self.run_rallyplan(self.START_ONLY)
            kept = "rallyplan.xml.unreadable" + ("" if i == 0 else "-2")
            self.assertEqual(" The file that could not be read is kept as '%s'." % kept,
                             self.console(result)[3])
            self.assertEqual(data, self.read(kept))
            # The new document starts empty: nothing of the broken one is in it.
            self.assertNotIn(b"<date>", self.read("rallyplan.xml"))
        self.assertEqual(broken[0], self.read("rallyplan.xml.unreadable"))

    def test_save_failing_half_way_leaves_the_old_file_whole(self):
        self.write("rallyplan.xml", SAMPLE)
        os.chmod(self.path("rallyplan.xml"), 0o640)

        def small_file_limit():
            resource.setrlimit(resource.RLIMIT_FSIZE, (300, 300))
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)

        result = self.run_rallyplan(["Changed"], preexec_fn=small_file_limit)
        self.assertEqual(1, result.returncode)
        self.assertIn("Could not save 'rallyplan.xml': " + ("" if ON_WINE else "File too large"),
                      result.stderr.decode())
        self.assertEqual(SAMPLE, self.read("rallyplan.xml"))
        self.assertEqual(["rallyplan.xml"], os.listdir(self.folder), "no temporary file left")
        self.assertIsNone(self.viewer_calls(expect_call=False))
        # A save that works keeps the file's permission bits.
        self.assertEqual(0, self.run_rallyplan(["Changed"]).returncode)
        if not ON_WINE:  # Windows has attributes, not permission bits
            self.assertEqual(0o640, os.stat(self.path("rallyplan.xml")).st_mode & 0o777)
        self.assertIn(b"<date>Changed</date>", self.read("rallyplan.xml"))


if __name__ == "__main__":
    unittest.main()
