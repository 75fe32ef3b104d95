"""Where rallyplan-sheet writes: a FIFO, a device or standard output is written into as
it is; only a regular file is replaced through a temporary file."""
import os
import shlex
import stat
import subprocess
import threading

from harness import RallyplanTest, only_on_linux, unittest
from test_files import OLD

SHEET = shlex.split(os.environ.get("RALLYPLAN_SHEET",
                                   os.path.join(os.path.dirname(__file__), "../../build/rallyplan-sheet")))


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
        os.symlink("/dev/null", self.path("null"))
        result = self.sheet("event.xml", "null")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertTrue(stat.S_ISCHR(os.stat("/dev/null").st_mode))
        self.assertEqual(["event.xml", "null", "pipe", "reference.html"], sorted(os.listdir(self.folder)))


if __name__ == "__main__":
    unittest.main()
