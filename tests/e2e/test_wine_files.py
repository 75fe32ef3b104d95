"""The Windows build's files under Wine: one lock for every name Windows has for one
file, and paths past the 260 characters of MAX_PATH."""
import os
import subprocess

from harness import ON_WINE, RallyplanTest, Terminal, unittest, windows_path

STORED = b"<event><header><title>Old plan</title></header><checks/></event>"
SHEET = os.environ.get("RALLYPLAN_SHEET", "").split()
BEING_EDITED = "Could not edit '%s': it is being edited by another run; nothing was asked or written."


@unittest.skipUnless(ON_WINE, "needs the Windows build under Wine")
class OneLockPerFile(RallyplanTest):
    def test_a_second_run_on_any_form_of_the_name_is_refused(self):
        name = "ev plan.xml"
        self.write(name, STORED)
        first = Terminal(self, name, raw=True)
        first.expect("Event Date?", timeout=60)
        full = windows_path(self.path(name))
        # The trailing dots and blanks every file call drops, another case, the full path, the other separator, the \\?\ form.
        forms = [name + ".", name + " ", name + " . .", name.upper(), full, full.replace("\\", "/"),
                 "\\\\?\\" + full, ".\\" + name]
        for form in forms:
            with self.subTest(form=form):
                second = self.run_rallyplan(["", "Second"], form)
                self.assertEqual(1, second.returncode, second.stdout.decode())
                self.assertEqual(BEING_EDITED % form, second.stderr.decode().strip())
                self.assertEqual(b"", second.stdout)
        self.assertEqual(STORED, self.read(name))
        first.send("\r")
        first.expect("Event Title?", timeout=30)
        first.send("\x1a\r")  # Ctrl-Z Enter: input ends, everything is kept and saved
        self.assertEqual(0, first.finish(timeout=60))
        self.assertIn(b"<title>Old plan</title>", self.read(name))
        self.assertEqual([name], os.listdir(self.folder), "one document, no other file")


@unittest.skipUnless(ON_WINE, "needs the Windows build under Wine")
class LongPaths(RallyplanTest):
    def deep_document(self, length):
        """Makes the folders for a document whose full Windows path has `length` characters;
        returns its path relative to the test's folder."""
        start = len(windows_path(self.folder)) + 1
        name = "plan.xml"
        parts, room = [], length - start - len(name)
        while room > 0:
            part = min(room - 1, 100)  # each folder with its separator
            if part < 1:
                parts[-1] += "x"
                break
            parts.append(("d%d" % len(parts)).ljust(part, "e"))
            room -= part + 1
        relative = os.path.join(*parts, name)
        self.assertEqual(length, len(windows_path(self.path(relative))))
        os.makedirs(os.path.dirname(self.path(relative)))
        return relative

    def test_documents_past_max_path_are_planned_and_saved(self):
        for length in (240, 250, 300):
            with self.subTest(length=length):
                relative = self.deep_document(length)
                self.write(relative, STORED)
                # By the full path, and by the name relative to the current folder.
                for name in (windows_path(self.path(relative)), relative.replace("/", "\\")):
                    result = self.run_rallyplan(["", "Plan %d" % len(name)], name)
                    self.assertEqual(0, result.returncode, result.stderr.decode())
                    self.assertIn(("<title>Plan %d</title>" % len(name)).encode(), self.read(relative))
                    self.assertEqual(["plan.xml"], os.listdir(os.path.dirname(self.path(relative))))
                # rallyplan-sheet on the same path, and refusing to write over the document
                # when the sheet is named by another form of the document's name.
                full = windows_path(self.path(relative))
                made = subprocess.run(SHEET + [full], cwd=self.folder, env=self.env, stdout=subprocess.PIPE,
                                      stderr=subprocess.PIPE, timeout=120)
                self.assertEqual(0, made.returncode, made.stderr.decode())
                self.assertTrue(os.path.exists(self.path(relative)[:-len(".xml")] + ".html"))
                document = self.read(relative)
                refused = subprocess.run(SHEET + [full, full[:-len("plan.xml")] + "PLAN.XML"], cwd=self.folder,
                                         env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
                self.assertEqual(1, refused.returncode, refused.stderr.decode())
                self.assertEqual(document, self.read(relative))

    def test_the_viewer_is_handed_the_sheet_in_the_usual_form(self):
        # The \\?\ form, and paths past MAX_PATH, which the shell knows by their short names.
        cases = [("plan.xml", lambda relative: "\\\\?\\" + windows_path(self.path(relative)))]
        cases += [(self.deep_document(length), lambda relative: relative.replace("/", "\\"))
                  for length in (259, 300, 1000)]
        for relative, name_of in cases:
            with self.subTest(name_of(relative)):
                if os.path.exists(self.viewer_log):
                    os.remove(self.viewer_log)
                self.write(relative, STORED)
                result = self.run_rallyplan(["", "Plan", "", "8:30", "", ""], name_of(relative))
                self.assertEqual((0, b""), (result.returncode, result.stderr))
                self.assertShown(relative[:-len(".xml")] + ".html")

    def test_a_sheet_the_shell_cannot_be_handed_is_said_where_it_is(self):
        # Folders of eight characters, their own short names: past MAX_PATH in every form.
        relative = os.path.join(*["d%07d" % i for i in range(40)], "plan.xml")
        os.makedirs(os.path.dirname(self.path(relative)))
        self.write(relative, STORED)
        name = relative.replace("/", "\\")
        result = self.run_rallyplan(["", "Plan", "", "8:30", "", ""], name)
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual("No viewer could be started; the route sheet is in '%s.html'." % name[:-len(".xml")],
                         result.stderr.decode().strip())
        self.assertTrue(os.path.exists(self.path(relative[:-len(".xml")] + ".html")))
        self.assertIsNone(self.viewer_calls(expect_call=False))

    def test_a_name_too_long_is_said_to_be_so(self):
        # Past the 255 characters of a file name, and past the 255 bytes of the Unix
        # side under Wine (Cyrillic: two bytes each) while within 255 characters.
        cases = [("a" * 256 + ".xml", "its name is too long: 260 characters, where a file name may have 255"),
                 ("\u0416" * 200 + ".xml", "its name is too long for the file system")]
        for name, reason in cases:
            with self.subTest(reason):
                result = self.run_rallyplan(["", "Plan"], name)
                self.assertEqual(1, result.returncode)
                self.assertEqual(b"", result.stdout)
                self.assertEqual("Could not edit '%s': %s; nothing was asked or written." % (name, reason),
                                 result.stderr.decode().strip())
                self.assertEqual([], os.listdir(self.folder))


if __name__ == "__main__":
    unittest.main()
