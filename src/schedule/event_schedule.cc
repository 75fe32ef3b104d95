// The event's schedule from its document: one walk over the checks with the
// wizard's own arithmetic, and the findings of that walk.
#include "schedule/event_schedule.h"

#include <unordered_map>
#include <unordered_set>

#include "document/event_file.h"
#include "document/names.h"
#include "document/stored_value.h"
#include "schedule/schedule.h"

namespace {

using Element = const TiXmlElement*;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

Element Child(Element parent, const char* name) {
  return parent ? parent->FirstChildElement(name) : nullptr;
}

std::string ChildValue(Element parent, const char* name) { return StoredValue(Child(parent, name)); }

int NumberIn(const std::string& text) { return ReadNumber(text.c_str()); }

// The label of the check at `place` in its list (the start is place 0).
std::string LabelAt(Element check, long long place) {
  const std::string number = Normalized(ChildValue(check, kNumber));
  return number.empty() ? kCheckLabel + std::to_string(place) : number;
}

// Reads what the sheet shows of a check: the first element of each name, and
// the lists whole.
void ReadCheck(Element check, ScheduleCheck* c) {
  for (Element e = check->FirstChildElement(); e; e = e->NextSiblingElement()) {
    const std::string& name = e->ValueStr();
    if (name == kDistance && !c->has_distance) {
      c->has_distance = true;
      c->distance_text = StoredValue(e);
    } else if (name == kAverage && !c->has_average) {
      c->has_average = true;
      c->average_text = StoredValue(e);
    } else if (name == kTime && !c->has_time) {
      c->has_time = true;
      c->time_text = StoredValue(e);
    } else if (name == kLocation && c->location.empty()) {
      c->location = StoredValue(e);
    } else if (name == kFuel) {
      if (c->fuel.empty()) c->fuel = StoredValue(e);
      const char* position = e->Attribute(kPosition);
      if (position && !c->has_position) {
        c->has_position = true;
        c->position = position;
      }
    } else if (name == kFinish) {
      c->has_finish = true;
      Element grade = e->FirstChildElement(kGrade);
      if (grade && c->grade.empty()) c->grade = StoredValue(grade);
    } else if (name == kDescription) {
      for (Element item = e->FirstChildElement(); item; item = item->NextSiblingElement()) {
        const std::string& part = item->ValueStr();
        if (part == kGeneral && c->general.empty()) {
          c->general = StoredValue(item);
        } else if (part == kTt) {
          c->tts.push_back(StoredValue(item));
        } else if (part == kWarning) {
          c->notes.push_back(StoredValue(item));
        }
      }
    }
  }
}

// The event's lists, and what its checks use of them, by normalised name.
struct Index {
  std::unordered_set<std::string> fuel_dumps, tts_listed, fuels_used, tts_used;
};

void ReadLists(Element root, EventSchedule* schedule, Index* index) {
  Element header = Child(root, kHeader);
  schedule->title = ChildValue(header, kTitle);
  schedule->date = ChildValue(header, kDate);
  for (Element e = Child(header, kSeries); e; e = e->NextSiblingElement(kSeries)) {
    schedule->series.push_back(StoredValue(e));
  }
  for (Element e = Child(root, kFuelLocation); e; e = e->NextSiblingElement(kFuelLocation)) {
    schedule->fuel_dumps.push_back({ChildValue(e, kFuel), ChildValue(e, kLocation)});
    index->fuel_dumps.insert(Normalized(schedule->fuel_dumps.back().fuel));
  }
  for (Element e = Child(root, kTtLocation); e; e = e->NextSiblingElement(kTtLocation)) {
    TtEntry entry;
    for (Element tt = Child(e, kTt); tt; tt = tt->NextSiblingElement(kTt)) {
      entry.tts.push_back(StoredValue(tt));
      index->tts_listed.insert(Normalized(entry.tts.back()));
    }
    entry.location = ChildValue(e, kLocation);
    schedule->tts.push_back(entry);
  }
}

// The start's time, read as the wizard reads it. One it could not read the wizard
// took from the time of day of its run, which shows in the first check's
// opening time less that check's ride minutes.
void ReadKeyTime(Element start, EventSchedule* schedule) {
  schedule->start_open = ChildValue(start, kOpen);
  schedule->start_location = ChildValue(start, kLocation);
  schedule->start_is_clock = ReadClock(schedule->start_open.c_str(), &schedule->key);
  if (schedule->start_is_clock) return;
  Element first = start->NextSiblingElement(kCheck);
  int first_open = 0;
  if (first && ReadClock(ChildValue(first, kOpen).c_str(), &first_open)) {
    const int minutes = RideMinutesAt(NumberIn(ChildValue(first, kDistance)),
                                      NumberIn(ChildValue(first, kAverage)));
    schedule->key = MinuteOfDay(static_cast<long long>(first_open) - minutes);
  } else {
    schedule->key = MinuteOfDay(static_cast<long long>(NumberIn(schedule->start_open)) * 60);
  }
}

void StartWarnings(Element start, EventSchedule* schedule) {
  if (!start) {
    schedule->warnings.push_back({WarningKind::kNoStartCheck});
    return;
  }
  if (Child(start, kDistance)) {
    Warning w{WarningKind::kNoStartCheck};
    w.other = LabelAt(start, 0);
    w.flag = true;
    schedule->warnings.push_back(w);
  }
  if (schedule->start_is_clock) return;
  const std::string text = Normalized(schedule->start_open);
  if (text.empty()) {
    schedule->warnings.push_back({WarningKind::kNoStartTime});
    return;
  }
  Warning w{WarningKind::kStartTimeNotClock};
  w.text = text;
  int hour = 0;
  w.flag = ReadNumberPrefix(text.c_str(), &hour);
  schedule->warnings.push_back(w);
}

// What the walk carries from one check to the next.
struct Walk {
  int clock = 0;
  long long clock_on = 0;
  int total_distance = 0, total_minutes = 0, since_fuel = 0;
  std::string fuel_from, previous;  // labels; "" for the start
  // The first check each grade finishes at: its element and its check's label.
  std::unordered_map<std::string, std::pair<Element, std::string>> first_grade;
};

void Add(EventSchedule* schedule, int check, WarningKind kind, const std::string& text = "",
         long long a = 0, long long b = 0, long long c = 0) {
  Warning w{kind, check, text};
  w.a = a, w.b = b, w.c = c;
  schedule->warnings.push_back(w);
}

void CheckWarnings(Element check, const ScheduleLimits& limits, const Index& index,
                   const Walk& before, int stored_clock, bool has_stored, bool is_last,
                   Walk* walk, EventSchedule* schedule) {
  const int at = static_cast<int>(schedule->checks.size()) - 1;
  const ScheduleCheck& c = schedule->checks.back();
  const std::string distance = Normalized(c.distance_text);
  if (c.has_distance && distance != std::to_string(c.distance)) {
    Add(schedule, at, WarningKind::kDistanceReadAs, distance, c.distance);
  }
  const std::string average = Normalized(c.average_text);
  if (c.has_average && average != std::to_string(c.speed)) {
    Add(schedule, at, WarningKind::kSpeedReadAs, average, c.speed);
  }
  if (c.speed <= 0) {
    Add(schedule, at, WarningKind::kNoRideTime, "", c.speed);
  } else if (c.speed > limits.max_speed) {
    Add(schedule, at, WarningKind::kSpeedAbove, "", c.speed, limits.max_speed);
  }
  const std::string time = Normalized(c.time_text);
  if (c.has_time && (NumberIn(time) != c.ride_minutes || time != std::to_string(NumberIn(time)))) {
    Add(schedule, at, WarningKind::kRideTimeStored, time, c.ride_minutes, c.distance, c.speed);
  }
  if (c.distance < limits.min_gap) {
    Add(schedule, at, WarningKind::kTooClose, "", c.distance, limits.min_gap);
    schedule->warnings.back().other = before.previous;
  }
  if (c.since_fuel > limits.fuel_range && (c.fuel_here || is_last)) {
    Add(schedule, at, WarningKind::kFuelRange, "", c.since_fuel, limits.fuel_range);
    schedule->warnings.back().other = before.fuel_from;
    schedule->warnings.back().flag = !c.fuel_here;
  }
  if (c.fuel_here) {
    const std::string dump = Normalized(c.fuel);
    if (!index.fuel_dumps.count(dump)) Add(schedule, at, WarningKind::kFuelDumpNotListed, dump);
    std::string position = Normalized(c.position);
    for (char& ch : position) {
      if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    }
    if (position.empty()) {
      Add(schedule, at, WarningKind::kFuelNoPosition, dump);
    } else if (position != "before" && position != "after") {
      Add(schedule, at, WarningKind::kFuelPositionUnknown, c.position);
    }
  }
  for (const std::string& tt : c.tts) {
    const std::string name = Normalized(tt);
    if (!index.tts_listed.count(name)) Add(schedule, at, WarningKind::kTtNotListed, name);
  }
  for (Element finish = check->FirstChildElement(kFinish); finish;
       finish = finish->NextSiblingElement(kFinish)) {
    for (Element grade = finish->FirstChildElement(kGrade); grade;
         grade = grade->NextSiblingElement(kGrade)) {
      const std::string name = Normalized(StoredValue(grade));
      if (name.empty()) continue;
      const auto first = walk->first_grade.emplace(name, std::make_pair(grade, c.label)).first;
      if (first->second.first != grade) {
        Add(schedule, at, WarningKind::kGradeTwice, name);
        schedule->warnings.back().other = first->second.second;
      }
    }
  }
  if (!has_stored) {
    Add(schedule, at, WarningKind::kNoOpeningTime, "", c.opens);
  } else if (stored_clock != c.opens) {
    Add(schedule, at, WarningKind::kOpensDiffer, "", stored_clock, c.opens);
  }
  if (c.opens_on < before.clock_on) {
    Add(schedule, at, WarningKind::kOpensBefore, "", c.opens, before.clock);
    schedule->warnings.back().other = before.previous;
  }
}

// Adds the check at `place` after the start and moves the walk on.
void WalkCheck(Element check, long long place, bool is_last, const ScheduleLimits& limits,
               const Index& index, Walk* walk, EventSchedule* schedule) {
  const Walk before = *walk;
  schedule->checks.emplace_back();
  ScheduleCheck& c = schedule->checks.back();
  ReadCheck(check, &c);
  c.label = LabelAt(check, place);
  const size_t prefix = sizeof kCheckLabel - 1;
  c.short_label = c.label.compare(0, prefix, kCheckLabel) == 0 ? c.label.substr(prefix) : c.label;
  c.distance = NumberIn(c.distance_text);
  c.speed = NumberIn(c.average_text);
  // The check loop's own steps: ride minutes from the distance and speed, the
  // totals, and the clock moved on by the ride.
  c.ride_minutes = RideMinutesAt(c.distance, c.speed);
  c.total_distance = AddSaturated(before.total_distance, c.distance);
  c.total_minutes = AddSaturated(before.total_minutes, c.ride_minutes);
  c.opens = AdvanceClock(before.clock, c.ride_minutes);
  c.opens_on = before.clock_on + c.ride_minutes;
  c.fuel_here = !Normalized(c.fuel).empty();
  c.since_fuel = AddSaturated(before.since_fuel, c.distance);
  c.fuel_from = before.fuel_from;

  walk->clock = c.opens;
  walk->clock_on = c.opens_on;
  walk->total_distance = c.total_distance;
  walk->total_minutes = c.total_minutes;
  walk->since_fuel = c.fuel_here ? 0 : c.since_fuel;
  if (c.fuel_here) walk->fuel_from = c.label;
  walk->previous = c.label;
  if (!Normalized(c.grade).empty()) {
    schedule->finishes.push_back({c.grade, schedule->checks.size() - 1});
  }

  int stored_clock = 0;
  const bool has_stored = ReadClock(ChildValue(check, kOpen).c_str(), &stored_clock);
  CheckWarnings(check, limits, index, before, stored_clock, has_stored, is_last, walk, schedule);
}

// The fuel dumps and TTs the checks use, for the lists' entries that no check uses.
void IndexUse(Element start, Index* index) {
  for (Element check = start; check; check = check->NextSiblingElement(kCheck)) {
    for (Element fuel = check->FirstChildElement(kFuel); fuel; fuel = fuel->NextSiblingElement(kFuel)) {
      index->fuels_used.insert(Normalized(StoredValue(fuel)));
    }
    for (Element d = check->FirstChildElement(kDescription); d; d = d->NextSiblingElement(kDescription)) {
      for (Element tt = d->FirstChildElement(kTt); tt; tt = tt->NextSiblingElement(kTt)) {
        index->tts_used.insert(Normalized(StoredValue(tt)));
      }
    }
  }
}

void UnusedWarnings(const Index& index, EventSchedule* schedule) {
  for (const FuelDumpEntry& entry : schedule->fuel_dumps) {
    const std::string dump = Normalized(entry.fuel);
    if (!index.fuels_used.count(dump)) Add(schedule, -1, WarningKind::kFuelDumpUnused, dump);
  }
  for (const TtEntry& entry : schedule->tts) {
    for (const std::string& tt : entry.tts) {
      const std::string name = Normalized(tt);
      if (!index.tts_used.count(name)) Add(schedule, -1, WarningKind::kTtUnused, name);
    }
  }
}

}  // namespace

void ComputeSchedule(const TiXmlDocument& document, const ScheduleLimits& limits,
                     EventSchedule* schedule) {
  *schedule = EventSchedule();
  Element root = document.RootElement();
  Index index;
  ReadLists(root, schedule, &index);
  Element start = Child(Child(root, kChecks), kCheck);
  schedule->has_start = start != nullptr;
  if (start) ReadKeyTime(start, schedule);
  StartWarnings(start, schedule);
  if (!start) {
    UnusedWarnings(index, schedule);
    return;
  }
  IndexUse(start, &index);
  Walk walk;
  walk.clock = schedule->key;
  walk.clock_on = schedule->key;
  Element grade = Child(Child(start, kFinish), kGrade);
  if (grade && !Normalized(StoredValue(grade)).empty()) {
    walk.first_grade.emplace(Normalized(StoredValue(grade)), std::make_pair(grade, LabelAt(start, 0)));
  }
  long long place = 1;
  for (Element check = start->NextSiblingElement(kCheck); check; ++place) {
    Element next = check->NextSiblingElement(kCheck);
    WalkCheck(check, place, next == nullptr, limits, index, &walk, schedule);
    check = next;
  }
  UnusedWarnings(index, schedule);
}

bool ReadEventSchedule(const std::string& name, const ScheduleLimits& limits,
                       EventSchedule* schedule, std::string* err) {
  TiXmlDocument document(name);
  bool byte_order_mark = false;
  std::string why, fault;
  if (!LoadEventDocument(&document, &byte_order_mark, &why, &fault)) {
    // With the line that says where, which begins with a blank.
    *err = why + fault;
    return false;
  }
  ComputeSchedule(document, limits, schedule);
  return true;
}

std::string Normalized(const std::string& text) {
  std::string out;
  bool gap = false;
  for (char c : text) {
    if (IsBlank(c)) {
      gap = !out.empty();
      continue;
    }
    if (gap) out += ' ';
    gap = false;
    out += c;
  }
  return out;
}

int DueClock(int opens, int row) { return AdvanceClock(opens, row); }

int ClosingClock(int opens, int last_row, int late) {
  return AdvanceClock(opens, AddSaturated(last_row, late));
}
