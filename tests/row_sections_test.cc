// The crew sheets and rider cards laid out from the stylesheet's opening times.
#include "sheet/row_sections.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Runs ExpandRowSections on small sheets and checks the HTML that replaces the row-times template.
// Sheet wraps the entries under test in that template between kBefore and kAfter, and Between cuts
// out of the result the piece a test compares. An entry holds the opening time in minutes after
// midnight, a heading and a short label; the row span beside it gives first row, last row and late
// limit. The tests cover the full markup, times on other days, a sheet with no template, and input
// that must be refused with the sheet unchanged.
const char kBefore[] = "<p>chart</p>\n";
const char kAfter[] = "<h2>Fuel dumps</h2>";

std::string Sheet(const std::string& entries) {
  return std::string(kBefore) + "<template class=\"row-times\">" + entries + "</template>" + kAfter;
}

// The text between `from` and the next `to`, or "" when either is missing.
std::string Between(const std::string& text, const std::string& from, const std::string& to,
                    size_t start = 0) {
  // The search for `to` starts after the whole of `from`, so a closing text that also occurs
  // inside `from` is not taken for the end.
  const size_t a = text.find(from, start);
  if (a == std::string::npos) return "";
  const size_t b = text.find(to, a + from.size());
  return b == std::string::npos ? "" : text.substr(a + from.size(), b - a - from.size());
}

// Row times are the opening minutes plus the row number: 480 is 8*60, so rows 0 to 2 are due at
// Start from 08:00 to 08:02, and 1430 gives 23:50 to 23:52. Closing adds the late limit to the
// last row's time: 23:52 and 60 minutes make 00:52.
TEST(RowSections, OneLineTableAndCards) {
  std::string sheet = Sheet("<i>480<b>Start: Clubhouse</b><u>Start</u></i>"
                            "<i>1430<b>Check 1: A &amp; B &lt;x&gt; \xC5\xA0\xC2\xA0\xE2\x82\xAC</b>"
                            "<u>1</u></i>");
  ASSERT_TRUE(ExpandRowSections({0, 2, 60}, &sheet));
  // The text around the template must survive: kBefore still begins the sheet and kAfter still
  // ends it.
  EXPECT_EQ(0u, sheet.find(kBefore));
  EXPECT_EQ(sheet.size() - strlen(kAfter), sheet.rfind(kAfter));
  EXPECT_EQ(std::string::npos, sheet.find("template"));
  // Three rows fill three of the six Row and Due pairs; the rest of the line is padded with empty
  // cells. Entities and UTF-8 bytes of the heading come through unchanged.
  EXPECT_EQ(
      "<section class=\"crew\"><h2>Check 1: A &amp; B &lt;x&gt; \xC5\xA0\xC2\xA0\xE2\x82\xAC</h2>\n"
      "<p class=\"crew-times\">Opens <strong>23:50</strong>; last row 2 due <strong>23:52</strong>;"
      " closes <strong>00:52</strong> (late limit 60 minutes).</p>\n"
      "<table class=\"due-times\">\n<thead><tr>\n"
      "<th>Row</th>\n<th>Due</th>\n<th>Row</th>\n<th>Due</th>\n<th>Row</th>\n<th>Due</th>\n"
      "<th>Row</th>\n<th>Due</th>\n<th>Row</th>\n<th>Due</th>\n<th>Row</th>\n<th>Due</th>\n"
      "</tr></thead>\n<tbody><tr>\n"
      "<td>0</td>\n<td>23:50</td>\n<td>1</td>\n<td>23:51</td>\n<td>2</td>\n<td>23:52</td>\n"
      "<td></td>\n<td></td>\n<td></td>\n<td></td>\n<td></td>\n<td></td>\n"
      "</tr></tbody>\n</table></section>",
      "<section class=\"crew\">" + Between(sheet, "</section><section class=\"crew\">", "\n</div>"));
  // Cards carry the short label from the u element, where the crew section above shows the heading
  // from the b element.
  EXPECT_EQ(
      "<div class=\"cards\">\n<h2>Rider cards</h2>\n"
      "<div class=\"card\">\n<strong>Row 0</strong>: <span class=\"due\"><b>Start</b> 08:00</span>"
      " <span class=\"due\"><b>1</b> 23:50</span>\n</div>\n"
      "<div class=\"card\">\n<strong>Row 1</strong>: <span class=\"due\"><b>Start</b> 08:01</span>"
      " <span class=\"due\"><b>1</b> 23:51</span>\n</div>\n"
      "<div class=\"card\">\n<strong>Row 2</strong>: <span class=\"due\"><b>Start</b> 08:02</span>"
      " <span class=\"due\"><b>1</b> 23:52</span>\n</div>\n</div>\n",
      "<div class=\"cards\">" + Between(sheet, "<div class=\"cards\">", kAfter));
}

// Rows run down the columns; times wrap at midnight either way, past any number of days.
TEST(RowSections, DueTimesDownTheColumnsOnAnyDay) {
  // Worked values: -30 is 23:30 of the day before, so row 1 is due at 23:31, and row 13 at 23:43
  // plus 30 minutes closes at 00:13. 4294967296 leaves 256 after whole days of 1440 minutes, hence
  // 04:16, and 2147485022 leaves 62, hence 01:02.
  const struct {
    const char* opens;
    RowSpan rows;
    const char* first_line;
    const char* closes;
  } kCases[] = {
      {"-30", {1, 13, 30}, "<td>1</td>\n<td>23:31</td>\n<td>4</td>\n<td>23:34</td>\n", "00:13"},
      {"2880", {0, 6, 60}, "<td>0</td>\n<td>00:00</td>\n<td>2</td>\n<td>00:02</td>\n", "01:06"},
      {" 1439\n", {0, 0, 0}, "<td>0</td>\n<td>23:59</td>\n<td></td>\n", "23:59"},
      {"4294967296", {0, 1, 1440}, "<td>0</td>\n<td>04:16</td>\n<td>1</td>\n<td>04:17</td>\n", "04:17"},
      // How XPath writes a time past its integers, and one it cannot tell.
      {"2.147485022e+09", {0, 0, 60}, "<td>0</td>\n<td>01:02</td>\n", "02:02"},
      {"NaN", {0, 0, 60}, "<td>0</td>\n<td>0NaN:0NaN</td>\n", "0NaN:0NaN"},
  };
  for (const auto& c : kCases) {
    std::string sheet = Sheet(std::string("\n  <i>") + c.opens + "<b>Start</b><u>Start</u></i>\n");
    ASSERT_TRUE(ExpandRowSections(c.rows, &sheet)) << c.opens;
    const std::string body = Between(sheet, "<tbody>", "</tbody>");
    // The row count divided by six, rounded up: rows 1 to 13 give (12 + 6) / 6 = 3 lines, rows 0
    // to 6 give 2.
    const int lines = (c.rows.last - c.rows.first + 6) / 6;
    // A body of one line follows its tbody tag directly; a longer one starts with a line break,
    // which puts the first tr at position 1.
    EXPECT_EQ(lines == 1 ? 0u : 1u, body.find("<tr>")) << c.opens;
    EXPECT_EQ(c.first_line, Between(body, "<tr>\n", "</tr>").substr(0, strlen(c.first_line)))
        << c.opens;
    EXPECT_EQ(c.closes, Between(sheet, "closes <strong>", "</strong>")) << c.opens;
    int cards = 0;
    // The closing quote in the searched text keeps the surrounding "cards" element out of the
    // count.
    for (size_t at = sheet.find("class=\"card\""); at != std::string::npos;
         at = sheet.find("class=\"card\"", at + 1)) {
      ++cards;
    }
    EXPECT_EQ(c.rows.last - c.rows.first + 1, cards) << c.opens;
  }
  // Thirteen rows make three lines, the last with the blanks.
  std::string sheet = Sheet("<i>0<b>Start</b><u>Start</u></i>");
  ASSERT_TRUE(ExpandRowSections({1, 13, 60}, &sheet));
  // Searching from the cell of row 2, which is on the second line, makes the next tr the third
  // line. With three rows to a column, that line holds 3, 6, 9 and 12, then two empty pairs.
  EXPECT_EQ("<td>3</td>\n<td>00:03</td>\n<td>6</td>\n<td>00:06</td>\n<td>9</td>\n<td>00:09</td>\n"
            "<td>12</td>\n<td>00:12</td>\n<td></td>\n<td></td>\n<td></td>\n<td></td>\n",
            Between(sheet, "<tr>\n", "</tr>", sheet.find("<td>2</td>")));
}

// Having no template is a success, not an error.
TEST(RowSections, ASheetWithoutRowTimesIsLeftAsItIs) {
  std::string sheet = "<p>no start check</p>";
  EXPECT_TRUE(ExpandRowSections({0, 5, 60}, &sheet));
  EXPECT_EQ("<p>no start check</p>", sheet);
}

// The entries fail in different ways: none at all, an i element left open, a time with a colon, no
// time, no label, and letters after a number.
TEST(RowSections, MalformedRowTimesRefusedAndTheSheetKept) {
  const char* kBroken[] = {
      "",
      "<i>480<b>Start</b><u>Start</u>",
      "<i>8:00<b>Start</b><u>Start</u></i>",
      "<i><b>Start</b><u>Start</u></i>",
      "<i>480<b>Start</b></i>",
      "<i>2.1x<b>Start</b><u>Start</u></i>",
  };
  for (const char* entries : kBroken) {
    std::string sheet = Sheet(entries);
    const std::string before = sheet;
    EXPECT_FALSE(ExpandRowSections({0, 5, 60}, &sheet)) << entries;
    EXPECT_EQ(before, sheet) << entries;
  }
  // Here the template itself never closes, so there is no end to replace up to.
  std::string unclosed = std::string(kBefore) + "<template class=\"row-times\"><i>480<b>S</b><u>S</u></i>";
  EXPECT_FALSE(ExpandRowSections({0, 5, 60}, &unclosed));
}

}  // namespace
