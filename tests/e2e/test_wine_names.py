"""Document names and folders in every language on the Windows build: the command line,
the files, the viewer and the route sheet all reach the file named, whatever the ANSI
code page (1252 here) holds of its name. Piped output stays UTF-8, byte for byte."""
import os
import subprocess

from harness import ON_WINE, RallyplanTest, unittest, windows_path

SHEET = os.environ.get("RALLYPLAN_SHEET", "").split()

# How each name is given: as it stands (relative to the current folder), or as the
# full path that dragging the file from Explorer onto the console gives.
RELATIVE, FULL = "relative", "full"
CASES = [
    ("Z\u00fcrich caf\u00e9 \u00e0 la carte.xml", RELATIVE),  # Latin with diacritics
    ("T\u0159ebo\u0148.xml", RELATIVE),  # Czech, which 1252 best-fits to Trebon.xml
    ("\u0422\u0440\u0430\u0441\u0441\u0430.xml", RELATIVE),  # Cyrillic, which it turns into ?
    ("\u0394\u03b9\u03b1\u03b4\u03c1\u03bf\u03bc\u03ae.xml", RELATIVE),  # Greek
    ("\u6797\u9053\u30b3\u30fc\u30b9.xml", RELATIVE),  # CJK
    ("\U0001F3CD rally.xml", RELATIVE),  # emoji, beyond 16 bits
    ("\u0422\u0440\u0430\u0441\u0441\u044b/hill.xml", FULL),  # a folder in Cyrillic
    ("\u0141ukasz/hill.xml", FULL),
    ("\u0395\u03bb\u03bb\u03ac\u03b4\u03b1/\u6797\u9053 \U0001F3CD.xml", RELATIVE),
]
STORED = ("<event><header><date>2027</date><title>Old plan</title></header>"
          "<checks><check><open>8:30</open><location>N\u00e1m\u011bst\u00ed</location></check></checks></event>")


@unittest.skipUnless(ON_WINE, "needs the Windows build under Wine")
class Names(RallyplanTest):
    def test_every_name_reaches_its_own_file_and_its_sheet(self):
        for entry, form in CASES:
            with self.subTest(entry):
                folder = os.path.dirname(self.path(entry))
                os.makedirs(folder, exist_ok=True)
                before = set(os.listdir(folder))
                self.write(entry, STORED)
                name = windows_path(self.path(entry)) if form == FULL else entry
                # A date and a title typed, then the end of input: the rest is kept.
                result = self.run_rallyplan(["Z\u00fcrich \u0160umava \u0420 \u20ac5 2", "New plan"], name)
                self.assertEqual(0, result.returncode, result.stderr.decode() + result.stdout.decode())
                console = self.console(result)
                self.assertNotIn("'. Creating.", console, "the document was there")
                # What the program prints itself comes out as the UTF-8 of the text.
                self.assertIn("Where is the START check?   :> N\u00e1m\u011bst\u00ed", console)
                document = self.read(entry).decode()
                self.assertIn("<title>New plan</title>", document)
                self.assertIn("<date>Z\u00fcrich \u0160umava \u0420 \u20ac5 2</date>", document)
                # The run writes the route sheet beside the document and shows it.
                sheet_entry = entry[:-len(".xml")] + ".html"
                self.assertEqual(before | {os.path.basename(entry), os.path.basename(sheet_entry)},
                                 set(os.listdir(folder)), "no other file made, nothing left behind")
                self.assertShown(sheet_entry)
                os.unlink(self.viewer_log)
                os.unlink(self.path(sheet_entry))

                made = subprocess.run(SHEET + [name], cwd=self.folder, env=self.env, stdout=subprocess.PIPE,
                                      stderr=subprocess.PIPE, timeout=120)
                self.assertEqual(0, made.returncode, made.stderr.decode() + made.stdout.decode())
                sheet = name[:-len(".xml")] + ".html"
                self.assertEqual("Route sheet written to '%s'." % sheet, made.stdout.decode().strip())
                with open(self.path(entry)[:-len(".xml")] + ".html", encoding="utf-8") as f:
                    self.assertIn("New plan", f.read())

    def test_a_refusal_names_the_document_in_utf8(self):
        name = "\u0422\u0440\u0430\u0441\u0441\u0430 \u6797\u9053.xml"
        os.mkdir(self.path(name))
        result = self.run_rallyplan([], name)
        self.assertEqual(1, result.returncode)
        self.assertEqual("Could not edit '%s': it is not a regular file; nothing was asked or written." % name,
                         result.stderr.decode().strip())


if __name__ == "__main__":
    unittest.main()
