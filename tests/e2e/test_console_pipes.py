"""The console with answers and output on pipes: text of any script, endless lines and
a reader that goes away."""
import os
import resource
import shutil
import signal
import subprocess

from harness import COMMAND, ON_WINE, RallyplanTest, only_on_linux, unittest

# à beside a blank, Š, Cyrillic, NBSP and €: bytes 0xA0 and 0x20 next to each other.
TEXTS = ["voil\u00e0 \u00e0 la carte", "\u0160ibenik \u0420\u0430\u043b\u043b\u0438", "a\u00a0b \u20ac5"]


class TextOfAnyScript(RallyplanTest):
    def test_typed_and_loaded_text_comes_back_byte_for_byte(self):
        date, title, series = TEXTS
        self.assertEqual(0, self.run_rallyplan([date, title, series, "", ""]).returncode)
        typed = self.read("rallyplan.xml")
        # A document as written by hand, without a declaration; input ends at once,
        # so every value is kept as it was loaded.
        self.write("rallyplan.xml", "<event><header><date>%s</date><title>%s</title><series>%s</series>"
                   "</header><checks/></event>" % (date, title, series))
        self.assertEqual(0, self.run_rallyplan("").returncode)
        loaded = self.read("rallyplan.xml")
        for element, text in (("date", date), ("title", title), ("series", series)):
            for document in (typed, loaded):
                self.assertIn(("<%s>%s</%s>" % (element, text, element)).encode(), document)


class EndlessLines(RallyplanTest):
    def test_a_line_without_end_takes_no_more_memory_than_an_answer(self):
        # Far more than the program needs (less under Wine, which reads slowly), in a
        # line that goes on until input ends.
        size = (4 if ON_WINE else 256) << 20
        with open(self.path("answers"), "wb") as f:
            for _ in range(size >> 20):  # a megabyte at a time: this process stays small
                f.write(b"x" * (1 << 20))
        with open(self.path("answers"), "rb") as answers:
            result = subprocess.run(COMMAND, stdin=answers, stdout=subprocess.PIPE,
                                    stderr=subprocess.PIPE, cwd=self.folder, env=self.env, timeout=300)
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertIn(b" The answer was cut to its first 100 characters.", result.stdout)
        self.assertIn(b"<date>" + b"x" * 100 + b"</date>", self.read("rallyplan.xml"))
        if not ON_WINE:
            # The largest of the runs of this test process so far, in KiB.
            peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
            self.assertLess(peak, (size >> 10) // 4, "the line was held in memory")


class ClosedOutput(RallyplanTest):
    def test_a_reader_that_went_away_does_not_stop_the_save(self):
        answers = ["12 April", "Quarry Run", "", "8:30", "Clubhouse", "20", "30", "40"]
        read_end, write_end = os.pipe()
        os.close(read_end)  # as `rallyplan < answers | head -0` leaves it
        try:
            result = subprocess.run(COMMAND, input="".join(a + "\n" for a in answers).encode(),
                                    stdout=write_end, stderr=subprocess.PIPE, cwd=self.folder,
                                    env=self.env, timeout=120)
        finally:
            os.close(write_end)
        self.assertEqual(0, result.returncode, result.stderr)
        document = self.read("rallyplan.xml")
        for saved in (b"<title>Quarry Run</title>", b"<location>Clubhouse</location>", b"<open>09:10</open>"):
            self.assertIn(saved, document)

    @only_on_linux
    def test_the_viewer_gets_sigpipe_as_programs_expect_it(self):
        # The viewer records the signals it was started with ignoring.
        with open(shutil.which("xdg-open", path=self.env["PATH"]), "w") as f:
            f.write("#!/bin/sh\nsed -n 's/^SigIgn:\\s*//p' /proc/$$/status > '%s.part'\n"
                    "mv '%s.part' '%s'\n" % ((self.viewer_log,) * 3))
        self.assertEqual(0, self.run_rallyplan(["", "", "", "8:30", "", "", "", ""]).returncode)
        ignored = int(self.viewer_calls()[0], 16)
        self.assertFalse(ignored >> (signal.SIGPIPE - 1) & 1, "SIGPIPE is ignored in the viewer")

if __name__ == "__main__":
    unittest.main()
