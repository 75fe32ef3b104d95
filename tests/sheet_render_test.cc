// rallyplan-sheet's own renderer against the stylesheet through libxslt: the same
// bytes for every document of a corpus and every set of options.
#include "sheet/sheet_render.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "sheet/sheet.h"
#include "sheet_documents.h"

namespace {

// Builds a corpus of event documents and renders it under many option sets, comparing RenderSheet
// with what StylesheetSheet makes of the same bytes. Small builders put together the XML, corpus
// functions return named documents, and ExpectSameSheets runs both renderers over documents and
// sets and reports the differences. The comparison, the stored plans and the raw bytes are left
// out on Windows; there the last two tests still check that sheets are made, that broken XML is
// refused and that declared encodings are converted. A document's name serves the failure
// messages, while its text is passed to the renderers as raw bytes.
struct Document {
  std::string name;
  std::string text;
};

// The tables below fill this by position, so the order of the fields matters: in "--rows 5
// --first-row 1 --late 60" the values 5, 1, 60 are rows, first_row and late, and the 5, 80, 60
// after them are the warning thresholds. A `rows` of -1 goes with the sets that name no --rows.
// `name` is only a label for messages and is not parsed, so it must be kept in step with the
// values by hand.
struct OptionSet {
  const char* name;
  int rows, first_row, late, min_gap, fuel_range, max_speed;
  bool csv;
};

// What the command line can ask for: each row set, its late limit and first
// row; the thresholds of the warnings at their ends and beside the findings of
// the plans; CSV with and without rows.
constexpr OptionSet kOptionSets[] = {
    {"defaults", -1, 0, 60, 5, 80, 60, false},
    {"--rows 0", 0, 0, 60, 5, 80, 60, false},
    {"--rows 1", 1, 0, 60, 5, 80, 60, false},
    {"--rows 1 --first-row 1", 1, 1, 60, 5, 80, 60, false},
    {"--rows 5 --late 30", 5, 0, 30, 5, 80, 60, false},
    {"--rows 5 --first-row 1 --late 60", 5, 1, 60, 5, 80, 60, false},
    {"--rows 12 --first-row 1 --late 0", 12, 1, 0, 5, 80, 60, false},
    {"--min-gap 0 --fuel-range 1 --max-speed 1", -1, 0, 60, 0, 1, 1, false},
    {"--min-gap 21 --fuel-range 39 --max-speed 25", -1, 0, 60, 21, 39, 25, false},
    {"--fuel-range 200 --min-gap 1000 --max-speed 1000", -1, 0, 60, 1000, 200, 1000, false},
    {"--csv", -1, 0, 60, 5, 80, 60, true},
    {"--csv --rows 3 --first-row 1", 3, 1, 60, 5, 80, 60, true},
    {"--csv --rows 0 --late 30 --min-gap 21", 0, 0, 30, 21, 80, 60, true},
};

// The sets for the largest documents, whose sheets take longest to make.
constexpr OptionSet kFewOptionSets[] = {
    {"defaults", -1, 0, 60, 5, 80, 60, false},
    {"--rows 3 --late 30", 3, 0, 30, 5, 80, 60, false},
    {"--csv --rows 3 --first-row 1", 3, 1, 60, 5, 80, 60, true},
};

// Starts from a default SheetOptions, so an option that OptionSet does not carry keeps its
// default.
SheetOptions OptionsOf(const OptionSet& set) {
  SheetOptions options;
  options.rows = set.rows;
  options.first_row = set.first_row;
  options.late = set.late;
  options.min_gap = set.min_gap;
  options.fuel_range = set.fuel_range;
  options.max_speed = set.max_speed;
  options.csv = set.csv;
  return options;
}

// ----- The corpus -----

std::string Element(const char* name, const std::string& text) {
  return std::string("<") + name + ">" + XmlText(text) + "</" + name + ">";
}

// `inside` is inserted as it stands and must already be XML.
std::string Event(const std::string& inside) {
  return "<?xml version=\"1.0\" ?>\n<?xml-stylesheet href=\"rallyplan.xsl\" type=\"text/xsl\"?>\n"
         "<event>" + inside + "</event>\n";
}

std::string Header(const std::string& title = "Plan") {
  return "<header>" + Element("date", "3 May") + Element("title", title) + "</header>";
}

// The check without distance, average and time that the schedules set out from; `open` is escaped,
// so awkward start times can be passed in.
std::string Start(const std::string& open = "8:00") {
  return "<check>" + Element("open", open) + "<location>Clubhouse</location><number>Start</number></check>";
}

// A check as rallyplan writes it, with `more` (elements) after its location.
std::string Check(int i, const std::string& distance, const std::string& average,
                  const std::string& time, const std::string& open, const std::string& more = "") {
  // Nothing here is calculated: callers give distance, average, time and opening time separately,
  // which lets a document contradict itself. `more` goes in unescaped.
  return "<check>" + Element("distance", distance) + Element("number", "Check " + std::to_string(i)) +
         Element("average", average) + Element("time", time) + Element("open", open) +
         Element("location", "Point " + std::to_string(i)) + more + "</check>";
}

// Defines fuel dump 1 and TT 1, the two numbers SoundChecks refers to; a plan with those checks
// but without these lists has references that lead nowhere.
std::string Lists() {
  return "<fuel-location><fuel>1</fuel><location>Dump 1</location></fuel-location>"
         "<tt-location><tt>1</tt><location>Test 1</location></tt-location>";
}

// Four sound checks of 20 km at 30 km/h from 8:00.
std::string SoundChecks() {
  // The figures agree with one another: 20 km at 30 km/h take 40 minutes, so the checks open at
  // 08:40, 09:20, 10:00 and 10:40, and the finish gives their sums, 02:40 and 80 km. Changing one
  // value means changing those that follow from it.
  return Check(1, "20", "30", "40", "08:40") + Check(2, "20", "30", "40", "09:20", "<fuel position=\"after\">1</fuel>") +
         Check(3, "20", "30", "40", "10:00", "<description><tt>1</tt></description>") +
         Check(4, "20", "30", "40", "10:40", "<finish><grade>A</grade><time>02:40</time><distance>80</distance></finish>");
}

// `start` is a whole check element, not a time, so a caller can also pass one that lacks parts.
std::string Plan(const std::string& checks, const std::string& start = Start()) {
  return Event(Header() + "<checks>" + start + checks + "</checks>" + Lists());
}

// Documents with missing, empty, repeated or misplaced parts.
std::vector<Document> OddShapes() {
  // Where an element comes twice the two values differ, such as distance 10 and 99, so picking the
  // other one changes the sheet. In the entity declarations `&#38;#38;` is expanded once when the
  // entity is declared and again when it is used, which leaves a plain ampersand in the text. The
  // ISO-8859-1 document holds single bytes above 0x7F that are not valid UTF-8, so its declaration
  // has to be obeyed.
  return {
      {"no checks", Event(Header() + "<checks/>" + Lists())},
      {"no checks element", Event(Header())},
      {"only a start", Event(Header() + "<checks>" + Start() + "</checks>")},
      {"only a start, without open or location", Event(Header() + "<checks><check/></checks>")},
      {"no header", Event("<checks>" + Start() + SoundChecks() + "</checks>" + Lists())},
      {"empty root", "<event/>"},
      {"empty header and title of blanks", Event("<header><title>  </title><date/></header><checks>" +
                                                 Start() + "</checks>")},
      {"other root, missing elements",
       "<rally><checks><check/><check><distance>x</distance></check>"
       "<check><location>Somewhere</location><distance>5</distance></check>"
       "</checks><tt-location><location>No number</location></tt-location></rally>"},
      {"root in a namespace", "<event xmlns=\"urn:rallyplan\">" + Header() + "<checks>" + Start() +
                                  SoundChecks() + "</checks></event>"},
      {"empty elements",
       Plan("<check><distance/><number/><average></average><time> </time><open/><location/>"
            "<fuel/><description/><finish/></check>"
            "<check><distance>10</distance><fuel position=\"\"></fuel><description><general/><tt/>"
            "<warning/></description><finish><grade/></finish></check>")},
      {"elements twice",
       Plan("<check><distance>10</distance><distance>99</distance><number>Check 1</number>"
            "<number>Check X</number><average>30</average><average>5</average><time>20</time>"
            "<time>7</time><open>08:20</open><open>11:11</open><location>A</location>"
            "<location>B</location><fuel position=\"after\">1</fuel><fuel position=\"before\">2</fuel>"
            "<description><general>G1</general><general>G2</general><tt>1</tt></description>"
            "<description><tt>2</tt><warning>W</warning></description>"
            "<finish><grade>A</grade><time>00:20</time></finish><finish><grade>B</grade></finish></check>" +
            SoundChecks())},
      {"elements out of order",
       Plan("<check><finish><distance>20</distance><time>00:40</time><grade>A</grade></finish>"
            "<description><warning>W</warning><tt>1</tt><general>G</general></description>"
            "<fuel position=\"before\">1</fuel><location>Back to front</location><open>08:40</open>"
            "<time>40</time><average>30</average><number>Check 1</number><distance>20</distance></check>")},
      {"start without a number, checks without labels",
       Event(Header() + "<checks><check><open>8:00</open></check><check><distance>5</distance>"
                        "<average>30</average></check><check><number>  </number><distance>5</distance>"
                        "</check></checks>")},
      {"texts holding markup, comments and CDATA",
       Plan(Check(1, "20", "30", "40", "08:40") +
            "<check><distance>2<!-- c -->0</distance><average><![CDATA[30]]></average>"
            "<location>a<b>bold</b><!-- not shown --><![CDATA[<cdata> & ]]>z<?pi x?></location>"
            "<description><general>one<br/>two</general><warning><i>nested</i> warning</warning>"
            "</description></check>")},
      {"an entity of the document's own",
       "<?xml version=\"1.0\"?>\n<!DOCTYPE event [<!ENTITY t \"Trial &#38;#38; more\">]>\n<event>"
       "<header><title>&t; day</title></header><checks>" + Start() + SoundChecks() + "</checks></event>"},
      {"declared ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<event><header><title>"
                              "Carri\xE8re \xE0 \xE9 \xA0 end</title></header><checks>" + Start() +
                                  "</checks></event>"},
      {"byte order mark", "\xEF\xBB\xBF" + Plan(SoundChecks())},
      {"checks and header twice",
       Event(Header("First") + "<checks>" + Start() + SoundChecks() + "</checks>" + Header("Second") +
             "<checks>" + Start("10:00") + Check(1, "5", "10", "30", "10:30") + "</checks>" + Lists())},
      {"comments, instructions and a doctype before the root",
       "<?xml version=\"1.0\"?>\n<!-- a comment -->\n<?xml-stylesheet href=\"rallyplan.xsl\" type=\"text/xsl\"?>\n"
       "<!DOCTYPE event SYSTEM \"rallyplan.dtd\">\n<?other instruction?><event>" + Header() + "<checks>" +
           Start() + SoundChecks() + "</checks>" + Lists() + "</event><!-- after -->\n"},
      {"defaults and entities of the internal subset",
       "<!DOCTYPE event [<!ATTLIST fuel position CDATA \"before\"><!ENTITY km \"20\">"
       "<!ENTITY where \"Point &#38;#38; gate\">]>"
       "<event><header><title>&where;</title></header><checks>" + Start() +
       "<check><distance>&km;</distance><average>30</average><location>&where;</location>"
       "<fuel>1</fuel></check><check><distance>1&km;</distance><fuel position=\"&where;\">1</fuel>"
       "</check></checks>" + Lists() + "</event>"},
      {"prefixed names",
       "<event xmlns:r=\"urn:r\"><r:header><title>Prefixed</title></r:header><header><r:title>T</r:title>"
       "</header><checks>" + Start() + "<r:check><distance>20</distance></r:check>"
       "<check><distance>20</distance><average>30</average><fuel r:position=\"before\">1</fuel>"
       "<r:fuel>1</r:fuel></check></checks>" + Lists() + "</event>"},
      {"other elements and attributes", Event("<note a=\"1\">keep</note>" + Header() +
                                              "<checks id=\"x\"><check kind=\"start\"><open>8:00</open>"
                                              "</check><extra/>" + SoundChecks() + "</checks>" + Lists())},
  };
}

// A check per awkward value of one field, the others sound.
std::vector<Document> AwkwardNumbers() {
  std::vector<Document> documents;
  const char* kFields[] = {"distance", "average", "time"};
  // One document per field, each with a check for every awkward number. Only that field varies, so
  // the document's name tells which column went wrong.
  for (int field = 0; field < 3; ++field) {
    std::string checks;
    int i = 0;
    for (const std::string& value : kAwkwardNumbers) {
      ++i;
      checks += Check(i, field == 0 ? value : "20", field == 1 ? value : "30", field == 2 ? value : "40",
                      "08:00");
    }
    documents.push_back({std::string("awkward ") + kFields[field], Plan(checks)});
  }
  return documents;
}

// Start times and opening times as typed, and schedules through midnight.
std::vector<Document> AwkwardTimes() {
  std::vector<Document> documents;
  // The start time gets a document of its own per value, since one start serves a whole plan and a
  // bad one can affect every later time.
  for (const std::string& time : kAwkwardTimes) {
    documents.push_back({"start opens \"" + time + "\"", Plan(SoundChecks(), Start(time))});
  }
  documents.push_back({"no start time", Plan(SoundChecks(), "<check><location>Clubhouse</location></check>")});
  documents.push_back(
      {"no start time, check 1 without an opening time",
       Plan("<check><distance>20</distance><average>30</average></check>", "<check/>")});
  // Opening times of later checks fit into a single document, one check per value, with a steady
  // 10 km at 60 km/h between them.
  std::string checks;
  int i = 0;
  for (const std::string& time : kAwkwardTimes) {
    ++i;
    checks += Check(i, "10", "60", "10", time);
  }
  documents.push_back({"checks open at awkward times", Plan(checks)});
  // 23:30 and 20 minutes give 23:50, another 20 give 00:10 on the next day, and 600 km at 30 km/h
  // are 1200 minutes, ending at 20:10.
  documents.push_back({"through midnight",
                       Plan(Check(1, "20", "60", "20", "23:50") + Check(2, "20", "60", "20", "00:10") +
                                Check(3, "600", "30", "1200", "20:10"),
                            Start("23:30"))});
  std::string long_day;
  for (int k = 1; k <= 30; ++k) {
    // Check k opens 70 minutes (35 km at 30 km/h) after the one before, counted from 8:00: check 1
    // at 550 minutes is 09:10, check 14 at 1460 wraps to 00:20. Thirty checks come to 2100
    // minutes, or 35 hours.
    const int minute = (8 * 60 + 70 * k) % 1440;
    char open[8];
    snprintf(open, sizeof open, "%02d:%02d", minute / 60, minute % 60);
    long_day += Check(k, "35", "30", "70", open);
  }
  documents.push_back({"more than a day", Plan(long_day)});
  // Stated times far from the calculated ones: check 1 would be due at 08:40 but opens at 20:40.
  // Then follow a distance too large for 32 bits and a negative one, whose -40 km at 30 km/h match
  // its -80 minutes.
  documents.push_back({"opens far before and after",
                       Plan(Check(1, "20", "30", "40", "20:40") + Check(2, "20", "30", "40", "02:00") +
                                Check(3, "99999999999", "1", "0", "10:47") + Check(4, "-40", "30", "-80", "1:1"))});
  return documents;
}

// Fuel, TTs, grades, warnings and series in their awkward forms.
std::vector<Document> AwkwardLists() {
  std::vector<Document> documents;
  std::string checks;
  int i = 0;
  for (const std::string& position : kAwkwardPositions) {
    ++i;
    // The remainder cycles through dumps 1, 2, 3 and 0. The list below has 1 and 2 but neither 3
    // nor 0, so every awkward position list also meets dumps that are not listed.
    checks += Check(i, "30", "30", "60", "08:00",
                    "<fuel position=\"" + XmlText(position) + "\">" + std::to_string(i % 4) + "</fuel>");
  }
  // Two more cases the loop cannot make: fuel with no position attribute at all, and fuel whose
  // dump number is blank.
  checks += Check(++i, "30", "30", "60", "08:00", "<fuel>1</fuel>");
  checks += Check(++i, "30", "30", "60", "08:00", "<fuel position=\"after\"> </fuel>");
  // Dump 2 is listed twice, once with blanks around its number, so it matters how numbers are
  // compared and which entry wins.
  documents.push_back(
      {"fuel positions and dumps",
       Event(Header() + "<checks>" + Start() + checks + "</checks>"
             "<fuel-location><fuel>1</fuel><location>Dump 1</location></fuel-location>"
             "<fuel-location><fuel> 2 </fuel><location>Dump 2</location></fuel-location>"
             "<fuel-location><fuel>2</fuel><location>Dump 2 again</location></fuel-location>"
             "<fuel-location><fuel>7</fuel><location>Never used</location></fuel-location>"
             "<fuel-location><fuel/><location>No number</location></fuel-location>"
             "<fuel-location><fuel>8</fuel></fuel-location>")});
  std::string tts;
  // Restarted so that the labels of this second document begin at Check 1 again.
  i = 0;
  for (const std::string& name : kAwkwardNames) {
    ++i;
    // Each name serves as general text, TT number, warning and grade of the same check. The fixed
    // second TT and second warning make sure that repeated elements are joined even where the name
    // is empty.
    tts += Check(i, "20", "30", "40", "08:00",
                 "<description>" + Element("general", name) + Element("tt", name) + Element("tt", "1") +
                     Element("warning", name) + Element("warning", "Second warning") + "</description>"
                     "<finish>" + Element("grade", name) + "</finish>");
  }
  // The lists mirror the awkward references: one location with several TT numbers, one of them
  // repeated, one that no check uses, and others lacking a number, a location or both.
  documents.push_back(
      {"TTs, warnings and grades",
       Event("<header><title>T</title><series>Club</series><series>Cup</series><series/><series>"
             "\xC5\xA0 Series</series></header><checks>" + Start() + tts + "</checks>"
             "<tt-location><tt>1</tt><tt>2</tt><tt>2</tt><location>Two numbers</location></tt-location>"
             "<tt-location><tt>99</tt><location>Never used</location></tt-location>"
             "<tt-location><location>No number</location></tt-location>"
             "<tt-location><tt> 3 </tt></tt-location>"
             "<tt-location><tt/><location>Blank</location></tt-location>")});
  // Grade A ends at checks 1, 2 and 3, the second time with blanks around it, while check 4 has a
  // finish without any grade.
  documents.push_back(
      {"a grade finishing three times",
       Plan(Check(1, "20", "30", "40", "08:40", "<finish><grade>A</grade></finish>") +
            Check(2, "20", "30", "40", "09:20", "<finish><grade> A </grade></finish>") +
            "<check><distance>20</distance><average>30</average><finish><grade>A</grade></finish></check>" +
            Check(4, "20", "30", "40", "10:40", "<finish><time>1</time></finish>"))});
  return documents;
}

// Each awkward text in every text field at once.
std::vector<Document> AwkwardTexts() {
  std::vector<Document> documents;
  for (const std::string& text : kAwkwardTexts) {
    // The text goes into an attribute as well as into elements, because the parser treats blanks
    // and line breaks differently in the two. The second check takes it as its label and has no
    // time element.
    const std::string checks =
        Check(1, "20", "30", "40", "08:40",
              "<fuel position=\"" + XmlText(text) + "\">1</fuel><description>" + Element("general", text) +
                  Element("tt", "1") + Element("warning", text) + Element("warning", text) + "</description>"
                  "<finish>" + Element("grade", text) + "</finish>") +
        "<check>" + Element("distance", "20") + Element("number", text) + Element("average", "30") +
        Element("open", "09:20") + Element("location", text) + "</check>";
    documents.push_back(
        {"text \"" + text.substr(0, 40) + "\"",
         Event("<header>" + Element("date", text) + Element("title", text) + Element("series", text) +
               Element("series", text) + "</header><checks><check>" + Element("open", "8:00") +
               Element("location", text) + "</check>" + checks + "</checks><fuel-location><fuel>1</fuel>" +
               Element("location", text) + "</fuel-location><tt-location><tt>1</tt>" + Element("location", text) +
               "</tt-location>")});
  }
  return documents;
}

// Names each document by its number of checks, so a failure shows the size at which the renderers
// part.
std::vector<Document> MadeEvents(std::initializer_list<int> sizes) {
  std::vector<Document> documents;
  for (int checks : sizes) documents.push_back({std::to_string(checks) + " checks", MadeEvent(checks)});
  return documents;
}

#ifndef _WIN32

std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int k = 0; k < times; ++k) out += text;
  return out;
}

std::vector<Document> StoredPlans() {
  const char* kNames[] = {
      "sample", "sound", "decimal-distance", "letter-o-for-zero", "speed-without-digits", "speed-typo",
      "ride-time-typed-over", "start-time-with-a-dot", "close-check", "own-label", "fuel-dump-not-listed",
      "unused-fuel-dump", "tt-not-listed", "fuel-position-misspelt", "fuel-position-missing",
      "grade-finishes-twice", "opens-before-the-check-before",
  };
  std::vector<Document> plans;
  for (const char* name : kNames) {
    // RALLYPLAN_TEST_PLANS has to be defined as the folder of the plans when this is compiled.
    const std::string path = std::string(RALLYPLAN_TEST_PLANS) + "/" + name + ".xml";
    FILE* f = fopen(path.c_str(), "rb");
    std::string text;
    char buffer[4096];
    size_t n;
    while (f && (n = fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    if (f) fclose(f);
    // A file that cannot be opened leaves `text` empty and fails here, yet the entry is still
    // added, so plans[0] exists for the copy made below.
    EXPECT_FALSE(text.empty()) << "cannot read " << path;
    plans.push_back({name, text});
  }
  // The sample as rallyplan writes it, with CR LF line ends.
  std::string crlf;
  // Relies on "sample" being the first name in kNames. Each LF becomes CR LF, and all other bytes
  // are kept.
  for (char c : plans[0].text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  plans.push_back({"sample with CR LF", crlf});
  return plans;
}

std::string Stylesheet() {
  // EXPECT rather than ASSERT below, since a fatal assertion cannot be used in a function that
  // returns a value.
  const std::string found = FindStylesheet("rallyplan_test");
  EXPECT_NE("", found) << "no rallyplan.xsl beside the test program";
  return found;
}

// Every document with every option set: both renderers succeed or fail
// together, and when they succeed they give the same bytes. A difference is
// reported by its first differing line, once for a document, for a few
// documents at most.
void ExpectSameSheets(const std::vector<Document>& documents, const OptionSet* sets, size_t set_count) {
  // Looked up once for the whole corpus; a missing stylesheet already fails the test there.
  const std::string stylesheet = Stylesheet();
  int differences = 0, reported = 0, runs = 0;
  for (const Document& document : documents) {
    bool document_reported = false;
    for (size_t s = 0; s < set_count; ++s) {
      const SheetOptions options = OptionsOf(sets[s]);
      std::string expected, actual, expected_err, actual_err;
      const bool expected_ok =
          StylesheetSheet(stylesheet, document.text, "plan.xml", options, &expected, &expected_err);
      const bool actual_ok = RenderSheet(document.text, "plan.xml", options, &actual, &actual_err);
      ++runs;
      // The outputs are compared even when both sides fail, so a failed run may not leave
      // different text behind. The two error messages are not compared, only shown when one side
      // fails alone.
      if (expected_ok == actual_ok && expected == actual) continue;
      ++differences;
      // The count goes on after reporting stops. A document that differs under all 13 option sets
      // adds 13 to `differences` but only one message, and after eight reported documents no more
      // are described.
      if (document_reported || reported == 8) continue;
      document_reported = true;
      ++reported;
      if (expected_ok != actual_ok) {
        ADD_FAILURE() << document.name << " with " << sets[s].name << ": the stylesheet "
                      << (expected_ok ? "made a sheet" : "failed: " + expected_err) << "; the renderer "
                      << (actual_ok ? "made one" : "failed: " + actual_err);
      } else {
        ADD_FAILURE() << document.name << " with " << sets[s].name << ": "
                      << FirstDifference(expected, actual);
      }
    }
  }
  // Fails for the unreported differences too, and sets them against the number of runs.
  EXPECT_EQ(0, differences) << "sheets that differ, of " << runs;
}

TEST(SheetRender, StoredPlansAsTheStylesheetMakesThem) {
  ExpectSameSheets(StoredPlans(), kOptionSets, std::size(kOptionSets));
}

TEST(SheetRender, OddShapesAsTheStylesheetMakesThem) {
  ExpectSameSheets(OddShapes(), kOptionSets, std::size(kOptionSets));
}

TEST(SheetRender, AwkwardNumbersAsTheStylesheetMakesThem) {
  ExpectSameSheets(AwkwardNumbers(), kOptionSets, std::size(kOptionSets));
}

TEST(SheetRender, AwkwardTimesAsTheStylesheetMakesThem) {
  ExpectSameSheets(AwkwardTimes(), kOptionSets, std::size(kOptionSets));
}

TEST(SheetRender, AwkwardListsAsTheStylesheetMakesThem) {
  ExpectSameSheets(AwkwardLists(), kOptionSets, std::size(kOptionSets));
}

TEST(SheetRender, AwkwardTextsAsTheStylesheetMakesThem) {
  ExpectSameSheets(AwkwardTexts(), kOptionSets, std::size(kOptionSets));
}

TEST(SheetRender, MadeEventsAsTheStylesheetMakesThem) {
  // Sizes 50 and 51 stand on either side of the block boundary named below, with 1 as the smallest
  // plan made here.
  ExpectSameSheets(MadeEvents({1, 12, 50, 51}), kOptionSets, std::size(kOptionSets));
  // Past the stylesheet's blocks of 50 checks and the chart's 40 labels.
  ExpectSameSheets(MadeEvents({300}), kFewOptionSets, std::size(kFewOptionSets));
}

// Bytes that are no document, or only just one: both fail, or both give the
// same sheet.
TEST(SheetRender, RawBytesFailOrAgree) {
  // The UTF-16 text needs its length spelt out, as a string built from a plain pointer would end
  // at the first NUL: two bytes of mark and four characters of two bytes make 10.
  const std::vector<Document> kRaw = {
      {"nothing", ""},
      {"not XML", "not xml at all"},
      {"cut short", "<event><header><title>T</title>"},
      {"end tag crossed", "<event><header></event></header>"},
      {"two roots", "<event/><event/>"},
      {"only a declaration", "<?xml version=\"1.0\"?>"},
      {"broken UTF-8", "<event><header><title>\xC3</title></header></event>"},
      {"UTF-16 with its mark", std::string("\xFF\xFE<\0e\0/\0>\0", 10)},
      {"a NUL inside", std::string("<event><header><title>a\0b</title></header></event>", 49)},
      {"undeclared entity", "<event><header><title>&nbsp;</title></header></event>"},
      {"nested 300 deep", Repeated("<a>", 300) + Repeated("</a>", 300)},
  };
  // Only two sets are run here, the defaults and plain "--csv". The second is picked by its
  // position, 10, so a set inserted before it in kOptionSets would silently change what is tested.
  ExpectSameSheets(kRaw, kOptionSets, 1);
  ExpectSameSheets(kRaw, kOptionSets + 10, 1);
}

#endif  // _WIN32

// On every platform: the renderer makes a sheet of each document, in the
// form asked for, and refuses what is not XML with a reason.
TEST(SheetRender, EveryDocumentGivesASheet) {
  // Takes the parts of the corpus that are built in memory, which leaves out the stored plans, and
  // needs neither the stylesheet nor libxslt.
  std::vector<Document> documents = OddShapes();
  for (const auto& more : {AwkwardNumbers(), AwkwardTimes(), AwkwardLists(), AwkwardTexts(), MadeEvents({12})}) {
    documents.insert(documents.end(), more.begin(), more.end());
  }
  for (const Document& document : documents) {
    // The defaults, an HTML sheet with rows 1 to 5 style options and a CSV with rows; as above,
    // the sets are chosen by index and depend on the order of the table.
    for (const OptionSet& set : {kOptionSets[0], kOptionSets[5], kOptionSets[11]}) {
      std::string sheet, err;
      // ASSERT ends the whole test at the first document refused, since the check of the beginning
      // below would mean nothing without a sheet.
      ASSERT_TRUE(RenderSheet(document.text, "plan.xml", OptionsOf(set), &sheet, &err))
          << document.name << " with " << set.name << ": " << err;
      // Only the opening is looked at: the first two column titles for CSV, the doctype for HTML.
      // The content is left to the comparison with the stylesheet.
      const std::string begins = set.csv ? "\"Check\",\"Location\"" : "<!DOCTYPE html";
      EXPECT_EQ(begins, sheet.substr(0, begins.size())) << document.name << " with " << set.name;
    }
  }
  std::string sheet, err;
  EXPECT_FALSE(RenderSheet("<event><header>", "plan.xml", SheetOptions(), &sheet, &err));
  // The second argument is the name used for the document in messages, so the reason must mention
  // it.
  EXPECT_NE(std::string::npos, err.find("plan.xml")) << err;
}

// A document in another encoding is read as rallyplan reads it, on Windows too,
// where libxml2 itself knows few encodings.
TEST(SheetRender, DeclaredEncodingsComeOutAsUtf8) {
  struct Case {
    const char* encoding;
    std::string title;  // "Café €" in that encoding
  };
  // The euro sign is what tells the encodings apart: it is 0x80 in windows-1252 and 0xA4 in
  // ISO-8859-15, where ISO-8859-1 has a different currency sign, while the accented letter is 0xE9
  // in both. The UTF-8 row shows that text needing no conversion is left alone.
  const Case kCases[] = {
      {"windows-1252", "Caf\xE9 \x80"},
      {"ISO-8859-15", "Caf\xE9 \xA4"},
      {"UTF-8", "Caf\xC3\xA9 \xE2\x82\xAC"},
  };
  for (const Case& c : kCases) {
    // The title goes in as raw bytes, without XmlText, so that they match the declared encoding.
    const std::string document = std::string("<?xml version=\"1.0\" encoding=\"") + c.encoding +
                                 "\"?><event><header><title>" + c.title + "</title></header><checks/></event>";
    std::string sheet, err;
    ASSERT_TRUE(RenderSheet(document, "plan.xml", SheetOptions(), &sheet, &err)) << c.encoding << ": " << err;
    // Searching for the complete heading proves the exact UTF-8 bytes, with nothing lost or added
    // around them.
    EXPECT_NE(std::string::npos, sheet.find("<h1 class=\"title\">Caf\xC3\xA9 \xE2\x82\xAC</h1>")) << c.encoding;
  }
}

}  // namespace
