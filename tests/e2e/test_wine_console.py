"""The Windows build's prompt on Wine's console: the stored value is pre-typed into the
console as key events, echoed after ":> ", and kept by Enter or edited."""
from harness import ON_WINE, RallyplanTest, Terminal, unittest


@unittest.skipUnless(ON_WINE, "needs the Windows build under Wine")
class WineConsole(RallyplanTest):
    def test_stored_value_is_pre_typed_and_typing_appends_to_it(self):
        self.write("rallyplan.xml", "<event><header><date>Hi!</date><title>Run</title></header><checks/></event>")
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
        self.assertIn(b"<title>Run</title>", document)
        self.assertNotIn("WriteConsoleInput failed", "\n".join(term.screen()))

    def test_stored_text_shows_as_typed_and_comes_back_unchanged(self):
        self.write("rallyplan.xml", "<event><header><date>Caf\u00e9 \u20ac5</date></header><checks/></event>")
        term = Terminal(self, raw=True)
        term.expect(":> Caf", timeout=60)
        term.expect("5", timeout=30)
        # The console's code page shows the accent as typed; the euro sign it may not have.
        self.assertIn("Caf\u00e9 ".encode(), term.raw)
        # Keep the date; no title, series, start time or start location.
        for question in ("Event Title?", "Which Series?", "Event Start Time", "Where is the START"):
            term.send("\r")
            term.expect(question, timeout=30)
        term.send("\r")
        self.assertEqual(0, term.finish(timeout=60))
        self.assertIn("<date>Caf\u00e9 \u20ac5</date>".encode(), self.read("rallyplan.xml"))


if __name__ == "__main__":
    unittest.main()
