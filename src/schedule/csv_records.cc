// The CSV reader of the roster and the records files.
#include "schedule/csv_records.h"

#include "console/answer_text.h"
#include "document/file_encoding.h"

namespace {

// Returns the line (from 1) of the byte at `offset`.
int LineOf(const std::string& text, size_t offset) {
  int line = 1;
  for (size_t i = 0; i < offset; ++i) {
    // The \r of a \r\n pair is passed over and its \n counted, so the pair makes one line; a lone
    // \r counts by itself.
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
      ++line;
    }
  }
  return line;
}

// An optional sign, digits, and an optional fraction: what a spreadsheet reads
// as that number and nothing more.
bool IsPlainNumber(const std::string& text) {
  size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
  const size_t digits = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  // A sign alone has no digits, so "-" is no number.
  if (i == digits) return false;
  if (i < text.size() && text[i] == '.') {
    const size_t fraction = ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i == fraction) return false;
  }
  return i == text.size();
}

// A leading sign is harmless in a plain number: "-5" passes, while "-5+A1" counts as a formula. A
// leading tab or \r always counts, as no number begins with one.
bool StartsFormula(const std::string& text) {
  if (text.empty()) return false;
  switch (text[0]) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
      return !IsPlainNumber(text);
    default:
      return false;
  }
}

}  // namespace

bool IsCsvBlank(char c) { return c == ' ' || c == '\t'; }

bool IsCsvLineEnd(char c) { return c == '\n' || c == '\r'; }

// Takes the first comma or semicolon outside quotes, so a header of "a,b";c gives the semicolon.
// Looks no further than the first line that isn't blank, and falls back to the comma.
char CsvSeparatorOf(const std::string& text, size_t start) {
  bool quoted = false;
  for (size_t i = start; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == ',' || c == ';') return c;
    if (IsCsvLineEnd(c)) {
      // A header spread over blank lines: its first line with something in it.
      bool blank = true;
      for (size_t k = start; k < i && blank; ++k) blank = IsCsvBlank(text[k]);
      if (!blank) break;
      // Moves on so that the blank test sees the next line only. The \n of a \r\n pair then passes
      // as one more blank line.
      start = i + 1;
    }
  }
  return ',';
}

std::string CsvTrimmed(const std::string& text) {
  size_t first = 0, last = text.size();
  while (first < last && IsCsvBlank(text[first])) ++first;
  while (last > first && IsCsvBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// Quotes every field and doubles the quotes inside. A formula also gets an apostrophe in front, so
// =1+1 is written as "'=1+1".
std::string CsvField(const std::string& text) {
  std::string out = StartsFormula(text) ? "\"'" : "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + '"';
}

std::string CsvEncodingFault(const std::string& text, const char* what, int* line) {
  *line = 1;
  // Tested before the UTF-8 check, which would stop at the mark's first byte and report only that
  // byte.
  if (text.compare(0, 2, "\xFF\xFE") == 0 || text.compare(0, 2, "\xFE\xFF") == 0) {
    return std::string("not UTF-8 but UTF-16; save ") + what + " as CSV in UTF-8";
  }
  const size_t valid = ValidUtf8Length(text);
  if (valid == text.size()) return "";
  *line = LineOf(text, valid);
  static const char kHex[] = "0123456789ABCDEF";
  // Unsigned, because a negative char would give an index outside kHex. The byte 0xE9 gives E,
  // then 9.
  const unsigned char c = static_cast<unsigned char>(text[valid]);
  return std::string("not UTF-8 (the byte 0x") + kHex[c >> 4] + kHex[c & 15] + "); save " + what +
         " as CSV in UTF-8";
}

// The separator is worked out from text_ and at_, so the class must declare both before
// separator_.
CsvReader::CsvReader(const std::string& text)
    : text_(text),
      at_(HasByteOrderMark(text) ? sizeof kByteOrderMark - 1 : 0),
      separator_(CsvSeparatorOf(text, at_)) {}

// Returns false both at the end and on a fault. The end leaves *fault untouched, so the caller
// must pass it in empty to tell them apart.
bool CsvReader::Next(CsvRecord* record, std::string* fault, int* fault_line) {
  while (at_ < text_.size()) {
    record->fields.clear();
    // Taken before reading, since a quoted field may carry the record over several lines.
    record->line = line_;
    if (!ReadRecord(&record->fields, fault, fault_line)) return false;
    // Blank lines and records such as ",," have no field with text and are skipped.
    for (const std::string& field : record->fields) {
      if (!field.empty()) return true;
    }
  }
  return false;
}

void CsvReader::SkipLineEnd() {
  if (text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n') ++at_;
  ++at_;
  ++line_;
}

bool CsvReader::ReadRecord(std::vector<std::string>* fields, std::string* fault, int* fault_line) {
  for (;;) {
    std::string field;
    if (!ReadField(&field, fault, fault_line)) return false;
    fields->push_back(CsvTrimmed(field));
    // Tested after the field is stored, so a text ending in a separator still yields its last,
    // empty field.
    if (at_ >= text_.size()) return true;
    if (IsCsvLineEnd(text_[at_])) {
      SkipLineEnd();
      return true;
    }
    ++at_;  // the separator
  }
}

// Reads one field up to the separator, a line end or the end of the text.
bool CsvReader::ReadField(std::string* field, std::string* fault, int* fault_line) {
  size_t start = at_;
  while (at_ < text_.size() && IsCsvBlank(text_[at_])) ++at_;
  if (at_ < text_.size() && text_[at_] == '"') return ReadQuoted(field, fault, fault_line);
  at_ = start;
  while (at_ < text_.size() && text_[at_] != separator_ && !IsCsvLineEnd(text_[at_])) {
    if (text_[at_] == '"') {
      *fault = "a quote inside a field that does not begin with one";
      *fault_line = line_;
      return false;
    }
    ++at_;
  }
  field->assign(text_, start, at_ - start);
  return true;
}

bool CsvReader::ReadQuoted(std::string* field, std::string* fault, int* fault_line) {
  // Kept for the fault below: an unclosed quote runs to the end of the text, far from where it
  // began.
  const int opened = line_;
  ++at_;
  for (;;) {
    if (at_ >= text_.size()) {
      *fault = "a quoted field that is never closed";
      *fault_line = opened;
      return false;
    }
    const char c = text_[at_];
    if (c == '"') {
      if (at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
        field->push_back('"');
        at_ += 2;
        continue;
      }
      ++at_;
      break;
    }
    if (IsCsvLineEnd(c)) {
      const size_t end = at_;
      SkipLineEnd();
      // Keeps the line end as written, \r\n included, while SkipLineEnd keeps line_ in step.
      field->append(text_, end, at_ - end);
    } else {
      field->push_back(c);
      ++at_;
    }
  }
  while (at_ < text_.size() && IsCsvBlank(text_[at_])) ++at_;
  // Only blanks may stand between the closing quote and the separator or line end: "a" ,b passes,
  // "a"b is refused.
  if (at_ < text_.size() && text_[at_] != separator_ && !IsCsvLineEnd(text_[at_])) {
    *fault = "text after the closing quote of a field";
    *fault_line = line_;
    return false;
  }
  return true;
}
