// The blanks of each kind of text, each set stated once: XML's white space in a
// document, the blanks around a CSV field, and the line ends that end a record.
#include "document/xml_space.h"

#include <gtest/gtest.h>

#include <string>

#include "schedule/csv_records.h"

namespace {

TEST(Blanks, EachSetExactly) {
  for (int i = 0; i < 256; ++i) {
    const char c = static_cast<char>(i);
    EXPECT_EQ(c == ' ' || c == '\t' || c == '\n' || c == '\r', IsXmlSpace(c)) << i;
    EXPECT_EQ(c == ' ' || c == '\t', IsCsvBlank(c)) << i;
    EXPECT_EQ(c == '\n' || c == '\r', IsCsvLineEnd(c)) << i;
  }
}

TEST(Blanks, TextAndTrimming) {
  const struct {
    const char* text;
    bool has_text;
    const char* csv_trimmed;
  } kCases[] = {
      {"", false, ""},
      {" \t\r\n", false, "\r\n"},
      {"\r", false, "\r"},
      {"\xC2\xA0", true, "\xC2\xA0"},  // a no-break space is text, in XML and in CSV
      {" \tQuarry gate\t ", true, "Quarry gate"},
      {"\f", true, "\f"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.has_text, HasText(c.text)) << c.text;
    EXPECT_EQ(c.csv_trimmed, CsvTrimmed(c.text)) << c.text;
  }
}

}  // namespace
