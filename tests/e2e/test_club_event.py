"""The race-day pack of a club's event as its organiser prints it: four grades, two of them
finishing together at the last check, 60 riders from an entry sheet headed
Race No;Rider;Class;Club;Bike, six checks from 10:30 (tests/plans/club-event.*)."""
import html as html_text
import os
import re
import subprocess

from harness import ON_WINE, stored_plan, unittest
from test_sheet import LINUX_SHEET, SheetTest, Tables, first_difference

# Worked out by hand: the start at 10:30; check 1 at 11:06 (18 km, 36 minutes), check 2 at
# 11:46 (22 km, 40) where Sportsman finishes, check 3 at 12:16 (15 km, 30) where Veteran
# finishes, check 4 at 12:56 (20 km, 40), check 5 at 13:46 (25 km, 50), check 6 at 14:16
# (16 km, 30) where Expert and Clubman finish. Three riders to a row, rows 0 to 19.
OPENS = ["10:30", "11:06", "11:46", "12:16", "12:56", "13:46", "14:16"]
KM = ["", "18", "22", "15", "20", "25", "16"]
RIDE = ["", "0:36", "0:40", "0:30", "0:40", "0:50", "0:30"]
FINISH = {"Sportsman": 2, "Veteran": 3, "Expert": 6, "Clubman": 6}
# The stops a rider meets on the way to each check, or just after it.
STOPS = {1: ["TT 1: Quarry special test: tight loop through the old workings"], 2: [],
         3: ["TT 2: Mastiles Lane: rocky climb, timed to the wall"],
         4: ["TT 3: Malham Moor grass track, ridden twice", "TT 4: Malham Moor grass track, ridden twice"],
         5: ["Fuel 2 (before): Arncliffe church car park"], 6: []}
AFTER = {2: ["Fuel 1 (after): Kettlewell village hall yard"]}


def clock(minutes):
    return "%02d:%02d" % divmod(minutes % 1440, 60)


def text(fragment):
    """The text of a piece of the sheet: cells and lines apart by a blank, blanks normalised, NBSP kept."""
    plain = re.sub("<[^>]*>", "", re.sub(r"<br>|</td>|</th>|</span> ", " ", fragment))
    return " ".join(html_text.unescape(plain).replace("\u00a0", "\x00").split()).replace("\x00", "\u00a0")


class ClubEvent(SheetTest):
    def setUp(self):
        super().setUp()
        self.write("club.xml", stored_plan("club-event.xml"))
        self.write("entries.csv", stored_plan("club-event.csv"))
        self.roster = [line.split(";") for line in stored_plan("club-event.csv").decode("utf-8").splitlines()[1:]]

    def pack(self):
        result = self.sheet("--riders", "entries.csv", "club.xml", "pack.html")
        self.assertEqual((0, b""), (result.returncode, result.stderr))
        return self.read("pack.html").decode("utf-8")

    def test_every_grade_finishes_and_no_rider_is_warned_of(self):
        pack = self.pack()
        self.assertNotIn("No check finishes grade", pack)
        grades = Tables(pack).tables["grades"]
        self.assertEqual([["Sportsman", "Check 2"], ["Veteran", "Check 3"], ["Expert", "Check 6"],
                          ["Clubman", "Check 6"]], [line[:2] for line in grades[1:]])

    def test_time_cards_for_the_rain(self):
        pack = self.pack()
        cards = [card.split('<p class="late">')[0] for card in pack.split('<div class="time-card">')[1:]]
        self.assertEqual(60, len(cards))
        row_of = {}
        for k, (number, name, grade, club, bike) in enumerate(self.roster):
            row_of[number] = k // 3
        for card in cards:
            number = re.search(r'<span class="rider-number">([^<]*)</span>', card).group(1)
            entry = [r for r in self.roster if r[0] == number][0]
            grade, row = entry[2], row_of[number]
            lines = card.split("<tbody>")[1].split("</tbody>")[0].split("</tr>")[:-1]
            expected = []
            for check in range(FINISH[grade] + 1):
                expected += STOPS.get(check, [])
                place = ("FINISH " if check == FINISH[grade] else "") + text(
                    re.findall(r"<location>([^<]*)</location>", stored_plan("club-event.xml").decode())[check])
                leg = "%s km %s" % (KM[check], RIDE[check]) if check else ""
                due = clock(int(OPENS[check][:2]) * 60 + int(OPENS[check][3:]) + row)
                expected.append(" ".join(filter(None, ["Start" if check == 0 else str(check), place, leg, due])))
                if check < FINISH[grade]:
                    expected += AFTER.get(check, [])
            self.assertEqual(expected, [text(line).replace("Finish ", "FINISH ") for line in lines], number)
            # Every grade of the card has its finish, the finish its own line; club and bike on the card.
            self.assertEqual(1, card.count('<tr class="finish">'), number)
            self.assertIn(text(" \u00b7 ".join(filter(None, entry[3:5]))), text(card.split("</p>")[3]) if any(entry[3:5]) else "")
            # Four write-in boxes no wider than the card: the new due time or minutes late, the time, the crew.
            self.assertEqual(["Check", "Place", "Leg", "Due", "New due or late", "Time", "Crew"],
                             re.findall(r"<th[^>]*>([^<]*)</th>", card))
            # The start's place is too long for one line: it is cut there and written whole below.
            self.assertIn("Hill Farm clubhouse car park, Long Lane, Upper Wharfedale",
                          text(re.search(r'<p class="places">(.*?)</p>', card).group(1)))

    def test_crew_sheets_to_write_on(self):
        pack = self.pack()
        crews = [c.split("</section>")[0] for c in pack.split('<section class="crew">')[1:]]
        self.assertEqual(7, len(crews))
        finishing = {2: "Finish of grade Sportsman", 3: "Finish of grade Veteran",
                     6: "Finish of grades Expert, Clubman"}
        for check, crew in enumerate(crews):
            facts = [text(li) for li in re.findall(r"<li>(.*?)</li>", crew)]
            self.assertEqual(facts[0].split(":")[0], finishing.get(check, "No grade finishes here."), check)
            self.assertEqual([f for f in facts if f.startswith(("Fuel", "TT"))],
                             [s.replace("TT 1:", "TT 1 on the way in:").replace("TT 2:", "TT 2 on the way in:")
                              .replace("TT 3:", "TT 3 on the way in:").replace("TT 4:", "TT 4 on the way in:")
                              .replace("Fuel", "Fuel dump") for s in STOPS.get(check, []) + AFTER.get(check, [])])
            self.assertIn("Opens <strong>%s</strong>" % OPENS[check], crew)
            self.assertIn("closes <strong>%s</strong>" % clock(int(OPENS[check][:2]) * 60 + int(OPENS[check][3:]) + 79),
                          crew)
            # Row by row, in the roster's order within a row, a box after every rider due here.
            due = [r[0] for r in self.roster if check <= FINISH[r[2]]]
            self.assertEqual(due, re.findall(r'<span class="arrival-number">([^<]*)</span><span class="box">', crew))
            self.assertIn("Marshal's name", crew)
        self.assertIn("<li>Warning: Road crossing: marshal on the B6160</li>", crews[5])
        self.assertIn("<li>Warning: Ford deep after rain</li>", crews[5])

    def test_start_list_and_its_index_by_number(self):
        pack = self.pack()
        start = Tables(pack.split('<section class="start-list">')[1].split("</section>")[0]).tables["start-list"]
        self.assertEqual(["Row", "Start", "No.", "Rider", "Grade", "Club", "Machine"], start[0])
        self.assertEqual(60, len(start) - 1)
        self.assertEqual(["0", "10:30"] + self.roster[0][:1] + [self.roster[0][1], self.roster[0][2]] +
                         self.roster[0][3:], start[1])
        index = [text(e) for e in re.findall(r'<p class="index-entry">(.*?)</p>', pack)]
        self.assertEqual(60, len(index))
        self.assertEqual([str(n) for n in range(1, 61)], [e.split()[0] for e in index])
        for entry in index:
            number = entry.split()[0]
            k = [r[0] for r in self.roster].index(number)
            self.assertEqual("%s row %d %s %s" % (number, k // 3, clock(630 + k // 3), self.roster[k][1]), entry)

    def test_chart_and_schedule(self):
        pack = self.pack()
        svg = pack.split('<svg class="chart"')[1].split("</svg>")[0]
        self.assertEqual([("start-time", "10:30"), ("hour", "11:00"), ("hour", "12:00"), ("hour", "13:00"),
                          ("hour", "14:00"), ("finish-time", "14:16")],
                         re.findall(r'<text class="(start-time|hour|finish-time)"[^>]*>([^<]*)</text>', svg))
        self.assertIn("Expert, Clubman", re.findall(r'<text class="grade"[^>]*>([^<]*)</text>', svg))
        checks = Tables(pack).tables["checks"]
        # TT 3 and 4 are one test ridden twice: one line, both numbers.
        self.assertEqual("3, 4 Malham Moor grass track, ridden twice", checks[5][10])
        self.assertEqual("1 Quarry special test: tight loop through the old workings", checks[2][10])


@unittest.skipUnless(ON_WINE and os.path.exists(LINUX_SHEET), "needs the Windows build and the Linux one")
class ClubEventOnBothPlatforms(ClubEvent):
    def test_same_bytes_as_on_linux(self):
        pack = self.pack().encode("utf-8")
        linux = subprocess.run([LINUX_SHEET, "--riders", "entries.csv", "club.xml", "linux.html"], cwd=self.folder,
                               stdout=subprocess.DEVNULL, timeout=120)
        self.assertEqual(0, linux.returncode)
        self.assertTrue(pack == self.read("linux.html"), first_difference(self.read("linux.html"), pack))
        self.assertIn("Motoklub\u00a0\u0160umava".encode(), pack)


if __name__ == "__main__":
    unittest.main()
