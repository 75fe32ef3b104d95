"""Folders other users may write: a sticky folder such as /tmp or a shared drop folder,
where a link or a file may be another user's, and a lock left by another user's run;
and what a save keeps of the file it replaces (ACL, extended attributes)."""
import os
import shutil
import signal
import stat
import subprocess

from harness import COMMAND, ON_WINE, unittest
from test_files import OLD, START_ONLY, FilesTest, refused

NOBODY = 65534
DAEMON = 1
USERS = 100  # a group both may be given
ROOT = not ON_WINE and os.geteuid() == 0
LOCK = "./.plan.xml.rallyplan-lock"


@unittest.skipUnless(ROOT, "needs root on Linux, to act as other users")
class SharedFolderTest(FilesTest):
    def setUp(self):
        super().setUp()
        os.chmod(self._root, 0o755)
        self.private = os.path.join(self._root, "private.xml")
        with open(self.private, "wb") as f:
            f.write(OLD)
        os.chmod(self.private, 0o600)

    def command_as(self, uid, groups=()):
        """The program as user `uid` (with the groups `groups`) runs it; root runs it as it is."""
        if uid == 0:
            return COMMAND
        copy = os.path.join(self._root, "rallyplan")
        if not os.path.exists(copy):
            shutil.copy(COMMAND[0], copy)
        group_option = "--groups=" + ",".join(map(str, groups)) if groups else "--clear-groups"
        return ["setpriv", "--reuid=%d" % uid, "--regid=%d" % uid, group_option, copy] + COMMAND[1:]

    def run_as(self, uid, answers, *args, groups=(), umask=None):
        data = "".join(a + "\n" for a in answers).encode()
        return subprocess.run(self.command_as(uid, groups) + list(args), input=data, cwd=self.folder,
                              env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120,
                              preexec_fn=(lambda: os.umask(umask)) if umask is not None else None)

    def make_shared(self, owner=0, mode=0o1777, group=None):
        """Makes the document's folder one that everyone (or its group) may write, owned by `owner`."""
        os.chown(self.folder, owner, owner if group is None else group)
        os.chmod(self.folder, mode)

    def plant_link(self, entry, target, owner):
        os.symlink(target, self.path(entry))
        os.lchown(self.path(entry), owner, owner)


class LinksOfOthers(SharedFolderTest):
    """A link is followed in a sticky folder others may write only when it is the
    follower's own or the folder owner's."""

    # who made the link, who owns the folder, its mode, who runs: is it followed
    CASES = [
        ("another user's link in a sticky folder", NOBODY, 0, 0o1777, 0, False),
        ("the follower's own link", NOBODY, 0, 0o1777, NOBODY, True),
        ("the folder owner's link", DAEMON, DAEMON, 0o1777, 0, True),
        ("another user's link where the folder is not sticky", NOBODY, 0, 0o777, 0, True),
    ]

    def test_document_through_a_link_of_another_user(self):
        for label, link_owner, folder_owner, mode, runner, followed in self.CASES:
            with self.subTest(label):
                self.reset_folder()
                self.make_shared(folder_owner, mode)
                data = os.path.join(self._root, "data-%d" % runner)
                if not os.path.isdir(data):
                    os.mkdir(data)
                    os.chown(data, runner, runner)
                target = os.path.join(data, "target.xml")
                with open(target, "wb") as f:
                    f.write(OLD)
                os.chown(target, runner, runner)
                self.plant_link("plan.xml", target, link_owner)
                result = self.run_as(runner, ["", "New plan"] + START_ONLY[2:], "plan.xml")
                with open(target, "rb") as f:
                    saved = f.read()
                if followed:
                    self.assertEqual(0, result.returncode, result.stderr)
                    self.assertIn(b"<title>New plan</title>", saved)
                else:
                    self.assertEqual(1, result.returncode)
                    self.assertEqual(b"", result.stdout, "nothing asked")
                    reason = "'plan.xml' is another user's link in the shared folder '.', which is not followed"
                    self.assertEqual([refused(reason) % "plan.xml"], result.stderr.decode().splitlines())
                    self.assertEqual(OLD, saved)
                    self.assertEqual(["plan.xml"], os.listdir(self.folder))

    def test_sheet_through_a_link_of_another_user_in_a_chain(self):
        sheet = os.environ.get("RALLYPLAN_SHEET", os.path.join(os.path.dirname(COMMAND[0]), "rallyplan-sheet"))
        self.make_shared()
        with open(os.path.join(self._root, "event.xml"), "wb") as f:
            f.write(OLD)
        # Root's own link leads on to another user's, which leads to root's private file.
        self.plant_link("planted.html", self.private, NOBODY)
        self.plant_link("sheet.html", "planted.html", 0)
        result = subprocess.run([sheet, os.path.join(self._root, "event.xml"), "sheet.html"], cwd=self.folder,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
        self.assertEqual(1, result.returncode)
        self.assertEqual(["rallyplan-sheet: cannot write 'sheet.html': 'planted.html' is another user's "
                          "link in the shared folder '.', which is not followed; any sheet there was left "
                          "as it was"], result.stderr.decode().splitlines())
        with open(self.private, "rb") as f:
            self.assertEqual(OLD, f.read())


class FilesOfOthers(SharedFolderTest):
    def test_another_users_file_in_a_sticky_folder_is_refused_before_the_first_question(self):
        # who owns the file, who owns the folder, who runs: refused
        cases = [
            ("another user's file", NOBODY, 0, DAEMON, True),
            ("the runner's own file", DAEMON, 0, DAEMON, False),
            ("in the runner's own folder", NOBODY, DAEMON, DAEMON, False),
        ]
        for label, file_owner, folder_owner, runner, refuse in cases:
            with self.subTest(label):
                self.reset_folder()
                self.make_shared(folder_owner)
                self.write("plan.xml", OLD)
                os.chown(self.path("plan.xml"), file_owner, file_owner)
                os.chmod(self.path("plan.xml"), 0o666)
                result = self.run_as(runner, ["", "New plan"] + START_ONLY[2:], "plan.xml")
                if refuse:
                    self.assertEqual(1, result.returncode)
                    self.assertEqual(b"", result.stdout, "nothing asked")
                    reason = "it is another user's file in the shared folder '.', where only its owner may replace it"
                    self.assertEqual([refused(reason) % "plan.xml"], result.stderr.decode().splitlines())
                    self.assertEqual(OLD, self.read("plan.xml"))
                else:
                    self.assertEqual(0, result.returncode, result.stderr)
                    self.assertIn(b"<title>New plan</title>", self.read("plan.xml"))


class LocksOfOthers(SharedFolderTest):
    def test_lock_of_another_users_dead_run_is_taken_over(self):
        # A folder of the group, where its members replace each other's files.
        self.make_shared(mode=0o2775, group=USERS)
        self.write("plan.xml", OLD)
        os.chown(self.path("plan.xml"), DAEMON, USERS)
        os.chmod(self.path("plan.xml"), 0o664)  # the group edits it too
        first = subprocess.Popen(self.command_as(NOBODY, [USERS]) + ["plan.xml"], stdin=subprocess.PIPE,
                                 stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, cwd=self.folder,
                                 env=self.env, preexec_fn=lambda: os.umask(0o077))
        # Killed while it asks its first question, holding the lock.
        self.wait_for_output(first.stdout, b"Event Date?", "the first run asked nothing")
        first.kill()
        first.communicate(timeout=30)
        # The document's owner, whom the dead run of a member of its group must not lock out.
        self.assertEqual(NOBODY, os.stat(self.path(LOCK)).st_uid)
        result = self.run_as(DAEMON, ["", "New plan"] + START_ONLY[2:], "plan.xml", groups=[USERS], umask=0o077)
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertIn(b"<title>New plan</title>", self.read("plan.xml"))

    def test_lock_file_that_cannot_be_taken_says_what_to_remove(self):
        self.make_shared()
        self.write("plan.xml", OLD)
        os.chown(self.path("plan.xml"), DAEMON, DAEMON)

        def private_lock():
            self.write(LOCK, b"")
            os.chown(self.path(LOCK), NOBODY, NOBODY)
            os.chmod(self.path(LOCK), 0o600)

        def fifo():
            os.mkfifo(self.path(LOCK))

        def link():
            os.symlink("plan.xml", self.path(LOCK))

        # what is in the lock file's place, what the line on standard error says of it
        cases = [
            (private_lock, "its lock file '%s' is another user's (user ID %d) and may not be opened; "
                           "unless that user is editing the document, remove it" % (LOCK, NOBODY)),
            (fifo, "its lock file '%s' is not a regular file; remove it" % LOCK),
            (link, "its lock file '%s' is a link; remove it" % LOCK),
        ]
        for setup, reason in cases:
            with self.subTest(setup.__name__):
                if os.path.lexists(self.path(LOCK)):
                    os.remove(self.path(LOCK))
                setup()
                result = self.run_as(DAEMON, START_ONLY, "plan.xml")
                self.assertEqual(1, result.returncode)
                self.assertEqual(b"", result.stdout, "nothing asked")
                self.assertEqual([refused(reason) % "plan.xml"], result.stderr.decode().splitlines())
                self.assertEqual(OLD, self.read("plan.xml"))


class RecoveryFilesOfOthers(SharedFolderTest):
    def test_only_the_runners_own_recovery_file_is_named(self):
        self.make_shared()
        self.write("plan.xml", OLD)
        mention = " An earlier run could not save 'plan.xml'; its answers are kept in 'plan.xml.recovered'"
        for owner, named in ((0, True), (NOBODY, False)):
            with self.subTest(owner=owner):
                self.write("plan.xml.recovered", OLD)
                os.chown(self.path("plan.xml.recovered"), owner, owner)
                result = self.run_as(0, [], "plan.xml")
                self.assertEqual(0, result.returncode, result.stderr)
                self.assertEqual(named, self.console(result)[0].startswith(mention), self.console(result)[0])


class KeptAttributes(SharedFolderTest):
    def test_acl_and_extended_attributes_are_kept_and_the_group_not_widened(self):
        self.write("plan.xml", OLD)
        os.chmod(self.path("plan.xml"), 0o640)
        subprocess.run(["setfacl", "-m", "u:2000:rw,g:%d:r" % USERS, self.path("plan.xml")], check=True, timeout=60)
        subprocess.run(["setfattr", "-n", "user.origin", "-v", "club laptop", self.path("plan.xml")], check=True, timeout=60)
        before = os.stat(self.path("plan.xml"))
        acl = os.getxattr(self.path("plan.xml"), "system.posix_acl_access")
        result = self.run_rallyplan(["", "New plan"] + START_ONLY[2:], "plan.xml")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertIn(b"<title>New plan</title>", self.read("plan.xml"))
        after = os.stat(self.path("plan.xml"))
        self.assertNotEqual(before.st_ino, after.st_ino, "a new file")
        self.assertEqual(acl, os.getxattr(self.path("plan.xml"), "system.posix_acl_access"))
        self.assertEqual(b"club laptop", os.getxattr(self.path("plan.xml"), "user.origin"))
        self.assertEqual(stat.filemode(before.st_mode), stat.filemode(after.st_mode))
        listing = subprocess.run(["getfacl", "-cp", self.path("plan.xml")], stdout=subprocess.PIPE, timeout=60,
                                 check=True).stdout.decode().split()
        self.assertIn("group::r--", listing, "the group's own entry is not widened to the mask")
        self.assertIn("user:2000:rw-", listing)


if __name__ == "__main__":
    unittest.main()
