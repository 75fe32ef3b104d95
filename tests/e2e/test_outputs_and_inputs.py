"""No output is an input: rallyplan-sheet refuses, before it reads the roster or writes
anything, an output that is its document or its roster, by whatever name (the same, ./x, a
hard link, a symbolic link, standard output appended to it); rallyplan's own sheet the same,
and rallyplan-results of its document, roster and records files."""
import os
import subprocess

from harness import ON_WINE, RESULTS, SHEET, only_on_linux, unittest
from test_results import ResultsTest
from test_riders import ARGS, ROSTER, RiderTest, roster_bytes

ROSTER_BYTES = roster_bytes(ROSTER)


class SheetOverAnInput(RiderTest):
    def assertRefused(self, result, what, name, listing):
        self.assertEqual((1, b""), (result.returncode, result.stdout))
        self.assertEqual("rallyplan-sheet: the sheet would be written over the %s '%s'\n" % (what, name),
                         result.stderr.decode())
        self.assertEqual(ROSTER_BYTES, self.read("roster.csv"))
        self.assertEqual(listing, sorted(os.listdir(self.folder)))

    def test_the_roster_by_any_name(self):
        os.link(self.path("roster.csv"), self.path("hard.csv"))
        os.symlink("roster.csv", self.path("soft.csv"))
        listing = sorted(os.listdir(self.folder))
        cases = [
            ([], ["roster.csv"]),
            (["--csv"], ["./roster.csv"]),
            ([], ["hard.csv"]),
            (["--csv"], ["soft.csv"]),
        ]
        for options, output in cases:
            with self.subTest(options=options, output=output):
                result = self.sheet(*(ARGS + options + ["--riders", "roster.csv", "night.xml"] + output))
                self.assertRefused(result, "roster", "roster.csv", listing)
        result = self.sheet(*(ARGS + ["--riders", "hard.csv", "night.xml", "roster.csv"]))
        self.assertRefused(result, "roster", "hard.csv", listing)

    def test_the_csv_beside_the_document_over_its_roster(self):
        # --csv writes night.csv beside night.xml, which is here the roster.
        os.rename(self.path("roster.csv"), self.path("night.csv"))
        result = self.sheet(*(ARGS + ["--csv", "--riders", "night.csv", "night.xml"]))
        self.assertEqual((1, "rallyplan-sheet: the sheet would be written over the roster 'night.csv'\n"),
                         (result.returncode, result.stderr.decode()))
        self.assertEqual(ROSTER_BYTES, self.read("night.csv"))
        self.assertEqual(["night.csv", "night.xml"], sorted(os.listdir(self.folder)))

    def test_refused_before_a_fault_of_the_roster(self):
        self.write("roster.csv", "not, a roster\r\n")
        result = self.sheet("--riders", "roster.csv", "night.xml", "roster.csv")
        self.assertEqual("rallyplan-sheet: the sheet would be written over the roster 'roster.csv'\n",
                         result.stderr.decode())
        self.assertEqual(b"not, a roster\r\n", self.read("roster.csv"))

    def test_the_document_by_a_hard_link(self):
        os.link(self.path("night.xml"), self.path("night-copy.html"))
        before = self.read("night.xml")
        result = self.sheet("night.xml", "night-copy.html")
        self.assertEqual("rallyplan-sheet: the sheet would be written over the document 'night.xml'\n",
                         result.stderr.decode())
        self.assertEqual(before, self.read("night.xml"))

    @only_on_linux
    def test_standard_output_appended_to_an_input(self):
        document = self.read("night.xml")
        for name, what, output in (("roster.csv", "roster", "-"), ("night.xml", "document", "/dev/stdout")):
            with self.subTest(name=name, output=output):
                with open(self.path(name), "ab") as appended:
                    result = subprocess.run(self.sheet_command() + ["--riders", "roster.csv", "night.xml", output],
                                            cwd=self.folder, stdout=appended, stderr=subprocess.PIPE, timeout=120)
                self.assertEqual(1, result.returncode)
                self.assertEqual("rallyplan-sheet: the sheet would be written over the %s '%s'\n" % (what, name),
                                 result.stderr.decode())
                self.assertEqual(ROSTER_BYTES, self.read("roster.csv"))
                self.assertEqual(document, self.read("night.xml"))
        # Standard output that is another file is written as before.
        with open(self.path("out.html"), "wb") as out:
            result = subprocess.run(self.sheet_command() + ["--riders", "roster.csv", "night.xml", "-"],
                                    cwd=self.folder, stdout=out, stderr=subprocess.PIPE, timeout=120)
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertIn(b"Night Trial", self.read("out.html"))

    def sheet_command(self):
        return SHEET


class WizardsSheetOverTheDocument(RiderTest):
    def test_a_link_to_the_document_at_the_sheets_name_is_left(self):
        os.symlink("night.xml", self.path("night.html"))
        result = self.run_rallyplan([], "night.xml")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual("Could not write the route sheet 'night.html': it would be written over the document; "
                         "showing the document instead.\n", result.stderr.decode())
        self.assertTrue(os.path.islink(self.path("night.html")))
        self.assertIn(b"<title>Night Trial</title>", self.read("night.xml"))
        self.assertShown("night.xml")


class ResultsOverAnInput(ResultsTest):
    INPUTS = ("hill.xml", "roster.csv", "arrivals.csv", "tt.csv")

    def assertRefused(self, result, name, before):
        self.assertEqual((2, b""), (result.returncode, result.stdout))
        self.assertEqual("rallyplan-results: the results would be written over '%s', which they are made from; "
                         "nothing written\n" % name, result.stderr.decode())
        self.assertEqual(before, {e: self.read(e) for e in os.listdir(self.folder)})

    def test_each_input_by_any_name(self):
        os.link(self.path("arrivals.csv"), self.path("hard.csv"))
        os.symlink("hill.xml", self.path("soft.html"))
        before = {e: self.read(e) for e in os.listdir(self.folder)}
        # (the options, the input named in the refusal)
        cases = [
            (["-o", "tt.csv"], "tt.csv"),
            (["--csv", "--output=./roster.csv"], "roster.csv"),
            (["-o", "hard.csv"], "arrivals.csv"),
            (["-o", "soft.html"], "hill.xml"),
        ]
        for options, name in cases:
            with self.subTest(options=options):
                self.assertRefused(self.results(*(options + list(self.INPUTS[:1] + self.INPUTS[2:]))), name,
                                   before)

    def test_the_default_output_over_an_input(self):
        # The records kept under the name the --csv classification is written to.
        os.rename(self.path("tt.csv"), self.path("hill-results.csv"))
        before = {e: self.read(e) for e in os.listdir(self.folder)}
        self.assertRefused(self.results("--csv", "hill.xml", "arrivals.csv", "hill-results.csv"),
                           "hill-results.csv", before)
        # Refused before the roster is read: its fault is not the one told.
        os.rename(self.path("hill-results.csv"), self.path("tt.csv"))
        self.write("hill-detail.csv", "number,name\r\n1,\"a\r\n")
        before = {e: self.read(e) for e in os.listdir(self.folder)}
        self.assertRefused(self.results("--csv", "--detail", "hill.xml", "arrivals.csv", roster="hill-detail.csv"),
                           "hill-detail.csv", before)

    @only_on_linux
    def test_standard_output_appended_to_an_input(self):
        before = {e: self.read(e) for e in os.listdir(self.folder)}
        for name, output in (("arrivals.csv", "-"), ("roster.csv", "/dev/stdout")):
            with self.subTest(name=name, output=output):
                with open(self.path(name), "ab") as appended:
                    result = subprocess.run(RESULTS + ["--riders", "roster.csv", "-o", output, "hill.xml",
                                                       "arrivals.csv", "tt.csv"],
                                            cwd=self.folder, stdout=appended, stderr=subprocess.PIPE, timeout=120)
                result.stdout = b""
                self.assertRefused(result, name, before)
        # Standard output that is another file is written as before.
        with open(self.path("out.html"), "wb") as out:
            result = subprocess.run(RESULTS + ["--riders", "roster.csv", "-o", "-", "hill.xml", "arrivals.csv"],
                                    cwd=self.folder, stdout=out, stderr=subprocess.PIPE, timeout=120)
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertIn(b"Hill &amp; Dale", self.read("out.html"))


if __name__ == "__main__":
    unittest.main()
