// Reading the records files: the shared CSV reader, then the header's columns,
// which say the kind of file.
#include "results/records.h"

#include "document/load_error.h"
#include "platform/files.h"
#include "schedule/csv_records.h"
#include "schedule/event_schedule.h"

namespace {

// The columns a records file may have; -1 for one that is not there.
struct Columns {
  int check = -1, tt = -1, number = -1, time = -1, start = -1, finish = -1;
  int kind = -1, target = -1, value = -1, reason = -1;
};

struct KnownColumn {
  const char* name;
  // A pointer to member, so that one loop over the table can fill whichever field of Columns a
  // header name belongs to.
  int Columns::*column;
};

// The order matters: KindOf picks entries by position, 0 for check, 1 for tt, 2 for number, 3 for
// time, 4 for start and 5 for finish. Put a new column at the end, or adjust those indexes.
constexpr KnownColumn kKnown[] = {
    {"check", &Columns::check},   {"tt", &Columns::tt},         {"number", &Columns::number},
    {"time", &Columns::time},     {"start", &Columns::start},   {"finish", &Columns::finish},
    {"kind", &Columns::kind},     {"target", &Columns::target}, {"value", &Columns::value},
    {"reason", &Columns::reason},
};

constexpr char kKinds[] =
    "check, number, time (arrivals); tt, number, time or tt, number, start, finish (TT "
    "times); number, kind, target, value, reason (corrections)";

// Returns a fault when one of `needed` is missing, naming it and the kind.
std::string Missing(const Columns& columns, std::initializer_list<KnownColumn> needed,
                    const char* kind) {
  std::vector<std::string> missing;
  std::string all;
  for (const KnownColumn& known : needed) {
    all += (all.empty() ? "" : ", ") + std::string(known.name);
    if (columns.*known.column < 0) missing.push_back("'" + std::string(known.name) + "'");
  }
  if (missing.empty()) return "";
  std::string list = missing[0];
  for (size_t i = 1; i < missing.size(); ++i) {
    // Joins the names as a sentence would: with three missing, "'a', 'b' and 'c'".
    list += (i + 1 == missing.size() ? " and " : ", ") + missing[i];
  }
  return "no " + list + (missing.size() == 1 ? " column" : " columns") + " in the header of " +
         kind + " (" + all + ")";
}

// Finds the columns and the kind of file. Returns a fault, or "".
std::string KindOf(const std::vector<std::string>& header, Columns* columns, RecordsKind* kind) {
  for (size_t i = 0; i < header.size(); ++i) {
    // The header name is lowered to match the table's lower-case names. A name that is not in the
    // table is passed over without a fault.
    const std::string name = Lowered(header[i]);
    for (const KnownColumn& known : kKnown) {
      if (name != known.name) continue;
      // A repeated column is refused, since either one could be meant. Positions are kept from 0
      // and reported from 1.
      if (columns->*known.column >= 0) {
        return "two columns named '" + std::string(known.name) + "' (columns " +
               std::to_string(columns->*known.column + 1) + " and " + std::to_string(i + 1) + ")";
      }
      columns->*known.column = static_cast<int>(i);
    }
  }
  const Columns& c = *columns;
  // Tested first, and any one of these four columns decides it: a header with 'check' and 'reason'
  // is judged as corrections, and the fault names the corrections columns it lacks.
  if (c.kind >= 0 || c.target >= 0 || c.value >= 0 || c.reason >= 0) {
    *kind = RecordsKind::kCorrections;
    return Missing(c,
                   {kKnown[2],
                    {"kind", &Columns::kind},
                    {"target", &Columns::target},
                    {"value", &Columns::value},
                    {"reason", &Columns::reason}},
                   "corrections");
  }
  if (c.check >= 0 && c.tt >= 0) {
    return "both a 'check' and a 'tt' column: the header must be one of " + std::string(kKinds);
  }
  if (c.check >= 0) {
    *kind = RecordsKind::kArrivals;
    return Missing(c, {kKnown[0], kKnown[2], kKnown[3]}, "arrivals");
  }
  // A time column wins even beside start and finish. A header with 'tt' and none of the three also
  // lands here, so its fault asks for 'time'; one with just 'start' goes on to the clock kind and
  // is told that 'finish' is missing.
  if (c.tt >= 0 && (c.time >= 0 || (c.start < 0 && c.finish < 0))) {
    *kind = RecordsKind::kTtTimes;
    return Missing(c, {kKnown[1], kKnown[2], kKnown[3]}, "TT times");
  }
  if (c.tt >= 0) {
    *kind = RecordsKind::kTtClock;
    return Missing(c, {kKnown[1], kKnown[2], kKnown[4], kKnown[5]}, "TT times");
  }
  return "the header is none of the kinds of records: " + std::string(kKinds);
}

// Gives "" both for a column the header lacks and for a record too short to reach it, so callers
// need not check either.
std::string Field(const CsvRecord& record, int column) {
  return column >= 0 && column < static_cast<int>(record.fields.size()) ? record.fields[column]
                                                                        : "";
}

}  // namespace

// Checks the encoding, takes the first record as the header, lets KindOf choose the kind, then
// turns each further record into an entry of that kind. Fields are kept as text; no number or time
// is interpreted here. On failure *records is unchanged and *err starts with the file and line.
bool ReadRecords(const std::string& bytes, const std::string& file, Records* records,
                 std::string* err) {
  int line = 1;
  std::string fault = CsvEncodingFault(bytes, "the file", &line);
  // Captures `fault` by reference, so it reports the text held at the time of the call; set
  // `fault` before calling it.
  const auto failed = [&](int at) {
    *err = file + ":" + std::to_string(at) + ": " + fault;
    return false;
  };
  if (!fault.empty()) return failed(line);
  CsvReader reader(bytes);
  CsvRecord record;
  // Next returns false both at the end of the input and on a fault; only a filled `fault` tells
  // them apart.
  if (!reader.Next(&record, &fault, &line)) {
    if (fault.empty()) fault = "the file is empty: no header row (" + std::string(kKinds) + ")";
    return failed(line);
  }
  Columns c;
  RecordsKind kind = RecordsKind::kArrivals;
  fault = KindOf(record.fields, &c, &kind);
  if (!fault.empty()) return failed(record.line);
  // Read whole before any is kept, so that a refused file adds nothing.
  Records read;
  // The position this file's name will take when it is pushed below: with two files already read,
  // 2. Nothing may be added to records->files in between, or the places would point to another
  // file.
  const int index = static_cast<int>(records->files.size());
  while (reader.Next(&record, &fault, &line)) {
    const RecordPlace place = {index, record.line};
    switch (kind) {
      case RecordsKind::kArrivals:
        read.arrivals.push_back(
            {place, Field(record, c.check), Field(record, c.number), Field(record, c.time)});
        break;
      case RecordsKind::kTtTimes:
      // Both TT kinds share one record type. Columns the header lacks come out as "", and by_clock
      // tells whether the ride is given by start and finish or by its time.
      case RecordsKind::kTtClock: {
        TtRecord tt;
        tt.place = place;
        tt.tt = Field(record, c.tt);
        tt.number = Field(record, c.number);
        tt.time = Field(record, c.time);
        tt.start = Field(record, c.start);
        tt.finish = Field(record, c.finish);
        tt.by_clock = kind == RecordsKind::kTtClock;
        read.tts.push_back(tt);
        break;
      }
      case RecordsKind::kCorrections:
        read.corrections.push_back({place, Field(record, c.number), Field(record, c.kind),
                                    Field(record, c.target), Field(record, c.value),
                                    Field(record, c.reason)});
        break;
    }
  }
  // The loop also ends on a malformed record, so this must come before anything is added to
  // *records.
  if (!fault.empty()) return failed(line);
  records->files.push_back(file);
  for (ArrivalRecord& r : read.arrivals) records->arrivals.push_back(std::move(r));
  for (TtRecord& r : read.tts) records->tts.push_back(std::move(r));
  for (CorrectionRecord& r : read.corrections) records->corrections.push_back(std::move(r));
  return true;
}

bool LoadRecords(const std::string& name, Records* records, std::string* err) {
  std::string bytes, why;
  // Whether the file exists is asked only after the read has failed, to choose between "no such
  // file" and the reason reported by the read.
  if (!ReadWholeFile(name, &bytes, kLargestFileRead, &why)) {
    *err = "cannot read the records '" + name +
           "': " + (FileExists(name) ? NotReadableText(why) : "no such file");
    return false;
  }
  return ReadRecords(bytes, name, records, err);
}
