"""A whole event planned in one run, and replanned in the next."""
import re

from harness import RallyplanTest, Terminal, only_on_linux, unittest

ANSWERS = [
    "12 April", "Quarry Run", "Club", "",
    "8:30", "Clubhouse",
    # check 1
    "20", "30", "40", "Quarry gate", "1", "after", "Forest tracks", "1", "", "", "Juniors",
    # check 2
    "15", "45", "20", "Farm", "2", "before", "", "3", "4", "", "Rocks ahead", "", "Seniors",
    # no check 3
    "",
    "1", "Car park", "2", "Farm yard", "",
    "1", "", "Loop", "3", "4", "", "Field", "",
]

EXPECTED = """<?xml version="1.0" ?>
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
        <check>
            <distance>15</distance>
            <number>Check 2</number>
            <average>45</average>
            <time>20</time>
            <open>09:30</open>
            <location>Farm</location>
            <fuel position="before">2</fuel>
            <description>
                <tt>3</tt>
                <tt>4</tt>
                <warning>Rocks ahead</warning>
            </description>
            <finish>
                <grade>Seniors</grade>
                <time>01:00</time>
                <distance>35</distance>
            </finish>
        </check>
    </checks>
    <fuel-location>
        <fuel>1</fuel>
        <location>Car park</location>
    </fuel-location>
    <fuel-location>
        <fuel>2</fuel>
        <location>Farm yard</location>
    </fuel-location>
    <tt-location>
        <tt>1</tt>
        <location>Loop</location>
    </tt-location>
    <tt-location>
        <tt>3</tt>
        <tt>4</tt>
        <location>Field</location>
    </tt-location>
</event>
""".replace("\n", "\r\n").encode()


def dozen_checks(open_time="07:00"):
    checks = "".join(
        "<check><distance>%d</distance><number>Check %d</number><average>%d</average>"
        "<time>0</time><open>%s</open><location>C%d</location>%s</check>"
        % (10 + i, i, 30 + i, open_time, i,
           "<finish><grade>G%d</grade><time>x</time><distance>0</distance></finish>" % i
           if i % 6 == 0 else "")
        for i in range(1, 13))
    return ("<event><header><date>1 May</date></header><checks><check><open>8:00</open>"
            "<location>Start</location><number>Start</number></check>" + checks + "</checks></event>")


class WholeEvent(RallyplanTest):
    def test_two_checks_answered_in_full(self):
        result = self.run_rallyplan(ANSWERS)
        self.assertEqual(0, result.returncode)
        self.assertEqual(EXPECTED, self.read("rallyplan.xml"))
        console = self.console(result)
        for line in (" This will take 40 minutes", " Check opens at 09:10", " Check opens at 09:30",
                     " Total time so far 01:00", " Total distance so far 35", " *** Check 3 ***"):
            self.assertIn(line, console)
        self.assertShown("rallyplan.html")

    def test_run_again_with_input_ended_at_once_changes_nothing(self):
        self.write("rallyplan.xml", EXPECTED)
        result = self.run_rallyplan("")
        self.assertEqual(0, result.returncode)
        self.assertEqual(EXPECTED, self.read("rallyplan.xml"))
        self.assertIn(" Check opens at 09:30", self.console(result))


class Replanning(RallyplanTest):
    @only_on_linux  # readline on a pseudo-terminal; Wine's console has a test of its own
    def test_dozen_checks_replanned_by_pressing_enter(self):
        self.write("rallyplan.xml", dozen_checks())
        term = Terminal(self)
        asked = 0
        while term.process.poll() is None and asked < 400:
            try:
                # A deadline for a hang only: the run's end is seen at once.
                term.expect(":> ", timeout=60, times=asked + 1)
            except AssertionError:
                break
            term.send("\r")
            asked += 1
        self.assertEqual(0, term.finish())
        document = self.read("rallyplan.xml").decode()
        opens = re.findall(r"<open>([^<]*)</open>", document)
        self.assertEqual(13, len(opens))
        # Each check i rides (10 + i) km at (30 + i) kph from 8:00.
        minute, expected = 8 * 60, ["8:00"]
        for i in range(1, 13):
            minute += int((10 + i) / (30 + i) * 60 + 0.5)
            expected.append("%02d:%02d" % divmod(minute, 60))
        self.assertEqual(expected, opens)
        self.assertIn("<time>%02d:%02d</time>" % divmod(minute - 8 * 60, 60), document)
        self.assertIn("<distance>%d</distance>\r\n            </finish>" % sum(range(11, 23)), document)


if __name__ == "__main__":
    unittest.main()
