// The records of race day that the results read: arrivals at the checks, TT
// times (as lengths, or as a start and a finish) and corrections, one CSV file
// each, its kind told by its header.
#ifndef RALLYPLAN_RESULTS_RECORDS_H_
#define RALLYPLAN_RESULTS_RECORDS_H_

#include <string>
#include <vector>

// Where a record stands: the file (an index into the files read) and the line
// its record begins on.
struct RecordPlace {
  int file = 0;
  int line = 0;
};

// "the rider arrived at that check at that time of day"; an empty time, that
// the rider did not arrive there.
struct ArrivalRecord {
  RecordPlace place;
  std::string check, number, time;
};

// One ride of a TT: its length in `time`, or with `by_clock` its start and
// finish as times of day.
struct TtRecord {
  RecordPlace place;
  std::string tt, number, time, start, finish;
  bool by_clock = false;
};

struct CorrectionRecord {
  RecordPlace place;
  std::string number, kind, target, value, reason;
};

enum class RecordsKind { kArrivals, kTtTimes, kTtClock, kCorrections };

// The records of all files read, each kind in the order of the files and lines.
struct Records {
  std::vector<std::string> files;  // the names, as given
  std::vector<ArrivalRecord> arrivals;
  std::vector<TtRecord> tts;
  std::vector<CorrectionRecord> corrections;
};

// Reads one records file's bytes, named `file` in messages, into *records as
// file number records->files.size() (its name appended). Returns false with one
// line "FILE:LINE: fault" in *err when it is not UTF-8, has bad quoting, or its
// header is none of the kinds (a missing column named).
bool ReadRecords(const std::string& bytes, const std::string& file, Records* records,
                 std::string* err);

// ReadRecords over the file `name`; false with the reason also when it cannot be read.
bool LoadRecords(const std::string& name, Records* records, std::string* err);

#endif  // RALLYPLAN_RESULTS_RECORDS_H_
