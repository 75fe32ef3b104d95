// The records file as lines of bytes: read with each field's place kept, so
// that a time can be set without touching any other byte.
#include "entry/records_file.h"

#include "document/file_encoding.h"
#include "document/load_error.h"
#include "platform/files.h"
#include "schedule/csv_records.h"
#include "schedule/event_schedule.h"

namespace {

// Returns the length of the line end at `at`, 0 when there is none.
size_t LineEndLength(const std::string& text, size_t at) {
  if (at >= text.size() || !IsCsvLineEnd(text[at])) return 0;
  return text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
}

// One record as scanned: where it ends, its line end, its fields' places and values.
struct Scanned {
  size_t end = 0;  // the record's last byte + 1, its line end excluded
  size_t line_end = 0;
  int lines = 0;                                  // line ends inside quoted fields
  std::vector<std::pair<size_t, size_t>> fields;  // from the record's start
  std::vector<std::string> values;
};

// Scans the record that begins at `start`. Returns false with *fault (and the
// line, counted from the record's, in *fault_lines) on bad quoting.
bool ScanRecord(const std::string& text, size_t start, char separator, Scanned* record,
                std::string* fault, int* fault_lines) {
  size_t at = start;
  int lines = 0;
  for (;;) {
    const size_t field_start = at;
    std::string value;
    while (at < text.size() && IsCsvBlank(text[at])) ++at;
    if (at < text.size() && text[at] == '"') {
      const int opened = lines;
      ++at;
      for (;;) {
        if (at >= text.size()) {
          *fault = "a quoted field that is never closed";
          *fault_lines = opened;
          return false;
        }
        if (text[at] == '"') {
          if (at + 1 < text.size() && text[at + 1] == '"') {
            value.push_back('"');
            at += 2;
            continue;
          }
          ++at;
          break;
        }
        const size_t end = LineEndLength(text, at);
        if (end > 0) ++lines;
        value.append(text, at, end > 0 ? end : 1);
        at += end > 0 ? end : 1;
      }
      while (at < text.size() && IsCsvBlank(text[at])) ++at;
      if (at < text.size() && text[at] != separator && !IsCsvLineEnd(text[at])) {
        *fault = "text after the closing quote of a field";
        *fault_lines = lines;
        return false;
      }
    } else {
      at = field_start;
      while (at < text.size() && text[at] != separator && !IsCsvLineEnd(text[at])) {
        if (text[at] == '"') {
          *fault = "a quote inside a field that does not begin with one";
          *fault_lines = lines;
          return false;
        }
        ++at;
      }
      value = CsvTrimmed(text.substr(field_start, at - field_start));
    }
    record->fields.emplace_back(field_start - start, at - start);
    record->values.push_back(std::move(value));
    if (at >= text.size() || IsCsvLineEnd(text[at])) break;
    ++at;  // the separator
  }
  record->end = at;
  record->line_end = LineEndLength(text, at);
  record->lines = lines;
  return true;
}

bool IsEmptyRecord(const Scanned& record) {
  for (const std::string& value : record.values) {
    if (!value.empty()) return false;
  }
  return true;
}

// Finds the three columns in the header. Returns a fault, or "" when all are there.
std::string FindColumns(const std::vector<std::string>& header, RecordsFile* file) {
  const struct {
    const char* name;
    size_t RecordsFile::*column;
  } kColumns[] = {{"check", &RecordsFile::check_column},
                  {"number", &RecordsFile::number_column},
                  {"time", &RecordsFile::time_column}};
  std::vector<bool> found(3, false);
  for (size_t i = 0; i < header.size(); ++i) {
    const std::string name = Lowered(header[i]);
    for (size_t k = 0; k < 3; ++k) {
      if (name != kColumns[k].name) continue;
      if (found[k]) {
        return "two columns named '" + name + "' (columns " +
               std::to_string(file->*kColumns[k].column + 1) + " and " + std::to_string(i + 1) +
               ")";
      }
      found[k] = true;
      file->*kColumns[k].column = i;
    }
  }
  for (size_t k = 0; k < 3; ++k) {
    if (!found[k]) {
      return std::string("no '") + kColumns[k].name +
             "' column in the header: not a file of arrivals (check, number, time)";
    }
  }
  file->columns = header.size();
  return "";
}

std::string ValueOf(const Scanned& record, size_t column) {
  return column < record.values.size() ? record.values[column] : "";
}

// Returns `value` as a field of a file separated by `separator`: quoted when it
// holds the separator, a quote, a line end or blanks at its ends.
std::string FieldText(const std::string& value, char separator) {
  bool quote = !value.empty() && (IsCsvBlank(value.front()) || IsCsvBlank(value.back()));
  for (const char c : value) quote = quote || c == separator || c == '"' || IsCsvLineEnd(c);
  if (!quote) return value;
  std::string field = "\"";
  for (const char c : value) {
    if (c == '"') field.push_back('"');
    field.push_back(c);
  }
  return field + "\"";
}

// Starts the file anew with the header the dialogue makes.
void BeginNew(RecordsFile* file) {
  file->head = std::string(kArrivalsHeader) + "\n";
  file->separator = ',';
  file->line_end = "\n";
  file->columns = 3;
  file->check_column = 0;
  file->number_column = 1;
  file->time_column = 2;
  file->lines.clear();
}

}  // namespace

bool ParseRecordsFile(const std::string& bytes, const std::string& name, RecordsFile* file,
                      std::string* err) {
  file->name = name;
  int line = 1;
  std::string fault = CsvEncodingFault(bytes, "the file", &line);
  const auto failed = [&](int at) {
    *err = name + ":" + std::to_string(at) + ": " + fault;
    return false;
  };
  if (!fault.empty()) return failed(line);
  size_t at = HasByteOrderMark(bytes) ? sizeof kByteOrderMark - 1 : 0;
  line = 1;
  // Blank lines before the header, which belong to the head as they are.
  Scanned header;
  int fault_lines = 0;
  for (;;) {
    if (at >= bytes.size()) {
      // Nothing but blanks and line ends: a file to begin.
      BeginNew(file);
      file->name = name;
      return true;
    }
    header = Scanned();
    if (!ScanRecord(bytes, at, CsvSeparatorOf(bytes, at), &header, &fault, &fault_lines)) {
      return failed(line + fault_lines);
    }
    if (!IsEmptyRecord(header)) break;
    line += header.lines + (header.line_end > 0 ? 1 : 0);
    at = header.end + header.line_end;
  }
  file->separator = CsvSeparatorOf(bytes, at);
  fault = FindColumns(header.values, file);
  if (!fault.empty()) return failed(line);
  file->line_end = header.line_end > 0 ? bytes.substr(header.end, header.line_end) : "\n";
  at = header.end + header.line_end;
  file->head = bytes.substr(0, at);
  line += header.lines + 1;
  file->lines.clear();
  while (at < bytes.size()) {
    Scanned record;
    if (!ScanRecord(bytes, at, file->separator, &record, &fault, &fault_lines)) {
      return failed(line + fault_lines);
    }
    RecordLine kept;
    kept.text = bytes.substr(at, record.end - at);
    kept.line_end = bytes.substr(record.end, record.line_end);
    kept.fields = std::move(record.fields);
    kept.line = line;
    kept.blank = IsEmptyRecord(record);
    kept.check = ValueOf(record, file->check_column);
    kept.number = ValueOf(record, file->number_column);
    kept.time = ValueOf(record, file->time_column);
    file->lines.push_back(std::move(kept));
    line += record.lines + 1;
    at = record.end + record.line_end;
  }
  return true;
}

bool LoadRecordsFile(const std::string& name, RecordsFile* file, std::string* err) {
  file->exists = FileExists(name);
  file->saved.clear();
  if (!file->exists) {
    BeginNew(file);
    file->name = name;
    return true;
  }
  std::string why;
  if (!ReadWholeFile(name, &file->saved, kLargestFileRead, &why)) {
    *err = "cannot read '" + name + "': " + NotReadableText(why);
    return false;
  }
  return ParseRecordsFile(file->saved, name, file, err);
}

void SetRecordTime(RecordsFile* file, size_t index, const std::string& time) {
  RecordLine& record = file->lines[index];
  const std::string field = FieldText(time, file->separator);
  while (record.fields.size() <= file->time_column) {
    record.text.push_back(file->separator);
    record.fields.emplace_back(record.text.size(), record.text.size());
  }
  const std::pair<size_t, size_t> place = record.fields[file->time_column];
  record.text.replace(place.first, place.second - place.first, field);
  const long long shift =
      static_cast<long long>(field.size()) - static_cast<long long>(place.second - place.first);
  record.fields[file->time_column].second = place.first + field.size();
  for (size_t k = file->time_column + 1; k < record.fields.size(); ++k) {
    record.fields[k].first = static_cast<size_t>(record.fields[k].first + shift);
    record.fields[k].second = static_cast<size_t>(record.fields[k].second + shift);
  }
  record.time = time;
  record.blank = false;
}

size_t AddRecord(RecordsFile* file, const std::string& check, const std::string& number,
                 const std::string& time) {
  // A last line without its line end gets one, so that the new record is a line.
  if (!file->lines.empty() && file->lines.back().line_end.empty()) {
    file->lines.back().line_end = file->line_end;
  } else if (file->lines.empty() && !file->head.empty() && !IsCsvLineEnd(file->head.back())) {
    file->head += file->line_end;
  }
  RecordLine record;
  for (size_t k = 0; k < file->columns; ++k) {
    if (k > 0) record.text.push_back(file->separator);
    const size_t begin = record.text.size();
    if (k == file->check_column) record.text += FieldText(check, file->separator);
    if (k == file->number_column) record.text += FieldText(number, file->separator);
    if (k == file->time_column) record.text += FieldText(time, file->separator);
    record.fields.emplace_back(begin, record.text.size());
  }
  record.line_end = file->line_end;
  record.line = file->lines.empty() ? 2 : file->lines.back().line + 1;
  record.check = check;
  record.number = number;
  record.time = time;
  file->lines.push_back(std::move(record));
  return file->lines.size() - 1;
}

std::string RecordsFileBytes(const RecordsFile& file) {
  size_t size = file.head.size();
  for (const RecordLine& line : file.lines) size += line.text.size() + line.line_end.size();
  std::string bytes;
  bytes.reserve(size);
  bytes += file.head;
  for (const RecordLine& line : file.lines) {
    bytes += line.text;
    bytes += line.line_end;
  }
  return bytes;
}

bool SaveRecordsFile(RecordsFile* file, std::string* err) {
  std::string bytes = RecordsFileBytes(*file);
  // An answer for a rider with no record yet only adds bytes at the end: one
  // synced write, where a replacement syncs the file, renames it and syncs its
  // folder, three times as long on a disk.
  const bool appended = file->exists && bytes.size() > file->saved.size() &&
                        bytes.compare(0, file->saved.size(), file->saved) == 0;
  bool ok = false;
  if (appended) {
    ok = AppendToFile(file->name, bytes.substr(file->saved.size()), err);
  } else if (!file->exists && !file->document.empty()) {
    // The arrivals of the event's riders, no more readable than its document.
    ok = ReplaceFileBeside(file->name, bytes, file->document, err);
  } else {
    ok = ReplaceFileContents(file->name, bytes, err);
  }
  if (!ok) return false;
  file->exists = true;
  file->saved.swap(bytes);
  return true;
}
