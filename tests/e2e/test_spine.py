"""The spine of a run: load or begin the document, save it, hand it to the viewer."""
import os

from harness import RallyplanTest, load_lines, unittest

NEW_DOCUMENT = (
    b'<?xml version="1.0" ?>\r\n'
    b'<?xml-stylesheet href="rallyplan.xsl" type="text/xsl"?>\r\n'
    b"<event>\r\n"
    b"    <header />\r\n"
    b"    <checks />\r\n"
    b"</event>\r\n")


class NewDocument(RallyplanTest):
    def test_no_argument_and_no_file(self):
        result = self.run_rallyplan("")
        self.assertEqual(0, result.returncode)
        self.assertEqual(load_lines("rallyplan.xml", "Failed to open file"), self.console(result)[:3])
        self.assertEqual(NEW_DOCUMENT, self.read("rallyplan.xml"))
        self.assertEqual(["rallyplan.xml"], self.viewer_calls())

    def test_named_file_is_saved_and_shown_under_that_very_name(self):
        result = self.run_rallyplan("", "sub dir/../event 1.xml", "ignored.xml")
        self.assertEqual(1, result.returncode, "the folder does not exist")
        os.mkdir(self.path("sub dir"))
        result = self.run_rallyplan("", "sub dir/../event 1.xml", "ignored.xml")
        self.assertEqual(0, result.returncode)
        self.assertEqual(load_lines("sub dir/../event 1.xml", "Failed to open file"),
                         self.console(result)[:3])
        self.assertEqual(NEW_DOCUMENT, self.read("event 1.xml"))
        self.assertFalse(os.path.exists(self.path("ignored.xml")))
        self.assertEqual(["sub dir/../event 1.xml"], self.viewer_calls())

    def test_empty_file(self):
        self.write("rallyplan.xml", "")
        result = self.run_rallyplan("")
        self.assertEqual(load_lines("rallyplan.xml", "Error document empty."), self.console(result)[:3])
        self.assertEqual(NEW_DOCUMENT, self.read("rallyplan.xml"))


class LoadedDocument(RallyplanTest):
    def test_own_top_level_nodes_and_root_of_another_name_are_kept(self):
        self.write("plan.xml",
                   '<?xml version="1.0" ?>\n<?xml-stylesheet href="rallyplan.xsl" type="text/xsl"?>\n'
                   "<!-- season 2026 -->\n<rally><checks><check /></checks><extra a='1'>x</extra></rally>\n")
        result = self.run_rallyplan("", "plan.xml")
        self.assertEqual(0, result.returncode)
        self.assertNotIn("Could not load", result.stdout.decode())
        self.assertEqual(
            b'<?xml version="1.0" ?>\r\n'
            b'<?xml-stylesheet href="rallyplan.xsl" type="text/xsl"?>\r\n'
            b"<!-- season 2026 -->\r\n"
            b"<rally>\r\n"
            b"    <checks>\r\n"
            b"        <check />\r\n"
            b"    </checks>\r\n"
            b'    <extra a="1">x</extra>\r\n'
            b"    <header />\r\n"
            b"</rally>\r\n", self.read("plan.xml"))

    def test_document_without_declaration_or_stylesheet_gets_none(self):
        self.write("rallyplan.xml", "<event><header/><checks/></event>")
        self.run_rallyplan("")
        self.assertEqual(b"<event>\r\n    <header />\r\n    <checks />\r\n</event>\r\n",
                         self.read("rallyplan.xml"))

    def test_saved_document_comes_back_unchanged(self):
        self.run_rallyplan("")
        first = self.read("rallyplan.xml")
        result = self.run_rallyplan("")
        self.assertEqual("", result.stdout.decode())
        self.assertEqual(first, self.read("rallyplan.xml"))


if __name__ == "__main__":
    unittest.main()
