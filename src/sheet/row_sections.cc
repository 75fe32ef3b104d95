// The check crews' sheets and the rider cards: one section per check and one
// card per row, each a table or strip of due times. With hundreds of checks
// these are most of the sheet, and laying them out here rather than in the
// stylesheet keeps the sheet's cost close to that of reading the document.
#include "sheet/row_sections.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr char kOpen[] = "<template class=\"row-times\">";
constexpr char kClose[] = "</template>";
constexpr int kColumns = 6;

// One check as the stylesheet lists it: its opening time in minutes (any day),
// its heading and its short label, both already escaped as HTML text. The time
// is a number as XPath writes it, which can be "2.1e+09" or "NaN".
struct Entry {
  double opens;
  std::string heading;
  std::string label;
};

bool IsBlank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

void SkipBlanks(const std::string& text, size_t* at) {
  while (*at < text.size() && IsBlank(text[*at])) ++*at;
}

// Moves past `tag` (blanks before it allowed); false when it is not next.
bool Expect(const std::string& text, const char* tag, size_t* at) {
  SkipBlanks(text, at);
  if (text.compare(*at, strlen(tag), tag) != 0) return false;
  *at += strlen(tag);
  return true;
}

// Puts the text up to `tag` in *out and moves past the tag; false without one.
bool TextUpTo(const std::string& text, const char* tag, size_t* at, std::string* out) {
  const size_t end = text.find(tag, *at);
  if (end == std::string::npos) return false;
  out->assign(text, *at, end - *at);
  *at = end + strlen(tag);
  return true;
}

// Reads the entries from just after the opening tag up to the closing one.
// Returns the end of the closing tag, or npos when the list is malformed.
size_t ReadEntries(const std::string& text, size_t at, std::vector<Entry>* entries) {
  for (;;) {
    SkipBlanks(text, &at);
    if (text.compare(at, strlen(kClose), kClose) == 0) return at + strlen(kClose);
    Entry entry;
    std::string opens;
    if (!Expect(text, "<i>", &at) || !TextUpTo(text, "<b>", &at, &opens) ||
        !TextUpTo(text, "</b>", &at, &entry.heading) || !Expect(text, "<u>", &at) ||
        !TextUpTo(text, "</u>", &at, &entry.label) || !Expect(text, "</i>", &at)) {
      return std::string::npos;
    }
    size_t first = 0, last = opens.size();
    while (first < last && IsBlank(opens[first])) ++first;
    while (last > first && IsBlank(opens[last - 1])) --last;
    const std::string number = opens.substr(first, last - first);
    char* end = nullptr;
    entry.opens = strtod(number.c_str(), &end);
    if (number.empty() || *end != '\0') return std::string::npos;
    entries->push_back(std::move(entry));
  }
}

void AppendNumber(long long n, std::string* out) {
  char digits[24];
  char* p = digits + sizeof digits;
  const bool negative = n < 0;
  unsigned long long u = negative ? 0ULL - static_cast<unsigned long long>(n) : n;
  do {
    *--p = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u);
  if (negative) *--p = '-';
  out->append(p, digits + sizeof digits);
}

// Appends the time of day "hh:mm" of a clock in minutes on any day, as the
// stylesheet writes it, which gives "0NaN:0NaN" for a time it cannot tell.
void AppendTime(double minutes, std::string* out) {
  const double day = std::fmod(std::fmod(minutes, 1440) + 1440, 1440);
  if (!std::isfinite(day)) {
    out->append("0NaN:0NaN");
    return;
  }
  const int whole = static_cast<int>(day);
  const char text[5] = {static_cast<char>('0' + whole / 600),
                        static_cast<char>('0' + whole / 60 % 10), ':',
                        static_cast<char>('0' + whole % 60 / 10),
                        static_cast<char>('0' + whole % 10)};
  out->append(text, sizeof text);
}

void AppendStrongTime(double minutes, std::string* out) {
  out->append("<strong>");
  AppendTime(minutes, out);
  out->append("</strong>");
}

// The crew's sheet of one check: its times and a table of every row, the rows
// running down six columns of row and due time.
void AppendCrewSheet(const RowSpan& rows, const Entry& entry, std::string* out) {
  out->append("<section class=\"crew\"><h2>").append(entry.heading);
  out->append("</h2>\n<p class=\"crew-times\">Opens ");
  AppendStrongTime(entry.opens, out);
  out->append("; last row ");
  AppendNumber(rows.last, out);
  out->append(" due ");
  AppendStrongTime(entry.opens + rows.last, out);
  out->append("; closes ");
  AppendStrongTime(entry.opens + rows.last + rows.late, out);
  out->append(" (late limit ");
  AppendNumber(rows.late, out);
  out->append(" minutes).</p>\n<table class=\"due-times\">\n<thead><tr>\n");
  for (int i = 0; i < kColumns; ++i) out->append("<th>Row</th>\n<th>Due</th>\n");
  out->append("</tr></thead>\n");
  const int lines = (rows.last - rows.first + kColumns) / kColumns;
  // A lone line sits on the tbody's own lines, as the HTML serializer writes it.
  out->append(lines == 1 ? "<tbody>" : "<tbody>\n");
  for (int line = 0; line < lines; ++line) {
    out->append("<tr>\n");
    for (int column = 0; column < kColumns; ++column) {
      const int row = rows.first + line + column * lines;
      if (row > rows.last) {
        out->append("<td></td>\n<td></td>\n");
        continue;
      }
      out->append("<td>");
      AppendNumber(row, out);
      out->append("</td>\n<td>");
      AppendTime(entry.opens + row, out);
      out->append("</td>\n");
    }
    out->append(lines == 1 ? "</tr>" : "</tr>\n");
  }
  out->append("</tbody>\n</table></section>");
}

// A row's card: its due time at the start and at every check.
void AppendCard(int row, const std::vector<Entry>& entries, std::string* out) {
  out->append("<div class=\"card\">\n<strong>Row ");
  AppendNumber(row, out);
  out->append("</strong>:");
  for (const Entry& entry : entries) {
    out->append(" <span class=\"due\"><b>").append(entry.label).append("</b> ");
    AppendTime(entry.opens + row, out);
    out->append("</span>");
  }
  out->append("\n</div>\n");
}

}  // namespace

bool ExpandRowSections(const RowSpan& rows, std::string* sheet) {
  const size_t begin = sheet->find(kOpen);
  if (begin == std::string::npos) return true;
  std::vector<Entry> entries;
  size_t end = ReadEntries(*sheet, begin + strlen(kOpen), &entries);
  if (end == std::string::npos || entries.empty()) return false;
  SkipBlanks(*sheet, &end);
  std::string out;
  size_t per_row = 0;
  for (const Entry& entry : entries) per_row += entry.label.size() + 40;
  out.reserve(begin + (sheet->size() - end) + entries.size() * (900 + 30 * (rows.last - rows.first)) +
              (rows.last - rows.first + 1) * per_row);
  out.append(*sheet, 0, begin);
  out.append("<div class=\"crews\">\n");
  for (const Entry& entry : entries) AppendCrewSheet(rows, entry, &out);
  out.append("\n</div>\n<div class=\"cards\">\n<h2>Rider cards</h2>\n");
  for (int row = rows.first; row <= rows.last; ++row) AppendCard(row, entries, &out);
  out.append("</div>\n");
  out.append(*sheet, end, std::string::npos);
  sheet->swap(out);
  return true;
}
