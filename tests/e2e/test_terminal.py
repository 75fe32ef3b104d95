"""The pre-typed prompt on a real terminal."""
import os
import subprocess

from harness import FAILED_TYPE_AHEAD, RallyplanTest, Terminal, only_on_linux, unittest


@only_on_linux
class Terminals(RallyplanTest):
    def test_pre_typed_value_shows_and_enter_keeps_it(self):
        self.write("rallyplan.xml", "<event><header><date>12 April</date></header><checks/></event>")
        term = Terminal(self)
        term.expect("Event Date?                 :> 12 April")
        term.send("\r")
        term.expect("Event Title?")
        term.send(b"\x04")  # Ctrl-D: input ends, the rest keep their values
        self.assertEqual(0, term.finish())
        self.assertNotIn(FAILED_TYPE_AHEAD, "\n".join(term.screen()))
        self.assertIn(b"<date>12 April</date>", self.read("rallyplan.xml"))

    def test_ctrl_u_erases_and_editing_changes(self):
        self.write("rallyplan.xml",
                   "<event><header><date>12 April</date><title>Quarry</title></header><checks/></event>")
        term = Terminal(self)
        term.expect(":> 12 April")
        term.send(b"\x15\r")  # Ctrl-U, Enter
        term.expect("Event Title?                :> Quarry")
        term.send(b"\x7f\x7f\x7fy Run\r")  # three backspaces, then typed
        term.expect("Which Series?")
        screen = term.screen()
        self.assertIn("Event Date?                 :> ", screen, "the question stays on screen")
        self.assertIn("Event Title?                :> Quay Run", screen)
        term.send(b"\x04")
        term.finish()
        document = self.read("rallyplan.xml")
        self.assertNotIn(b"<date>", document)
        self.assertIn(b"<title>Quay Run</title>", document)

    def test_enter_keeps_a_long_stored_value_whole_and_a_long_typed_answer_is_cut(self):
        title = ("Quarry Run " * 30)[:323]
        self.write("rallyplan.xml", "<event><header><title>%s</title></header><checks/></event>" % title)
        term = Terminal(self)
        term.expect("Event Date?")
        term.send("12 April\r")
        term.expect("Event Title?")
        term.send("\r")
        term.expect("Which Series?")
        term.send("S" * 150 + "\r")
        term.expect(" The answer was cut to its first 100 characters.")
        term.expect("Which Series?", times=2)
        term.send(b"\x04")
        self.assertEqual(0, term.finish())
        self.assertEqual(1, "\n".join(term.screen()).count("The answer was cut"))
        document = self.read("rallyplan.xml")
        self.assertIn(("<title>%s</title>" % title).encode(), document)
        self.assertIn(b"<series>" + b"S" * 100 + b"</series>", document)

    def test_stored_control_characters_are_shown_never_raw(self):
        # C1 controls that set a terminal's title, and a line feed.
        date = "Quarry\u009d2;owned\u009c Run"
        self.write("rallyplan.xml", "<event><header><date>%s</date><series>Club&#x0A;League</series>"
                   "</header><checks/></event>" % date)
        term = Terminal(self)
        term.expect("Event Date?                 :> QuarryM-^]2;ownedM-^\\ Run")
        term.send("\r")
        term.expect("Event Title?")
        term.send(b"\x04")  # input ends: the series is shown, not asked
        term.expect("Which Series?               :> Club^JLeague")
        self.assertEqual(0, term.finish())
        for raw in (b"\xc2\x9d", b"\xc2\x9c", b"Club\nLeague", b"Club\r\nLeague"):
            self.assertNotIn(raw, term.raw)
        document = self.read("rallyplan.xml")
        self.assertIn(("<date>%s</date>" % date).encode(), document, "Enter keeps it as it was")
        self.assertIn(b"<series>Club&#x0A;League</series>", document)


@only_on_linux
class Latin1Terminal(RallyplanTest):
    def test_answers_are_converted_to_utf8_and_stored_values_back(self):
        locales = os.path.join(self.folder, "..", "locales")
        os.mkdir(locales)
        made = subprocess.run(["localedef", "-i", "en_US", "-f", "ISO-8859-1",
                               os.path.join(locales, "en_US.ISO-8859-1")],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
        self.assertIn(made.returncode, (0, 1), "localedef warnings are fine")
        self.write("rallyplan.xml",
                   "<event><header><date>x</date><title>Caf\u00e9 \u20ac5</title></header><checks/></event>")
        term = Terminal(self, locale="en_US.ISO-8859-1", LOCPATH=locales)
        term.expect("Event Date?                 :> x")
        term.send(b"\x15Gr\xfcn\r")
        # One byte for the accent on a Latin-1 screen; the euro sign it has not.
        term.expect("Event Title?                :> Caf\u00e9 EUR5")
        self.assertIn(b"Caf\xe9 EUR5", term.raw)
        term.send(b"\r\x04")
        self.assertEqual(0, term.finish())
        document = self.read("rallyplan.xml")
        self.assertIn("<date>Gr\u00fcn</date>".encode(), document)
        self.assertIn("<title>Caf\u00e9 \u20ac5</title>".encode(), document, "Enter keeps it all")


if __name__ == "__main__":
    unittest.main()
