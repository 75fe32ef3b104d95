"""The file the organiser means: what a run refuses before its first question, what
a save replaces through links, what it keeps, and two runs on one document."""
import os
import re
import select
import shutil
import signal
import stat
import subprocess
import time

from harness import COMMAND, ON_WINE, RESULTS, SHEET, RallyplanTest, unittest


# Date, title and series left empty, start at 8:30, no start location, no checks.
START_ONLY = ["", "", "", "8:30", "", ""]
OLD = b"<event>\r\n    <header>\r\n        <title>Old plan</title>\r\n    </header>\r\n</event>\r\n"
DATE_QUESTION = "Event Date?                 :> "
NOBODY = 65534
# Another user than root, for what root may always do: write a read-only file,
# or into a folder that is not writable.
AS_NOBODY = ([] if ON_WINE or os.geteuid() != 0 else
             ["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups"])
ROOT = not ON_WINE and os.geteuid() == 0


def refused(reason):
    return "Could not edit '%%s': %s; nothing was asked or written." % reason


def make_fifo(test):
    os.mkfifo(test.path("plan.xml"))


def link_to_device(test):
    os.symlink("/dev/zero", test.path("plan.xml"))


def make_folder(test):
    os.mkdir(test.path("plan.xml"))


def unwritable_folder(test):
    os.mkdir(test.path("locked"))
    test.give_to_nobody("locked")
    os.chmod(test.path("locked"), 0o555)


def read_only_file(test):
    test.write("plan.xml", OLD)
    test.give_to_nobody("plan.xml")
    os.chmod(test.path("plan.xml"), 0o444)


def write_only_file(test):
    test.write("plan.xml", OLD)
    test.give_to_nobody("plan.xml")
    os.chmod(test.path("plan.xml"), 0o200)


def nothing(test):
    pass


class FilesTest(RallyplanTest):
    """The document's folder as a table of cases sets it up, and other users than root."""

    def reset_folder(self):
        """Empties the document's folder, as the next case of a table finds it."""
        subprocess.run(["chmod", "-R", "u+rwX", self.folder], check=True, timeout=60)
        for entry in os.listdir(self.folder):
            path = self.path(entry)
            if os.path.isdir(path) and not os.path.islink(path):
                subprocess.run(["rm", "-rf", path], check=True, timeout=60)
            else:
                os.remove(path)
        self.give_to_nobody(".")


    def give_to_nobody(self, entry):
        """Makes `entry` another user's when root runs the tests."""
        if AS_NOBODY:
            os.chmod(self._root, 0o755)
            os.chown(self.path(entry), NOBODY, NOBODY)


    def nobody_command(self):
        """The program as another user than root runs it, where that matters: a copy
        in the test's own folder, which that user may reach wherever the build is."""
        if not AS_NOBODY:
            return COMMAND
        copy = os.path.join(self._root, "rallyplan")
        if not os.path.exists(copy):
            shutil.copy(COMMAND[0], copy)
        os.chmod(self._root, 0o755)
        return AS_NOBODY + [copy] + COMMAND[1:]

    def run_as_nobody(self, answers, *args):
        """Runs the binary as another user than root where that matters."""
        data = "".join(a + "\n" for a in answers).encode()
        result = subprocess.run(self.nobody_command() + list(args), input=data, cwd=self.folder,
                                env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
        if ON_WINE:
            result.stderr = result.stderr.replace(b"\r\n", b"\n")
        return result


    def snapshot(self):
        """What the document's folder holds: every entry's kind, link and bytes."""
        found = {}
        for top, folders, files in os.walk(self.folder):
            for entry in folders + files:
                path = os.path.join(top, entry)
                mode = os.lstat(path).st_mode
                if stat.S_ISLNK(mode):
                    found[path] = ("link", os.readlink(path))
                elif stat.S_ISREG(mode):
                    with open(path, "rb") as f:
                        found[path] = ("file", f.read())
                else:
                    found[path] = ("other", stat.S_IFMT(mode))
        return found


    def assertNoLitter(self):
        """Asserts that no temporary or lock file was left anywhere in the folder."""
        for top, _, files in os.walk(self.folder):
            self.assertEqual([], [f for f in files if ".rallyplan-" in f], top)


class Refusals(FilesTest):
    """A document that no save could replace is refused before the first question."""

    # name, how the folder is set up, what the one line on standard error says, Linux only
    CASES = [
        ("plan.xml", make_fifo, "it is not a regular file", True),
        ("plan.xml", link_to_device, "it is not a regular file", True),
        ("plan.xml", make_folder, "it is not a regular file", False),
        ("no such folder/plan.xml", nothing, "its folder 'no such folder' does not exist", False),
        ("locked/plan.xml", unwritable_folder,
         "its folder 'locked' may not be written (Permission denied)", True),
        ("plan.xml", read_only_file,
         "it may not be written (%s)" % ("Access denied" if ON_WINE else "Permission denied"), False),
        # The event still, which a new document would wipe out (Windows: test_wine_sharing).
        ("plan.xml", write_only_file, "it is not a readable file (Permission denied)", True),
    ]

    def test_each_case_is_refused_before_anything_is_asked(self):
        for name, setup, reason, linux_only in self.CASES:
            if linux_only and ON_WINE:
                continue
            with self.subTest(setup.__name__):
                self.reset_folder()
                setup(self)
                before = self.snapshot()
                result = self.run_as_nobody(START_ONLY, name)
                self.assertEqual(1, result.returncode)
                self.assertEqual(b"", result.stdout, "nothing asked")
                self.assertEqual([refused(reason) % name], result.stderr.decode().splitlines())
                self.assertEqual(before, self.snapshot(), "nothing written")
                self.assertIsNone(self.viewer_calls(expect_call=False))


class Links(FilesTest):
    """A document reached through symbolic links is the file they lead to."""

    def test_save_replaces_the_target_and_the_links_stay(self):
        os.mkdir(self.path("data"))
        # name -> its links in order, each target relative to the link's own folder
        cases = [
            ("one link", ["data/real.xml"]),
            ("a chain across folders", ["hop.xml", "data/last.xml", "real.xml"]),
        ]
        for label, chain in cases:
            with self.subTest(label):
                for entry in ("plan.xml", "hop.xml", "data/last.xml", "data/real.xml"):
                    if os.path.lexists(self.path(entry)):
                        os.remove(self.path(entry))
                self.write("data/real.xml", OLD)
                os.chmod(self.path("data/real.xml"), 0o640)
                links = ["plan.xml"] + chain[:-1]
                for link, target in zip(links, chain):
                    os.symlink(target, self.path(link))
                result = self.run_rallyplan(["", "New plan"] + START_ONLY[2:], "plan.xml")
                self.assertEqual(0, result.returncode, result.stderr)
                for link, target in zip(links, chain):
                    self.assertEqual(target, os.readlink(self.path(link)))
                self.assertIn(b"<title>New plan</title>", self.read("data/real.xml"))
                if not ON_WINE:  # Windows has attributes, not permission bits
                    self.assertEqual(0o640, os.stat(self.path("data/real.xml")).st_mode & 0o777)
                self.assertNoLitter()

    @unittest.skipIf(ON_WINE, "Wine shows no link whose target is missing")
    def test_dangling_link_names_the_file_to_create(self):
        os.symlink("new.xml", self.path("plan.xml"))
        result = self.run_rallyplan(START_ONLY, "plan.xml")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual("new.xml", os.readlink(self.path("plan.xml")))
        self.assertIn(b"<open>8:30</open>", self.read("new.xml"))
        self.assertNoLitter()

    def test_unreadable_target_is_kept_whole_beside_the_link(self):
        os.mkdir(self.path("data"))
        broken = b"<event><header><title>Half a plan"
        self.write("data/real.xml", broken)
        os.symlink("data/real.xml", self.path("plan.xml"))
        result = self.run_rallyplan(START_ONLY, "plan.xml")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertIn(" The file that could not be read is kept as 'plan.xml.unreadable'.",
                      self.console(result))
        self.assertFalse(os.path.islink(self.path("plan.xml.unreadable")))
        self.assertEqual(broken, self.read("plan.xml.unreadable"))
        self.assertIn(b"<open>8:30</open>", self.read("data/real.xml"))


class Saves(FilesTest):
    def test_long_name_saves(self):
        name = "é" * 120 + "_rally.xml"  # 250 bytes
        result = self.run_rallyplan(START_ONLY, name)
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertIn(b"<open>8:30</open>", self.read(name))
        self.assertNoLitter()

    def test_leftovers_of_killed_saves_of_this_document_are_removed(self):
        self.write("plan.xml", OLD)
        ours = [".plan.xml.rallyplan-Ab3dE9", ".plan.xml.rallyplan-000000"]
        others = [".plan.xml.rallyplan-Ab3dE", ".plan.xml.rallyplan-Ab3dE90", ".plan.xml.Ab3dE9",
                  ".other.xml.rallyplan-Ab3dE9", "plan.xml.rallyplan-Ab3dE9", ".plan.xml.rallyplan-Ab3d-9"]
        for entry in ours + others:
            self.write(entry, OLD)
        result = self.run_rallyplan(START_ONLY, "plan.xml")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual(sorted(others + ["plan.html", "plan.xml"]), sorted(os.listdir(self.folder)))

    def test_leftovers_of_killed_sheets_of_this_document_are_removed(self):
        self.write("plan.xml", OLD)
        ours = [".plan.html.rallyplan-Ab3dE9"]
        others = [".plan.html.rallyplan-Ab3dE", ".plan.htm.rallyplan-Ab3dE9", ".other.html.rallyplan-Ab3dE9",
                  "plan.html.rallyplan-Ab3dE9", ".plan.csv.rallyplan-Ab3dE9"]
        for entry in ours + others:
            self.write(entry, "<html>half a sheet")
        os.mkdir(self.path(".plan.html.rallyplan-folder"))
        if not ON_WINE:
            os.mkfifo(self.path(".plan.html.rallyplan-fifo00"))
            os.symlink("plan.xml", self.path(".plan.html.rallyplan-link00"))
        kept = sorted(set(os.listdir(self.folder)) - set(ours))
        result = self.run_rallyplan(START_ONLY, "plan.xml")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual(sorted(kept + ["plan.html"]), sorted(os.listdir(self.folder)))
        self.assertIn(b"<open>8:30</open>", self.read("plan.xml"))

    def killed_while_writing(self, command, output):
        """Runs `command` until a SIGKILL lands while it writes `output`, and returns the name
        of the temporary file the killed run left."""
        for _ in range(20):
            run = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, cwd=self.folder, env=self.env)
            self.addCleanup(lambda run=run: run.poll() is None and run.kill())
            left = []
            deadline = time.time() + 60
            while run.poll() is None and not left:
                self.assertLess(time.time(), deadline)
                left = [e for e in os.listdir(self.folder) if e.startswith("." + output + ".rallyplan-")]
            if left:
                run.kill()
            run.wait(timeout=60)
            # The kill may come after the rename, the output whole: then try again.
            if left and run.returncode == -signal.SIGKILL and os.path.exists(self.path(left[0])):
                return left[0]
        self.fail("no kill came while '%s' was written" % output)

    @unittest.skipIf(ON_WINE, "needs SIGKILL")
    def test_a_run_killed_while_writing_its_output_leaves_nothing_for_the_next(self):
        # Large enough that the output's temporary file is there for a while.
        checks = "".join("<check><distance>1</distance><average>30</average><location>Place %d</location></check>"
                         % i for i in range(30000))
        self.write("plan.xml", "<event><checks><check><open>8:30</open></check>%s</checks></event>" % checks)
        self.write("roster.csv", "number,name,grade\r\n1,Ann,X\r\n2,Bob,X\r\n3,Cy,X\r\n")
        self.write("arrivals.csv", "check,number,time\r\n")
        results = RESULTS + ["--riders", "roster.csv", "plan.xml", "arrivals.csv"]
        # (what runs, the output it writes beside the document)
        cases = [
            (COMMAND + ["plan.xml"], "plan.html"),
            (SHEET + ["plan.xml"], "plan.html"),
            (SHEET + ["plan.xml", "day.html"], "day.html"),
            (results, "plan-results.html"),
        ]
        inputs = ["arrivals.csv", "plan.xml", "roster.csv"]
        for command, output in cases:
            with self.subTest(command=os.path.basename(command[0]), output=output):
                for entry in set(os.listdir(self.folder)) - set(inputs):
                    os.remove(self.path(entry))
                left = self.killed_while_writing(command, output)
                result = subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, cwd=self.folder, env=self.env, timeout=120)
                self.assertEqual(0, result.returncode, result.stderr)
                self.assertFalse(os.path.exists(self.path(left)), left)
                self.assertEqual(sorted(inputs + [output]), sorted(os.listdir(self.folder)))
                self.assertIn(b"Place 29999", self.read(output))

    @unittest.skipIf(ON_WINE, "a sheet being written there cannot be removed at all")
    def test_a_sheet_still_being_written_is_left(self):
        # rallyplan-sheet writes under no lock of the document: its temporary file,
        # held while it is written, is not a leftover.
        self.write("plan.xml", OLD)
        self.write(".plan.html.rallyplan-Wr1t3s", "<html>half a sheet")
        holder = subprocess.Popen(["python3", "-c", "import fcntl, sys\n"
                                   "f = open(sys.argv[1], 'rb')\n"
                                   "fcntl.flock(f, fcntl.LOCK_EX)\n"
                                   "print('held', flush=True)\n"
                                   "sys.stdin.read()\n", self.path(".plan.html.rallyplan-Wr1t3s")],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.addCleanup(lambda: holder.poll() is None and (holder.kill(), holder.communicate(timeout=30)))
        ready, _, _ = select.select([holder.stdout], [], [], 30)
        self.assertTrue(ready and holder.stdout.readline() == b"held\n")
        result = self.run_rallyplan(START_ONLY, "plan.xml")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertTrue(os.path.exists(self.path(".plan.html.rallyplan-Wr1t3s")))
        holder.communicate(input=b"", timeout=30)
        # Once its writer is gone, it is a leftover.
        result = self.run_rallyplan(START_ONLY, "plan.xml")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual(["plan.html", "plan.xml"], sorted(os.listdir(self.folder)))

    def test_save_that_fails_without_an_old_file_says_nothing_was_written(self):
        import resource

        def small_file_limit():
            resource.setrlimit(resource.RLIMIT_FSIZE, (200, 200))
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)

        result = self.run_rallyplan(["d" * 90, "t" * 90] + START_ONLY[2:], "plan.xml",
                                    preexec_fn=small_file_limit)
        self.assertEqual(1, result.returncode)
        errors = result.stderr.decode().splitlines()
        self.assertEqual(2, len(errors), errors)
        self.assertRegex(errors[0], r"^Could not save 'plan.xml': (.+); nothing was written\.$")
        # No file anywhere may hold more: no recovery file either, and nothing half written.
        reason = errors[0].split(": ", 1)[1].split(";")[0]
        self.assertEqual("The answers of this run could not be kept elsewhere either: %s." % reason, errors[1])
        self.assertEqual([], os.listdir(self.folder))
        if not ON_WINE:
            self.assertEqual([], os.listdir(self.home) + os.listdir(self.temporary))

    @unittest.skipUnless(ROOT, "needs root, to give files to another user")
    def test_owner_and_group_are_kept_or_else_the_mode(self):
        self.give_to_nobody(".")
        # who owns the old file, who runs: the saved file's owner afterwards
        cases = [
            ("owned by nobody, root edits", NOBODY, COMMAND, NOBODY),
            ("owned by root, nobody edits", 0, self.nobody_command(), NOBODY),
        ]
        for label, owner, runner, saved_owner in cases:
            with self.subTest(label):
                self.write("plan.xml", OLD)
                os.chown(self.path("plan.xml"), owner, owner)
                os.chmod(self.path("plan.xml"), 0o666 if owner == 0 else 0o604)
                mode = os.stat(self.path("plan.xml")).st_mode
                result = subprocess.run(runner + ["plan.xml"], input=b"", cwd=self.folder, env=self.env,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
                self.assertEqual(0, result.returncode, result.stderr)
                st = os.stat(self.path("plan.xml"))
                self.assertEqual((saved_owner, saved_owner, mode), (st.st_uid, st.st_gid, st.st_mode))
                self.assertNotEqual(OLD, self.read("plan.xml"), "saved anew")


class TwoRuns(FilesTest):
    """One run at a time on a document: the lock lasts the whole run and dies with it."""

    def start(self, name):
        """Starts a run on `name` and returns once it asks its first question."""
        run = subprocess.Popen(COMMAND + [name], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, cwd=self.folder, env=self.env)
        self.addCleanup(self.stop, run)
        self.wait_for_output(run.stdout, DATE_QUESTION.encode(), "the first question was not asked", timeout=60)
        return run

    @staticmethod
    def stop(run):
        if run.poll() is None:
            run.kill()
        run.communicate(timeout=60)

    def test_second_run_is_refused_while_the_first_asks(self):
        self.write("plan.xml", OLD)
        os.symlink("plan.xml", self.path("link.xml"))
        first = self.start("plan.xml")
        for name in ("plan.xml", "link.xml"):
            second = self.run_rallyplan(START_ONLY, name)
            self.assertEqual(1, second.returncode)
            self.assertEqual(b"", second.stdout)
            self.assertEqual([refused("it is being edited by another run") % name],
                             second.stderr.decode().splitlines())
            self.assertEqual(OLD, self.read("plan.xml"))
        first.communicate(b"12 April\n", timeout=60)
        self.assertEqual(0, first.returncode)
        self.assertIn(b"<date>12 April</date>", self.read("plan.xml"))
        self.assertEqual(["link.xml", "plan.xml"], sorted(os.listdir(self.folder)))
        # Once the first run is over, the next one goes ahead.
        self.assertEqual(0, self.run_rallyplan(START_ONLY, "plan.xml").returncode)

    def test_lock_of_a_killed_run_is_gone(self):
        self.write("plan.xml", OLD)
        first = self.start("plan.xml")
        first.kill()
        first.communicate(timeout=60)
        result = self.run_rallyplan(["", "New plan"] + START_ONLY[2:], "plan.xml")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertIn(b"<title>New plan</title>", self.read("plan.xml"))

    @unittest.skipIf(ON_WINE, "needs another user than root")
    def test_save_that_becomes_impossible_during_the_run_is_reported(self):
        # what changes while the first question waits, the end of the message, where the
        # answers are kept then
        cases = [
            ("file made read-only", OLD, "plan.xml", 0o444, "the file there was left as it was.",
             "plan.xml.recovered"),
            ("folder made read-only", None, ".", 0o555, "nothing was written.",
             os.path.join(self.home, "plan.xml.*.recovered")),
        ]
        os.chmod(self._root, 0o755)
        if AS_NOBODY:
            os.chown(self.home, NOBODY, NOBODY)
        for label, old, changed, mode, end, kept in cases:
            with self.subTest(label):
                self.reset_folder()
                if old is not None:
                    self.write("plan.xml", old)
                    self.give_to_nobody("plan.xml")
                run = subprocess.Popen(self.nobody_command() + ["plan.xml"], stdin=subprocess.PIPE,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                       cwd=self.folder, env=self.env)
                self.addCleanup(self.stop, run)
                # The run holds its lock once it has passed the checks.
                deadline = time.time() + 60
                while not any(e.endswith(".rallyplan-lock") for e in os.listdir(self.folder)):
                    if run.poll() is not None:
                        self.fail(run.stderr.read())
                    if time.time() > deadline:
                        self.fail("the run took no lock within 60 s")
                    time.sleep(0.01)
                os.chmod(self.path(changed), mode)
                _, errors = run.communicate(b"", timeout=60)
                os.chmod(self.folder, 0o755)
                self.assertEqual(1, run.returncode)
                lines = errors.decode().splitlines()
                self.assertEqual(2, len(lines), lines)
                self.assertEqual("Could not save 'plan.xml': Permission denied; " + end, lines[0])
                pattern = re.escape(kept).replace(r"\*", "[0-9a-f]{8}")
                self.assertRegex(lines[1], r"^The answers of this run are kept in '(%s)': to use them, put that "
                                           r"file in the place of 'plan.xml', or edit it with rallyplan '\1'\.$"
                                 % pattern)
                recovered = re.match(r".*? kept in '([^']+)'", lines[1]).group(1)
                with open(os.path.join(self.folder, recovered), "rb") as f:
                    self.assertIn(b"<event>", f.read())
                os.remove(os.path.join(self.folder, recovered))
                if old is not None:
                    self.assertEqual(old, self.read("plan.xml"))

if __name__ == "__main__":
    unittest.main()
