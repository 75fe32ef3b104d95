// The arrivals file that the arrivals dialogue types into, held as its lines:
// a time is set in the line of one rider at one check, and every other byte of
// the file (other checks' lines, other columns, quoting, the header's order and
// separator, the line ends) is written back as it was read.
#ifndef RALLYPLAN_ENTRY_RECORDS_FILE_H_
#define RALLYPLAN_ENTRY_RECORDS_FILE_H_

#include <string>
#include <utility>
#include <vector>

// The header a records file is made with when there is none yet.
constexpr char kArrivalsHeader[] = "check,number,time";

// One record after the header, as its bytes, and the values the dialogue reads.
struct RecordLine {
  std::string text;      // the record's bytes, quoted line ends inside included
  std::string line_end;  // "\n", "\r\n", "\r", or "" for a last line without one
  std::vector<std::pair<size_t, size_t>> fields;  // each field's bytes in text
  int line = 0;                                   // where the record begins, from 1
  bool blank = false;                             // nothing in any field: no rider's record
  std::string check, number, time;                // unquoted, blanks around dropped
};

struct RecordsFile {
  std::string name;
  std::string head;  // the byte-order mark, blank lines and the header line, as read
  char separator = ',';
  std::string line_end = "\n";  // for lines added: the header's own
  size_t columns = 3;           // in the header
  size_t check_column = 0, number_column = 1, time_column = 2;
  std::vector<RecordLine> lines;
  bool exists = false;  // on disk, holding `saved`
  std::string saved;    // the bytes on disk, as read or last saved
  // The event document that a records file not yet on disk is made as private
  // as; none: as the umask allows.
  std::string document;
};

// Reads the bytes of an arrivals file as the results program reads them (UTF-8,
// a byte-order mark allowed, ',' or ';', RFC 4180 quoting, columns found by
// name, case and blanks aside) into *file. Bytes with nothing but blanks and line
// ends give a file with the header kArrivalsHeader and no lines. Returns false
// with one line "FILE:LINE: fault" in *err for bytes that are not UTF-8, bad
// quoting, or a header without a check, a number or a time column.
bool ParseRecordsFile(const std::string& bytes, const std::string& name, RecordsFile* file,
                      std::string* err);

// ParseRecordsFile over the file `name`, its bytes in file->saved; a file that
// is not there gives an empty one, file->exists false. Returns false with the
// reason in *err, also when the file is there but cannot be read.
bool LoadRecordsFile(const std::string& name, RecordsFile* file, std::string* err);

// Makes `time` the time of the record lines[index], in place of the bytes of its
// time field (added, with the separators before it, when the record is short).
void SetRecordTime(RecordsFile* file, size_t index, const std::string& time);

// Adds a record for `number` at `check` with `time` at the end of the file, its
// fields in the header's order, the others empty. Returns its index in lines.
size_t AddRecord(RecordsFile* file, const std::string& check, const std::string& number,
                 const std::string& time);

// Returns the bytes of the file: head and every line, as read or as set.
std::string RecordsFileBytes(const RecordsFile& file);

// Puts the file's bytes on disk: records added at the end by an append that is
// flushed to disk, anything else as the document is saved (a temporary file
// beside it, synced, renamed over it, keeping its permissions; a new file as
// private as file->document). Returns false with the reason in *err, the file
// on disk left as it was.
bool SaveRecordsFile(RecordsFile* file, std::string* err);

#endif  // RALLYPLAN_ENTRY_RECORDS_FILE_H_
