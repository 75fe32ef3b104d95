// The time-card rules over the records: gathered per rider, walked along the
// route with the carried due times, then classified per grade.
#include "results/scoring.h"

#include <algorithm>
#include <unordered_map>

#include "document/names.h"
#include "results/record_times.h"
#include "schedule/carried_due.h"
#include "schedule/event_schedule.h"
#include "schedule/schedule.h"

namespace {

bool IsWholeNumber(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// A TT as records name it: "3" or "TT 3", blanks and case aside.
std::string TtKey(const std::string& text) {
  std::string key = Lowered(Normalized(text));
  if (key.compare(0, 2, "tt") == 0 && key.size() > 2) {
    key = Normalized(key.substr(2));
  }
  return key;
}

// Where things happen along a route, in order: the TTs of a section as its
// list names them, then the arrival that ends it. A ride is 2 * (the TTs named
// before it on the route + its post), an arrival odd and after its section's rides.
long long RidePosition(size_t rides_before, size_t post) {
  return 2 * static_cast<long long>(rides_before + post);
}

// Returns the positions of the arrivals at each post, as RidePosition counts.
std::vector<long long> ArrivalPositions(const Route& route) {
  std::vector<long long> positions;
  size_t rides = 0;
  for (size_t post = 0; post < route.posts.size(); ++post) {
    rides += route.posts[post].tts.size();
    positions.push_back(RidePosition(rides, post) + 1);
  }
  return positions;
}

// The TTs of a route: each with the posts whose sections name it and the
// positions of its rides, ordered by its last ride.
struct RouteTt {
  std::string tt;
  std::vector<size_t> sections;
  std::vector<long long> positions;
};

std::vector<RouteTt> TtsOf(const Route& route) {
  std::vector<RouteTt> tts;
  std::unordered_map<std::string, size_t> index;
  size_t rides = 0;
  for (size_t post = 0; post < route.posts.size(); ++post) {
    for (const std::string& tt : route.posts[post].tts) {
      const auto found = index.emplace(TtKey(tt), tts.size());
      if (found.second) tts.push_back({tt, {}, {}});
      tts[found.first->second].sections.push_back(post);
      tts[found.first->second].positions.push_back(RidePosition(rides++, post));
    }
  }
  // Two TTs whose last rides share a section: the one its list names later is the later.
  std::sort(tts.begin(), tts.end(), [](const RouteTt& a, const RouteTt& b) {
    return a.positions.back() < b.positions.back();
  });
  return tts;
}

int TtIndex(const std::vector<RouteTt>& tts, const std::string& text) {
  const std::string key = TtKey(text);
  for (size_t i = 0; i < tts.size(); ++i) {
    if (TtKey(tts[i].tt) == key) return static_cast<int>(i);
  }
  return -1;
}

bool InDocument(const std::vector<std::string>& tts, const std::string& text) {
  const std::string key = TtKey(text);
  for (const std::string& tt : tts) {
    if (TtKey(tt) == key) return true;
  }
  return false;
}

// One arrival at a post as recorded: a time of day, or none.
struct ArrivalEntry {
  RecordPlace place;
  long long time = 0;
  bool none = false;
};

// One ride of a TT as recorded: a length, or a start and finish of day.
struct RideEntry {
  RecordPlace place;
  long long time = 0, start = 0, finish = 0;
  bool by_clock = false;
  std::string start_text, finish_text;
};

// Everything the records say of one rider, ready for the walk.
struct RiderRecords {
  std::vector<std::vector<ArrivalEntry>> arrivals;  // per post
  std::vector<bool> arrival_corrected;              // per post
  std::vector<std::vector<RideEntry>> rides;        // per route TT
  std::vector<bool> ride_corrected;                 // per route TT
  std::vector<CorrectionRecord> corrections;
  std::vector<std::string> correction_keys;  // what each of `corrections` says, for repeats
  long long penalty = 0;
  const CorrectionRecord* status = nullptr;
  bool statuses_differ = false;  // two status corrections that differ: the rider is held
};

// The state of one scoring run.
struct Scorer {
  const ScoringEvent& event;
  const ScoringRules& rules;
  Results* results;
  std::vector<std::vector<RouteTt>> route_tts;
  std::vector<RiderRecords> riders;
  std::unordered_map<std::string, size_t> by_number;
  std::unordered_map<std::string, int> check_by_label;  // lowered and normalised
  std::vector<std::vector<int>> post_of;                // per route, per check; -1 past it
  const std::vector<std::string>* files = nullptr;      // the records files' names

  // The check a record names, as FindCheck finds it, from the index.
  int CheckOf(const std::string& text) const {
    const std::string wanted = Normalized(text);
    if (IsWholeNumber(wanted)) return FindCheck(event.labels, wanted);
    const auto found = check_by_label.find(Lowered(wanted));
    return found == check_by_label.end() ? -1 : found->second;
  }

  // Where `first` stands, seen from `place`: "on line 4", or "at FILE:4" in another file.
  std::string FirstPlace(const RecordPlace& first, const RecordPlace& place) const {
    const std::string line = std::to_string(first.line);
    return first.file == place.file
               ? "on line " + line
               : "at " + (*files)[static_cast<size_t>(first.file)] + ":" + line;
  }

  void Problem(ProblemKind kind, const RecordPlace& place, const std::string& number,
               const std::string& subject = "", const std::string& other = "") {
    ::Problem problem;
    problem.kind = kind;
    problem.place = place;
    problem.number = number;
    problem.subject = subject;
    problem.other = other;
    results->problems.push_back(problem);
  }

  // The rider a record names, or -1 after the problem.
  int RiderOf(const std::string& number, const RecordPlace& place) {
    if (number.empty()) {
      Problem(ProblemKind::kNoNumber, place, number);
      return -1;
    }
    const auto found = by_number.find(NumberKey(number));
    if (found == by_number.end()) {
      Problem(ProblemKind::kNotOnRoster, place, number, number);
      return -1;
    }
    return static_cast<int>(found->second);
  }

  const Route& RouteOf(size_t rider) const { return event.routes[event.riders[rider].route]; }

  // The post of the rider's route at check index `check`, or -1 past its end.
  int PostOf(size_t rider, int check) const { return post_of[event.riders[rider].route][check]; }

  // The planned due minute at a post: the start and the allowances before it.
  long long PlannedDue(size_t rider, size_t post) const {
    long long due = event.riders[rider].start;
    const Route& route = RouteOf(rider);
    for (size_t i = 0; i <= post; ++i) due += route.posts[i].allowance;
    return due;
  }

  void Gather(const Records& records);
  void GatherArrival(const ArrivalRecord& record);
  void GatherTt(const TtRecord& record);
  void GatherCorrection(const CorrectionRecord& record);
  void Walk(size_t rider, RiderScore* score);
  void CountRides(size_t rider, RiderScore* score);
  void Substitute();
  void Finish(size_t rider, RiderScore* score);
  void Classify();
};

void Scorer::Gather(const Records& records) {
  for (size_t i = 0; i < event.riders.size(); ++i) {
    by_number.emplace(NumberKey(event.riders[i].number), i);
  }
  for (size_t i = 0; i < event.labels.size(); ++i) {
    check_by_label.emplace(Lowered(Normalized(event.labels[i])), static_cast<int>(i));
  }
  route_tts.reserve(event.routes.size());
  for (const Route& route : event.routes) {
    route_tts.push_back(TtsOf(route));
    post_of.emplace_back(event.labels.size(), -1);
    for (size_t post = 0; post < route.posts.size(); ++post) {
      post_of.back()[route.posts[post].check] = static_cast<int>(post);
    }
  }
  riders.resize(event.riders.size());
  for (size_t i = 0; i < riders.size(); ++i) {
    const size_t posts = RouteOf(i).posts.size();
    riders[i].arrivals.resize(posts);
    riders[i].arrival_corrected.assign(posts, false);
    riders[i].rides.resize(route_tts[event.riders[i].route].size());
    riders[i].ride_corrected.assign(riders[i].rides.size(), false);
  }
  for (const ArrivalRecord& record : records.arrivals) GatherArrival(record);
  for (const TtRecord& record : records.tts) GatherTt(record);
  for (const CorrectionRecord& record : records.corrections) GatherCorrection(record);
}

void Scorer::GatherArrival(const ArrivalRecord& record) {
  const int check = CheckOf(record.check);
  if (check < 0) {
    Problem(ProblemKind::kNoSuchCheck, record.place, record.number, record.check);
    return;
  }
  const int rider = RiderOf(record.number, record.place);
  if (rider < 0) return;
  ArrivalEntry entry;
  entry.place = record.place;
  entry.none = record.time.empty();
  if (!entry.none && !ReadTimeOfDay(record.time, false, &entry.time)) {
    Problem(ProblemKind::kUnreadableTime, record.place, record.number, record.time,
            "a time of day such as 9:05 or 09:05:30");
    return;
  }
  const int post = PostOf(rider, check);
  if (post < 0) {
    // Past the grade's finish: the rider's day was over there. A record of no
    // arrival there says nothing the card should answer for.
    if (entry.none) return;
    CardNote note;
    note.kind = NoteKind::kAfterFinish;
    note.place = record.place;
    note.subject = event.labels[check];
    results->scores[rider].notes.push_back(note);
    return;
  }
  riders[rider].arrivals[post].push_back(entry);
}

void Scorer::GatherTt(const TtRecord& record) {
  if (!InDocument(event.tts, record.tt)) {
    Problem(ProblemKind::kNoSuchTt, record.place, record.number, record.tt);
    return;
  }
  const int rider = RiderOf(record.number, record.place);
  if (rider < 0) return;
  const int tt = TtIndex(route_tts[event.riders[rider].route], record.tt);
  if (tt < 0) {
    Problem(ProblemKind::kTtNotOnRoute, record.place, record.number, record.tt,
            event.riders[rider].grade);
    return;
  }
  RideEntry entry;
  entry.place = record.place;
  entry.by_clock = record.by_clock;
  if (!record.by_clock) {
    if (!ReadRideTime(record.time, rules.tt_decimals, &entry.time)) {
      Problem(ProblemKind::kUnreadableTime, record.place, record.number, record.time,
              "a TT time such as 5:12.34, 1:05:12.34 or 312.34");
      return;
    }
  } else {
    for (const std::string* text : {&record.start, &record.finish}) {
      long long ignored = 0;
      if (!ReadTimeOfDay(*text, true, &ignored)) {
        Problem(ProblemKind::kUnreadableTime, record.place, record.number, *text,
                "a time of day such as 10:05:12.34");
        return;
      }
    }
    ReadTimeOfDay(record.start, true, &entry.start);
    ReadTimeOfDay(record.finish, true, &entry.finish);
    // The start where the section ends is due, the finish nearest after it.
    const size_t section = route_tts[event.riders[rider].route][tt].sections.front();
    const long long start =
        NearestOccurrence(entry.start, PlannedDue(rider, section) * kMillisecondsPerMinute);
    const long long finish = NearestOccurrence(entry.finish, start);
    if (finish < start) {
      Problem(ProblemKind::kFinishBeforeStart, record.place, record.number, record.finish,
              record.start);
      return;
    }
    entry.time = TruncatedTo(finish - start, rules.tt_decimals);
    entry.start_text = record.start;
    entry.finish_text = record.finish;
  }
  riders[rider].rides[tt].push_back(entry);
}

void Scorer::GatherCorrection(const CorrectionRecord& record) {
  const int rider = RiderOf(record.number, record.place);
  if (rider < 0) return;
  if (record.reason.empty()) {
    Problem(ProblemKind::kNoReason, record.place, record.number);
    return;
  }
  RiderRecords& mine = riders[rider];
  const std::string kind = Lowered(record.kind);
  // The same correction twice (a file given twice, a line copied) counts once:
  // a penalty added twice would be a penalty never given. Returns true after
  // noting it on the card.
  const auto repeated = [&](const std::string& target) {
    const std::string key =
        kind + '\n' + target + '\n' + Normalized(record.value) + '\n' + Normalized(record.reason);
    for (size_t i = 0; i < mine.correction_keys.size(); ++i) {
      if (mine.correction_keys[i] != key) continue;
      CardNote note;
      note.kind = NoteKind::kMerged;
      note.place = record.place;
      note.first = mine.corrections[i].place;
      note.subject = "a correction";
      results->scores[rider].notes.push_back(note);
      return true;
    }
    mine.correction_keys.push_back(key);
    return false;
  };
  if (kind == "time") {
    const int check = CheckOf(record.target);
    if (check < 0) {
      Problem(ProblemKind::kNoSuchCheck, record.place, record.number, record.target);
      return;
    }
    const int post = PostOf(rider, check);
    if (post < 0) {
      Problem(ProblemKind::kCheckNotOnRoute, record.place, record.number, event.labels[check],
              event.riders[rider].grade);
      return;
    }
    ArrivalEntry entry;
    entry.place = record.place;
    entry.none = record.value.empty();
    if (!entry.none && !ReadTimeOfDay(record.value, false, &entry.time)) {
      Problem(ProblemKind::kUnreadableTime, record.place, record.number, record.value,
              "a time of day such as 9:05 or 09:05:30");
      return;
    }
    if (repeated(std::to_string(check))) return;
    // The first correction replaces what the crews recorded. A second one is
    // weighed with it as two records are, so that a second minute holds the
    // rider whatever the order of the files.
    if (!mine.arrival_corrected[post]) mine.arrivals[post].clear();
    mine.arrivals[post].push_back(entry);
    mine.arrival_corrected[post] = true;
  } else if (kind == "tt") {
    if (!InDocument(event.tts, record.target)) {
      Problem(ProblemKind::kNoSuchTt, record.place, record.number, record.target);
      return;
    }
    const int tt = TtIndex(route_tts[event.riders[rider].route], record.target);
    if (tt < 0) {
      Problem(ProblemKind::kTtNotOnRoute, record.place, record.number, record.target,
              event.riders[rider].grade);
      return;
    }
    RideEntry entry;
    entry.place = record.place;
    if (!ReadRideTime(record.value, rules.tt_decimals, &entry.time)) {
      Problem(ProblemKind::kUnreadableTime, record.place, record.number, record.value,
              "a TT time such as 5:12.34, 1:05:12.34 or 312.34");
      return;
    }
    // The first correction replaces the recorded rides; each further one adds a
    // ride, a repeat merged as the recorded rides are.
    mine.correction_keys.emplace_back();
    if (!mine.ride_corrected[tt]) mine.rides[tt].clear();
    mine.ride_corrected[tt] = true;
    mine.rides[tt].push_back(entry);
  } else if (kind == "penalty") {
    const std::string& value = record.value;
    const size_t digits = !value.empty() && (value[0] == '+' || value[0] == '-') ? 1 : 0;
    const std::string magnitude = value.substr(digits);
    if (!IsWholeNumber(magnitude) || magnitude.size() > 9) {
      Problem(ProblemKind::kUnreadablePenalty, record.place, record.number, value);
      return;
    }
    if (repeated("")) return;
    const long long seconds = std::stoll(magnitude);
    mine.penalty += value[0] == '-' ? -seconds : seconds;
  } else if (kind == "status") {
    const std::string status = Lowered(Normalized(record.value));
    if (status != "dsq" && status != "dnf" && status != "dns") {
      Problem(ProblemKind::kUnknownStatus, record.place, record.number, record.value);
      return;
    }
    if (repeated("")) return;
    if (mine.status && Lowered(Normalized(mine.status->value)) != status) {
      Problem(ProblemKind::kTwoStatuses, record.place, record.number, record.value,
              FirstPlace(mine.status->place, record.place) + " gives " + mine.status->value);
      mine.statuses_differ = true;
    }
    mine.status = &record;
  } else {
    Problem(ProblemKind::kUnknownKind, record.place, record.number, record.kind);
    return;
  }
  mine.corrections.push_back(record);
}

// The rider's arrivals along the route, the due times they carry, penalties and lateness.
void Scorer::Walk(size_t rider, RiderScore* score) {
  const ScoringRider& who = event.riders[rider];
  const Route& route = RouteOf(rider);
  RiderRecords& mine = riders[rider];
  score->posts.resize(route.posts.size());
  long long due = who.start, lateness = 0;
  bool arrived = false;
  long long arrival = 0;
  for (size_t post = 0; post < route.posts.size(); ++post) {
    PostScore& at = score->posts[post];
    due = CarriedDue(due, arrived, arrival, route.posts[post].allowance);
    at.due = due;
    at.corrected = mine.arrival_corrected[post];
    arrived = false;
    const ArrivalEntry* first = nullptr;
    long long minute = 0;
    for (const ArrivalEntry& entry : mine.arrivals[post]) {
      if (entry.none) continue;
      const long long when = NearestOccurrence(entry.time, due * kMillisecondsPerMinute);
      if (when < who.start * kMillisecondsPerMinute) {
        Problem(ProblemKind::kBeforeStart, entry.place, who.number,
                ClockText(MinuteOfDay(MinuteOf(when))), ClockText(MinuteOfDay(who.start)));
        continue;
      }
      if (!first) {
        first = &entry;
        minute = MinuteOf(when);
      } else if (MinuteOf(when) == minute) {
        CardNote note;
        note.kind = NoteKind::kMerged;
        note.place = entry.place;
        note.first = first->place;
        note.subject = route.posts[post].label;
        score->notes.push_back(note);
      } else if (!at.held) {
        at.held = true;
        Problem(at.corrected ? ProblemKind::kTwoTimeCorrections : ProblemKind::kTwoArrivals,
                entry.place, who.number, route.posts[post].label,
                FirstPlace(first->place, entry.place));
      }
    }
    if (first && !at.held) {
      arrived = true;
      arrival = minute;
      at.arrived = true;
      at.arrival = minute;
      at.difference = minute - due;
      const bool finish = route.finishes && post + 1 == route.posts.size();
      if (at.difference > 0) {
        at.penalty = at.difference * rules.late_penalty;
        lateness += at.difference;
      } else if (!finish) {
        at.penalty = -at.difference * rules.early_penalty;
      }
      ++score->arrivals;
    }
    at.lateness = lateness;
    score->penalty += at.penalty;
  }
}

// The rider's TT rides: merged, counted against the route's, the missing ones found.
void Scorer::CountRides(size_t rider, RiderScore* score) {
  const std::vector<RouteTt>& tts = route_tts[event.riders[rider].route];
  RiderRecords& mine = riders[rider];
  // The last post with an arrival recorded, usable or held.
  int reached = -1;
  for (size_t post = 0; post < score->posts.size(); ++post) {
    if (score->posts[post].arrived || score->posts[post].held) reached = static_cast<int>(post);
  }
  for (size_t i = 0; i < tts.size(); ++i) {
    TtScore tt;
    tt.tt = tts[i].tt;
    tt.rides = static_cast<int>(tts[i].sections.size());
    tt.corrected = mine.ride_corrected[i];
    // A ride recorded twice is merged only while there are more times than
    // rides: two rides of one TT may well take the same time.
    std::vector<const RideEntry*> kept;
    for (const RideEntry& entry : mine.rides[i]) kept.push_back(&entry);
    for (size_t k = kept.size(); k-- > 0 && static_cast<int>(kept.size()) > tt.rides;) {
      for (size_t j = 0; j < k; ++j) {
        if (kept[j]->time != kept[k]->time) continue;
        CardNote note;
        note.kind = NoteKind::kMerged;
        note.place = kept[k]->place;
        note.first = kept[j]->place;
        note.subject = "TT " + tt.tt;
        score->notes.push_back(note);
        // A correction merged is no longer one the card lists as applied.
        for (size_t c = 0; tt.corrected && c < mine.corrections.size(); ++c) {
          if (mine.corrections[c].place.file != note.place.file ||
              mine.corrections[c].place.line != note.place.line) {
            continue;
          }
          mine.corrections.erase(mine.corrections.begin() + static_cast<long>(c));
          mine.correction_keys.erase(mine.correction_keys.begin() + static_cast<long>(c));
          break;
        }
        kept.erase(kept.begin() + static_cast<long>(k));
        break;
      }
    }
    for (const RideEntry* entry : kept) {
      tt.times.push_back(entry->time);
      tt.counted += entry->time;
    }
    // The rides without a time are the last ones; they count once the rider
    // reached the check that ends their section.
    for (size_t ride = tt.times.size(); ride < tts[i].sections.size(); ++ride) {
      if (static_cast<int>(tts[i].sections[ride]) <= reached) ++tt.missing;
    }
    score->tts.push_back(tt);
  }
}

// With slowest+50, each missing ride's time: the slowest of the grade at that
// TT, and half of it again.
void Scorer::Substitute() {
  if (rules.missed_tt != MissedTt::kSlowestPlusHalf) return;
  std::unordered_map<std::string, long long> slowest;  // grade and TT
  const auto key = [&](size_t rider, const TtScore& tt) {
    return event.riders[rider].grade + '\n' + TtKey(tt.tt);
  };
  for (const RiderScore& score : results->scores) {
    for (const TtScore& tt : score.tts) {
      for (const long long time : tt.times) {
        long long& most = slowest[key(score.rider, tt)];
        most = std::max(most, time);
      }
    }
  }
  for (RiderScore& score : results->scores) {
    for (TtScore& tt : score.tts) {
      if (tt.missing == 0) continue;
      const auto found = slowest.find(key(score.rider, tt));
      if (found == slowest.end()) continue;  // no time to go by: the rides stay missed
      tt.substitute = TruncatedTo(found->second + found->second / 2, rules.tt_decimals);
      tt.substituted = true;
      tt.counted += tt.substitute * tt.missing;
    }
  }
}

// The rider's totals and status: the first along the route of those that apply.
void Scorer::Finish(size_t rider, RiderScore* score) {
  const Route& route = RouteOf(rider);
  const std::vector<RouteTt>& tts = route_tts[event.riders[rider].route];
  RiderRecords& mine = riders[rider];
  score->penalty += mine.penalty;
  bool any_time = false;
  for (const TtScore& tt : score->tts) {
    score->tt += tt.counted;
    any_time = any_time || !tt.times.empty();
  }
  score->total = score->tt + score->penalty * 1000;

  // Positions along the route: a TT's ride comes before the arrival that ends its section.
  const std::vector<long long> arrival_at = ArrivalPositions(route);
  long long best = -1;
  const auto apply = [&](long long position, Status status, const std::string& subject) {
    if (best >= 0 && position >= best) return;
    best = position;
    score->status = status;
    score->status_subject = subject;
  };
  int reached = -1;
  bool arrived_anywhere = false;
  for (size_t post = 0; post < score->posts.size(); ++post) {
    const PostScore& at = score->posts[post];
    if (at.arrived || at.held) reached = static_cast<int>(post);
    arrived_anywhere = arrived_anywhere || at.arrived || at.held;
  }
  for (size_t post = 0; post < score->posts.size(); ++post) {
    const PostScore& at = score->posts[post];
    const long long position = arrival_at[post];
    if (at.held) {
      apply(position, Status::kHeld,
            (at.corrected ? "two time corrections at " : "two arrival minutes at ") +
                route.posts[post].label);
    } else if (!at.arrived && static_cast<int>(post) < reached) {
      apply(position, Status::kMissed, route.posts[post].label);
    } else if (at.arrived && at.lateness > rules.late) {
      apply(position, Status::kTimeOut, route.posts[post].label);
    }
  }
  for (size_t i = 0; i < score->tts.size(); ++i) {
    const TtScore& tt = score->tts[i];
    const int times = static_cast<int>(tt.times.size());
    if (times > tt.rides) {
      apply(tts[i].positions.back(), Status::kHeld,
            std::to_string(times) + " times at TT " + tt.tt + " for " + std::to_string(tt.rides) +
                (tt.rides == 1 ? " ride" : " rides"));
    } else if (tt.missing > 0 && !tt.substituted) {
      apply(tts[i].positions[static_cast<size_t>(times)], Status::kNoTtTime, tt.tt);
    }
  }
  const std::string last_label = reached >= 0 ? route.posts[reached].label : kStartLabel;
  if (reached + 1 < static_cast<int>(score->posts.size())) {
    apply(arrival_at[static_cast<size_t>(reached + 1)], Status::kDnf, last_label);
  }
  if (!arrived_anywhere && !any_time) {
    best = -1;
    apply(-1, Status::kDns, "");
  }
  if (mine.statuses_differ) {
    score->status = Status::kHeld;
    score->status_subject = "two status corrections that differ";
  } else if (mine.status) {
    const std::string status = Lowered(Normalized(mine.status->value));
    score->status_corrected = true;
    if (status == "dsq") {
      score->status = Status::kDsq;
      score->status_subject = mine.status->reason;
    } else if (status == "dnf") {
      score->status = Status::kDnf;
      score->status_subject = last_label;
    } else {
      score->status = Status::kDns;
      score->status_subject.clear();
    }
  }
  score->corrections = std::move(mine.corrections);
}

// Returns true when a's number comes before b's: whole numbers by value, then texts.
bool NumberBefore(const std::string& a, const std::string& b) {
  const std::string ka = NumberKey(a), kb = NumberKey(b);
  const bool na = IsWholeNumber(ka), nb = IsWholeNumber(kb);
  if (na != nb) return na;
  if (na && ka.size() != kb.size()) return ka.size() < kb.size();
  return ka < kb;
}

void Scorer::Classify() {
  std::unordered_map<std::string, size_t> grade_index;
  for (const std::string& grade : event.grades) {
    if (grade_index.emplace(grade, results->grades.size()).second) {
      results->grades.push_back({grade, {}});
    }
  }
  for (const RiderScore& score : results->scores) {
    const std::string& grade = event.riders[score.rider].grade;
    const auto found = grade_index.emplace(grade, results->grades.size());
    if (found.second) results->grades.push_back({grade, {}});
    results->grades[found.first->second].scores.push_back(score.rider);
  }
  const auto number = [&](size_t i) -> const std::string& { return event.riders[i].number; };
  for (GradeResults& grade : results->grades) {
    std::vector<size_t>& list = grade.scores;
    const auto& scores = results->scores;
    // Better at the last TT, then at the one before it, and so on.
    const auto tie = [&](size_t a, size_t b) {
      const std::vector<TtScore>& ta = scores[a].tts;
      const std::vector<TtScore>& tb = scores[b].tts;
      for (size_t i = ta.size(); i > 0 && i <= tb.size(); --i) {
        if (ta[i - 1].counted != tb[i - 1].counted) {
          return ta[i - 1].counted < tb[i - 1].counted ? -1 : 1;
        }
      }
      return 0;
    };
    std::stable_sort(list.begin(), list.end(), [&](size_t a, size_t b) {
      const RiderScore& sa = scores[a];
      const RiderScore& sb = scores[b];
      if (sa.status != sb.status) return sa.status < sb.status;
      if (sa.status == Status::kClassified) {
        if (sa.total != sb.total) return sa.total < sb.total;
        const int split = tie(a, b);
        if (split != 0) return split < 0;
      } else if (sa.arrivals != sb.arrivals) {
        return sa.arrivals > sb.arrivals;
      }
      return NumberBefore(number(a), number(b));
    });
    for (size_t i = 0; i < list.size(); ++i) {
      RiderScore& score = results->scores[list[i]];
      if (score.status != Status::kClassified) break;
      if (i == 0) {
        score.place = 1;
        continue;
      }
      const RiderScore& ahead = results->scores[list[i - 1]];
      const bool same = ahead.total == score.total && tie(list[i - 1], list[i]) == 0;
      score.place = same ? ahead.place : static_cast<int>(i) + 1;
      score.gap = score.total - ahead.total;
    }
  }
}

}  // namespace

void ScoreEvent(const ScoringEvent& event, const Records& records, const ScoringRules& rules,
                Results* results) {
  *results = Results();
  results->scores.resize(event.riders.size());
  for (size_t i = 0; i < event.riders.size(); ++i) results->scores[i].rider = i;
  Scorer scorer{event, rules, results, {}, {}, {}, {}, {}, &records.files};
  scorer.Gather(records);
  for (size_t i = 0; i < event.riders.size(); ++i) {
    scorer.Walk(i, &results->scores[i]);
    scorer.CountRides(i, &results->scores[i]);
  }
  scorer.Substitute();
  for (size_t i = 0; i < event.riders.size(); ++i) scorer.Finish(i, &results->scores[i]);
  scorer.Classify();
  std::stable_sort(results->problems.begin(), results->problems.end(),
                   [](const Problem& a, const Problem& b) {
                     if (a.place.file != b.place.file) return a.place.file < b.place.file;
                     return a.place.line < b.place.line;
                   });
}

std::string StatusText(const RiderScore& score) {
  switch (score.status) {
    case Status::kClassified:
      return "";
    case Status::kTimeOut:
      return "time out at " + score.status_subject;
    case Status::kMissed:
      return "missed " + score.status_subject;
    case Status::kHeld:
      return "held: " + score.status_subject;
    case Status::kNoTtTime:
      return "no time at TT " + score.status_subject;
    case Status::kDnf:
      return "DNF after " + score.status_subject;
    case Status::kDsq:
      return "DSQ: " + score.status_subject;
    case Status::kDns:
      return "DNS";
  }
  return "";
}

std::string ProblemText(const Problem& p) {
  const std::string rider = p.number.empty() ? "" : "rider " + p.number + ": ";
  switch (p.kind) {
    case ProblemKind::kNotOnRoster:
      return "number '" + p.subject + "' is not on the roster";
    case ProblemKind::kNoSuchCheck:
      return rider + "no check '" + p.subject + "' in the document";
    case ProblemKind::kNoSuchTt:
      return rider + "no TT '" + p.subject + "' in the document";
    case ProblemKind::kTtNotOnRoute:
      return rider + "TT " + p.subject + " is not on the route of grade '" + p.other + "'";
    case ProblemKind::kCheckNotOnRoute:
      return rider + p.subject + " is not on the route of grade '" + p.other + "'";
    case ProblemKind::kBeforeStart:
      return rider + "arrival at " + p.subject + ", before the rider's start at " + p.other;
    case ProblemKind::kFinishBeforeStart:
      return rider + "TT finish " + p.subject + " before its start " + p.other;
    case ProblemKind::kUnreadableTime:
      return rider + "the time '" + p.subject + "' cannot be read (" + p.other + ")";
    case ProblemKind::kTwoArrivals:
      return rider + "a second arrival minute at " + p.subject + " (the first " + p.other +
             "): held until a correction settles it";
    case ProblemKind::kTwoTimeCorrections:
      return rider + "a second time correction at " + p.subject +
             " with another minute (the first " + p.other +
             "): held until one of them is taken out";
    case ProblemKind::kTwoStatuses:
      return rider + "a status correction " + p.subject + " where the one " + p.other +
             ": held until one of them is taken out";
    case ProblemKind::kNoReason:
      return rider + "a correction without a reason";
    case ProblemKind::kUnknownKind:
      return rider + "no correction of the kind '" + p.subject + "' (time, tt, penalty or status)";
    case ProblemKind::kUnknownStatus:
      return rider + "no status '" + p.subject + "' (DSQ, DNF or DNS)";
    case ProblemKind::kUnreadablePenalty:
      return rider + "the penalty '" + p.subject + "' cannot be read (seconds such as +120 or -60)";
    case ProblemKind::kNoNumber:
      return "no rider number";
  }
  return "";
}

std::string NumberKey(const std::string& number) {
  const std::string text = Normalized(number);
  if (!IsWholeNumber(text)) return text;
  const size_t digits = text.find_first_not_of('0');
  return digits == std::string::npos ? "0" : text.substr(digits);
}

int FindCheck(const std::vector<std::string>& labels, const std::string& text) {
  const std::string wanted = Normalized(text);
  if (IsWholeNumber(wanted)) {
    const std::string key = NumberKey(wanted);
    if (key.size() > 9) return -1;
    const long place = std::stol(key);
    return place >= 1 && place <= static_cast<long>(labels.size()) ? static_cast<int>(place - 1)
                                                                   : -1;
  }
  const std::string lowered = Lowered(wanted);
  for (size_t i = 0; i < labels.size(); ++i) {
    if (Lowered(Normalized(labels[i])) == lowered) return static_cast<int>(i);
  }
  return -1;
}
