// The arrivals dialogue: a check crew's sheet typed in row by row, each rider's
// stored arrival or carried due time pre-typed, every answer saved in the
// records file before the next question.
#ifndef RALLYPLAN_ENTRY_ARRIVALS_DIALOGUE_H_
#define RALLYPLAN_ENTRY_ARRIVALS_DIALOGUE_H_

#include <string>
#include <vector>

#include "entry/records_file.h"

// Questions are filled with blanks to this width, as the wizard's are.
constexpr size_t kEntryQuestionWidth = 28;

// A rider the dialogue may ask for. Minutes are counted from the start day's
// midnight, so that an event through midnight keeps counting.
struct EntryRider {
  std::string number;  // as the roster writes it
  int row = 0;
  long long row_due = 0;      // the minute the rider's row is due here, as on the crew sheet
  long long start = 0;        // the rider's start minute
  long long due = 0;          // the carried due minute here; row_due for a rider not expected
  std::vector<size_t> lines;  // the rider's records of this check in the file
};

// The check being typed in, and the riders: first those due here, in the crew
// sheet's order, then the rest of the roster.
struct EntryCheck {
  std::string check;  // as new records name it
  std::string label;  // as the dialogue shows it
  std::vector<EntryRider> riders;
  size_t expected = 0;  // riders[0 .. expected) are due here
};

// What the file holds for the riders due here once the dialogue ends.
struct EntrySummary {
  int on_minute = 0, early = 0, late = 0, no_arrival = 0;
  int not_entered = 0;   // no record of the rider here at all
  int not_expected = 0;  // arrivals stored for riders not due here
};

enum class EntryEnd {
  kDone,        // every rider asked, and the extra numbers
  kInputEnded,  // Ctrl-D or the end of the piped answers: the rest keep what is stored
  kSaveFailed,  // an answer could not be saved; *err says why
};

// Asks the arrival of every rider due at the check, then "Another rider
// number?" until it is answered empty, saving `file` after each answer that
// changes it, and prints the summary line. Returns how it ended, with the
// reason of a failed save in *err (the file on disk then holds every answer
// before it).
EntryEnd RunArrivalsDialogue(const EntryCheck& check, RecordsFile* file, std::string* err);

// Returns the summary of what `file` holds for the check's riders.
EntrySummary SummarizeArrivals(const EntryCheck& check, const RecordsFile& file);

// Returns the summary line: " 50 on their minute, 3 early, 6 late, 1 no arrival."
std::string SummaryText(const EntryCheck& check, const EntrySummary& summary);

#endif  // RALLYPLAN_ENTRY_ARRIVALS_DIALOGUE_H_
