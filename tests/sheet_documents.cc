// Awkward texts for the sheet fuzzer's event documents.
#include "sheet_documents.h"

#include <algorithm>
#include <cstdio>

// clang-format off
const std::vector<std::string> kAwkwardNumbers = {
    "20", "12.5", " 7", "+3", "-4", "2O", "abc", "", "99999999999", "0", "007", "1e3",
    "-0", "2147483647", "2147483648", "-2147483649", "\t9 ", "+", "- 5", "30 km", "1,5",
    "+-3", "0x1A", "00000000000000000000012", "\xC2\xA0" "7", "\xEF\xBC\x91\xEF\xBC\x92",
    "\xD9\xA1\xD9\xA2", "NaN", "Infinity", "+0", "9999999999",
};

// Beside sound times these hold hours and minutes out of range, signs, blanks around the colon, a
// missing half, a third part and values at or past the 32-bit limit.
const std::vector<std::string> kAwkwardTimes = {
    "8:30", "9:05", "25:70", "x", "", "23:59", "0:00", "00:00", "8.30", " 7:5", "+3:-4",
    "-1:30", "12:", ":30", "24:00", "9:05:07", "99999999999:1", "10:61", "1e1:1", "7 :15",
    "8: 30", " 8:30", "1:2:3", "\xEF\xBC\x98:30", "08:30 ", "2147483647:2147483647", "-0:-0",
};

// The no-break space is a literal of its own before "before" because a hex escape takes in every
// hex digit that follows, and b and e are hex digits.
const std::vector<std::string> kAwkwardPositions = {
    "before", "after", "BEFORE", "After", " after ", "befor", "", " ", "both", "bef\xC3\xB6re",
    "AFTER\xC3\x96", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
    "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
    "\xF0\x9F\x8F\x8D\xF0\x9F\x8F\x8D\xF0\x9F\x8F\x8D\xF0\x9F\x8F\x8D\xF0\x9F\x8F\x8D\xF0\x9F\x8F\x8D"
    "\xF0\x9F\x8F\x8D\xF0\x9F\x8F\x8D\xF0\x9F\x8F\x8D\xF0\x9F\x8F\x8D\xF0\x9F\x8F\x8D\xF0\x9F\x8F\x8D",
    "before after", "\xC2\xA0" "before",
};

// Many entries differ from a plain label only by case, a doubled blank, a tab or a no-break space,
// so a comparison that trims or folds too much or too little shows up.
const std::vector<std::string> kAwkwardNames = {
    "1", "2", "3", "1 ", " 2", "9", "1a", "", "A", "B", "Juniors", "Check 3", "Start",
    "the start", "\xC3\xA0 \xE2\x82\xAC", "Check", "Check ", "Check  3", "CHECK 3", "Check Check 3",
    "xCheck 3", "Check\t4", "Check\xC2\xA0" "3", "\xC2\xA0" "1", "1\xC2\xA0",
};
// clang-format on

const std::vector<std::string> kAwkwardTexts = {
    "Quarry gate",
    "Fish & Chips",
    "<b>bold</b> a > b",
    "\"quoted\" and it's",
    "\xC3\xA0 \xC3\xA9 \xC5\xA0 \xD0\x9A\xD0\xB8\xD1\x80\xD0\xB8\xD0\xBB\xD0\xBB\xD0\xB8\xD1\x86\xD0\xB0"
    "\xC2\xA0\xE2\x82\xAC",
    "two\nlines",
    "cr\r\nlf and a lone\rcr",
    "tab\there",
    "  blanks  around  and  inside  ",
    "a\\\"b</style><script>x()</script>",
    "]]> &amp; &lt;",
    "",
    " ",
    "\xF0\x9F\x8F\x8D emoji and \xE2\x80\xA8 line separator",
    "e\xCC\x81 combining",
    "Check 3",
    "the start",
    std::string(300, 'w'),
};

// Works byte by byte: the characters replaced are all ASCII, and no byte of a longer UTF-8
// sequence is below 0x80, so accents pass through whole.
std::string XmlText(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      // Escaped because "]]>" may not stand in character data.
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      // Written literally, a tab or line break in an attribute would be read as a blank, and CR LF
      // or a lone CR as LF; references escape that normalisation.
      case '\t':
        out += "&#9;";
        break;
      case '\n':
        out += "&#10;";
        break;
      case '\r':
        out += "&#13;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Decodes one sequence at a time and copies it only if it is complete, in its shortest form and
// allowed in XML.
std::string XmlCharacters(const std::string& bytes) {
  static const char kReplacement[] = "\xEF\xBF\xBD";
  std::string out;
  size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    // Zero marks a byte that cannot lead: a continuation byte, 0xC0 or 0xC1, which could only
    // begin overlong forms, or 0xF5 and above, past U+10FFFF.
    size_t length = lead < 0x80                   ? 1
                    : lead >= 0xC2 && lead < 0xE0 ? 2
                    : lead >= 0xE0 && lead < 0xF0 ? 3
                    : lead >= 0xF0 && lead < 0xF5 ? 4
                                                  : 0;
    unsigned long code = length == 1   ? lead
                         : length == 2 ? lead & 0x1F
                         : length == 3 ? lead & 0x0F
                                       : lead & 0x07;
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 through 0x82 to 0x20AC. Past
    // the end `next` is 0, which fails the test like any wrong byte.
    for (size_t k = 1; k < length; ++k) {
      const unsigned char next =
          i + k < bytes.size() ? static_cast<unsigned char>(bytes[i + k]) : 0;
      if ((next & 0xC0) != 0x80) {
        length = 0;
        break;
      }
      code = code << 6 | (next & 0x3F);
    }
    // Two-byte sequences need no check since their lead is at least 0xC2.
    const bool shortest =
        length < 3 || (length == 3 && code >= 0x800) || (length == 4 && code >= 0x10000);
    const bool allowed = code == 0x9 || code == 0xA || code == 0xD ||
                         (code >= 0x20 && code < 0xD800) || (code >= 0xE000 && code < 0xFFFE) ||
                         (code >= 0x10000 && code < 0x110000);
    if (length == 0 || !shortest || !allowed) {
      out += kReplacement;
      // A broken sequence advances one byte so that what follows is examined afresh: C3 41 becomes
      // U+FFFD and "A". A complete but refused one, such as the surrogate ED A0 80, is skipped
      // whole for a single U+FFFD. The minimum of 1 keeps the loop moving.
      i += std::max<size_t>(length, 1);
    } else {
      out.append(bytes, i, length);
      i += length;
    }
  }
  return out;
}
