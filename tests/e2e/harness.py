"""Runs the real rallyplan binary in a temporary folder, as an organiser would."""
import os
import re
import select
import shlex
import shutil
import subprocess
import tempfile
import time
import unittest
import urllib.parse

# The program, with the emulator in front of it when it is the Windows build.
COMMAND = shlex.split(os.environ.get("RALLYPLAN", os.path.join(os.path.dirname(__file__), "../../build/rallyplan")))
# Its companions, likewise.
SHEET = shlex.split(os.environ.get("RALLYPLAN_SHEET",
                                   os.path.join(os.path.dirname(__file__), "../../build/rallyplan-sheet")))
RESULTS = shlex.split(os.environ.get("RALLYPLAN_RESULTS",
                                     os.path.join(os.path.dirname(__file__), "../../build/rallyplan-results")))
ON_WINE = os.environ.get("RALLYPLAN_PLATFORM") == "wine"
only_on_linux = unittest.skipIf(ON_WINE, "needs the Linux build")

SEPARATOR = " - - - - - - - - - - - - - - - - -"

# Event documents kept as files, which the unit tests read too.
PLANS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "plans")


def stored_plan(name):
    """The bytes of the document tests/plans/<name>."""
    with open(os.path.join(PLANS, name), "rb") as f:
        return f.read()


def _type_ahead_failure():
    """The failure line of the pre-typing with piped input: its code is the platform's
    (6 from the Linux build, 5 under Wine)."""
    folder = tempfile.mkdtemp(prefix="rallyplan-probe-")
    try:
        shown = subprocess.run(COMMAND + ["probe.xml"], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, cwd=folder, timeout=120).stdout.decode()
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    found = re.search(r"WriteConsoleInput failed \(\d+\)", shown)
    return found.group(0) if found else "WriteConsoleInput failed (?)"


FAILED_TYPE_AHEAD = _type_ahead_failure()


def load_lines(name, error):
    return ["Could not load test file '" + name, "'. Error='" + error, "'. Creating."]


class RallyplanTest(unittest.TestCase):
    """A temporary folder with the document, and a fake xdg-open that records its arguments."""

    def setUp(self):
        self._root = root = tempfile.mkdtemp(prefix="rallyplan-")
        self.folder = os.path.join(root, "work")
        os.mkdir(self.folder)
        bin_dir = os.path.join(root, "bin")
        os.mkdir(bin_dir)
        self.viewer_log = os.path.join(root, "viewer.log")
        viewer = os.path.join(bin_dir, "xdg-open")
        with open(viewer, "w") as f:
            f.write("#!/bin/sh\nfor a in \"$@\"; do printf '%%s\\n' \"$a\"; done >> '%s.part'\n"
                    "mv '%s.part' '%s'\n" % (self.viewer_log, self.viewer_log, self.viewer_log))
        os.chmod(viewer, 0o755)
        self.env = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ.get("PATH", ""), TZ="UTC")
        if not ON_WINE:
            # The user's folders, where the answers of a save that failed are kept.
            self.home = os.path.join(root, "home")
            self.temporary = os.path.join(root, "tmp")
            os.mkdir(self.home)
            os.mkdir(self.temporary)
            self.env.update(HOME=self.home, TMPDIR=self.temporary)

    def tearDown(self):
        # A viewer still writing its record would make the clean-up fail.
        deadline = time.time() + 2
        while os.path.exists(self.viewer_log + ".part") and time.time() < deadline:
            time.sleep(0.02)
        shutil.rmtree(self._root, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.folder, name)

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data.encode() if isinstance(data, str) else data)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def run_rallyplan(self, answers, *args, wrapper=(), **kwargs):
        """Runs the binary with `answers` (lines) piped to it, behind the command `wrapper`
        if any; returns the completed process."""
        if isinstance(answers, (list, tuple)):
            answers = "".join(a + "\n" for a in answers)
        data = answers.encode() if isinstance(answers, str) else answers
        result = subprocess.run(list(wrapper) + COMMAND + list(args), input=data, cwd=self.folder, env=self.env,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120, **kwargs)
        if ON_WINE:
            # Standard output and error in text mode end their lines with CR LF there.
            result.stdout = result.stdout.replace(b"\r\n", b"\n")
            result.stderr = result.stderr.replace(b"\r\n", b"\n")
        return result

    def wait_for_output(self, stream, text, failure, timeout=30):
        """Reads the pipe `stream` of a running program until it has shown `text`; fails the
        test with `failure` and what was shown if the pipe ends or `timeout` seconds pass first.
        Returns what was shown."""
        shown = b""
        deadline = time.time() + timeout
        while text not in shown:
            ready, _, _ = select.select([stream], [], [], max(0, deadline - time.time()))
            data = os.read(stream.fileno(), 4096) if ready else b""
            self.assertTrue(data, "%s: %r" % (failure, shown))
            shown += data
        return shown

    def console(self, result):
        return result.stdout.decode("utf-8", "replace").split("\n")

    def assertShown(self, name):
        """Asserts that the viewer was handed the document `name`: as that very argument by
        the Linux stand-in, as a file URL by Wine's shell."""
        calls = self.viewer_calls()
        self.assertIsNotNone(calls, "the viewer was not started")
        if ON_WINE:
            self.assertEqual(1, len(calls))
            self.assertEqual("file://" + os.path.realpath(self.path(name)), urllib.parse.unquote(calls[0]))
        else:
            self.assertEqual([name], calls)

    def viewer_calls(self, expect_call=True):
        """Returns the arguments the viewer got, or None when it was not started."""
        # The viewer may start after the run has ended, under Wine as programs of their
        # own: a deadline that a busy machine meets.
        deadline = time.time() + (30 if expect_call else 0.5)
        while time.time() < deadline:
            if os.path.exists(self.viewer_log):
                with open(self.viewer_log) as f:
                    return f.read().split("\n")[:-1]
            time.sleep(0.02)
        return None


def windows_path(path):
    """The name under Wine of the Unix path `path`: its Z: drive is the Unix root."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def screen_text(raw):
    """What a terminal shows for `raw` output: carriage return, backspace, erase to the end
    of the line and cursor moves along it are followed; other escape sequences are dropped."""
    lines, row, col = [""], 0, 0
    for token in re.findall(rb"\x1b\[[0-9;?]*[A-Za-z]|\x1b[()][0-9A-Za-z]|\x1b.|.", raw, re.S):
        if token == b"\r":
            col = 0
        elif token == b"\n":
            row += 1
            col = 0
            if row == len(lines):
                lines.append("")
        elif token == b"\b":
            col = max(0, col - 1)
        elif token == b"\x1b[K":
            lines[row] = lines[row][:col]
        elif re.fullmatch(rb"\x1b\[\d*[CDG]", token):
            n = int(token[2:-1] or b"1")
            col = {b"C": col + n, b"D": max(0, col - n), b"G": n - 1}[token[-1:]]
        elif token.startswith(b"\x1b") or token in (b"\x07",):
            continue
        else:
            ch = token.decode("latin-1")
            line = lines[row].ljust(col)
            lines[row] = line[:col] + ch + line[col + 1:]
            col += 1
    return lines


class Terminal:
    """The binary on a pseudo-terminal, driven by keys."""

    def __init__(self, test, *args, locale="C.UTF-8", raw=False, command=None, **env):
        """Runs the program with `args`, or `command` in its place when given."""
        import pty
        import tty
        master, slave = pty.openpty()
        if raw:
            # Keys reach the program as typed (Enter as CR), for a console that edits
            # lines itself, as Wine's does.
            tty.setraw(slave)
        env = dict(test.env, TERM="xterm", LANG=locale, LC_ALL=locale, **env)
        self.process = subprocess.Popen(command or COMMAND + list(args), stdin=slave, stdout=slave,
                                        stderr=slave, cwd=test.folder, env=env, start_new_session=True)
        os.close(slave)
        self.master = master
        self.raw = b""
        self._line_mode_is_ours = raw
        # A test that fails half-way leaves no program waiting for keys.
        test.addCleanup(self._stop)

    def _stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=60)
        if self.master is not None:
            os.close(self.master)
            self.master = None

    def expect(self, text, timeout=30, times=1):
        """Waits until the screen shows `text` (at least `times` times)."""
        deadline = time.time() + timeout
        while "\n".join(self.screen()).count(text) < times:
            if not self._read(deadline - time.time()):
                raise AssertionError("%r not shown; the screen reads:\n%s" % (text, "\n".join(self.screen())))

    def send(self, keys):
        if not self._line_mode_is_ours:
            self._wait_for_line_editor()
        os.write(self.master, keys.encode() if isinstance(keys, str) else keys)

    def _wait_for_line_editor(self, timeout=30):
        """Keys that arrive while the terminal is still in line mode, between a question
        being printed and the line editor taking the terminal, are handled by the
        terminal itself (Ctrl-D, Ctrl-U) and never reach the editor: wait until the
        editor has it (line mode off), or the program has ended. The deadline is for a
        hang: keys sent after it go astray, so it is long enough for a busy machine."""
        import termios
        deadline = time.time() + timeout
        while time.time() < deadline and self.process.poll() is None:
            try:
                if not termios.tcgetattr(self.master)[3] & termios.ICANON:
                    return
            except termios.error:
                return
            self._read(0.01)

    def finish(self, timeout=20):
        deadline = time.time() + timeout
        while self._read(deadline - time.time()):
            pass
        status = self.process.wait(timeout=max(1, deadline - time.time()))
        os.close(self.master)
        self.master = None
        return status

    def screen(self):
        return screen_text(self.raw)

    def _read(self, timeout):
        if timeout <= 0:
            return False
        ready, _, _ = select.select([self.master], [], [], timeout)
        if not ready:
            return False
        try:
            data = os.read(self.master, 4096)
        except OSError:
            return False
        self.raw += data
        return bool(data)
