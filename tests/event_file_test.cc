// Tests of loading and saving the event document.
#include "document/event_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

// Gives each test a folder of its own, with name_ as the document's path in it. No file stands
// there until a test writes or saves one.
class EventFileTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("rallyplan-test-" + std::to_string(std::random_device()()));
    // create_directory returns false for a folder that already exists, so a clash of random
    // numbers ends the test before it can mix its files with others.
    ASSERT_TRUE(std::filesystem::create_directory(folder_));
    name_ = (folder_ / "event.xml").string();
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Binary mode keeps the line ends as given; text mode on Windows would turn LF into CR LF and
  // spoil the byte comparisons. The stream is a temporary, so the file is closed when the
  // statement ends and a load may follow at once.
  void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // Loads `bytes` from the file and saves it again; returns what was saved.
  std::string RoundTrip(const std::string& bytes) {
    WriteFile(name_, bytes);
    TiXmlDocument document(name_);
    bool bom = false;
    LoadError error;
    // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that returns
    // void. After a failed load the helper therefore still goes on to save.
    EXPECT_TRUE(LoadEventDocument(&document, &bom, &error)) << LoadErrorText(error);
    std::string err;
    EXPECT_TRUE(SaveEventDocument(document, bom, &err)) << err;
    return ReadFile(name_);
  }

  std::filesystem::path folder_;
  std::string name_;
};

// The input mixes LF, CR LF and a lone CR, and all of them must be saved as CR LF. The comment and
// the upper-case instruction resemble the stylesheet instruction and must come through unchanged
// too.
TEST_F(EventFileTest, StylesheetInstructionSurvivesLoadAndSave) {
  const std::string saved = RoundTrip(
      "<?xml version=\"1.0\" ?>\n"
      "<?xml-stylesheet href=\"rallyplan.xsl\" type=\"text/xsl\"?>\r\n"
      "<!-- a <?xml-comment?> -->\r"
      "<?XML-other x?>\n"
      "<event><header/></event>");
  EXPECT_EQ(
      "<?xml version=\"1.0\" ?>\r\n"
      "<?xml-stylesheet href=\"rallyplan.xsl\" type=\"text/xsl\"?>\r\n"
      "<!-- a <?xml-comment?> -->\r\n"
      "<?XML-other x?>\r\n"
      "<event>\r\n"
      "    <header />\r\n"
      "</event>\r\n",
      saved);
  // Loads the file that RoundTrip has just saved, to check the tree itself as well as the bytes.
  TiXmlDocument document(name_);
  bool bom;
  LoadError error;
  ASSERT_TRUE(LoadEventDocument(&document, &bom, &error));
  ASSERT_NE(nullptr, document.FirstChild()->ToDeclaration());
  const TiXmlUnknown* stylesheet = document.FirstChild()->NextSibling()->ToUnknown();
  ASSERT_NE(nullptr, stylesheet);
  // TinyXML keeps an unknown node's value without its angle brackets, so both question marks
  // belong to the value.
  EXPECT_EQ("?xml-stylesheet href=\"rallyplan.xsl\" type=\"text/xsl\"?", stylesheet->ValueStr());
}

// BeginNewDocument has to run before the root is linked, since the declaration and the stylesheet
// instruction must stand ahead of it. WriteEventDocument returns the text, so no file is needed
// here.
TEST_F(EventFileTest, NewDocumentIsWrittenWithFourBlanksAndCrLf) {
  TiXmlDocument document(name_);
  BeginNewDocument(&document);
  TiXmlElement* root = new TiXmlElement("event");
  document.LinkEndChild(root);
  root->LinkEndChild(new TiXmlElement("checks"));
  EXPECT_EQ(
      "<?xml version=\"1.0\" ?>\r\n"
      "<?xml-stylesheet href=\"rallyplan.xsl\" type=\"text/xsl\"?>\r\n"
      "<event>\r\n"
      "    <checks />\r\n"
      "</event>\r\n",
      WriteEventDocument(document, false));
}

// Columns count from 1 and may point just behind the faulty text. In the first end tag case the
// event tag takes columns 1 to 7, the open tag 8 to 13, the time 14 to 17 and the wrong end tag 18
// to 25, which gives 26. The same text behind a byte-order mark also gives 26, as the mark takes
// no column.
TEST_F(EventFileTest, LoadFailuresGiveTheirKindAndTheFirstFaultsPlace) {
  struct {
    const char* bytes;  // null: no file at all
    LoadError::Kind kind;
    const char* text;  // as the library words it
    int line;          // 0: no place is known
    int column;
    bool bom;  // what the failed load tells of a byte-order mark
  } const kCases[] = {
      {nullptr, LoadError::kCannotOpen, "Failed to open file", 0, 0, false},
      // Nothing in it: no place to name.
      {"", LoadError::kParser, "Error document empty.", 0, 0, false},
      // The conformance check names the place of what TinyXML refuses.
      {" \r\n\t", LoadError::kParser, "Error document empty.", 2, 2, false},
      {"<event><open>8:30</event>", LoadError::kParser, "Error reading end tag.", 1, 26, false},
      // Counted behind the byte-order mark.
      {"\xEF\xBB\xBF<event><open>8:30</event>", LoadError::kParser, "Error reading end tag.", 1, 26,
       true},
      {"<event>\r\n<a>&x;</a></event>", LoadError::kNotWellFormed,
       "Error document is not well-formed XML.", 2, 7, false},
      {"<event>\n\n  <?note a>b?></event>", LoadError::kNotReadWhole,
       "Error document not read whole.", 3, 3, false},
      {"<?xml version=\"1.0\" encoding=\"no-such-code\"?>\n<event/>", LoadError::kCannotConvert,
       "Error converting the document to UTF-8.", 1, 31, false},
      // TinyXML reads these declarations but would write them back broken.
      {"<?xml version='1.0\" ?><?xml-stylesheet x='y'?><event/>", LoadError::kBadDeclaration,
       "Error parsing Declaration.", 1, 19, false},
      {"<?xml version=\"1.0\" encoding=\"a<b\" ?><event/>", LoadError::kBadDeclaration,
       "Error parsing Declaration.", 1, 32, false},
  };
  for (const auto& c : kCases) {
    // Clears the file of the case before, so that a case with null bytes really finds none.
    std::filesystem::remove(name_);
    if (c.bytes) WriteFile(name_, c.bytes);
    TiXmlDocument document(name_);
    // Starts as true, so the cases that expect false show that a failed load sets the flag as
    // well.
    bool bom = true;
    LoadError error;
    EXPECT_FALSE(LoadEventDocument(&document, &bom, &error));
    EXPECT_EQ(c.kind, error.kind) << c.text;
    EXPECT_EQ(c.text, LoadErrorText(error));
    EXPECT_EQ(c.line, error.line) << c.text;
    EXPECT_EQ(c.column, error.column) << c.text;
    EXPECT_EQ(c.bom, bom) << c.text;
    // The line that says where, only where a place is known.
    EXPECT_EQ(c.line == 0, FaultPlaceLine(error).empty()) << c.text;
  }
}

TEST(LoadError, PlaceLineEndsItsFaultWithOneFullStop) {
  LoadError error;
  error.kind = LoadError::kNotWellFormed;
  error.line = 5;
  error.column = 20;
  error.fault = "EntityRef: expecting ';'";
  EXPECT_EQ(" The first fault is at line 5, column 20: EntityRef: expecting ';'.",
            FaultPlaceLine(error));
  error.fault = "Error document empty.";
  EXPECT_EQ(" The first fault is at line 5, column 20: Error document empty.",
            FaultPlaceLine(error));
  error.line = 0;
  EXPECT_EQ("", FaultPlaceLine(error));
}
