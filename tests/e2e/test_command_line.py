"""The command line of rallyplan: options, the document's name, and the name the viewer gets."""
import os

from harness import ON_WINE, RallyplanTest, stored_plan, unittest

START_ONLY = ["", "", "", "8:30", "", ""]


class CommandLine(RallyplanTest):
    def test_help_and_version_print_and_end_the_run(self):
        with open(os.path.join(os.path.dirname(__file__), "../../CMakeLists.txt")) as f:
            version = f.read().split("project(rallyplan VERSION ")[1].split()[0]
        for args, expected in [(["--help"], "Usage: rallyplan [--check N | --insert N | --delete N] [--no-view]"),
                               (["-h", "plan.xml"], "Usage: rallyplan [--check N | --insert N | --delete N] [--no-view]"),
                               (["--version"], "rallyplan " + version),
                               (["-V"], "rallyplan " + version),
                               (["--version", "plan.xml"], "rallyplan " + version)]:
            with self.subTest(args):
                result = self.run_rallyplan(START_ONLY, *args)
                self.assertEqual(0, result.returncode)
                self.assertEqual(expected, self.console(result)[0])
                self.assertEqual(b"", result.stderr)
                self.assertEqual([], os.listdir(self.folder))
        # The keys that end input, the platform's own.
        usage = "\n".join(self.console(self.run_rallyplan("", "--help")))
        end_key, other_key = ("Ctrl-Z then Enter", "Ctrl-D") if ON_WINE else ("Ctrl-D", "Ctrl-Z")
        for told in [end_key, "Ctrl-C", "empty answer", "rallyplan-sheet", "rallyplan.xml"]:
            self.assertIn(told, usage)
        self.assertNotIn(other_key, usage)
        # The examples' words in one column, the run given no input with the
        # platform's empty device.
        examples = usage.split("Examples:\n")[1].split("\n\n")[0].splitlines()
        self.assertEqual(["change", "add", "drop"], [line[43:].split()[0] for line in examples])
        self.assertEqual([" "] * 3, [line[42] for line in examples])
        self.assertIn(" <NUL " if ON_WINE else " </dev/null ", examples[2])

    def test_unknown_option_is_one_line_and_where_the_help_is(self):
        for arg in ["-plan.xml", "--hepl", "-", "--help=1", "-v", "-H"]:
            with self.subTest(arg):
                result = self.run_rallyplan(START_ONLY, arg, "plan.xml")
                self.assertEqual(2, result.returncode)
                self.assertEqual(b"", result.stdout)
                self.assertEqual(["rallyplan: unknown option '%s'" % arg, "Try 'rallyplan --help'."],
                                 result.stderr.decode().splitlines())
                self.assertEqual([], os.listdir(self.folder))

    def test_no_view_saves_and_ends_without_sheet_or_viewer(self):
        # After the option, before it and with a re-planning option beside it.
        for args in [["--no-view", "plan.xml"], ["--no-view", "--check", "1", "plan.xml"],
                     ["--check", "1", "--no-view", "plan.xml"]]:
            with self.subTest(args):
                for left in [self.viewer_log] + [self.path(e) for e in os.listdir(self.folder)]:
                    if os.path.exists(left):
                        os.remove(left)
                self.write("plan.xml", stored_plan("sample.xml"))
                result = self.run_rallyplan("", *args)
                self.assertEqual(0, result.returncode, result.stderr)
                self.assertEqual(b"", result.stderr)
                self.assertEqual(["plan.xml"], os.listdir(self.folder))
                self.assertIsNone(self.viewer_calls(expect_call=False))
        # Without it the same run writes the sheet and shows it.
        result = self.run_rallyplan("", "plan.xml")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual(["plan.html", "plan.xml"], sorted(os.listdir(self.folder)))
        self.assertShown("plan.html")

    def test_options_after_the_document_are_read(self):
        # As rallyplan saves it, so that a run that changes nothing leaves its bytes.
        six = stored_plan("six-checks.xml").replace(b"\n", b"\r\n")
        # Check 3 dropped with the option before the document, then after it.
        self.write("hill.xml", six)
        before = self.run_rallyplan("", "--no-view", "--delete", "3", "hill.xml")
        self.assertEqual((0, b""), (before.returncode, before.stderr))
        dropped = self.read("hill.xml")
        self.assertNotIn(b"Ridge", dropped)
        for args in [["hill.xml", "--delete", "3", "--no-view"], ["hill.xml", "--delete=3", "--no-view"],
                     ["--no-view", "hill.xml", "--delete", "3"], ["hill.xml", "ignored.xml", "--delete", "3",
                                                                  "--no-view"]]:
            with self.subTest(args):
                self.write("hill.xml", six)
                after = self.run_rallyplan("", *args)
                self.assertEqual((0, b""), (after.returncode, after.stderr))
                self.assertEqual(self.console(before), self.console(after))
                self.assertEqual(dropped, self.read("hill.xml"))
                self.assertEqual(["hill.xml"], os.listdir(self.folder))
        # The option after the document with the viewer: no sheet, no viewer.
        self.write("hill.xml", six)
        result = self.run_rallyplan("", "hill.xml", "--no-view")
        self.assertEqual((0, b""), (result.returncode, result.stderr))
        self.assertEqual(six, self.read("hill.xml"))
        self.assertEqual(["hill.xml"], os.listdir(self.folder))
        self.assertIsNone(self.viewer_calls(expect_call=False))

    def test_help_version_and_faults_after_the_document(self):
        self.write("plan.xml", stored_plan("sample.xml"))
        for args in [["plan.xml", "--help"], ["plan.xml", "-h", "--bogus"], ["plan.xml", "--version"],
                     ["plan.xml", "-V"]]:
            with self.subTest(args):
                result = self.run_rallyplan(START_ONLY, *args)
                self.assertEqual((0, b""), (result.returncode, result.stderr))
                self.assertTrue(self.console(result)[0].startswith(("Usage: rallyplan", "rallyplan ")))
        for args, told in [(["plan.xml", "--bogus"], ["rallyplan: unknown option '--bogus'",
                                                      "Try 'rallyplan --help'."]),
                           (["plan.xml", "--check"], ["rallyplan: --check needs a check number"]),
                           (["plan.xml", "--no-view=yes"], ["rallyplan: unknown option '--no-view=yes'",
                                                            "Try 'rallyplan --help'."])]:
            with self.subTest(args):
                result = self.run_rallyplan(START_ONLY, *args)
                self.assertEqual(2, result.returncode)
                self.assertEqual(b"", result.stdout)
                self.assertEqual(told, result.stderr.decode().splitlines())
        self.assertEqual(["plan.xml"], os.listdir(self.folder))
        self.assertEqual(stored_plan("sample.xml"), self.read("plan.xml"))

    def test_double_dash_ends_the_options(self):
        # arguments: the document edited, then the viewer's argument, its route sheet
        cases = [
            (["--", "-plan.xml"], "-plan.xml", "./-plan.html"),
            (["--", "--help.xml", "--version"], "--help.xml", "./--help.html"),
            (["--"], "rallyplan.xml", "rallyplan.html"),
        ]
        for args, document, shown in cases:
            with self.subTest(args):
                for left in [self.viewer_log] + [self.path(e) for e in os.listdir(self.folder)]:
                    if os.path.exists(left):
                        os.remove(left)
                result = self.run_rallyplan(START_ONLY, *args)
                self.assertEqual(0, result.returncode, result.stderr)
                sheet = document[:-len(".xml")] + ".html"
                self.assertEqual(sorted([document, sheet]), sorted(os.listdir(self.folder)))
                self.assertIn(b"<open>8:30</open>", self.read(document))
                if ON_WINE:
                    self.assertShown(sheet)
                else:
                    self.assertEqual([shown], self.viewer_calls())


if __name__ == "__main__":
    unittest.main()
