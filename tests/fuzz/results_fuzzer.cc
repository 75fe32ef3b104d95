// Fuzz target: the records files of the results, read and scored against a
// small night event (through midnight, a TT ridden twice, a grade finishing
// early, a grade that no check finishes), and every output written. Nothing
// may crash, and the results must hold together: each rider listed once in
// the grade's classification, the classified by place and total, a total the
// sum of its parts, the problems in the order of the files and lines, and the
// same records scored again giving the same bytes. A fault aborts naming it.
//
// Input: its first byte picks the rules; the rest is up to three records files,
// split at form feeds ('\f'). Each is read whole; a refused one is left out, as
// the program would refuse it.
#include <tinyxml.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "results/record_times.h"
#include "results/records.h"
#include "results/results_csv.h"
#include "results/results_html.h"
#include "results/scoring.h"
#include "results/scoring_event.h"
#include "schedule/event_schedule.h"
#include "schedule/race_day.h"
#include "schedule/roster.h"

namespace {

// Start 23:20; Check 1 at 00:00 (TT 1), Check 2 at 00:30 (TT 2) where B
// finishes, Check 3 at 01:15 (TT 1 again) where A finishes.
constexpr char kNight[] =
    "<event><header><title>Night</title></header><checks>"
    "<check><open>23:20</open><location>Clubhouse</location><number>Start</number></check>"
    "<check><distance>20</distance><number>Check 1</number><average>30</average><time>40</time>"
    "<open>00:00</open><description><tt>1</tt></description></check>"
    "<check><distance>15</distance><number>Check 2</number><average>30</average><time>30</time>"
    "<open>00:30</open><description><tt>2</tt></description>"
    "<finish><grade>B</grade></finish></check>"
    "<check><distance>30</distance><number>Check 3</number><average>40</average><time>45</time>"
    "<open>01:15</open><description><tt>1</tt></description>"
    "<finish><grade>A, C</grade></finish></check>"
    "</checks></event>";

// Two to a row from row 0; X finishes nowhere, so its card runs to the last check.
constexpr char kRoster[] =
    "number,name,grade\n1,Ann,A\n2,Bob,A\n07,Cy,B\n12,=Dee,B\n5,Eve,C\n21,Fay,X\n";

struct Event {
  EventSchedule schedule;
  ScoringEvent scoring;
};

const Event& TheEvent() {
  static const Event* const event = [] {
    Event* made = new Event();
    TiXmlDocument document;
    document.Parse(kNight, nullptr, TIXML_ENCODING_UTF8);
    ComputeSchedule(document, ScheduleLimits(), &made->schedule);
    std::vector<Rider> riders;
    std::string err;
    if (!ReadRoster(kRoster, "roster.csv", {0, 2, 999}, &riders, &err)) {
      fprintf(stderr, "the fuzzer's roster is refused: %s\n", err.c_str());
      abort();
    }
    RaceDay day;
    PlanRaceDay(made->schedule, std::move(riders), 2, &day);
    ScoringEventOf(made->schedule, day, &made->scoring);
    return made;
  }();
  return *event;
}

[[noreturn]] void Fail(const char* what) {
  fprintf(stderr, "results fuzzer: %s\n", what);
  abort();
}

ScoringRules RulesOf(uint8_t bits) {
  ScoringRules rules;
  rules.late = (bits & 1) ? 60 : 5;
  rules.late_penalty = (bits & 2) ? 60 : 0;
  rules.early_penalty = (bits & 4) ? 60 : 1;
  rules.missed_tt = (bits & 8) ? MissedTt::kSlowestPlusHalf : MissedTt::kDnf;
  rules.tt_decimals = (bits >> 4) % (kMostTtDecimals + 1);
  return rules;
}

void CheckResults(const ScoringEvent& event, const Records& records, const Results& results) {
  if (results.scores.size() != event.riders.size()) Fail("not one score per rider");
  std::vector<int> listed(results.scores.size(), 0);
  for (const GradeResults& grade : results.grades) {
    bool unclassified = false;
    const RiderScore* before = nullptr;
    for (const size_t i : grade.scores) {
      if (i >= results.scores.size()) Fail("a grade lists a rider that is not there");
      ++listed[i];
      const RiderScore& s = results.scores[i];
      if (event.riders[s.rider].grade != grade.grade) Fail("a rider listed in another grade");
      if (s.status != Status::kClassified) {
        unclassified = true;
        if (s.place != 0) Fail("an unclassified rider with a place");
        continue;
      }
      if (unclassified) Fail("a classified rider after an unclassified one");
      if (s.total != s.tt + s.penalty * 1000) Fail("a total other than the TT times and penalty");
      if (s.place < 1) Fail("a classified rider without a place");
      if (before && (s.place < before->place || s.total < before->total)) {
        Fail("the classified out of the order of place and total");
      }
      if (!before && s.place != 1) Fail("a grade's first not in first place");
      before = &s;
    }
  }
  for (const int n : listed) {
    if (n != 1) Fail("a rider listed other than once");
  }
  for (size_t k = 0; k < results.problems.size(); ++k) {
    const RecordPlace& at = results.problems[k].place;
    if (at.file < 0 || at.file >= static_cast<int>(records.files.size()) || at.line < 2) {
      Fail("a problem at a place that is no record's");
    }
    const RecordPlace& last = k ? results.problems[k - 1].place : at;
    if (at.file < last.file || (at.file == last.file && at.line < last.line)) {
      Fail("the problems out of the order of the files and lines");
    }
  }
}

std::string Outputs(const Event& event, const Records& records, const ScoringRules& rules,
                    Results* results) {
  ScoreEvent(event.scoring, records, rules, results);
  return ResultsPage(event.schedule, event.scoring, *results, rules, records.files) +
         ClassificationCsv(event.scoring, *results, rules) + DetailCsv(event.scoring, *results);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Event& event = TheEvent();
  const ScoringRules rules = RulesOf(size ? data[0] : 0);
  const std::string input =
      size ? std::string(reinterpret_cast<const char*>(data) + 1, size - 1) : std::string();
  Records records;
  size_t begin = 0;
  for (int file = 0; file < 3 && begin <= input.size(); ++file) {
    size_t end = file < 2 ? input.find('\f', begin) : std::string::npos;
    if (end == std::string::npos) end = input.size();
    std::string err;
    const size_t files = records.files.size();
    if (!ReadRecords(input.substr(begin, end - begin), "f" + std::to_string(file) + ".csv",
                     &records, &err)) {
      if (records.files.size() != files) Fail("a refused file kept");
      if (err.empty()) Fail("a refusal without a reason");
    }
    begin = end + 1;
  }
  Results results;
  const std::string out = Outputs(event, records, rules, &results);
  CheckResults(event.scoring, records, results);
  Results again;
  if (Outputs(event, records, rules, &again) != out) Fail("the same records scored otherwise");
  return 0;
}
