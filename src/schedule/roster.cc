// Reading the roster: the CSV records, the header's columns, each rider's
// fields and row, and the checks that a file of riders needs.
#include "schedule/roster.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "console/answer_text.h"
#include "document/load_error.h"
#include "platform/files.h"
#include "schedule/csv_records.h"
#include "schedule/event_schedule.h"

namespace {

// A record of the roster.
using Record = CsvRecord;

// The positions of the columns in the header; -1 for one that is not there.
struct Columns {
  int number = -1, name = -1, first_name = -1, last_name = -1, grade = -1, row = -1, club = -1,
      machine = -1;
};

// The header names of each column, as entry systems and spreadsheets head them;
// compared in lower case, each run of blanks one space.
struct ColumnNames {
  const char* what;  // as a message names the column
  int Columns::*column;
  std::vector<const char*> names;
};

const ColumnNames kColumnNames[] = {
    {"number",
     &Columns::number,
     {"number", "no", "no.", "nr", "#", "race no", "race number", "bib"}},
    {"name", &Columns::name, {"name", "rider", "rider name"}},
    {"first name", &Columns::first_name, {"first name"}},
    {"last name", &Columns::last_name, {"last name", "surname"}},
    {"grade", &Columns::grade, {"grade", "class", "category"}},
    {"row", &Columns::row, {"row"}},
    {"club", &Columns::club, {"club"}},
    {"machine", &Columns::machine, {"machine", "bike"}},
};

// What a missing column may be headed, for the refusal message.
const char kNumberHeaders[] =
    "a number is headed number, no, no., nr, #, race no, race number or bib";
const char kNameHeaders[] =
    "a name is headed name, rider or rider name, or given as first name with last name or surname";
const char kGradeHeaders[] = "a grade is headed grade, class or category";

// Returns the header's text lowered, blanks trimmed and each run of them one space.
std::string HeaderKey(const std::string& text) {
  std::string key;
  for (const char c : Lowered(text)) {
    if (IsCsvBlank(c)) {
      if (!key.empty() && key.back() != ' ') key += ' ';
    } else {
      key += c;
    }
  }
  if (!key.empty() && key.back() == ' ') key.pop_back();
  return key;
}

// Finds the columns in the header. Returns a fault, or "" when all needed are there.
std::string FindColumns(const std::vector<std::string>& header, Columns* columns) {
  std::vector<int> heads(sizeof kColumnNames / sizeof kColumnNames[0], -1);
  for (size_t i = 0; i < header.size(); ++i) {
    const std::string key = HeaderKey(header[i]);
    for (size_t k = 0; k < heads.size(); ++k) {
      const ColumnNames& known = kColumnNames[k];
      if (std::find_if(known.names.begin(), known.names.end(),
                       [&](const char* name) { return key == name; }) == known.names.end()) {
        continue;
      }
      int& column = columns->*known.column;
      if (column >= 0) {
        const std::string first = header[column], second = header[i];
        const std::string places =
            "columns " + std::to_string(column + 1) + " and " + std::to_string(i + 1);
        if (HeaderKey(first) == key) return "two columns named '" + key + "' (" + places + ")";
        return "two " + std::string(known.what) + " columns, '" + first + "' and '" + second +
               "' (" + places + ")";
      }
      column = static_cast<int>(i);
    }
  }
  // A whole name wins over its two halves; the halves stand in only together.
  const bool halves = columns->first_name >= 0 && columns->last_name >= 0;
  if (columns->name >= 0 || !halves) columns->first_name = columns->last_name = -1;
  std::vector<std::string> missing;
  std::string headed;
  const struct {
    bool there;
    const char* what;
    const char* headers;
  } kNeeded[] = {{columns->number >= 0, "number", kNumberHeaders},
                 {columns->name >= 0 || halves, "name", kNameHeaders},
                 {columns->grade >= 0, "grade", kGradeHeaders}};
  for (const auto& needed : kNeeded) {
    if (needed.there) continue;
    missing.push_back(std::string("'") + needed.what + "'");
    headed += std::string("; ") + needed.headers;
  }
  if (missing.empty()) return "";
  std::string list = missing[0];
  for (size_t i = 1; i < missing.size(); ++i) {
    list += (i + 1 == missing.size() ? " and " : ", ") + missing[i];
  }
  return "no " + list + (missing.size() == 1 ? " column" : " columns") +
         " in the header (it needs number, name and grade" + headed + ")";
}

std::string Field(const Record& record, int column) {
  return column >= 0 && column < static_cast<int>(record.fields.size()) ? record.fields[column]
                                                                        : "";
}

// The first and the last name, joined by a blank when both are given.
std::string JoinedName(const std::string& first, const std::string& last) {
  if (first.empty() || last.empty()) return first + last;
  return first + " " + last;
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

// The rider of a record: its fields by the header's columns, its row not yet set.
Rider RiderOf(const Record& record, const Columns& columns) {
  Rider rider;
  rider.number = Field(record, columns.number);
  rider.name = columns.name >= 0 ? Field(record, columns.name)
                                 : JoinedName(Field(record, columns.first_name),
                                              Field(record, columns.last_name));
  rider.grade = Field(record, columns.grade);
  rider.club = Field(record, columns.club);
  rider.machine = Field(record, columns.machine);
  rider.line = record.line;
  return rider;
}

// Returns what is wrong with the rider's number, "" when nothing: none, or
// one that a rider before it has, by what equal numbers share. Notes the
// number's rider in *number_riders.
std::string NumberFault(const Rider& rider, const std::vector<Rider>& riders,
                        std::unordered_map<std::string, size_t>* number_riders) {
  if (rider.number.empty()) return "no number";
  const auto seen = number_riders->emplace(RiderNumberKey(rider.number), riders.size());
  if (seen.second) return "";
  const Rider& first = riders[seen.first->second];
  return "number '" + rider.number + "' again (first on line " + std::to_string(first.line) +
         (first.number == rider.number ? "" : ", as '" + first.number + "'") + ")";
}

// Sets the rider's row: the roster's, or the one `placed` riders before it
// fill at the placement's riders a row. Returns what is wrong, "" when nothing.
std::string PlaceInRow(const Record& record, const Columns& columns,
                       const RosterPlacement& placement, size_t placed, Rider* rider) {
  if (columns.row >= 0) return ReadRow(Field(record, columns.row), placement, &rider->row);
  const size_t row = placement.first_row + placed / placement.per_row;
  if (row > static_cast<size_t>(placement.last_row)) {
    return "rider '" + rider->number + "' would start in row " + std::to_string(row) +
           ", past the last row " + std::to_string(placement.last_row) +
           "; give a row column or a larger --per-row";
  }
  rider->row = static_cast<int>(row);
  return "";
}

}  // namespace

bool ReadRoster(const std::string& bytes, const std::string& file, const RosterPlacement& placement,
                std::vector<Rider>* riders, std::string* err) {
  riders->clear();
  int line = 1;
  std::string fault = CsvEncodingFault(bytes, "the roster", &line);
  const auto failed = [&](int at) {
    *err = file + ":" + std::to_string(at) + ": " + fault;
    riders->clear();
    return false;
  };
  if (!fault.empty()) return failed(line);
  CsvReader reader(bytes);
  Record record;
  if (!reader.Next(&record, &fault, &line)) {
    if (fault.empty()) fault = "the roster is empty: no header row (number, name, grade)";
    return failed(line);
  }
  Columns columns;
  fault = FindColumns(record.fields, &columns);
  if (!fault.empty()) return failed(record.line);
  const int header_line = record.line;
  // Each number's rider, by what equal numbers share.
  std::unordered_map<std::string, size_t> number_riders;
  while (reader.Next(&record, &fault, &line)) {
    if (riders->size() == kMostRiders) {
      fault = "more than " + std::to_string(kMostRiders) + " riders, the most a roster may hold";
      return failed(record.line);
    }
    Rider rider = RiderOf(record, columns);
    fault = NumberFault(rider, *riders, &number_riders);
    if (fault.empty()) fault = PlaceInRow(record, columns, placement, riders->size(), &rider);
    if (!fault.empty()) return failed(record.line);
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

std::string RiderNumberKey(const std::string& number) {
  if (number.find_first_not_of("0123456789") != std::string::npos) return number;
  const size_t digits = number.find_first_not_of('0');
  return digits == std::string::npos ? "0" : number.substr(digits);
}

bool LoadRoster(const std::string& name, const RosterPlacement& placement,
                std::vector<Rider>* riders, std::string* err) {
  std::string bytes, why;
  // Looked at before a byte is read, and again after a read stopped short.
  const auto too_large = [&] { return RegularFileSize(name) > kLargestRoster; };
  if (too_large() || !ReadWholeFile(name, &bytes, kLargestRoster, &why)) {
    *err = "cannot read the roster '" + name + "': " +
           (too_large() ? "it is larger than " + std::to_string(kLargestRoster >> 20) +
                              " MiB, the most a roster may be"
            : FileExists(name) ? NotReadableText(why)
                               : "no such file");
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
