// The time-card rules: each rider's carried due times, penalties and lateness
// along the route, the TT rides, the status of a rider who cannot be
// classified, and the classification per grade. Computed once here; the HTML,
// the CSVs and the arrivals dialogue only write or ask from it.
#ifndef RALLYPLAN_RESULTS_SCORING_H_
#define RALLYPLAN_RESULTS_SCORING_H_

#include <string>
#include <vector>

#include "results/records.h"

enum class MissedTt { kDnf, kSlowestPlusHalf };

// The rules in force, with the program's defaults.
struct ScoringRules {
  int late = 60;           // minutes of lateness still in; one more is out
  int late_penalty = 60;   // seconds a minute late
  int early_penalty = 60;  // seconds a minute early, except at the grade's finish
  MissedTt missed_tt = MissedTt::kDnf;
  int tt_decimals = 2;  // TT times truncated to this many decimals of a second
};

// One check of a rider's route.
struct RoutePost {
  size_t check = 0;  // its place among the checks after the start, from 0
  std::string label;
  int allowance = 0;             // minutes of the leg to it, as on the card
  std::vector<std::string> tts;  // the TTs named in its section, normalised
};

// The checks from Check 1 to where a grade finishes, shared by its riders.
struct Route {
  std::vector<RoutePost> posts;
  bool finishes = false;  // the last post is the grade's finish, where early is free
};

struct ScoringRider {
  std::string number, name, grade;
  int row = 0;
  long long start = 0;  // the start minute, from the start day's midnight
  size_t route = 0;     // into ScoringEvent::routes
};

// The event as the results see it, from the race-day model.
struct ScoringEvent {
  std::vector<std::string> labels;  // every check after the start, in order
  std::vector<std::string> tts;     // every TT the document names, normalised
  std::vector<Route> routes;
  std::vector<ScoringRider> riders;  // in starting order
  std::vector<std::string> grades;   // in the order the classification lists them
};

enum class ProblemKind {
  kNotOnRoster,         // subject: the number
  kNoSuchCheck,         // subject: the check as written
  kNoSuchTt,            // subject: the TT as written
  kTtNotOnRoute,        // subject: the TT; other: the rider's grade
  kCheckNotOnRoute,     // subject: the check's label; other: the grade (corrections)
  kBeforeStart,         // subject: the time; other: the start as HH:MM
  kFinishBeforeStart,   // subject: the finish; other: the start
  kUnreadableTime,      // subject: the text; other: what it should be
  kTwoArrivals,         // subject: the check's label; other: "on line 4" or "at FILE:4", the first
  kTwoTimeCorrections,  // the same, of two time corrections that differ
  kTwoStatuses,        // subject: the status as written; other: where the first is, then its status
  kNoReason,           // (the correction has no reason)
  kUnknownKind,        // subject: the kind as written
  kUnknownStatus,      // subject: the status as written
  kUnreadablePenalty,  // subject: the value as written
  kNoNumber,           // (the record names no rider)
};

// A record that the results ignore, or a conflict that holds a rider.
struct Problem {
  ProblemKind kind = ProblemKind::kNotOnRoster;
  RecordPlace place;
  std::string number;  // the rider's, as written
  std::string subject, other;
};

enum class NoteKind {
  kMerged,       // place: the record merged into the one at `first`
  kAfterFinish,  // place: an arrival past the grade's finish; subject: the check's label
  kNoArrival,    // place: an arrival recorded as none; subject: the check's label
};

// What the rider's card says of a record that was merged or ignored, no problem.
struct CardNote {
  NoteKind kind = NoteKind::kMerged;
  RecordPlace place, first;
  std::string subject;
};

// How a rider ended the day. The order is that of the unclassified groups.
enum class Status { kClassified, kTimeOut, kMissed, kHeld, kNoTtTime, kDnf, kDsq, kDns };

// One check of the rider's scored card.
struct PostScore {
  long long due = 0;  // the carried due minute
  bool arrived = false;
  long long arrival = 0;     // the arrival minute, when arrived
  long long difference = 0;  // minutes late (early below 0), when arrived
  long long penalty = 0;     // seconds
  long long lateness = 0;    // the running sum of late minutes
  bool held = false;         // two different arrival minutes, unsettled
  bool corrected = false;    // a correction gave the arrival
};

// One TT of the route: its rides and the times that count.
struct TtScore {
  std::string tt;
  int rides = 0;                 // how many times the route names it
  std::vector<long long> times;  // milliseconds, as recorded or corrected
  int missing = 0;               // rides without a time that count as missed
  long long substitute = 0;      // with slowest+50: the time each missing ride gets
  bool substituted = false;
  long long counted = 0;  // the sum that counts, milliseconds
  bool corrected = false;
};

struct RiderScore {
  size_t rider = 0;  // into ScoringEvent::riders
  std::vector<PostScore> posts;
  std::vector<TtScore> tts;                   // in the order of their last ride on the route
  std::vector<CorrectionRecord> corrections;  // applied, in the order of the files
  std::vector<CardNote> notes;
  long long penalty = 0;  // seconds, corrections included
  long long tt = 0;       // milliseconds
  long long total = 0;    // milliseconds: tt and penalty
  int arrivals = 0;       // checks with a usable arrival
  Status status = Status::kClassified;
  std::string status_subject;  // the check's label, the TT, or the reason
  bool status_corrected = false;
  int place = 0;      // from 1 in the grade; 0 unclassified
  long long gap = 0;  // milliseconds behind the rider listed before, from the second place
};

struct GradeResults {
  std::string grade;
  std::vector<size_t> scores;  // classified by place then number, then the unclassified
};

struct Results {
  std::vector<RiderScore> scores;  // one per rider, in starting order
  std::vector<GradeResults> grades;
  std::vector<Problem> problems;  // in the order of the files and lines
};

// Scores every rider of `event` against the records under `rules`. Records
// that cannot be used are put in results->problems and otherwise ignored.
void ScoreEvent(const ScoringEvent& event, const Records& records, const ScoringRules& rules,
                Results* results);

// Returns the status as the results show it: "time out at Check 3", "DNS", ...
std::string StatusText(const RiderScore& score);

// Returns the problem as the results word it, without its place.
std::string ProblemText(const Problem& problem);

// Returns the key two rider numbers are the same by: a whole number without
// its leading zeros ("07" and "7" are one rider), any other text as written.
std::string NumberKey(const std::string& number);

// Finds the check a record names: its place among the checks after the start
// (1 for the first) or its label, blanks and case aside. Returns its index, or
// -1 when the event has no such check.
int FindCheck(const std::vector<std::string>& labels, const std::string& text);

#endif  // RALLYPLAN_RESULTS_SCORING_H_
