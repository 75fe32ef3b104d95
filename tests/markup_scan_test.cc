// Tests of the markup scan's depth count: markup that looks like an element but
// opens none, and elements that do.
#include "document/markup_scan.h"

#include <gtest/gtest.h>

TEST(MarkupScanTest, CountsOnlyElementsLeftOpen) {
  struct {
    const char* unit;  // repeated inside one root element
    bool too_deep;
  } const kCases[] = {
      {"<a/>", false},
      {"<a />", false},
      {"<a b='/>'></a>", false},
      {"<a b=\"x>y\"/>", false},
      {"<!-- <a '> -->", false},
      {"<![CDATA[<a>]]>", false},
      {"<?pi <a?>", false},
      {"<a></a>", false},
      {"<a>text</a>", false},
      {"<a b='/'>", true},  // the slash is the value's, not the tag's
      {"<a>", true},
      {"<a\n>", true},
  };
  for (const auto& c : kCases) {
    std::string bytes = "<event>";
    for (int i = 0; i < kMaxElementDepth; ++i) bytes += c.unit;
    MarkupScan scan;
    ScanMarkup(bytes, &scan);
    EXPECT_EQ(c.too_deep, scan.too_deep) << c.unit;
    EXPECT_EQ(c.too_deep, scan.fault_offset != std::string::npos) << c.unit << ": " << scan.fault;
  }
}
