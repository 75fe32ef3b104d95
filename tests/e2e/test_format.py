"""The written form of the event document, and answers or faults that must not lose it."""
import glob
import os
import resource
import signal
import subprocess

from harness import ON_WINE, RallyplanTest, Terminal, load_lines, only_on_linux, stored_plan, unittest

SAMPLE_ANSWERS = [
    "12 April", "Quarry Run", "Club", "", "8:30", "Clubhouse",
    "20", "30", "40", "Quarry gate", "1", "after", "Forest tracks", "1", "", "", "Juniors",
    "", "1", "Car park at the quarry gate", "", "1", "", "Loop behind the quarry", "",
]

# The document those answers make, as rallyplan writes it: CR LF line ends.
SAMPLE = stored_plan("sample.xml").replace(b"\n", b"\r\n")

TITLE_QUESTION = "Event Title?                :> "
STYLESHEET = b'<?xml-stylesheet href="rallyplan.xsl" type="text/xsl"?>'


def title_only(title):
    """Answers that store `title` and take the early end."""
    return b"\n" + title + b"\n\n\n\n"


class WrittenForm(RallyplanTest):
    def test_sample_byte_for_byte_and_kept_through_the_next_run(self):
        self.run_rallyplan(SAMPLE_ANSWERS)
        self.assertEqual(SAMPLE, self.read("rallyplan.xml"))
        result = self.run_rallyplan("")
        self.assertEqual(SAMPLE, self.read("rallyplan.xml"), "no second declaration or stylesheet")
        self.assertNotIn("Could not load", result.stdout.decode())

    def test_byte_order_mark_is_written_back_only_when_it_was_there(self):
        for mark in (b"\xef\xbb\xbf", b""):
            with self.subTest(mark=mark):
                self.write("rallyplan.xml", mark + STYLESHEET + b"\n<event><header/><checks/></event>")
                self.run_rallyplan("")
                self.assertTrue(self.read("rallyplan.xml").startswith(mark + STYLESHEET + b"\r\n<event>\r\n"))

    def test_answers_come_back_as_typed(self):
        cases = [
            (b"Fish & Chips", b"Fish &amp; Chips", "Fish & Chips"),
            (b"Quarry  Run", b"Quarry  Run", "Quarry Run"),  # inner blanks: one on reading
            (b"&#x41; <b>", b"&amp;#x41; &lt;b&gt;", "&#x41; <b>"),
            (b"say \"hi\" 'x'", b"say &quot;hi&quot; &apos;x&apos;", "say \"hi\" 'x'"),
            (b"tab\there", b"tab&#x09;here", "tab\there"),
        ]
        for typed, written, read_back in cases:
            with self.subTest(typed=typed):
                if os.path.exists(self.path("rallyplan.xml")):
                    os.unlink(self.path("rallyplan.xml"))
                self.run_rallyplan(title_only(typed))
                self.assertIn(b"<title>" + written + b"</title>", self.read("rallyplan.xml"))
                result = self.run_rallyplan("")
                self.assertIn(TITLE_QUESTION + read_back, self.console(result))


class HostileAnswers(RallyplanTest):
    CASES = [
        # typed, stored
        (b"Caf\xe9", "Caf\u00e9"),                      # Windows-1252 right before the end tag
        (b"\x80\xbf lone", "\u20ac\u00bf lone"),          # lone continuation bytes
        (b"\x1b[31mred\x1b[0m", "[31mred[0m"),          # an escape sequence
        (b"bell\x07", "bell"),
        (b"&#x", "&#x"),
        (b"&#xZZ;", "&#xZZ;"),
        (b"]]>", "]]>"),
        (b"a\r\x00b", "ab"),
        (b"\xef\xbf\xbe\xef\xbf\xbfnon", "non"),        # U+FFFE and U+FFFF
        ("r\u00e9sum\u00e9 \u2713 \U0001F3CD".encode(), "r\u00e9sum\u00e9 \u2713 \U0001F3CD"),
        (b"x" + "\u00e9".encode() * 60, "x" + "\u00e9" * 49),  # 100 bytes end inside a character
        (b"\xed\xa0\x80 \xc0\xaf", "\u00ed\u00a0\u20ac \u00c0\u00af"),  # surrogate, overlong
    ]

    def test_each_answer_saves_a_file_that_loads_again(self):
        for typed, stored in self.CASES:
            with self.subTest(typed=typed):
                if os.path.exists(self.path("rallyplan.xml")):
                    os.unlink(self.path("rallyplan.xml"))
                self.assertEqual(0, self.run_rallyplan(title_only(typed)).returncode)
                lint = subprocess.run(["xmllint", "--noout", self.path("rallyplan.xml")],
                                      stderr=subprocess.PIPE, timeout=60)
                self.assertEqual(0, lint.returncode, lint.stderr)
                result = self.run_rallyplan("")
                self.assertNotIn("Could not load", result.stdout.decode())
                self.assertIn(TITLE_QUESTION + stored, result.stdout.decode("utf-8"))


def titled(title, head=b'<?xml version="1.0" ?>\r\n' + STYLESHEET + b"\r\n"):
    """A document whose title, on line 5 from column 16, is `title`."""
    return head + b"<event>\r\n    <header>\r\n        <title>" + title + b"</title>\r\n    </header>\r\n</event>\r\n"


def nested(depth):
    return b"<event>" + b"<a>" * (depth - 1) + b"</a>" * (depth - 1) + b"</event>"


def declared(encoding, title):
    return titled(title, b'<?xml version="1.0" encoding="%s"?>\r\n' % encoding)


UTF8_DECLARATION = b'<?xml version="1.0" encoding="UTF-8" ?>\r\n'
NOT_WELL_FORMED = "Error document is not well-formed XML."
NOT_READ_WHOLE = "Error document not read whole."
CANNOT_CONVERT = "Error converting the document to UTF-8."
TOO_DEEP = "Error document nested too deeply."
PI_HOLDS_GREATER = "a processing instruction holding '>' cannot be read by this program"


class HostileFiles(RallyplanTest):
    """Files an organiser may hold: each either loads whole, or is kept aside with the place
    of its first fault. Whichever, the saved file is XML."""
    CASES = [
        # the file, then either its load error and "line, column: fault", or None and a
        # piece of the saved file that shows it was read whole
        (titled(b"AT&T Enduro"), NOT_WELL_FORMED, "5, column 20: EntityRef: expecting ';'"),
        (titled(b"A&#0;B"), NOT_WELL_FORMED, "5, column 21: xmlParseCharRef: invalid xmlChar value 0"),
        (titled(b"A&#x;B"), NOT_WELL_FORMED, "5, column 21: xmlParseCharRef: invalid xmlChar value 0"),
        (titled(b"&#x1;"), NOT_WELL_FORMED, "5, column 21: xmlParseCharRef: invalid xmlChar value 1"),
        (titled(b"&#xD800;"), NOT_WELL_FORMED,
         "5, column 24: xmlParseCharRef: invalid xmlChar value 55296"),
        (titled(b"&#x110000;"), NOT_WELL_FORMED,
         "5, column 26: xmlParseCharRef: character reference out of bounds"),
        (titled(b"&#xFFFE;"), NOT_WELL_FORMED,
         "5, column 24: xmlParseCharRef: invalid xmlChar value 65534"),
        (titled(b"x", b'<?xml version="1.0" ?>\nStray words\n'), NOT_WELL_FORMED,
         "2, column 1: Start tag expected, '<' not found"),
        # The first of two faults: the one the conformance check finds before the scan's.
        (b"<event><title>AT&T</title><?note a>b?></event>", NOT_WELL_FORMED,
         "1, column 19: EntityRef: expecting ';'"),
        (b"<event><open>8:30</event>", "Error reading end tag.",
         "1, column 26: Opening and ending tag mismatch: open line 1 and event"),
        # An entity that no declaration in the file names.
        (titled(b"&nbsp;", b'<!DOCTYPE event SYSTEM "event.dtd">\n'), NOT_WELL_FORMED,
         "4, column 22: Entity 'nbsp' not defined"),
        # Well-formed, but TinyXML would read them only in part.
        (titled(b"x", b'<?xml version="1.0" ?>\n<?xml-stylesheet href="rallyplan.xsl" title="a>b"?>\n'),
         NOT_READ_WHOLE, "2, column 1: " + PI_HOLDS_GREATER),
        (b"\xef\xbb\xbf<?xml-stylesheet href='a>b'?><event/>", NOT_READ_WHOLE, "1, column 1: " + PI_HOLDS_GREATER),
        (b"<event><header><?note a>b?></header></event>", NOT_READ_WHOLE, "1, column 16: " + PI_HOLDS_GREATER),
        (titled(b"&a;", b'<!DOCTYPE event [<!ENTITY a "b">]>\r\n'), NOT_READ_WHOLE,
         "1, column 1: a document type declaration with an internal subset or a quoted '>' "
         "cannot be read by this program"),
        (b"<:event><header/></:event>", NOT_READ_WHOLE,
         "1, column 1: an element whose name begins with ':' cannot be read by this program"),
        (nested(40000), TOO_DEEP, "1, column 773: elements are nested deeper than 256 levels"),
        (nested(257), TOO_DEEP, "1, column 773: elements are nested deeper than 256 levels"),
        # Another encoding: converted, and saved as UTF-8 that says so.
        (declared(b"ISO-8859-1", b"Gr\xfcn"), None, UTF8_DECLARATION + b"<event>"),
        (declared(b"ISO-8859-1", b"Gr\xfcn"), None, "<title>Gr\u00fcn</title>".encode()),
        (declared(b"windows-1252", b"\x80 5"), None, "<title>\u20ac 5</title>".encode()),
        (declared(b"iso-8859-2", b"\xa9koda"), None, "<title>\u0160koda</title>".encode()),
        (declared(b"KOI8-R", b"\xf2\xd5\xd3"), None, "<title>\u0420\u0443\u0441</title>".encode()),
        (declared(b"utf-8", b"Gr\xc3\xbcn"), None, b'encoding="utf-8" ?>\r\n'),
        # UTF-16, as Notepad saves "Unicode", is known by its first bytes.
        (b"\xff\xfe" + declared(b"UTF-16", "Gr\u00fcn".encode()).decode().encode("utf-16-le"), None,
         UTF8_DECLARATION + b"<event>"),
        (b"\xfe\xff" + "<event><title>\u0160 \U0001F3CD</title></event>".encode("utf-16-be"), None,
         "<title>\u0160 \U0001F3CD</title>".encode()),
        (declared(b"UTF-16", "Gr\u00fcn".encode()).decode().encode("utf-16-le"), None,
         "<title>Gr\u00fcn</title>".encode()),
        (declared(b"UTF-16", "Gr\u00fcn".encode()).decode().encode("utf-16-be"), None,
         "<title>Gr\u00fcn</title>".encode()),
        (b"\xff\xfe" + "<event><title>ab".encode("utf-16-le") + b"\x00\xdc", CANNOT_CONVERT,
         "1, column 17: these bytes are no character in the encoding 'UTF-16'"),
        (declared(b"no-such-code", b"x"), CANNOT_CONVERT,
         "1, column 31: there is no conversion to UTF-8 from the encoding 'no-such-code'"),
        (declared(b"Shift_JIS", b"\x82\xa0 \xfe"), CANNOT_CONVERT,
         "4, column 18: these bytes are no character in the encoding 'Shift_JIS'"),
        (declared(b"US-ASCII", b"Gr\xfcn"), CANNOT_CONVERT,
         "4, column 18: these bytes are no character in the encoding 'US-ASCII'"),
        # These load whole.
        (nested(256), None, b"\r\n" + b"    " * 255 + b"<a />\r\n"),
        (b"<event><?xml-note x?><header/></event>\n<?XML-after y?>", None,
         b"<event>\r\n    <?xml-note x?>\r\n    <header />" ),
        (b'<!DOCTYPE event SYSTEM "event.dtd">\n<event><title a="x>y">&#xE9;&amp;</title></event>', None,  # no declaration: UTF-8
         '<!DOCTYPE event SYSTEM "event.dtd">\r\n<event>\r\n    <title a="x&gt;y">\u00e9&amp;</title>'.encode()),
    ]

    def test_each_file_loads_whole_or_is_kept_with_its_first_fault(self):
        for data, error, shown in self.CASES:
            with self.subTest(data=data[:100]):
                for name in os.listdir(self.folder):
                    os.unlink(self.path(name))
                self.write("rallyplan.xml", data)
                result = self.run_rallyplan("")
                self.assertEqual(0, result.returncode, result.stderr)
                saved = self.read("rallyplan.xml")
                lint = subprocess.run(["xmllint", "--noout", self.path("rallyplan.xml")],
                                      stderr=subprocess.PIPE, timeout=60)
                self.assertEqual(0, lint.returncode, lint.stderr)
                if error is None:
                    self.assertNotIn("Could not load", result.stdout.decode())
                    self.assertIn(shown, saved)
                    continue
                self.assertEqual(load_lines("rallyplan.xml", error) + [
                    " The first fault is at line %s." % shown,
                    " The file that could not be read is kept as 'rallyplan.xml.unreadable'."],
                    self.console(result)[:5])
                self.assertEqual(data, self.read("rallyplan.xml.unreadable"))


class OtherEncoding(RallyplanTest):
    """A document in Latin-1: what is typed into it and what it held come back alike."""
    LATIN1 = declared(b"ISO-8859-1", b"Caf\xe9 Gr\xfcn")

    def test_typed_answer_and_stored_text_read_back_piped(self):
        self.write("rallyplan.xml", self.LATIN1)
        self.assertEqual(0, self.run_rallyplan("M\u00fcller\n").returncode)
        # Input ends at once: every value is kept as it was read.
        result = self.run_rallyplan("")
        self.assertNotIn("Could not load", result.stdout.decode())
        self.assertIn(TITLE_QUESTION + "Caf\u00e9 Gr\u00fcn", self.console(result))
        saved = self.read("rallyplan.xml")
        self.assertTrue(saved.startswith(UTF8_DECLARATION), saved)
        self.assertIn("<date>M\u00fcller</date>".encode(), saved)

    @only_on_linux
    def test_enter_keeps_stored_text_on_a_terminal(self):
        self.write("rallyplan.xml", self.LATIN1)
        term = Terminal(self)
        term.expect("Event Date?                 :> ")
        term.send("M\u00fcller\r")
        # The screen is read byte by byte: UTF-8 text shows as its bytes.
        term.expect(TITLE_QUESTION + "Caf\u00e9 Gr\u00fcn".encode().decode("latin-1"))
        term.send(b"\r\x04")
        self.assertEqual(0, term.finish())
        saved = self.read("rallyplan.xml")
        self.assertTrue(saved.startswith(UTF8_DECLARATION), saved)
        self.assertIn("<date>M\u00fcller</date>".encode(), saved)
        self.assertIn("<title>Caf\u00e9 Gr\u00fcn</title>".encode(), saved)


class Faults(RallyplanTest):
    START_ONLY = ["", "", "", "8:30", "", ""]

    def test_unreadable_file_is_kept_beside_the_new_one(self):
        broken = [b"<event><header><date>d</date></header><checks><check>", b"\x00\x01 not xml"]
        for i, data in enumerate(broken):
            self.write("rallyplan.xml", data)
            result = self.run_rallyplan(self.START_ONLY)
            kept = "rallyplan.xml.unreadable" + ("" if i == 0 else "-2")
            self.assertEqual(" The file that could not be read is kept as '%s'." % kept,
                             self.console(result)[4])
            self.assertEqual(data, self.read(kept))
            # The new document starts empty: nothing of the broken one is in it.
            self.assertNotIn(b"<date>", self.read("rallyplan.xml"))
        self.assertEqual(broken[0], self.read("rallyplan.xml.unreadable"))

    def test_save_failing_half_way_leaves_the_old_file_whole(self):
        self.write("rallyplan.xml", SAMPLE)
        os.chmod(self.path("rallyplan.xml"), 0o640)

        def small_file_limit():
            resource.setrlimit(resource.RLIMIT_FSIZE, (300, 300))
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)

        result = self.run_rallyplan(["Changed"], preexec_fn=small_file_limit)
        self.assertEqual(1, result.returncode)
        self.assertIn("Could not save 'rallyplan.xml': " + ("" if ON_WINE else "File too large"),
                      result.stderr.decode())
        self.assertEqual(SAMPLE, self.read("rallyplan.xml"))
        self.assertEqual(["rallyplan.xml"], os.listdir(self.folder), "no temporary file left")
        self.assertIsNone(self.viewer_calls(expect_call=False))
        # A save that works keeps the file's permission bits.
        self.assertEqual(0, self.run_rallyplan(["Changed"]).returncode)
        if not ON_WINE:  # Windows has attributes, not permission bits
            self.assertEqual(0o640, os.stat(self.path("rallyplan.xml")).st_mode & 0o777)
        self.assertIn(b"<date>Changed</date>", self.read("rallyplan.xml"))


if __name__ == "__main__":
    unittest.main()
