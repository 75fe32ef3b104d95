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


@only_on_linux
class Latin1Terminal(RallyplanTest):
    def test_answers_are_converted_to_utf8_and_stored_values_back(self):
        locales = os.path.join(self.folder, "..", "locales")
        os.mkdir(locales)
        made = subprocess.run(["localedef", "-i", "en_US", "-f", "ISO-8859-1",
                               os.path.join(locales, "en_US.ISO-8859-1")],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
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
