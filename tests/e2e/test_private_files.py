"""Files beside a private document stay as private: the route sheet, written by either
program, and the results are readable by those who may read the document and no one else, ACL entries
included; the lock may be opened only by those who may write the document, so that a user
who may only read it cannot hold it and keep its owner out."""
import fcntl
import os
import shutil
import stat
import subprocess

from harness import COMMAND, RESULTS, SHEET, stored_plan, unittest
from test_shared_folders import DAEMON, NOBODY, ROOT, USERS, SharedFolderTest

LOCK = ".plan.xml.rallyplan-lock"
# The user an ACL entry names and the one it does not.
NAMED = 2000
UNNAMED = 2001


def acl_entries(path):
    """The entries of the file's access ACL, as getfacl writes them (user:2000:r--)."""
    listing = subprocess.run(["getfacl", "-cpn", path], stdout=subprocess.PIPE, timeout=60,
                             check=True).stdout.decode()
    return sorted(line for line in listing.split() if line)


def set_acl(path, entries):
    subprocess.run(["setfacl", "-m", entries, path], check=True, timeout=60)


@unittest.skipUnless(ROOT, "needs root on Linux, to act as other users")
class PrivateFileTest(SharedFolderTest):
    def setUp(self):
        super().setUp()
        # A plan with its start and checks, whose run writes a sheet when input ends.
        self.write("plan.xml", stored_plan("sample.xml"))

    def program_as(self, uid, program, groups=()):
        """The program (a list) as user `uid` runs it, from a copy others may run."""
        if uid == 0:
            return program
        copy = os.path.join(self._root, os.path.basename(program[0]))
        if not os.path.exists(copy):
            shutil.copy(program[0], copy)
        group_option = "--groups=" + ",".join(map(str, groups)) if groups else "--clear-groups"
        return ["setpriv", "--reuid=%d" % uid, "--regid=%d" % uid, group_option, copy] + program[1:]

    def may_read(self, uid, name, groups=()):
        """Whether user `uid` may read the file `name` of the folder."""
        result = subprocess.run(self.program_as(uid, ["/bin/cat"], groups) + [self.path(name)],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
        return result.returncode == 0

    def may_lock(self, uid, groups=()):
        """Whether user `uid` may open the lock file and take its lock."""
        script = ("import fcntl, os, sys\n"
                  "for flags in (os.O_RDONLY, os.O_RDWR, os.O_WRONLY):\n"
                  "    try:\n"
                  "        fd = os.open(sys.argv[1], flags | os.O_NONBLOCK)\n"
                  "    except PermissionError:\n"
                  "        continue\n"
                  "    fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)\n"
                  "    sys.exit(0)\n"
                  "sys.exit(3)\n")
        group_option = "--groups=" + ",".join(map(str, groups)) if groups else "--clear-groups"
        result = subprocess.run(["setpriv", "--reuid=%d" % uid, "--regid=%d" % uid, group_option,
                                 "python3", "-c", script, self.path(LOCK)], stderr=subprocess.PIPE, timeout=60)
        self.assertIn(result.returncode, (0, 3), result.stderr)
        return result.returncode == 0

    def mode(self, name):
        return stat.S_IMODE(os.stat(self.path(name)).st_mode)

    def held_run(self, uid=0, groups=(), umask=0o022):
        """A run of `uid` that holds the lock, waiting at its first question; killed at the end."""
        run = subprocess.Popen(self.program_as(uid, COMMAND, groups) + ["plan.xml"], stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, cwd=self.folder, env=self.env,
                               preexec_fn=lambda: os.umask(umask))
        self.addCleanup(lambda: run.poll() is None and (run.kill(), run.communicate(timeout=30)))
        self.wait_for_output(run.stdout, b"Event Date?", "the run asked nothing")
        return run


class SheetOfAPrivateDocument(PrivateFileTest):
    MODES = [0o600, 0o640, 0o644, 0o660, 0o664, 0o604]

    def setUp(self):
        super().setUp()
        self.write("roster.csv", "number,name,grade\r\n1,Ann,Juniors\r\n")
        self.write("arrivals.csv", "check,number,time\r\n")

    def sheet_ways(self):
        """Each way a sheet is written beside plan.xml: rallyplan's end of run, rallyplan-sheet
        with its own name and with one given; and the results, by their own names."""
        def run(command):
            return lambda: subprocess.run(command, cwd=self.folder, timeout=120, stdout=subprocess.PIPE,
                                          stderr=subprocess.PIPE)

        results = RESULTS + ["--riders", "roster.csv", "plan.xml", "arrivals.csv"]
        return [
            ("rallyplan", lambda: self.run_rallyplan([], "plan.xml"), "plan.html"),
            ("rallyplan-sheet", run(SHEET + ["plan.xml"]), "plan.html"),
            ("rallyplan-sheet OUTPUT", run(SHEET + ["plan.xml", "print.html"]), "print.html"),
            ("rallyplan-results", run(results), "plan-results.html"),
            ("rallyplan-results --csv", run(results + ["--csv"]), "plan-results.csv"),
        ]

    def test_the_sheet_has_the_documents_bits_whatever_the_umask_and_the_old_sheet(self):
        os.umask(0o022)
        self.addCleanup(os.umask, 0o022)
        for label, run, sheet in self.sheet_ways():
            for mode in self.MODES:
                for old in (None, 0o644, 0o600):
                    with self.subTest(label, mode=oct(mode), old=old and oct(old)):
                        if os.path.exists(self.path(sheet)):
                            os.remove(self.path(sheet))
                        if old is not None:
                            self.write(sheet, "last week's")
                            os.chmod(self.path(sheet), old)
                        os.chmod(self.path("plan.xml"), mode)
                        result = run()
                        self.assertEqual(0, result.returncode, result.stderr)
                        self.assertNotEqual(b"last week's", self.read(sheet))
                        self.assertEqual(oct(mode), oct(self.mode(sheet)))
                        self.assertEqual(mode & 0o004 != 0, self.may_read(NOBODY, sheet))

    def test_acl_read_entries_are_carried_and_no_others(self):
        os.chmod(self.path("plan.xml"), 0o640)
        # The group may read and write, NAMED may read, UNNAMED nothing; the mask lets a
        # named group read only.
        set_acl(self.path("plan.xml"), "u:%d:r,u:%d:-,g:%d:rw,g:%d:rwx,m:rw" % (NAMED, UNNAMED, USERS, DAEMON))
        for label, run, sheet in self.sheet_ways():
            with self.subTest(label):
                self.write(sheet, "last week's")
                os.chmod(self.path(sheet), 0o666)
                result = run()
                self.assertEqual(0, result.returncode, result.stderr)
                self.assertEqual(sorted(["user::rw-", "user:%d:r--" % NAMED, "group::r--", "group:%d:rw-" % DAEMON,
                                         "group:%d:rw-" % USERS, "mask::rw-", "other::---"]),
                                 acl_entries(self.path(sheet)))
                self.assertTrue(self.may_read(NAMED, sheet))
                self.assertFalse(self.may_read(UNNAMED, sheet))
                self.assertFalse(self.may_read(NOBODY, sheet))
                self.assertTrue(self.may_read(NOBODY, sheet, groups=[USERS]))

    def test_a_group_members_sheet_is_the_owners_and_the_groups(self):
        # A folder of the group; the document NOBODY's, which the group edits and no one else reads.
        self.make_shared(mode=0o2775, group=USERS)
        os.chown(self.path("plan.xml"), NOBODY, USERS)
        os.chmod(self.path("plan.xml"), 0o660)
        result = subprocess.run(self.program_as(DAEMON, SHEET, [USERS]) + ["plan.xml"], cwd=self.folder,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120,
                                preexec_fn=lambda: os.umask(0o077))
        self.assertEqual(0, result.returncode, result.stderr)
        sheet = os.stat(self.path("plan.html"))
        self.assertEqual((DAEMON, USERS), (sheet.st_uid, sheet.st_gid))
        # The document's owner gets an entry of its own: the sheet is another user's file.
        self.assertEqual(sorted(["user::rw-", "user:%d:rw-" % NOBODY, "group::rw-", "mask::rw-", "other::---"]),
                         acl_entries(self.path("plan.html")))
        self.assertTrue(self.may_read(NOBODY, "plan.html"))
        self.assertFalse(self.may_read(UNNAMED, "plan.html"))
        # rallyplan's run saves the document as the member's own first, and its sheet follows.
        result = subprocess.run(self.program_as(DAEMON, COMMAND, [USERS]) + ["plan.xml"], stdin=subprocess.DEVNULL,
                                cwd=self.folder, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                timeout=120, preexec_fn=lambda: os.umask(0o077))
        self.assertEqual(0, result.returncode, result.stderr)
        document, sheet = os.stat(self.path("plan.xml")), os.stat(self.path("plan.html"))
        self.assertEqual((document.st_uid, document.st_gid, oct(0o660)),
                         (sheet.st_uid, sheet.st_gid, oct(stat.S_IMODE(sheet.st_mode))))
        self.assertTrue(self.may_read(NOBODY, "plan.html", groups=[USERS]))
        self.assertFalse(self.may_read(UNNAMED, "plan.html"))


class FifoAtTheDefaultName(PrivateFileTest):
    def test_another_users_fifo_gets_nothing(self):
        # A folder everyone may write, the document private; another user's FIFO where the
        # sheet or the results would go, and that user reading it.
        self.make_shared()
        os.chmod(self.path("plan.xml"), 0o600)
        self.write("roster.csv", "number,name,grade\r\n1,Ann,Juniors\r\n")
        self.write("arrivals.csv", "check,number,time\r\n")
        results = RESULTS + ["--riders", "roster.csv", "plan.xml", "arrivals.csv"]
        cases = [
            (SHEET + ["plan.xml"], "plan.html", "rallyplan-sheet: cannot write 'plan.html': it is not a regular "
                                                "file; any sheet there was left as it was"),
            (results, "plan-results.html", "rallyplan-results: cannot write 'plan-results.html': it is not a "
                                           "regular file; any results there were left as they were"),
            (results + ["--csv"], "plan-results.csv", "rallyplan-results: cannot write 'plan-results.csv': it is "
                                                      "not a regular file; any results there were left as they were"),
        ]
        for command, name, told in cases:
            with self.subTest(name=name):
                os.mkfifo(self.path(name))
                os.chown(self.path(name), NOBODY, NOBODY)
                reader = self.fifo_reader(name)
                result = subprocess.run(command, cwd=self.folder, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        timeout=60)
                self.assertEqual((1, b"", told), (result.returncode, result.stdout, result.stderr.decode().strip()))
                self.assertTrue(stat.S_ISFIFO(os.lstat(self.path(name)).st_mode))
                self.assertEqual(b"0", reader.communicate(b"", timeout=30)[0], "bytes the other user read")

    def fifo_reader(self, name):
        """NOBODY holding the FIFO `name` open for reading; once its input ends, it reads what
        came and prints how many bytes."""
        script = ("import os, sys\n"
                  "fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NONBLOCK)\n"
                  "print('open', flush=True)\n"
                  "sys.stdin.read()\n"
                  "data = b''\n"
                  "try:\n"
                  "    while True:\n"
                  "        chunk = os.read(fd, 65536)\n"
                  "        if not chunk:\n"
                  "            break\n"
                  "        data += chunk\n"
                  "except BlockingIOError:\n"
                  "    pass\n"
                  "sys.stdout.write(str(len(data)))\n")
        reader = subprocess.Popen(["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups",
                                   "python3", "-c", script, self.path(name)], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE)
        self.addCleanup(lambda: reader.poll() is None and reader.kill())
        self.assertEqual(b"open\n", self.wait_for_output(reader.stdout, b"\n", "the other user's reader did not open"))
        return reader


class LockOfADocument(PrivateFileTest):
    def test_only_those_who_may_write_the_document_may_take_its_lock(self):
        os.chown(self.path("plan.xml"), 0, USERS)
        # (the document's mode, its ACL, who may take the lock, who may not)
        cases = [
            (0o644, None, [], [(NOBODY, [])]),
            (0o664, None, [(NOBODY, [USERS])], [(NOBODY, [])]),
            (0o666, None, [(NOBODY, [])], []),
            (0o640, "u:%d:rw,u:%d:r" % (NAMED, UNNAMED), [(NAMED, [])], [(UNNAMED, []), (NOBODY, [USERS])]),
            (0o600, "g:%d:rw,m:r" % DAEMON, [], [(NOBODY, [DAEMON])]),
        ]
        for mode, acl, may, may_not in cases:
            with self.subTest(mode=oct(mode), acl=acl):
                if os.path.exists(self.path(LOCK)):
                    os.remove(self.path(LOCK))  # by a case that failed
                subprocess.run(["setfacl", "-b", self.path("plan.xml")], check=True, timeout=60)
                os.chmod(self.path("plan.xml"), mode)
                if acl:
                    set_acl(self.path("plan.xml"), acl)
                run = self.held_run()
                for uid, groups in may_not:
                    self.assertFalse(self.may_lock(uid, groups), (uid, groups))
                run.kill()
                run.communicate(timeout=30)
                # The lock of the dead run, free to take.
                for uid, groups in may:
                    self.assertTrue(self.may_lock(uid, groups), (uid, groups))
                for uid, groups in may_not:
                    self.assertFalse(self.may_lock(uid, groups), (uid, groups))

    def test_a_new_documents_lock_is_for_those_who_may_write_its_folder(self):
        os.remove(self.path("plan.xml"))
        self.make_shared(mode=0o2775, group=USERS)
        run = self.held_run(umask=0o077)
        self.assertFalse(self.may_lock(NOBODY))
        run.kill()
        run.communicate(timeout=30)
        self.assertTrue(self.may_lock(NOBODY, [USERS]))
        self.assertFalse(self.may_lock(NOBODY))

    def test_a_lock_left_wide_by_an_older_run_is_narrowed_when_taken(self):
        os.chmod(self.path("plan.xml"), 0o644)
        self.write(LOCK, b"")
        os.chmod(self.path(LOCK), 0o644)
        self.held_run()
        self.assertEqual(oct(0o600), oct(self.mode(LOCK)))
        self.assertFalse(self.may_lock(NOBODY))

    def test_a_reader_cannot_keep_the_owner_out(self):
        os.chmod(self.path("plan.xml"), 0o644)
        run = self.held_run()
        run.kill()
        run.communicate(timeout=30)
        self.assertFalse(self.may_lock(NOBODY))
        # The owner's next run takes the lock the dead one left.
        result = self.run_rallyplan(["", "New plan"], "plan.xml")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertIn(b"<title>New plan</title>", self.read("plan.xml"))


def recovery_tag(document):
    """The tag of a document's recovery files in shared folders: FNV-1a of its full name."""
    value = 14695981039346656037
    for byte in os.fsencode(os.path.realpath(document)):
        value = ((value ^ byte) * 1099511628211) % (1 << 64)
    return ("%016x" % value)[:8]


class RecoveryFileLinks(PrivateFileTest):
    MENTION = " An earlier run could not save 'plan.xml'; its answers are kept in '%s'"

    def test_only_the_users_own_files_are_named_never_a_link(self):
        os.chmod(self.temporary, 0o1777)
        tag = recovery_tag(self.path("plan.xml"))
        in_temporary = os.path.join(self.temporary, "plan.xml.%s.recovered" % tag)
        beside = "plan.xml.recovered"
        # (where, who made the link)
        for name, owner in ((in_temporary, NOBODY), (in_temporary, 0), (beside, 0)):
            with self.subTest(name=name, owner=owner):
                for left in (in_temporary, self.path(beside)):
                    if os.path.lexists(left):
                        os.remove(left)  # by a case that failed
                os.symlink(self.private, self.path(name))
                os.lchown(self.path(name), owner, owner)
                result = self.run_as(0, [], "plan.xml")
                self.assertEqual(0, result.returncode, result.stderr)
                self.assertNotIn("its answers are kept in", result.stdout.decode())
                os.remove(self.path(name))
                # A file of the link's owner there: named only when it is the user's own, the
                # name being the one runs look for; another's could hold any event.
                self.write(name, stored_plan("sample.xml"))
                os.chown(self.path(name), owner, owner)
                result = self.run_as(0, [], "plan.xml")
                if owner == 0:
                    self.assertEqual(self.MENTION % name, self.console(result)[0][:len(self.MENTION % name)])
                else:
                    self.assertNotIn("its answers are kept in", result.stdout.decode())
                os.remove(self.path(name))


if __name__ == "__main__":
    unittest.main()
