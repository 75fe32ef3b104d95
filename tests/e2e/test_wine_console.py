"""The Windows build's prompt on Wine's console: the stored value is pre-typed into the
console as key events, echoed after ":> ", and kept by Enter or edited; Ctrl-C abandons."""
import os

from harness import ON_WINE, RallyplanTest, Terminal, unittest

# What a run that Ctrl-C ended exits with (STATUS_CONTROL_C_EXIT), as Wine reports it
# to Unix: its lowest byte.
INTERRUPTED = 0xC000013A & 0xFF


@unittest.skipUnless(ON_WINE, "needs the Windows build under Wine")
class WineConsole(RallyplanTest):
    def test_stored_value_is_pre_typed_and_typing_appends_to_it(self):
        title = ("Run " * 40)[:150]  # longer than a typed answer may be: Enter keeps it whole
        self.write("rallyplan.xml",
                   "<event><header><date>Hi!</date><title>%s</title></header><checks/></event>" % title)
        term = Terminal(self, raw=True)
        term.expect("Event Date?                 :> Hi!", timeout=60)
        term.send("x\r")
        term.expect("Event Title?                :> Run", timeout=30)
        term.send("\r")
        term.expect("Which Series?", timeout=30)
        for _ in range(3):  # no series, no start time, no start location: the early end
            term.send("\r")
        self.assertEqual(0, term.finish(timeout=60))
        document = self.read("rallyplan.xml")
        self.assertIn(b"<date>Hi!x</date>", document)
        self.assertIn(("<title>%s</title>" % title).encode(), document)
        self.assertNotIn("WriteConsoleInput failed", "\n".join(term.screen()))

    def test_stored_text_shows_as_typed_and_comes_back_unchanged(self):
        date, title = "Caf\u00e9 voil\u00e0 \u00e0 la carte", "\u0160ibenik \u0420\u0430\u043b\u043b\u0438 a\u00a0b \u20ac5"
        self.write("rallyplan.xml",
                   "<event><header><date>%s</date><title>%s</title></header><checks/></event>" % (date, title))
        term = Terminal(self, raw=True)
        term.expect(":> Caf", timeout=60)
        term.expect("carte", timeout=30)
        # The console's code page shows the accents as typed; the others it may not have.
        self.assertIn("Caf\u00e9 voil\u00e0".encode(), term.raw)
        # Keep the date, and the title once it stands on the input line (the keys would
        # otherwise come before it); no series, start time or start location.
        term.send("\r")
        term.expect("ibenik", timeout=30)
        term.send("\r")
        for question in ("Which Series?", "Event Start Time", "Where is the START"):
            term.expect(question, timeout=30)
            term.send("\r")
        self.assertEqual(0, term.finish(timeout=60))
        document = self.read("rallyplan.xml")
        self.assertIn(("<date>%s</date>" % date).encode(), document)
        self.assertIn(("<title>%s</title>" % title).encode(), document)

    def test_ctrl_c_abandons_the_run_and_leaves_the_file_as_it_was(self):
        stored = ("<event><header><date>12 April</date><title>Quarry \u0422\u0440\u0430\u0441\u0441\u0430</title>"
                  "</header><checks/></event>").encode()
        self.write("rallyplan.xml", stored)
        # Ctrl-C at the next question after an edit, and in the middle of typing one.
        for keys in (b"\x03", b"half typed\x03"):
            with self.subTest(keys=keys):
                term = Terminal(self, raw=True)
                term.expect("Event Date?                 :> 12 April", timeout=60)
                term.send(" edited\r")
                term.expect("Event Title?                :> Quarry", timeout=30)
                term.send(keys)
                self.assertEqual(INTERRUPTED, term.finish(timeout=30))
                self.assertEqual(stored, self.read("rallyplan.xml"))
                self.assertNotIn("Input has ended", "\n".join(term.screen()))
                self.assertEqual([], [f for f in os.listdir(self.folder)
                                      if ".rallyplan-" in f and not f.endswith(".rallyplan-lock")])
        # The lock went with the process: the next run edits the document.
        result = self.run_rallyplan(["", "After"])
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertIn(b"<title>After</title>", self.read("rallyplan.xml"))

    def test_a_closed_terminal_keeps_the_answers_given(self):
        # Wine ends the console when its terminal goes away, as closing the console
        # window does on Windows: the answer given is kept, unlike after Ctrl-C.
        self.write("rallyplan.xml", "<event><header><date>12 April</date><title>Quarry</title></header><checks/></event>")
        term = Terminal(self, raw=True)
        term.expect("Event Date?                 :> 12 April", timeout=60)
        term.send(" edited\r")
        term.expect("Event Title?                :> Quarry", timeout=30)
        os.close(term.master)
        term.master = None
        self.assertEqual(0, term.process.wait(timeout=60))
        document = self.read("rallyplan.xml")
        self.assertIn(b"<date>12 April edited</date>", document)
        self.assertIn(b"<title>Quarry</title>", document)


if __name__ == "__main__":
    unittest.main()
