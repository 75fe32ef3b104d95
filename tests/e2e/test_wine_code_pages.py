"""The Windows build's console in the code pages of Western, Central European and
UTF-8 consoles: the stored value pre-typed, kept by Enter or edited, and the text the
program prints itself, the same whatever the code page, under Wine's console."""
import os

from harness import ON_WINE, COMMAND, RallyplanTest, Terminal, unittest, windows_path

SHEET = os.environ.get("RALLYPLAN_SHEET", "").split()
RESULTS = os.environ.get("RALLYPLAN_RESULTS", "").split()

NAME = "plan.xml"  # the names of every language have a test of their own
DATE = "Z\u00fcrich \u0160umava \u0420 \u20ac5"  # Latin 1, Latin 2, Cyrillic, the euro
TITLE = "Caf\u00e9 \u0422\u0440\u0430\u0441\u0441\u0430 \U0001F3CD"  # and a character beyond 16 bits
SERIES = "S\u00e9rie \u0416\u0443\u043a"
PLACE = "N\u00e1m\u011bst\u00ed a\u00a0b"
DOCUMENT = ("<event><header><date>%s</date><title>%s</title><series>%s</series></header>"
            "<checks><check><open>8:30</open><location>%s</location></check></checks></event>"
            % (DATE, TITLE, SERIES, PLACE))


def on_screen(text):
    """`text` as the screen model holds it: one character a byte of its UTF-8."""
    return text.encode().decode("latin-1")


@unittest.skipUnless(ON_WINE, "needs the Windows build under Wine")
class CodePages(RallyplanTest):
    def run_in_code_page(self, code_page, keys):
        """Runs the program on NAME from cmd after `chcp code_page`, pressing `keys` at
        the date, then Ctrl-Z Enter at the title; returns the screen, one line a row."""
        self.write(NAME, DOCUMENT)
        command = [COMMAND[0], "cmd", "/c", "chcp %d >nul & %s %s" % (code_page, windows_path(COMMAND[1]), NAME)]
        term = Terminal(self, raw=True, command=command)
        term.expect(on_screen("Event Date?                 :> " + DATE), timeout=60)
        term.send(keys)
        term.expect(on_screen("Event Title?                :> Caf\u00e9 \u0422\u0440\u0430\u0441\u0441\u0430"),
                    timeout=30)
        term.send("\x1a\r")  # Ctrl-Z Enter: input ends, every value kept
        self.assertEqual(0, term.finish(timeout=60))
        return [line.encode("latin-1").decode("utf-8", "replace") for line in term.screen()]

    def test_enter_keeps_and_an_edit_changes_the_value_in_every_code_page(self):
        # Enter on the stored value, and a few characters typed behind it.
        for code_page in (437, 850, 1252, 65001):
            for keys, date in (("\r", DATE), (" 2\r", DATE + " 2")):
                with self.subTest(code_page=code_page, keys=keys):
                    screen = self.run_in_code_page(code_page, keys)
                    document = self.read(NAME).decode()
                    for element, value in (("date", date), ("title", TITLE), ("series", SERIES),
                                           ("location", PLACE)):
                        self.assertIn("<%s>%s</%s>" % (element, value, element), document)
                    # The console's echo of the line, and the program's own echo of the
                    # values kept once input has ended, read as stored.
                    self.assertIn("Event Date?                 :> " + date, screen)
                    self.assertIn("Where is the START check?   :> " + PLACE, screen)
                    self.assertIn("Event Start Time [hh:mm]    :> 8:30", screen)

    def test_the_programs_messages_name_files_readably_in_every_code_page(self):
        cyrillic = "\u0422\u0440\u0430\u0441\u0441\u0430-\u0160umava"  # no blank: cmd /c keeps no quotes whole
        czech = "T\u0159ebo\u0148.xml"
        self.write(cyrillic + ".xml", DOCUMENT)
        self.write(czech, DOCUMENT)
        os.mkdir(self.path(cyrillic))
        # rallyplan-sheet's report, and rallyplan's refusal of a folder in place of a document;
        # the refusals of a command line, quoting a name and a value typed in another script,
        # by each program.
        runs = [(SHEET, cyrillic + ".xml", "Route sheet written to '%s.html'." % cyrillic),
                (COMMAND, cyrillic, "Could not edit '%s': it is not a regular file; nothing was asked or written."
                 % cyrillic),
                (COMMAND, "--check 9 " + czech, "rallyplan: --check 9: '%s' has no checks after the start" % czech),
                (COMMAND, "--insert \uff12 " + czech, "rallyplan: --insert '\uff12': not a check number"),
                (SHEET, "--riders M\u00fcller.csv " + czech,
                 "rallyplan-sheet: cannot read the roster 'M\u00fcller.csv': no such file"),
                (SHEET, "--rows \uff12 " + czech, "rallyplan-sheet: --rows takes a whole number from 0 to 500, "
                 "not '\uff12'"),
                (RESULTS, "--riders M\u00fcller.csv %s a.csv" % czech,
                 "rallyplan-results: cannot read the roster 'M\u00fcller.csv': no such file; nothing written"),
                (RESULTS, "--late \uff12 --riders M\u00fcller.csv %s a.csv" % czech,
                 "rallyplan-results: --late takes a whole number from 0 to 1440, not '\uff12'")]
        for code_page in (437, 850, 1252, 65001):
            for program, name, message in runs:
                with self.subTest(code_page=code_page, message=message):
                    command = [program[0], "cmd", "/c",
                               "chcp %d >nul & %s %s" % (code_page, windows_path(program[1]), name)]
                    term = Terminal(self, raw=True, command=command)
                    term.finish(timeout=60)
                    # Joined as the console wraps them at its width.
                    shown = "".join(term.screen()).encode("latin-1").decode("utf-8", "replace")
                    self.assertIn(message, shown)


if __name__ == "__main__":
    unittest.main()
