// CSV as spreadsheets save it, read record by record (the roster and the
// results' records files), and the fields of the CSVs the programs write.
#ifndef RALLYPLAN_SCHEDULE_CSV_RECORDS_H_
#define RALLYPLAN_SCHEDULE_CSV_RECORDS_H_

#include <cstddef>
#include <string>
#include <vector>

// Returns true for a blank that is dropped around a field: a space or a tab.
bool IsCsvBlank(char c);

// Returns true for a byte of a line end, which ends a record: LF or CR.
bool IsCsvLineEnd(char c);

// Returns the separator of the header line, the first line from `start` with
// something in it: the first ',' or ';' outside quotes, ',' when there is neither.
char CsvSeparatorOf(const std::string& text, size_t start);

// Returns the text without the blanks (IsCsvBlank) at either end.
std::string CsvTrimmed(const std::string& text);

// One record of a file and the line it begins on.
struct CsvRecord {
  std::vector<std::string> fields;
  int line = 0;
};

// Returns a fault when the text is not UTF-8 ("" when it is), with the line of
// the first wrong byte in *line; `what` names the file in the advice ("the
// roster": "save the roster as CSV in UTF-8").
std::string CsvEncodingFault(const std::string& text, const char* what, int* line);

// Reads CSV text record by record: a byte-order mark is skipped; the separator,
// ',' or ';', is the first of them outside quotes in the header line; quoting is
// RFC 4180's; blanks around a field, quoted or not, are dropped; a line end is
// LF, CR LF or a lone CR.
class CsvReader {
 public:
  explicit CsvReader(const std::string& text);

  // Reads the next record that holds something into *record. Returns false at
  // the end of the text, or with *fault set (and *fault_line) on bad quoting.
  bool Next(CsvRecord* record, std::string* fault, int* fault_line);

 private:
  void SkipLineEnd();
  bool ReadRecord(std::vector<std::string>* fields, std::string* fault, int* fault_line);
  bool ReadField(std::string* field, std::string* fault, int* fault_line);
  bool ReadQuoted(std::string* field, std::string* fault, int* fault_line);

  const std::string& text_;
  size_t at_;
  char separator_;
  int line_ = 1;
};

// Returns the field quoted for a record. A text a spreadsheet would take for a
// formula (one beginning with = + - @, a tab or CR) gets a ' in front; a plain
// number such as -5 stays as it is.
std::string CsvField(const std::string& text);

#endif  // RALLYPLAN_SCHEDULE_CSV_RECORDS_H_
