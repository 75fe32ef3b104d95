// Tests of loading and saving the event document.
#include "document/event_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

class EventFileTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("rallyplan-test-" + std::to_string(std::random_device()()));
    ASSERT_TRUE(std::filesystem::create_directory(folder_));
    name_ = (folder_ / "event.xml").string();
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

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
    std::string err;
    EXPECT_TRUE(LoadEventDocument(&document, &bom, &err)) << err;
    EXPECT_TRUE(SaveEventDocument(document, bom, &err)) << err;
    return ReadFile(name_);
  }

  std::filesystem::path folder_;
  std::string name_;
};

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
  TiXmlDocument document(name_);
  bool bom;
  std::string err;
  ASSERT_TRUE(LoadEventDocument(&document, &bom, &err));
  ASSERT_NE(nullptr, document.FirstChild()->ToDeclaration());
  const TiXmlUnknown* stylesheet = document.FirstChild()->NextSibling()->ToUnknown();
  ASSERT_NE(nullptr, stylesheet);
  EXPECT_EQ("?xml-stylesheet href=\"rallyplan.xsl\" type=\"text/xsl\"?", stylesheet->ValueStr());
}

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

TEST_F(EventFileTest, LoadFailuresGiveTheLibrarysDescription) {
  struct {
    const char* bytes;  // null: no file at all
    const char* error;
    bool bom;  // what the failed load tells of a byte-order mark
  } const kCases[] = {
      {nullptr, "Failed to open file", false},
      {"", "Error document empty.", false},
      {" \r\n\t", "Error document empty.", false},
      {"<event><open>8:30</event>", "Error reading end tag.", false},
      {"\xEF\xBB\xBF<event><open>8:30</event>", "Error reading end tag.", true},
      // TinyXML reads these declarations but would write them back broken.
      {"<?xml version='1.0\" ?><?xml-stylesheet x='y'?><event/>", "Error parsing Declaration.",
       false},
      {"<?xml version=\"1.0\" encoding=\"a<b\" ?><event/>", "Error parsing Declaration.", false},
  };
  for (const auto& c : kCases) {
    std::filesystem::remove(name_);
    if (c.bytes) WriteFile(name_, c.bytes);
    TiXmlDocument document(name_);
    bool bom = true;
    std::string err;
    EXPECT_FALSE(LoadEventDocument(&document, &bom, &err));
    EXPECT_EQ(c.error, err);
    EXPECT_EQ(c.bom, bom) << c.error;
  }
}
