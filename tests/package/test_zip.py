"""The Windows zip as a user gets it: made by cpack from the Windows build folder,
unpacked, and its programs run from the unpacked folder under Wine."""
import os
import shutil
import tempfile
import unittest
import zipfile

from package_support import VERSION, make_package, plan_an_event_and_make_its_sheets, run

BUILD = os.environ.get("RALLYPLAN_BUILD", os.path.join(os.path.dirname(__file__), "../../build-windows"))
WINE = os.environ.get("WINE", "wine")
FOLDER = "rallyplan-%s-windows-x64" % VERSION

class WindowsZipTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="rallyplan-zip-")
        make_package("ZIP", BUILD, os.path.join(cls.work, "out"))
        cls.zip = os.path.join(cls.work, "out", FOLDER + ".zip")
        with zipfile.ZipFile(cls.zip) as z:
            cls.names = set(z.namelist())
            # Into a folder whose name the ANSI code page lacks, as a Russian user's
            # Downloads folder: the programs run from there, and plan an event there.
            z.extractall(os.path.join(cls.work, "\u0417\u0430\u0433\u0440\u0443\u0437\u043a\u0438"))
        cls.folder = os.path.join(cls.work, "\u0417\u0430\u0433\u0440\u0443\u0437\u043a\u0438", FOLDER)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def test_holds_the_programs_stylesheet_readme_and_licence_in_one_folder(self):
        files = {FOLDER + "/" + f for f in ("rallyplan.exe", "rallyplan-sheet.exe", "rallyplan-results.exe",
                                          "rallyplan.xsl", "README.txt", "LICENSE.txt")}
        self.assertEqual(files, {n for n in self.names if not n.endswith("/")})

    def test_readme_has_cr_lf_line_ends_and_the_version(self):
        with open(os.path.join(self.folder, "README.txt"), "rb") as f:
            text = f.read()
        self.assertTrue(text.endswith(b"\r\n"))
        self.assertEqual(text.count(b"\n"), text.count(b"\r\n"))
        self.assertNotIn(b"\r\r", text)
        self.assertIn(("rallyplan %s for Windows" % VERSION).encode(), text)

    def test_unpacked_programs_say_their_version(self):
        for program in ("rallyplan", "rallyplan-sheet", "rallyplan-results"):
            shown = run([WINE, os.path.join(self.folder, program + ".exe"), "--version"], cwd=self.work)
            self.assertEqual((0, "%s %s" % (program, VERSION)), (shown.returncode, shown.stdout.decode().strip()))

    def test_unpacked_programs_plan_an_event_and_make_its_sheet(self):
        # Only the unpacked folder: a program that needed a DLL of the build would not start.
        sheet = [WINE, os.path.join(self.folder, "rallyplan-sheet.exe")]
        plan_an_event_and_make_its_sheets(self, [WINE, os.path.join(self.folder, "rallyplan.exe")], [sheet],
                                          os.path.dirname(self.folder),
                                          [WINE, os.path.join(self.folder, "rallyplan-results.exe")])


if __name__ == "__main__":
    unittest.main()
