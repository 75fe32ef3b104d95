"""A save that fails on a full disk keeps the run's answers in a recovery file, which
the next run mentions and never loads; on a terminal the save may be tried again."""
import os
import re
import subprocess
import time

from harness import COMMAND, ON_WINE, RallyplanTest, Terminal, only_on_linux, unittest
from test_files import OLD

ANSWERS = ["13 May", "Quarry Run", "", "8:30", "Clubhouse", ""]
KEPT = (r"^The answers of this run are kept in '(%s)': to use them, put that file in the place of "
        r"'disk/plan.xml', or edit it with rallyplan '\1'\.$")


@only_on_linux
class FullDiskTest(RallyplanTest):
    def setUp(self):
        super().setUp()
        self.disk = self.path("disk")
        os.mkdir(self.disk)
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", self.disk],
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
        if mounted.returncode != 0:
            self.skipTest("a 64 KiB tmpfs for a full disk cannot be mounted here: %s"
                          % mounted.stdout.decode().strip())
        self.addCleanup(subprocess.run, ["umount", "-l", self.disk], timeout=60)
        self.write("disk/plan.xml", OLD)
        self.fill_disk()

    def fill_disk(self):
        fd = os.open(os.path.join(self.disk, "filler"), os.O_WRONLY | os.O_CREAT)
        try:
            while os.write(fd, b"\0" * 4096) > 0:
                pass
        except OSError:
            pass  # full
        finally:
            os.close(fd)

    def free_disk(self):
        os.remove(os.path.join(self.disk, "filler"))

    def expected_document(self):
        """The document as the save would have written it, made on a disk with room."""
        os.mkdir(self.path("roomy"))
        self.write("roomy/plan.xml", OLD)
        self.assertEqual(0, self.run_rallyplan(ANSWERS, "roomy/plan.xml").returncode)
        return self.read("roomy/plan.xml")


class KeptAnswers(FullDiskTest):
    def test_answers_are_kept_in_the_first_folder_that_has_room(self):
        expected = self.expected_document()
        # the home folder the run is given, where the answers are kept then
        cases = [
            ("in the home folder", lambda: self.home, lambda: self.home),
            ("no home folder: in the temporary folder", lambda: os.path.join(self._root, "none"),
             lambda: self.temporary),
        ]
        for label, home, folder in cases:
            with self.subTest(label):
                self.env["HOME"] = home()
                result = self.run_rallyplan(ANSWERS, "disk/plan.xml")
                self.assertEqual(1, result.returncode)
                errors = result.stderr.decode().splitlines()
                self.assertEqual(["Could not save 'disk/plan.xml': No space left on device; the file there "
                                  "was left as it was."], errors[:1])
                pattern = re.escape(os.path.join(folder(), "plan.xml.")) + r"[0-9a-f]{8}\.recovered"
                self.assertRegex(errors[1], KEPT % pattern)
                self.assertEqual(2, len(errors), errors)
                kept = re.match(r".*? kept in '([^']+)'", errors[1]).group(1)
                with open(kept, "rb") as f:
                    self.assertEqual(expected, f.read())
                self.assertEqual(OLD, self.read("disk/plan.xml"))
                self.assertEqual(["filler", "plan.xml"], sorted(os.listdir(self.disk)))
                os.remove(kept)

    def test_next_run_mentions_the_kept_answers_once_and_does_not_load_them(self):
        first = self.run_rallyplan(ANSWERS, "disk/plan.xml")
        kept = re.match(r".*? kept in '([^']+)'", first.stderr.decode().splitlines()[1]).group(1)
        self.free_disk()
        result = self.run_rallyplan("", "disk/plan.xml")
        self.assertEqual(0, result.returncode, result.stderr)
        console = self.console(result)
        mention = (" An earlier run could not save 'disk/plan.xml'; its answers are kept in '%s', which this "
                   "run does not load. To use them, put that file in the place of 'disk/plan.xml', or edit "
                   "it with rallyplan '%s'." % (kept, kept))
        self.assertEqual(mention, console[0], "before the first question")
        self.assertEqual(1, console.count(mention))
        self.assertTrue(console[1].startswith("Event Date?"))
        self.assertIn(b"<title>Old plan</title>", self.read("disk/plan.xml"), "the document as it was")
        self.assertTrue(os.path.exists(kept), "kept until the organiser has used it")


class SaveAgain(FullDiskTest):
    QUESTION = "Try to save again [y/n]?    :> y"

    def start(self):
        term = Terminal(self, "disk/plan.xml")
        term.expect("Event Date?")
        term.send("13 May\r")
        term.expect("Event Title?                :> Old plan")
        term.send(b"\x15\x04")  # Ctrl-U, Ctrl-D: input ends, the rest keep their values
        term.expect(self.QUESTION)
        return term

    def kept_file(self):
        kept = os.listdir(self.home)
        self.assertEqual(1, len(kept), kept)
        return os.path.join(self.home, kept[0])

    def test_enter_once_there_is_room_saves_and_removes_the_kept_answers(self):
        term = self.start()
        kept = self.kept_file()
        term.send("\r")  # still full: asked again
        term.expect("No space left on device", times=2)
        term.expect(self.QUESTION, times=2)
        self.free_disk()
        term.send("\r")
        self.assertEqual(0, term.finish())
        term.expect(" Saved; '%s' is no longer needed and was removed." % kept)
        self.assertIn(b"<date>13 May</date>", self.read("disk/plan.xml"))
        self.assertFalse(os.path.exists(kept))

    def test_end_of_input_keeps_the_y_shown_and_tries_once_more(self):
        # With room by then: saved, the kept answers removed, status 0.
        term = self.start()
        kept = self.kept_file()
        self.free_disk()
        term.send(b"\x04")
        self.assertEqual(0, term.finish())
        term.expect(" Saved; '%s' is no longer needed and was removed." % kept)
        self.assertIn(b"<date>13 May</date>", self.read("disk/plan.xml"))
        self.assertFalse(os.path.exists(kept))

    def test_end_of_input_on_a_full_disk_tries_once_and_keeps_the_answers(self):
        term = self.start()
        kept = self.kept_file()
        term.send(b"\x04")
        self.assertEqual(1, term.finish())
        # Tried: the failure told a second time, and nobody left to ask a second time.
        screen = "\n".join(term.screen())
        self.assertEqual(2, screen.count("Could not save 'disk/plan.xml': No space left on device"), screen)
        self.assertEqual(1, screen.count("Try to save again"), screen)
        self.assertEqual(OLD, self.read("disk/plan.xml"))
        with open(kept, "rb") as f:
            self.assertIn(b"<date>13 May</date>", f.read())

    def test_piped_answers_are_not_asked_to_save_again(self):
        result = self.run_rallyplan(ANSWERS, "disk/plan.xml")
        self.assertEqual(1, result.returncode)
        self.assertNotIn(b"Try to save again", result.stdout)
        self.assertEqual(2, len(result.stderr.decode().splitlines()), "the failure and the kept file")
        self.assertEqual(OLD, self.read("disk/plan.xml"))

    def test_no_ends_the_run_with_the_answers_kept(self):
        term = self.start()
        self.free_disk()
        term.send(b"\x15n\r")
        self.assertEqual(1, term.finish())
        self.assertEqual(OLD, self.read("disk/plan.xml"))
        with open(self.kept_file(), "rb") as f:
            self.assertIn(b"<date>13 May</date>", f.read())


@unittest.skipUnless(ON_WINE, "the Linux build is tested as another user, in test_files")
class WindowsKeptAnswers(RallyplanTest):
    def test_read_only_document_keeps_the_answers_beside_it(self):
        self.write("plan.xml", OLD)
        run = subprocess.Popen(COMMAND + ["plan.xml"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, cwd=self.folder, env=self.env)
        self.addCleanup(lambda: run.poll() is None and run.kill())
        deadline = time.time() + 60
        while ".plan.xml.rallyplan-lock" not in os.listdir(self.folder):
            self.assertLess(time.time(), deadline, "the run took no lock")
            time.sleep(0.05)
        os.chmod(self.path("plan.xml"), 0o444)  # the read-only attribute, as another program sets it
        _, errors = run.communicate(b"13 May\n", timeout=120)
        self.assertEqual(1, run.returncode)
        self.assertEqual(["Could not save 'plan.xml': Access denied; the file there was left as it was.",
                          "The answers of this run are kept in 'plan.xml.recovered': to use them, put that "
                          "file in the place of 'plan.xml', or edit it with rallyplan 'plan.xml.recovered'."],
                         errors.replace(b"\r\n", b"\n").decode().splitlines())
        self.assertEqual(OLD, self.read("plan.xml"))
        self.assertIn(b"<date>13 May</date>", self.read("plan.xml.recovered"))
        os.chmod(self.path("plan.xml"), 0o644)
        result = self.run_rallyplan("", "plan.xml")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual(" An earlier run could not save 'plan.xml'; its answers are kept in 'plan.xml.recovered', "
                         "which this run does not load. To use them, put that file in the place of 'plan.xml', "
                         "or edit it with rallyplan 'plan.xml.recovered'.", self.console(result)[0])


if __name__ == "__main__":
    unittest.main()
