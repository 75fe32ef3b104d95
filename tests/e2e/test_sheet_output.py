"""Where rallyplan-sheet writes: a FIFO, a device or standard output is written into as
it is; only a regular file is replaced through a temporary file."""
import os
import stat
import subprocess
import threading

from harness import SHEET, RallyplanTest, only_on_linux, unittest
from test_files import OLD



def null_device(test):
    """A device of the test's own that takes every byte as /dev/null does, so that a fault
    that renames over it harms no file outside the test; its name."""
    name = os.path.join(test.folder, "..", "null")
    try:
        os.mknod(name, stat.S_IFCHR | 0o666, os.makedev(1, 3))
    except PermissionError as e:
        test.skipTest("no device node may be made here: %s" % e)
    return name


class SheetOutput(RallyplanTest):
    def sheet(self, *args, stdout=subprocess.PIPE):
        return subprocess.run(SHEET + list(args), cwd=self.folder, env=self.env, stdout=stdout,
                              stderr=subprocess.PIPE, timeout=120)

    def setUp(self):
        super().setUp()
        self.write("event.xml", OLD)
        made = self.sheet("event.xml", "reference.html")
        self.assertEqual(0, made.returncode, made.stderr)
        self.reference = self.read("reference.html")

    def test_dash_is_standard_output(self):
        result = self.sheet("event.xml", "-")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual(self.reference, result.stdout)
        self.assertFalse(os.path.exists(self.path("-")))

    @only_on_linux
    def test_standard_output_appended_to_a_log_keeps_the_log(self):
        self.write("log", b"before\n")
        for name in ("/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"):
            with self.subTest(name):
                with open(self.path("log"), "ab") as log:
                    result = self.sheet("event.xml", name, stdout=log)
                self.assertEqual(0, result.returncode, result.stderr)
                self.assertEqual(b"before\n" + self.reference, self.read("log"))
                self.write("log", b"before\n")

    @only_on_linux
    def test_fifo_and_device_are_written_into_and_stay(self):
        os.mkfifo(self.path("pipe"))
        got = []

        def read_pipe():
            with open(self.path("pipe"), "rb") as pipe:
                got.append(pipe.read())

        reader = threading.Thread(target=read_pipe, daemon=True)
        reader.start()
        result = self.sheet("event.xml", "pipe")
        reader.join(30)
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual([self.reference], got)
        self.assertTrue(stat.S_ISFIFO(os.lstat(self.path("pipe")).st_mode))
        # Through a link too; as root this was once /dev/null made a regular file.
        device = null_device(self)
        os.symlink(device, self.path("null"))
        result = self.sheet("event.xml", "null")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertTrue(stat.S_ISCHR(os.stat(device).st_mode))
        self.assertEqual(["event.xml", "null", "pipe", "reference.html"], sorted(os.listdir(self.folder)))


@only_on_linux
class WizardsOwnSheet(RallyplanTest):
    """The sheet rallyplan writes beside the document at the end of a run: only a regular
    file (or none) takes it; anything else there is left and the document shown instead."""

    def test_a_fifo_or_device_beside_the_document_is_left_as_it_is(self):
        answers = ["", "", "", "8:30", "Start", "20", "30", "", "", "", "", "", "", "", "", ""]
        device = null_device(self)
        cases = [("a FIFO", lambda: os.mkfifo(self.path("plan.html")), stat.S_ISFIFO),
                 ("a link to a device", lambda: os.symlink(device, self.path("plan.html")), stat.S_ISCHR)]
        for label, make, kind in cases:
            with self.subTest(label):
                for entry in os.listdir(self.folder):
                    os.remove(self.path(entry))
                if os.path.exists(self.viewer_log):
                    os.remove(self.viewer_log)
                make()
                result = self.run_rallyplan(answers, "plan.xml")
                self.assertEqual(0, result.returncode, result.stderr)
                self.assertEqual(["Could not write the route sheet 'plan.html': it is not a regular file; "
                                  "showing the document instead."], result.stderr.decode().splitlines())
                self.assertTrue(kind(os.stat(self.path("plan.html")).st_mode))
                self.assertShown("plan.xml")

    def test_a_hard_link_at_the_sheets_name_keeps_the_other_names_bytes(self):
        self.write("old.html", "the sheet of last week")
        os.link(self.path("old.html"), self.path("plan.html"))
        result = self.run_rallyplan(["", "", "", "8:30", "Start", ""], "plan.xml")
        self.assertEqual((0, b""), (result.returncode, result.stderr))
        self.assertEqual(b"the sheet of last week", self.read("old.html"))
        self.assertIn(b"<html", self.read("plan.html"))
        self.assertEqual(1, os.stat(self.path("old.html")).st_nlink)
        self.assertShown("plan.html")


if __name__ == "__main__":
    unittest.main()
