"""The event header, the start check, the early end and the two lists at the end of a run."""
from harness import FAILED_TYPE_AHEAD, SEPARATOR, RallyplanTest, load_lines, unittest

HEADER = ["12 April", "Quarry Run", "Club", "Enduro Cup", ""]


def asked(*questions):
    return [q + ":> " + FAILED_TYPE_AHEAD for q in questions]


class EarlyEnd(RallyplanTest):
    def test_empty_start_time_saves_the_header_and_asks_nothing_more(self):
        result = self.run_rallyplan(HEADER + ["", "Clubhouse", "not asked"])
        self.assertEqual(0, result.returncode)
        self.assertEqual(
            load_lines("rallyplan.xml", "Failed to open file")
            + asked("Event Date?                 ", "Event Title?                ",
                    "Which Series?               ", "Which Series?               ",
                    "Which Series?               ")
            + [SEPARATOR]
            + asked("Event Start Time [hh:mm]    ", "Where is the START check?   ")
            + [""], self.console(result))
        self.assertEqual(
            b'<?xml version="1.0" ?>\r\n'
            b'<?xml-stylesheet href="rallyplan.xsl" type="text/xsl"?>\r\n'
            b"<event>\r\n"
            b"    <header>\r\n"
            b"        <date>12 April</date>\r\n"
            b"        <title>Quarry Run</title>\r\n"
            b"        <series>Club</series>\r\n"
            b"        <series>Enduro Cup</series>\r\n"
            b"    </header>\r\n"
            b"    <checks />\r\n"
            b"</event>\r\n", self.read("rallyplan.xml"))
        self.assertIsNone(self.viewer_calls(expect_call=False))

    def test_only_the_start_check_of_a_loaded_document_goes(self):
        self.write("rallyplan.xml",
                   "<event><header/><checks><check><open>8:30</open><location>Club</location></check>"
                   "<check><distance>20</distance></check><check><distance>5</distance></check>"
                   "</checks></event>")
        self.run_rallyplan(["", "", "", "", ""])
        self.assertEqual(
            b"<event>\r\n    <header />\r\n    <checks>\r\n"
            b"        <check>\r\n            <distance>20</distance>\r\n        </check>\r\n"
            b"        <check>\r\n            <distance>5</distance>\r\n        </check>\r\n"
            b"    </checks>\r\n</event>\r\n", self.read("rallyplan.xml"))


class StartCheck(RallyplanTest):
    def test_loaded_check_label_becomes_start_and_check_1_follows(self):
        self.write("rallyplan.xml",
                   "<event><header/><checks><check><number>Check 3</number><open>9:00</open></check>"
                   "</checks></event>")
        result = self.run_rallyplan(["", "", "", "8:30", "Clubhouse", ""])
        console = self.console(result)
        at = console.index(asked("Where is the START check?   ")[0])
        self.assertEqual([SEPARATOR, " *** Check 1 ***"], console[at + 1:at + 3])
        self.assertIn(b"<check>\r\n"
                      b"            <number>Start</number>\r\n"
                      b"            <open>8:30</open>\r\n"
                      b"            <location>Clubhouse</location>\r\n"
                      b"        </check>\r\n", self.read("rallyplan.xml"))


class Lists(RallyplanTest):
    def test_fuel_dumps_and_tts_of_a_loaded_document(self):
        self.write("rallyplan.xml",
                   "<event><header/><checks><check><open>8:30</open></check></checks>"
                   "<fuel-location><fuel>1</fuel><location>Gate</location></fuel-location>"
                   "<fuel-location><fuel>2</fuel><location>Farm</location></fuel-location>"
                   "<tt-location><tt>1</tt><location>Loop</location></tt-location>"
                   "</event>")
        result = self.run_rallyplan(["", "", "", "8:30", "", "",
                                     "1", "Quarry gate", "",
                                     "1", "4", "", "Loop", "7", "", "", ""])
        self.assertEqual(0, result.returncode)
        console = self.console(result)
        at = console.index(asked("How far to this check [km]? ")[0])
        self.assertEqual(
            [SEPARATOR] + asked("Enter Fuel Dump number      ", "Identify fuel dump to rider ",
                                "Enter Fuel Dump number      ")
            + [SEPARATOR] + asked(*["Enter TT number    "] * 3 + ["Describe this TT   "]
                                  + ["Enter TT number    "] * 2 + ["Describe this TT   "]
                                  + ["Enter TT number    "]), console[at + 1:-1])
        document = self.read("rallyplan.xml")
        self.assertEqual(
            b"    <fuel-location>\r\n"
            b"        <fuel>1</fuel>\r\n"
            b"        <location>Quarry gate</location>\r\n"
            b"    </fuel-location>\r\n"
            b"    <tt-location>\r\n"
            b"        <tt>1</tt>\r\n"
            b"        <location>Loop</location>\r\n"
            b"        <tt>4</tt>\r\n"
            b"    </tt-location>\r\n"
            b"</event>\r\n", document[document.index(b"    <fuel-location>"):])


if __name__ == "__main__":
    unittest.main()
