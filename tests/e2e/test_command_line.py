"""The command line of rallyplan: options, the document's name, and the name the viewer gets."""
import os

from harness import ON_WINE, RallyplanTest, unittest

START_ONLY = ["", "", "", "8:30", "", ""]


class CommandLine(RallyplanTest):
    def test_help_and_version_print_and_end_the_run(self):
        with open(os.path.join(os.path.dirname(__file__), "../../CMakeLists.txt")) as f:
            version = f.read().split("project(rallyplan VERSION ")[1].split()[0]
        for args, expected in [(["--help"], "Usage: rallyplan [--] [DOCUMENT]"),
                               (["--version"], "rallyplan " + version),
                               (["--version", "plan.xml"], "rallyplan " + version)]:
            with self.subTest(args):
                result = self.run_rallyplan(START_ONLY, *args)
                self.assertEqual(0, result.returncode)
                self.assertEqual(expected, self.console(result)[0])
                self.assertEqual(b"", result.stderr)
                self.assertEqual([], os.listdir(self.folder))
        if not ON_WINE:
            usage = self.console(self.run_rallyplan("", "--help"))
            for told in ["Ctrl-D", "Ctrl-C", "empty answer", "rallyplan-sheet", "rallyplan.xml"]:
                self.assertTrue(any(told in line for line in usage), told)

    def test_unknown_option_shows_the_usage_and_writes_nothing(self):
        for arg in ["-plan.xml", "--hepl", "-", "--help=1"]:
            with self.subTest(arg):
                result = self.run_rallyplan(START_ONLY, arg, "plan.xml")
                self.assertEqual(2, result.returncode)
                self.assertEqual(b"", result.stdout)
                errors = result.stderr.decode().splitlines()
                self.assertEqual("rallyplan: unknown option '%s'" % arg, errors[0])
                self.assertEqual("Usage: rallyplan [--] [DOCUMENT]", errors[1])
                self.assertEqual([], os.listdir(self.folder))

    def test_double_dash_ends_the_options(self):
        # arguments: the document edited, then the viewer's argument
        cases = [
            (["--", "-plan.xml"], "-plan.xml", "./-plan.xml"),
            (["--", "--help.xml", "--version"], "--help.xml", "./--help.xml"),
            (["plan.xml", "--help"], "plan.xml", "plan.xml"),
            (["--"], "rallyplan.xml", "rallyplan.xml"),
        ]
        for args, document, shown in cases:
            with self.subTest(args):
                for left in [self.viewer_log] + [self.path(e) for e in os.listdir(self.folder)]:
                    if os.path.exists(left):
                        os.remove(left)
                result = self.run_rallyplan(START_ONLY, *args)
                self.assertEqual(0, result.returncode, result.stderr)
                self.assertEqual([document], os.listdir(self.folder))
                self.assertIn(b"<open>8:30</open>", self.read(document))
                if ON_WINE:
                    self.assertShown(document)
                else:
                    self.assertEqual([shown], self.viewer_calls())


if __name__ == "__main__":
    unittest.main()
