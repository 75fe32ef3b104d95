"""The session ending under a run (the terminal closed, a shutdown): the answers given
are kept, every other question keeps its stored value, and the document is saved.
Ctrl-C still abandons the run."""
import os
import signal
import subprocess
import time

from harness import COMMAND, RallyplanTest, Terminal, only_on_linux, unittest

STORED = ("<event><header><date>12 April</date><title>Quarry</title></header><checks>"
          "<check><open>8:30</open><location>Clubhouse</location></check>"
          "<check><distance>20</distance><location>Ridge</location></check></checks></event>")


@only_on_linux
class SessionEnd(RallyplanTest):
    def half_typed_run(self):
        """Starts a run on a terminal that answers the date and is half-way through typing
        the title; returns its terminal."""
        self.write("plan.xml", STORED)
        term = Terminal(self, "plan.xml")
        term.expect(":> 12 April")
        term.send(b"\x15" + b"13 May\r")
        term.expect("Event Title?                :> Quarry")
        term.send("Half")
        term.expect(":> QuarryHalf")
        return term

    def assertSavedWithTheDateAnswered(self):
        document = self.read("plan.xml")
        self.assertIn(b"<date>13 May</date>", document, "the answer given is kept")
        # The half-typed title is no answer; every later question kept its value.
        for kept in (b"<title>Quarry</title>", b"<location>Clubhouse</location>",
                     b"<distance>20</distance>", b"<location>Ridge</location>"):
            self.assertIn(kept, document)
        self.assertNotIn(b"Half", document)
        self.assertEqual(["plan.xml"], os.listdir(self.folder))

    def test_hang_up_or_terminate_on_a_terminal_saves(self):
        for signal_number in (signal.SIGHUP, signal.SIGTERM):
            with self.subTest(signal.Signals(signal_number).name):
                term = self.half_typed_run()
                term.process.send_signal(signal_number)
                self.assertEqual(0, term.finish())
                term.expect("Input has ended: every remaining question keeps its stored value.")
                self.assertSavedWithTheDateAnswered()
                self.assertIsNone(self.viewer_calls(expect_call=False), "nobody is left to look")

    def test_hang_up_or_terminate_with_piped_answers_saves(self):
        for signal_number in (signal.SIGHUP, signal.SIGTERM):
            with self.subTest(signal.Signals(signal_number).name):
                self.write("plan.xml", STORED)
                run = subprocess.Popen(COMMAND + ["plan.xml"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                       stderr=subprocess.PIPE, cwd=self.folder, env=self.env)
                self.addCleanup(lambda: run.poll() is None and run.kill())
                run.stdin.write(b"13 May\n")
                run.stdin.flush()
                self.wait_for_output(run.stdout, b"Event Title?", "the title was not asked")
                # The answers' pipe stays open: the run waits for the next line.
                run.send_signal(signal_number)
                _, errors = run.communicate(timeout=30)
                self.assertEqual(0, run.returncode, errors)
                document = self.read("plan.xml")
                self.assertIn(b"<date>13 May</date>", document)
                self.assertIn(b"<title>Quarry</title>", document)
                self.assertIn(b"<location>Ridge</location>", document)

    def loading_run(self):
        """Starts a run on a terminal loading an event of 300,000 checks, and returns its
        terminal once the run has taken its lock, after setting up its signals."""
        for entry in os.listdir(self.folder):
            os.remove(self.path(entry))  # the lock file of a case that failed
        # An event large enough that its loading lasts while the signal comes. Its
        # text is freed here, not on the way from the lock to the signal, where
        # freeing 15 MB on a busy machine took longer than the loading.
        self.write("plan.xml", STORED.replace("</checks>", "".join(
            "<check><location>Place %d</location></check>" % i for i in range(300000)) + "</checks>"))
        term = Terminal(self, "plan.xml")
        deadline = time.time() + 30
        while ".plan.xml.rallyplan-lock" not in os.listdir(self.folder):
            self.assertLess(time.time(), deadline, "the run took no lock")
            time.sleep(0.001)
        return term

    def test_session_ending_before_the_first_question_saves(self):
        for signal_number in (signal.SIGHUP, signal.SIGTERM):
            with self.subTest(signal.Signals(signal_number).name):
                term = self.loading_run()
                term.process.send_signal(signal_number)
                self.assertEqual(0, term.finish(timeout=120))
                screen = term.screen()
                self.assertEqual(" Input has ended: every remaining question keeps its stored value.", screen[0])
                self.assertEqual("Event Date?                 :> 12 April", screen[1])
                # Whole: every check, and the document's end.
                document = self.read("plan.xml")
                self.assertEqual(300002, document.count(b"<check>"))
                self.assertIn(b"<location>Place 299999</location>", document)
                self.assertTrue(document.rstrip().endswith(b"</event>"), document[-200:])
                self.assertEqual(["plan.xml"], os.listdir(self.folder))

    def test_ctrl_c_while_loading_leaves_the_document_untouched(self):
        term = self.loading_run()
        before = self.read("plan.xml")
        term.process.send_signal(signal.SIGINT)
        self.assertEqual(-signal.SIGINT, term.finish(timeout=120))
        self.assertEqual(before, self.read("plan.xml"))
        # Nothing begun of a save; the lock file stays, free for the next run to take.
        self.assertEqual([".plan.xml.rallyplan-lock", "plan.xml"], sorted(os.listdir(self.folder)))

    def test_ctrl_c_still_abandons_the_run(self):
        term = self.half_typed_run()
        term.process.send_signal(signal.SIGINT)
        self.assertEqual(-signal.SIGINT, term.finish())
        self.assertEqual(STORED.encode(), self.read("plan.xml"))


if __name__ == "__main__":
    unittest.main()
