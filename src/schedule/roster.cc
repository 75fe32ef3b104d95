// Reading the roster: the CSV records, the header's columns, each rider's
// fields and row, and the checks that a file of riders needs.
#include "schedule/roster.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "console/answer_text.h"
#include "platform/files.h"

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

std::string Trimmed(const std::string& text) {
  size_t first = 0, last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

std::string Lowered(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// One record of the file and the line it begins on.
struct Record {
  std::vector<std::string> fields;
  int line = 0;
};

// Reads the CSV text record by record; a line end is LF, CR LF or a lone CR.
class CsvReader {
 public:
  CsvReader(const std::string& text, size_t start, char separator)
      : text_(text), at_(start), separator_(separator) {}

  // Reads the next record that holds something into *record. Returns false at
  // the end of the text, or with *fault set (and *fault_line) on bad quoting.
  bool Next(Record* record, std::string* fault, int* fault_line) {
    while (at_ < text_.size()) {
      record->fields.clear();
      record->line = line_;
      if (!ReadRecord(&record->fields, fault, fault_line)) return false;
      for (const std::string& field : record->fields) {
        if (!field.empty()) return true;
      }
    }
    return false;
  }

 private:
  void SkipLineEnd() {
    if (text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n') ++at_;
    ++at_;
    ++line_;
  }

  bool ReadRecord(std::vector<std::string>* fields, std::string* fault, int* fault_line) {
    for (;;) {
      std::string field;
      if (!ReadField(&field, fault, fault_line)) return false;
      fields->push_back(Trimmed(field));
      if (at_ >= text_.size()) return true;
      if (IsLineEnd(text_[at_])) {
        SkipLineEnd();
        return true;
      }
      ++at_;  // the separator
    }
  }

  // Reads one field up to the separator, a line end or the end of the text.
  bool ReadField(std::string* field, std::string* fault, int* fault_line) {
    size_t start = at_;
    while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
    if (at_ < text_.size() && text_[at_] == '"') return ReadQuoted(field, fault, fault_line);
    at_ = start;
    while (at_ < text_.size() && text_[at_] != separator_ && !IsLineEnd(text_[at_])) {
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

  bool ReadQuoted(std::string* field, std::string* fault, int* fault_line) {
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
      if (IsLineEnd(c)) {
        const size_t end = at_;
        SkipLineEnd();
        field->append(text_, end, at_ - end);
      } else {
        field->push_back(c);
        ++at_;
      }
    }
    while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
    if (at_ < text_.size() && text_[at_] != separator_ && !IsLineEnd(text_[at_])) {
      *fault = "text after the closing quote of a field";
      *fault_line = line_;
      return false;
    }
    return true;
  }

  const std::string& text_;
  size_t at_;
  char separator_;
  int line_ = 1;
};

// Returns the separator of the header line: the first ',' or ';' outside
// quotes, ',' when there is neither.
char SeparatorOf(const std::string& text, size_t start) {
  bool quoted = false;
  for (size_t i = start; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == ',' || c == ';') return c;
    if (IsLineEnd(c)) {
      // A header spread over blank lines: its first line with something in it.
      bool blank = true;
      for (size_t k = start; k < i && blank; ++k) blank = IsBlank(text[k]);
      if (!blank) break;
      start = i + 1;
    }
  }
  return ',';
}

// Returns the line (from 1) of the byte at `offset`.
int LineOf(const std::string& text, size_t offset) {
  int line = 1;
  for (size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
      ++line;
    }
  }
  return line;
}

// Returns a fault when the text is not UTF-8, or "" when it is, with its line.
std::string EncodingFault(const std::string& text, int* line) {
  *line = 1;
  if (text.compare(0, 2, "\xFF\xFE") == 0 || text.compare(0, 2, "\xFE\xFF") == 0) {
    return "not UTF-8 but UTF-16; save the roster as CSV in UTF-8";
  }
  const size_t valid = ValidUtf8Length(text);
  if (valid == text.size()) return "";
  *line = LineOf(text, valid);
  static const char kHex[] = "0123456789ABCDEF";
  const unsigned char c = static_cast<unsigned char>(text[valid]);
  return std::string("not UTF-8 (the byte 0x") + kHex[c >> 4] + kHex[c & 15] +
         "); save the roster as CSV in UTF-8";
}

// The positions of the columns in the header; -1 for one that is not there.
struct Columns {
  int number = -1, name = -1, grade = -1, row = -1;
};

// Finds the columns in the header. Returns a fault, or "" when all needed are there.
std::string FindColumns(const std::vector<std::string>& header, Columns* columns) {
  const struct {
    const char* name;
    int Columns::*column;
  } kColumns[] = {{"number", &Columns::number},
                  {"name", &Columns::name},
                  {"grade", &Columns::grade},
                  {"row", &Columns::row}};
  for (size_t i = 0; i < header.size(); ++i) {
    const std::string name = Lowered(header[i]);
    for (const auto& known : kColumns) {
      if (name != known.name) continue;
      if (columns->*known.column >= 0) {
        return "two columns named '" + std::string(known.name) + "' (columns " +
               std::to_string(columns->*known.column + 1) + " and " + std::to_string(i + 1) + ")";
      }
      columns->*known.column = static_cast<int>(i);
    }
  }
  std::vector<std::string> missing;
  for (const auto& known : kColumns) {
    if (columns->*known.column < 0 && known.column != &Columns::row) {
      missing.push_back(std::string("'") + known.name + "'");
    }
  }
  if (missing.empty()) return "";
  std::string list = missing[0];
  for (size_t i = 1; i < missing.size(); ++i) {
    list += (i + 1 == missing.size() ? " and " : ", ") + missing[i];
  }
  return "no " + list + (missing.size() == 1 ? " column" : " columns") +
         " in the header (it needs number, name and grade)";
}

std::string Field(const Record& record, int column) {
  return column < static_cast<int>(record.fields.size()) ? record.fields[column] : "";
}

// Reads a row as the roster gives it. Returns a fault, or "" with *row set.
std::string ReadRow(const std::string& text, const RosterPlacement& placement, int* row) {
  if (text.empty()) return "no row given (with a row column, every rider needs one)";
  for (const char c : text) {
    if (c < '0' || c > '9') return "row '" + text + "' is not a whole number";
  }
  const size_t digits = text.find_first_not_of('0');
  const std::string number = digits == std::string::npos ? "0" : text.substr(digits);
  if (number.size() > 9 || std::stoi(number) > placement.last_row) {
    return "row " + number + " is past the last row " + std::to_string(placement.last_row);
  }
  *row = std::stoi(number);
  if (*row < placement.first_row) {
    return "row " + number + " is before the first row " + std::to_string(placement.first_row);
  }
  return "";
}

}  // namespace

bool ReadRoster(const std::string& bytes, const std::string& file, const RosterPlacement& placement,
                std::vector<Rider>* riders, std::string* err) {
  riders->clear();
  int line = 1;
  std::string fault = EncodingFault(bytes, &line);
  const auto failed = [&](int at) {
    *err = file + ":" + std::to_string(at) + ": " + fault;
    riders->clear();
    return false;
  };
  if (!fault.empty()) return failed(line);
  const size_t start = bytes.compare(0, 3, kByteOrderMark) == 0 ? 3 : 0;
  CsvReader reader(bytes, start, SeparatorOf(bytes, start));
  Record record;
  if (!reader.Next(&record, &fault, &line)) {
    if (fault.empty()) fault = "the roster is empty: no header row (number, name, grade)";
    return failed(line);
  }
  Columns columns;
  fault = FindColumns(record.fields, &columns);
  if (!fault.empty()) return failed(record.line);
  const int header_line = record.line;
  std::unordered_map<std::string, int> number_lines;
  while (reader.Next(&record, &fault, &line)) {
    Rider rider;
    rider.number = Field(record, columns.number);
    rider.name = Field(record, columns.name);
    rider.grade = Field(record, columns.grade);
    rider.line = record.line;
    if (rider.number.empty()) {
      fault = "no number";
      return failed(record.line);
    }
    const auto seen = number_lines.emplace(rider.number, record.line);
    if (!seen.second) {
      fault = "number '" + rider.number + "' again (first on line " +
              std::to_string(seen.first->second) + ")";
      return failed(record.line);
    }
    if (columns.row >= 0) {
      fault = ReadRow(Field(record, columns.row), placement, &rider.row);
      if (!fault.empty()) return failed(record.line);
    } else {
      const size_t row = placement.first_row + riders->size() / placement.per_row;
      if (row > static_cast<size_t>(placement.last_row)) {
        fault = "rider '" + rider.number + "' would start in row " + std::to_string(row) +
                ", past the last row " + std::to_string(placement.last_row) +
                "; give a row column or a larger --per-row";
        return failed(record.line);
      }
      rider.row = static_cast<int>(row);
    }
    riders->push_back(std::move(rider));
  }
  if (!fault.empty()) return failed(line);
  if (riders->empty()) {
    fault = "no riders after the header";
    return failed(header_line);
  }
  std::stable_sort(riders->begin(), riders->end(),
                   [](const Rider& a, const Rider& b) { return a.row < b.row; });
  return true;
}

bool LoadRoster(const std::string& name, const RosterPlacement& placement,
                std::vector<Rider>* riders, std::string* err) {
  std::string bytes;
  if (!ReadWholeFile(name, &bytes)) {
    *err = "cannot read the roster '" + name +
           "': " + (FileExists(name) ? "not a readable file" : "no such file");
    return false;
  }
  return ReadRoster(bytes, name, placement, riders, err);
}

int LastRiderRow(const std::vector<Rider>& riders) {
  int last = -1;
  for (const Rider& rider : riders) last = std::max(last, rider.row);
  return last;
}

std::vector<RosterWarning> RosterWarnings(const std::vector<Rider>& riders,
                                          const std::vector<std::string>& finishing_grades,
                                          int per_row) {
  std::vector<RosterWarning> warnings;
  const std::unordered_set<std::string> finished(finishing_grades.begin(), finishing_grades.end());
  std::unordered_map<std::string, size_t> unfinished;  // grade to its warning
  std::map<int, std::vector<std::string>> rows;
  for (const Rider& rider : riders) {
    rows[rider.row].push_back(rider.number);
    if (finished.count(rider.grade)) continue;
    const auto found = unfinished.emplace(rider.grade, warnings.size());
    if (found.second) {
      RosterWarning warning;
      warning.kind = RosterWarningKind::kGradeNeverFinishes;
      warning.grade = rider.grade;
      warnings.push_back(warning);
    }
    warnings[found.first->second].numbers.push_back(rider.number);
  }
  for (auto& row : rows) {
    if (static_cast<int>(row.second.size()) <= per_row) continue;
    RosterWarning warning;
    warning.kind = RosterWarningKind::kRowOverFull;
    warning.row = row.first;
    warning.per_row = per_row;
    warning.numbers = std::move(row.second);
    warnings.push_back(std::move(warning));
  }
  return warnings;
}
