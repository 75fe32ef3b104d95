// The arrivals dialogue: the walk of a check's riders, the answers read and
// refused, each one saved before the next question, and the summary.
#include "entry/arrivals_dialogue.h"

#include <unordered_map>

#include "console/prompt.h"
#include "platform/visible_text.h"
#include "results/record_times.h"
#include "results/scoring.h"
#include "schedule/schedule.h"

namespace {

constexpr char kArrivedAt[] = " arrived at?";
constexpr char kAnotherRider[] = "Another rider number?";
constexpr char kNoArrivalAnswer[] = "-";

// Returns `text` filled with blanks to the questions' width.
std::string Question(std::string text) {
  if (text.size() < kEntryQuestionWidth) text.resize(kEntryQuestionWidth, ' ');
  return text;
}

std::string MinuteText(long long minute) { return ClockText(MinuteOfDay(minute)); }

// The time a rider's records here (`lines`) hold: the first that is not empty,
// "" when all are (no arrival); *entered false when there are none.
std::string StoredTime(const std::vector<size_t>& lines, const RecordsFile& file, bool* entered) {
  *entered = !lines.empty();
  for (const size_t line : lines) {
    if (!file.lines[line].time.empty()) return file.lines[line].time;
  }
  return "";
}

// Says so when the rider's records here hold different times: the answer
// replaces them all.
void MentionDifferentTimes(const std::string& number, const std::vector<size_t>& lines,
                           const RecordsFile& file) {
  std::string listed;
  bool differ = false;
  for (const size_t line : lines) {
    const RecordLine& record = file.lines[line];
    if (record.time != file.lines[lines[0]].time) differ = true;
    if (!listed.empty()) listed += ", ";
    listed += (record.time.empty() ? std::string("none") : record.time) + " (line " +
              std::to_string(record.line) + ")";
  }
  if (!differ) return;
  PrintLine({" Rider ", number, " has ", std::to_string(lines.size()), " arrivals here: ", listed,
             "; the answer replaces them all."});
}

// Returns the arrival minute a time read as `milliseconds` gives the rider: its
// occurrence nearest to the rider's due time.
long long ArrivalMinute(const EntryRider& rider, long long milliseconds) {
  return MinuteOf(NearestOccurrence(milliseconds, rider.due * kMillisecondsPerMinute));
}

// The dialogue's state: the check, the file it saves to after each answer.
struct Dialogue {
  const EntryCheck& check;
  RecordsFile* file;
  std::string* err;
  std::vector<std::vector<size_t>> lines;  // each rider's records, as they grow

  // Stores `time` as the rider's arrival and saves the file, unless it holds it
  // already. Returns false with the reason in *err when the save failed.
  bool Store(size_t rider, const std::string& time) {
    std::vector<size_t>& own = lines[rider];
    bool same = !own.empty();
    for (const size_t line : own) same = same && file->lines[line].time == time;
    if (same) return true;
    if (own.empty()) own.push_back(AddRecord(file, check.check, check.riders[rider].number, time));
    for (const size_t line : own) SetRecordTime(file, line, time);
    std::string why;
    if (SaveRecordsFile(file, &why)) return true;
    *err = "could not save '" + file->name + "': " + why + "; the answer for rider " +
           check.riders[rider].number + " was not kept, every answer before it was";
    return false;
  }

  // Asks the rider's arrival until it is an answer the file may hold, and
  // stores it. Returns false when input ended (nothing stored) or the save failed.
  bool Ask(size_t index, bool* ended) {
    const EntryRider& rider = check.riders[index];
    bool entered = false;
    std::string value = StoredTime(lines[index], *file, &entered);
    if (!entered && index < check.expected) value = MinuteText(rider.due);
    MentionDifferentTimes(rider.number, lines[index], *file);
    // The roster's number shown as the messages show outside text, never raw.
    const std::string question = Question("Rider " + VisibleText(rider.number) + kArrivedAt);
    for (;;) {
      AskLine(question, &value);
      if (InputEnded()) {
        *ended = true;
        return false;
      }
      if (value.empty() || value == kNoArrivalAnswer) return Store(index, "");
      long long milliseconds = 0;
      if (!ReadTimeOfDay(value, false, &milliseconds)) {
        PrintLine({" '", value, "' is not a time of day: type it as HH:MM or HH:MM:SS."});
        continue;
      }
      if (ArrivalMinute(rider, milliseconds) < rider.start) {
        PrintLine({" ", value, " is before the start of rider ", rider.number, " at ",
                   MinuteText(rider.start), "."});
        continue;
      }
      return Store(index, value);
    }
  }

  // Asks for riders not expected here until the number is answered empty.
  // Returns false when input ended or a save failed.
  bool AskOthers(bool* ended) {
    std::unordered_map<std::string, size_t> by_number;
    for (size_t i = 0; i < check.riders.size(); ++i) {
      by_number.emplace(NumberKey(check.riders[i].number), i);
    }
    for (;;) {
      std::string number;
      AskLine(Question(kAnotherRider), &number);
      if (InputEnded()) {
        *ended = true;
        return false;
      }
      if (number.empty()) return true;
      const auto found = by_number.find(NumberKey(number));
      if (found == by_number.end()) {
        PrintLine({" Rider ", number, " is not on the roster."});
        continue;
      }
      if (!Ask(found->second, ended)) return false;
    }
  }
};

}  // namespace

EntryEnd RunArrivalsDialogue(const EntryCheck& check, RecordsFile* file, std::string* err) {
  Dialogue dialogue{check, file, err, {}};
  for (const EntryRider& rider : check.riders) dialogue.lines.push_back(rider.lines);
  bool ended = false;
  bool ok = true;
  for (size_t i = 0; ok && i < check.expected; ++i) {
    const EntryRider& rider = check.riders[i];
    if (i == 0 || rider.row != check.riders[i - 1].row) {
      PrintLine({" Row ", std::to_string(rider.row), ", due ", MinuteText(rider.row_due)});
    }
    ok = dialogue.Ask(i, &ended);
  }
  if (ok) ok = dialogue.AskOthers(&ended);
  if (!ok && !ended) return EntryEnd::kSaveFailed;
  EntryCheck now = check;
  for (size_t i = 0; i < now.riders.size(); ++i) now.riders[i].lines = dialogue.lines[i];
  PrintLine(SummaryText(now, SummarizeArrivals(now, *file)));
  return ended ? EntryEnd::kInputEnded : EntryEnd::kDone;
}

EntrySummary SummarizeArrivals(const EntryCheck& check, const RecordsFile& file) {
  EntrySummary summary;
  for (size_t i = 0; i < check.riders.size(); ++i) {
    const EntryRider& rider = check.riders[i];
    bool entered = false;
    const std::string time = StoredTime(rider.lines, file, &entered);
    if (i >= check.expected) {
      if (!time.empty()) ++summary.not_expected;
      continue;
    }
    long long milliseconds = 0;
    if (!entered) {
      ++summary.not_entered;
    } else if (time.empty()) {
      ++summary.no_arrival;
    } else if (!ReadTimeOfDay(time, false, &milliseconds)) {
      // A time typed into the file by hand that does not read: the results
      // name it as a problem.
      ++summary.not_entered;
    } else if (ArrivalMinute(rider, milliseconds) < rider.start) {
      // One before the rider's start, as the dialogue refuses it: a problem too.
      ++summary.not_entered;
    } else {
      const long long minute = ArrivalMinute(rider, milliseconds);
      if (minute == rider.due) ++summary.on_minute;
      if (minute < rider.due) ++summary.early;
      if (minute > rider.due) ++summary.late;
    }
  }
  return summary;
}

std::string SummaryText(const EntryCheck& check, const EntrySummary& summary) {
  std::string text = " " + check.label + ": " + std::to_string(summary.on_minute) +
                     " on their minute, " + std::to_string(summary.early) + " early, " +
                     std::to_string(summary.late) + " late, " + std::to_string(summary.no_arrival) +
                     " no arrival";
  if (summary.not_entered > 0) text += ", " + std::to_string(summary.not_entered) + " not entered";
  if (summary.not_expected > 0) {
    text += ", " + std::to_string(summary.not_expected) + " not expected here";
  }
  return text + ".";
}
