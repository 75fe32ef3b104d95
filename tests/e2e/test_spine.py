"""The spine of a run: load or begin the document, save it, hand it to the viewer."""
import os

from harness import RallyplanTest, load_lines, unittest

# Date, title and series left empty, start at 8:30, no start location, no checks.
START_ONLY = ["", "", "", "8:30", "", ""]

PROLOG = (b'<?xml version="1.0" ?>\r\n'
          b'<?xml-stylesheet href="rallyplan.xsl" type="text/xsl"?>\r\n')

START_ONLY_DOCUMENT = PROLOG + (
    b"<event>\r\n"
    b"    <header />\r\n"
    b"    <checks>\r\n"
    b"        <check>\r\n"
    b"            <open>8:30</open>\r\n"
    b"            <number>Start</number>\r\n"
    b"        </check>\r\n"
    b"    </checks>\r\n"
    b"</event>\r\n")


class NewDocument(RallyplanTest):
    def test_no_argument_and_no_file(self):
        result = self.run_rallyplan(START_ONLY)
        self.assertEqual(0, result.returncode)
        self.assertEqual(load_lines("rallyplan.xml", "Failed to open file"), self.console(result)[:3])
        self.assertEqual(START_ONLY_DOCUMENT, self.read("rallyplan.xml"))
        self.assertShown("rallyplan.html")

    def test_named_file_is_saved_and_shown_under_that_very_name(self):
        os.mkdir(self.path("sub dir"))
        name = "sub dir/../event 1; $(touch x).xml"
        result = self.run_rallyplan(START_ONLY, name, "ignored.xml")
        self.assertEqual(0, result.returncode)
        self.assertEqual(load_lines(name, "Failed to open file"), self.console(result)[:3])
        self.assertEqual(START_ONLY_DOCUMENT, self.read("event 1; $(touch x).xml"))
        self.assertShown("sub dir/../event 1; $(touch x).html")
        self.assertEqual(["event 1; $(touch x).html", "event 1; $(touch x).xml", "sub dir"],
                         sorted(os.listdir(self.folder)))

    def test_empty_file(self):
        self.write("rallyplan.xml", "")
        result = self.run_rallyplan(START_ONLY)
        self.assertEqual(load_lines("rallyplan.xml", "Error document empty."), self.console(result)[:3])
        # Nothing in it, so no place of a first fault to name.
        self.assertNotIn("The first fault", result.stdout.decode())
        self.assertEqual(START_ONLY_DOCUMENT, self.read("rallyplan.xml"))


class LoadedDocument(RallyplanTest):
    def test_own_top_level_nodes_and_root_of_another_name_are_kept(self):
        self.write("plan.xml",
                   '<?xml version="1.0" ?>\n<?xml-stylesheet href="rallyplan.xsl" type="text/xsl"?>\n'
                   "<!-- season 2026 -->\n<rally><checks><check><open>8:30</open></check></checks>"
                   "<extra a='1'>x</extra></rally>\n")
        result = self.run_rallyplan(START_ONLY, "plan.xml")
        self.assertEqual(0, result.returncode)
        self.assertNotIn("Could not load", result.stdout.decode())
        self.assertEqual(PROLOG + (
            b"<!-- season 2026 -->\r\n"
            b"<rally>\r\n"
            b"    <checks>\r\n"
            b"        <check>\r\n"
            b"            <open>8:30</open>\r\n"
            b"            <number>Start</number>\r\n"
            b"        </check>\r\n"
            b"    </checks>\r\n"
            b'    <extra a="1">x</extra>\r\n'
            b"    <header />\r\n"
            b"</rally>\r\n"), self.read("plan.xml"))
        self.assertShown("plan.html")

    def test_document_without_declaration_or_stylesheet_gets_none(self):
        self.write("rallyplan.xml", "<event><header/><checks/></event>")
        self.run_rallyplan(START_ONLY)
        self.assertEqual(START_ONLY_DOCUMENT[len(PROLOG):], self.read("rallyplan.xml"))

    def test_saved_document_comes_back_unchanged_when_input_ends_at_once(self):
        self.run_rallyplan(START_ONLY)
        first = self.read("rallyplan.xml")
        result = self.run_rallyplan("")
        self.assertEqual(0, result.returncode)
        self.assertIn(" Input has ended: every remaining question keeps its stored value.",
                      self.console(result))
        self.assertEqual(first, self.read("rallyplan.xml"))

    def test_stored_value_longer_than_any_line_before_is_shown_whole(self):
        # Longer than an answer may be typed, so written into the file.
        title = ("Long title %d " * 40 % tuple(range(40))).strip()
        self.write("rallyplan.xml", "<event><header><title>%s</title></header></event>" % title)
        self.run_rallyplan("")
        first = self.read("rallyplan.xml")
        result = self.run_rallyplan("")
        self.assertIn("Event Title?                :> " + title, self.console(result))
        self.assertEqual(first, self.read("rallyplan.xml"))


if __name__ == "__main__":
    unittest.main()
