// The arrivals dialogue's run: the inputs read and checked, the records file
// locked and read, the due times carried by the results' own scoring, the
// dialogue, and the exit status.
#include "entry/arrivals_entry.h"

#include <tinyxml.h>

#include <unordered_map>

#include "console/prompt.h"
#include "platform/files.h"
#include "platform/interrupt.h"
#include "results/records.h"
#include "results/scoring_event.h"
#include "schedule/event_schedule.h"
#include "schedule/roster.h"

namespace {

constexpr char kProgram[] = "rallyplan-results";
constexpr char kNothingDone[] = "; nothing was asked or written.";

// The exit statuses.
constexpr int kEnded = 0;
constexpr int kFailed = 1;
constexpr int kRefused = 2;

int Refuse(const std::string& why) {
  PrintError(std::string(kProgram) + ": " + why + kNothingDone);
  return kRefused;
}

// Returns why the records file may not be typed into, as one of the other
// inputs the run reads, or "" when it is none of them.
std::string InputClash(const ResultsOptions& options) {
  const std::string& records = options.records.front();
  std::vector<std::string> inputs = {options.document, options.riders};
  inputs.insert(inputs.end(), options.records.begin() + 1, options.records.end());
  const std::string* input = InputAtOutput(records, inputs);
  if (!input) return "";
  if (input == &inputs[0]) return "'" + records + "' is the event document, not a records file";
  if (input == &inputs[1]) return "'" + records + "' is the roster, not a records file";
  return "'" + records + "' is named again as '" + *input +
         "' among the earlier records, which are only read; name it once, first";
}

// Loads the document, its schedule and the roster set against it. Returns
// false with the reason in *err.
bool LoadRaceDay(const ResultsOptions& options, EventSchedule* schedule, RaceDay* day,
                 std::string* err) {
  // Never freed, as the other programs' documents: the process ends with the dialogue.
  static TiXmlDocument* const document = new TiXmlDocument();
  std::vector<Rider> riders;
  const RosterPlacement placement = {options.first_row, options.per_row, kMostRows};
  if (!LoadRoster(options.riders, placement, &riders, err) ||
      !LoadResultsDocument(options.document, document, err)) {
    return false;
  }
  ComputeSchedule(*document, ScheduleLimits(), schedule);
  PlanRaceDay(*schedule, std::move(riders), options.per_row, day);
  return true;
}

// The run once the records file is locked. Returns the exit status.
int EnterLocked(const ResultsOptions& options, const EventSchedule& schedule, const RaceDay& day,
                int check) {
  std::string err;
  RecordsFile file;
  const std::string& name = options.records.front();
  if (!LoadRecordsFile(name, &file, &err)) return Refuse(err + "; it was left as it was");
  // A file that may be read but not written (read-only, or held open by a
  // spreadsheet on Windows) is found now, not by the first answer's failed save.
  if (file.exists && !CheckCanAppend(name, &err)) {
    return Refuse("cannot type into '" + name + "': it may not be written (" + err + ")");
  }
  file.document = options.document;
  // The arrivals before this check, which the due times carry from: this file's
  // own and the earlier files'.
  Records records;
  if (!ReadRecords(RecordsFileBytes(file), name, &records, &err)) {
    return Refuse(err + "; it was left as it was");
  }
  for (size_t i = 1; i < options.records.size(); ++i) {
    if (!LoadRecords(options.records[i], &records, &err)) return Refuse(err);
  }
  ScoringEvent event;
  ScoringEventOf(schedule, day, &event);
  Results scored;
  ScoreEvent(event, records, ScoringRules(), &scored);
  EntryCheck entry;
  PlanEntryCheck(day, event, scored, check, options.enter, file, &entry);
  EndInputWhenSessionEnds();
  switch (RunArrivalsDialogue(entry, &file, &err)) {
    case EntryEnd::kDone:
    case EntryEnd::kInputEnded:
      return kEnded;
    case EntryEnd::kSaveFailed:
      break;
  }
  PrintError(std::string(kProgram) + ": " + err + ".");
  return kFailed;
}

}  // namespace

void PlanEntryCheck(const RaceDay& day, const ScoringEvent& event, const Results& scored, int check,
                    const std::string& check_text, const RecordsFile& file, EntryCheck* entry) {
  entry->check = check_text;
  entry->label = event.labels[check];
  entry->riders.clear();
  const Post& post = day.posts[check + 1];
  // Each rider's records of this check, found as the results find them.
  std::unordered_map<std::string, std::vector<size_t>> lines;
  for (size_t i = 0; i < file.lines.size(); ++i) {
    const RecordLine& line = file.lines[i];
    if (line.blank || FindCheck(event.labels, line.check) != check) continue;
    lines[NumberKey(line.number)].push_back(i);
  }
  const auto add = [&](size_t rider, bool expected) {
    EntryRider one;
    one.number = day.riders[rider].number;
    one.row = day.riders[rider].row;
    one.row_due = DueOn(post, one.row);
    one.start = event.riders[rider].start;
    one.due = one.row_due;
    if (expected) {
      const Route& route = event.routes[event.riders[rider].route];
      for (size_t p = 0; p < route.posts.size(); ++p) {
        if (static_cast<int>(route.posts[p].check) == check)
          one.due = scored.scores[rider].posts[p].due;
      }
    }
    const auto found = lines.find(NumberKey(one.number));
    if (found != lines.end()) one.lines = found->second;
    entry->riders.push_back(std::move(one));
  };
  std::vector<bool> due_here(day.riders.size(), false);
  const int first_row = day.riders.empty() ? 0 : day.riders.front().row;
  for (const std::vector<size_t>& row :
       RidersDue(day, check, first_row, LastRiderRow(day.riders))) {
    for (const size_t rider : row) {
      due_here[rider] = true;
      add(rider, true);
    }
  }
  entry->expected = entry->riders.size();
  for (size_t rider = 0; rider < day.riders.size(); ++rider) {
    if (!due_here[rider]) add(rider, false);
  }
}

int RunArrivalsEntry(const ResultsOptions& options) {
  std::string err = InputClash(options);
  if (!err.empty()) return Refuse(err);
  EventSchedule schedule;
  RaceDay day;
  if (!LoadRaceDay(options, &schedule, &day, &err)) return Refuse(err);
  std::vector<std::string> labels;
  for (const ScheduleCheck& c : schedule.checks) labels.push_back(c.label);
  const int check = FindCheck(labels, options.enter);
  if (check < 0) {
    return Refuse("'" + options.document + "' has no check '" + options.enter +
                  "' (name it by its place, 1 for the first check after the start, or its label)");
  }
  const std::string& records = options.records.front();
  DocumentLock lock;
  bool held_elsewhere = false;
  if (!CheckCanSave(records, &err) || !LockDocument(records, &lock, &held_elsewhere, &err)) {
    if (!held_elsewhere) return Refuse("cannot type into '" + records + "': " + err);
    PrintError(std::string(kProgram) + ": '" + records + "' is being typed into by another clerk" +
               kNothingDone);
    return kFailed;
  }
  RemoveLeftoverTemporaries(records);
  const int status = EnterLocked(options, schedule, day, check);
  UnlockDocument(&lock);
  return status;
}
