// The CSV writers of the results: words and layout only, the numbers are the scoring's.
#include "results/results_csv.h"

#include "results/record_times.h"
#include "schedule/csv_records.h"
#include "schedule/schedule.h"

namespace {

// Lays scored results out as CSV text, with one function for a record and one for each of the two
// tables. Both tables start with a header record and pass their fields in the same order, so a
// column is changed in two places. Nothing is scored here: places, sums and differences are taken
// as they come and only put into words.
void Record(std::initializer_list<std::string> fields, std::string* out) {
  bool first = true;
  for (const std::string& field : fields) {
    if (!first) *out += ',';
    first = false;
    *out += CsvField(field);
  }
  *out += "\r\n";
}

}  // namespace

std::string ClassificationCsv(const ScoringEvent& event, const Results& results,
                              const ScoringRules& rules) {
  std::string out;
  Record({"grade", "place", "number", "name", "status", "penalty", "tt", "total"}, &out);
  for (const GradeResults& grade : results.grades) {
    // The index serves both `scores` and `riders`, which run in parallel.
    for (const size_t i : grade.scores) {
      const RiderScore& score = results.scores[i];
      const ScoringRider& rider = event.riders[i];
      // An unclassified rider keeps penalty and TT time, but place and total stay empty, so no
      // total can be mistaken for a result.
      const bool placed = score.status == Status::kClassified;
      Record({rider.grade, placed ? std::to_string(score.place) : "", rider.number, rider.name,
              StatusText(score), std::to_string(score.penalty),
              SecondsText(score.tt, rules.tt_decimals),
              placed ? SecondsText(score.total, rules.tt_decimals) : ""},
             &out);
    }
  }
  return out;
}

std::string DetailCsv(const ScoringEvent& event, const Results& results) {
  std::string out;
  Record(
      {"number", "name", "grade", "check", "due", "arrival", "difference", "penalty", "lateness"},
      &out);
  for (const RiderScore& score : results.scores) {
    const ScoringRider& rider = event.riders[score.rider];
    const Route& route = event.routes[rider.route];
    // A rider's posts and those of the route match by position.
    for (size_t post = 0; post < score.posts.size(); ++post) {
      const PostScore& at = score.posts[post];
      Record({rider.number, rider.name, rider.grade, route.posts[post].label,
              ClockText(MinuteOfDay(at.due)), at.arrived ? ClockText(MinuteOfDay(at.arrival)) : "",
              at.arrived ? std::to_string(at.difference) : "", std::to_string(at.penalty),
              std::to_string(at.lateness)},
             &out);
    }
  }
  return out;
}
