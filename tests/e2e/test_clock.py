"""The schedule clock on the days the clocks change, with the program's time faked."""
import calendar
import os
import shutil

from harness import ON_WINE, RallyplanTest, unittest

# Daylight-saving rules written out, so that no time zone database is needed.
LONDON = "GMT0BST,M3.5.0/1,M10.5.0"
NEW_YORK = "EST5EDT,M3.2.0,M11.1.0"


def answers(start, minutes):
    """A run with one check of `minutes` at 60 kph where the grade J finishes."""
    return ["", "", "", start, "", str(minutes), "60", str(minutes), "", "", "", "", "", "J", "", "", ""]


@unittest.skipIf(ON_WINE or not shutil.which("faketime"), "needs the Linux build and faketime")
class ClockChanges(RallyplanTest):
    def test_times_of_day_and_totals_do_not_depend_on_the_day_of_the_run(self):
        cases = [
            # zone, moment of the run (UTC), start, ride minutes, opening time, total
            (LONDON, (2026, 3, 29, 0, 30), "9:00", 30, "09:30", "00:30"),
            (LONDON, (2026, 3, 29, 14, 0), "9:00", 30, "09:30", "00:30"),
            (LONDON, (2026, 10, 25, 0, 30), "1:30", 60, "02:30", "01:00"),
            (NEW_YORK, (2026, 3, 8, 6, 30), "9:00", 45, "09:45", "00:45"),
            (NEW_YORK, (2026, 3, 8, 6, 30), "23:30", 45, "00:15", "00:45"),
            (NEW_YORK, (2026, 7, 4, 12, 0), "9:00", 45, "09:45", "00:45"),
            # A start that cannot be read is the time of day of the run, in local time.
            (LONDON, (2026, 3, 29, 14, 0), "soon", 30, "15:30", "00:30"),
        ]
        for zone, moment, start, minutes, opens, total in cases:
            with self.subTest(zone=zone, moment=moment, start=start):
                self.env["TZ"] = zone
                # A faked clock loaded before a sanitizer's own library is fine here.
                # The allocator's timed release would ask the faked clock from inside
                # its first allocation, which the faked clock itself makes: a deadlock
                # before main.
                self.env["ASAN_OPTIONS"] = "verify_asan_link_order=0:allocator_release_to_os_interval_ms=-1"
                faked = "@%d" % calendar.timegm(moment + (0,))
                result = self.run_rallyplan(answers(start, minutes), "ev.xml",
                                            wrapper=["faketime", faked])
                self.assertEqual(0, result.returncode, result.stderr)
                console = self.console(result)
                self.assertIn(" Check opens at " + opens, console)
                self.assertIn(" Total time so far " + total, console)
                document = self.read("ev.xml")
                self.assertIn(b"<open>" + opens.encode() + b"</open>", document)
                self.assertIn(b"<time>" + total.encode() + b"</time>", document)
                os.remove(self.path("ev.xml"))


if __name__ == "__main__":
    unittest.main()
