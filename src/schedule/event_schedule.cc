// The event's schedule from its document: one walk over the checks with the
// wizard's own arithmetic, and the findings of that walk.
#include "schedule/event_schedule.h"

#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "document/names.h"
#include "document/stored_value.h"
#include "document/xml_space.h"
#include "schedule/schedule.h"

namespace {

using Element = const TiXmlElement*;

// A null parent gives null, so lookups can be nested without a test at each level.
Element Child(Element parent, const char* name) {
  return parent ? parent->FirstChildElement(name) : nullptr;
}

std::string ChildValue(Element parent, const char* name) {
  return StoredValue(Child(parent, name));
}

// Takes the leading whole number and ignores what follows: "12.5" gives 12, and text without a
// leading number gives 0.
int NumberIn(const std::string& text) { return ReadNumber(text.c_str()); }

// The label of the check at `place` in its list (the start is place 0).
std::string LabelAt(Element check, long long place) {
  const std::string number = Normalized(ChildValue(check, kNumber));
  return number.empty() ? kCheckLabel + std::to_string(place) : number;
}

// The event's lists, and what its checks use of them, by normalised name.
struct Index {
  // The first two sets are filled by ReadLists, the other two by IndexStart and ReadCheck. Lookups
  // must pass their key through Normalized as well, or names differing only in blanks will not
  // match.
  std::unordered_set<std::string> fuel_dumps, tts_listed, fuels_used, tts_used;
};

// Whether an element's name is `literal`, told by its length first.
template <size_t N>
bool Is(const std::string& name, const char (&literal)[N]) {
  // N counts the terminating null, hence N - 1. The length test comes first and keeps memcmp
  // within the name.
  return name.size() == N - 1 && memcmp(name.data(), literal, N - 1) == 0;
}

// Makes *out the element's stored value, in place.
void AssignStored(Element element, std::string* out) {
  // GetText returns null for an element without leading text, and a string must not be assigned
  // from null.
  const char* text = element->GetText();
  if (text) {
    out->assign(text);
  } else {
    out->clear();
  }
}

// What a check holds that the schedule reads but does not show as it is.
struct CheckParts {
  std::string number, open;
};

// Reads what the sheet shows of a check in one pass over its children: the
// first element of each name, and the lists whole; notes the fuel dumps and TTs
// it uses in the index.
void ReadCheck(Element check, ScheduleCheck* c, CheckParts* parts, Index* index) {
  // Flags, not empty strings, mark what has been seen: an empty first element still counts as the
  // first, and a later one of the same name must not replace it.
  bool has_location = false, has_fuel = false, has_general = false, has_number = false,
       has_open = false;
  for (Element e = check->FirstChildElement(); e; e = e->NextSiblingElement()) {
    const std::string& name = e->ValueStr();
    if (Is(name, kDistance)) {
      if (!c->has_distance) AssignStored(e, &c->distance_text);
      c->has_distance = true;
    } else if (Is(name, kAverage)) {
      if (!c->has_average) AssignStored(e, &c->average_text);
      c->has_average = true;
    } else if (Is(name, kTime)) {
      if (!c->has_time) AssignStored(e, &c->time_text);
      c->has_time = true;
    } else if (Is(name, kNumber)) {
      if (!has_number) AssignStored(e, &parts->number);
      has_number = true;
    } else if (Is(name, kOpen)) {
      if (!has_open) AssignStored(e, &parts->open);
      has_open = true;
    } else if (Is(name, kLocation)) {
      if (!has_location) AssignStored(e, &c->location);
      has_location = true;
    } else if (Is(name, kFuel)) {
      const std::string fuel = StoredValue(e);
      if (!has_fuel) c->fuel = fuel;
      has_fuel = true;
      // Further fuel elements are not shown, but they count as used, so their list entries are not
      // reported as unused.
      index->fuels_used.insert(Normalized(fuel));
      const char* position = e->Attribute(kPosition);
      // The position is the first one given by any of the check's fuel elements, which need not be
      // the element whose fuel is shown.
      if (position && !c->has_position) {
        c->has_position = true;
        c->position = position;
      }
    } else if (Is(name, kFinish)) {
      c->has_finish = true;
      Element grade = e->FirstChildElement(kGrade);
      // Only the first grade of each finish element is read here; an empty one lets a later finish
      // element supply the grade.
      if (grade && c->grade.empty()) AssignStored(grade, &c->grade);
    } else if (Is(name, kDescription)) {
      for (Element item = e->FirstChildElement(); item; item = item->NextSiblingElement()) {
        const std::string& part = item->ValueStr();
        if (Is(part, kGeneral)) {
          if (!has_general) AssignStored(item, &c->general);
          has_general = true;
        } else if (Is(part, kTt)) {
          c->tts.push_back(StoredValue(item));
          index->tts_used.insert(Normalized(c->tts.back()));
        } else if (Is(part, kWarning)) {
          c->notes.push_back(StoredValue(item));
        }
      }
    }
  }
}

// The root must not be null. The first loop only counts entries, to reserve space; the stored
// texts go to the schedule and their normalised forms to the index.
void ReadLists(Element root, EventSchedule* schedule, Index* index) {
  size_t fuel_dumps = 0, tt_entries = 0;
  for (Element e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
    fuel_dumps += e->ValueStr() == kFuelLocation;
    tt_entries += e->ValueStr() == kTtLocation;
  }
  schedule->fuel_dumps.reserve(fuel_dumps);
  schedule->tts.reserve(tt_entries);
  index->fuel_dumps.reserve(fuel_dumps);
  index->tts_listed.reserve(tt_entries);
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
    const int minutes =
        StoredRideMinutes(ChildValue(first, kDistance), ChildValue(first, kAverage));
    schedule->key = MinuteOfDay(static_cast<long long>(first_open) - minutes);
  } else {
    schedule->key = MinuteOfDay(static_cast<long long>(NumberIn(schedule->start_open)) * 60);
  }
}

void Add(EventSchedule* schedule, int check, Warning::Detail detail) {
  schedule->warnings.push_back({check, std::move(detail)});
}

void StartWarnings(Element start, EventSchedule* schedule) {
  if (!start) {
    Add(schedule, -1, Warning::NoStartCheck{});
    return;
  }
  if (Child(start, kDistance)) Add(schedule, -1, Warning::NoStartCheck{LabelAt(start, 0)});
  if (schedule->start_is_clock) return;
  const std::string text = Normalized(schedule->start_open);
  if (text.empty()) {
    Add(schedule, -1, Warning::NoStartTime{});
    return;
  }
  int hour = 0;
  const bool hour_read = ReadNumberPrefix(text.c_str(), &hour);
  Add(schedule, -1, Warning::StartTimeNotClock{text, hour_read});
}

// What the walk carries from one check to the next.
struct Walk {
  WalkTotals totals;
  int since_fuel = 0;
  std::string fuel_from, previous;  // labels; "" for the start
};

// The first check each grade finishes at: its element and its check's label.
using FirstGrades = std::unordered_map<std::string, std::pair<Element, std::string>>;

// What the walk over the checks holds throughout.
struct Walker {
  const ScheduleLimits& limits;
  Index* index;
  FirstGrades first_grades;
  Walk walk;
  EventSchedule* schedule;
};

// The check's numbers as the schedule reads them, against what it stores. A
// number stored as the schedule reads it needs no second look.
void NumberWarnings(const ScheduleCheck& c, int at, const ScheduleLimits& limits,
                    EventSchedule* schedule) {
  const std::string distance_read = std::to_string(c.distance);
  if (c.has_distance && c.distance_text != distance_read) {
    const std::string distance = Normalized(c.distance_text);
    if (distance != distance_read) Add(schedule, at, Warning::DistanceReadAs{distance, c.distance});
  }
  const std::string speed_read = std::to_string(c.speed);
  if (c.has_average && c.average_text != speed_read) {
    const std::string average = Normalized(c.average_text);
    if (average != speed_read) Add(schedule, at, Warning::SpeedReadAs{average, c.speed});
  }
  if (c.speed <= 0) {
    Add(schedule, at, Warning::NoRideTime{c.speed});
  } else if (c.speed > limits.max_speed) {
    Add(schedule, at, Warning::SpeedAbove{c.speed, limits.max_speed});
  }
  if (c.has_time && c.time_text != std::to_string(c.leg_minutes)) {
    const std::string time = Normalized(c.time_text);
    if (NumberIn(time) != c.leg_minutes || time != std::to_string(NumberIn(time))) {
      Add(schedule, at, Warning::RideTimeStored{time, c.leg_minutes, c.distance, c.speed});
    }
  }
}

// The leg's length against the gap and the fuel range, and the check's fuel dump
// and TTs against the event's lists.
void RouteWarnings(const ScheduleCheck& c, int at, const Walk& before, bool is_last,
                   const Walker& walker, EventSchedule* schedule) {
  const ScheduleLimits& limits = walker.limits;
  if (c.distance < limits.min_gap) {
    Add(schedule, at, Warning::TooClose{c.distance, limits.min_gap, before.previous});
  }
  if (c.since_fuel > limits.fuel_range && (c.fuel_here || is_last)) {
    Add(schedule, at,
        Warning::FuelRange{c.since_fuel, limits.fuel_range, before.fuel_from, !c.fuel_here});
  }
  if (c.fuel_here) {
    const std::string dump = Normalized(c.fuel);
    if (!walker.index->fuel_dumps.count(dump)) Add(schedule, at, Warning::FuelDumpNotListed{dump});
    std::string position = Normalized(c.position);
    for (char& ch : position) {
      if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    }
    if (position.empty()) {
      Add(schedule, at, Warning::FuelNoPosition{dump});
    } else if (position != "before" && position != "after") {
      Add(schedule, at, Warning::FuelPositionUnknown{c.position});
    }
  }
  for (const std::string& tt : c.tts) {
    const std::string name = Normalized(tt);
    if (!walker.index->tts_listed.count(name)) Add(schedule, at, Warning::TtNotListed{name});
  }
}

// The totals a finish stores, as the wizard stored them when it asked for the
// grade, against the schedule's: a time read as an opening time is, rolled into
// the day as the wizard writes it, and a distance read as the schedule reads one.
void StoredTotalsWarnings(Element finish, int at, const ScheduleCheck& c, EventSchedule* schedule) {
  const std::string grades = Normalized(ChildValue(finish, kGrade));
  if (FinishGrades(grades).empty()) return;
  if (Child(finish, kTime)) {
    const std::string time = Normalized(ChildValue(finish, kTime));
    int clock = 0;
    if (!ReadClock(time.c_str(), &clock) || clock != MinuteOfDay(c.total_minutes)) {
      Add(schedule, at, Warning::FinishTimeStored{grades, time, c.total_minutes});
    }
  }
  if (Child(finish, kDistance)) {
    const std::string distance = Normalized(ChildValue(finish, kDistance));
    if (distance != std::to_string(c.total_distance)) {
      Add(schedule, at, Warning::FinishDistanceStored{grades, distance, c.total_distance});
    }
  }
}

// Each finish of the check: its stored totals, and each grade it names that
// finished before.
void FinishWarnings(Element check, const ScheduleCheck& c, int at, FirstGrades* first_grades,
                    EventSchedule* schedule) {
  for (Element finish = check->FirstChildElement(kFinish); finish;
       finish = finish->NextSiblingElement(kFinish)) {
    StoredTotalsWarnings(finish, at, c, schedule);
    for (Element grade = finish->FirstChildElement(kGrade); grade;
         grade = grade->NextSiblingElement(kGrade)) {
      for (const std::string& name : FinishGrades(StoredValue(grade))) {
        const auto first = first_grades->emplace(name, std::make_pair(grade, c.label)).first;
        if (first->second.first != grade) {
          Add(schedule, at, Warning::GradeTwice{name, first->second.second});
        }
      }
    }
  }
}

// The opening time as stored, and against the check before.
void OpeningWarnings(const ScheduleCheck& c, int at, const std::string& stored_open,
                     const Walk& before, EventSchedule* schedule) {
  int stored_clock = 0;
  if (!ReadClock(stored_open.c_str(), &stored_clock)) {
    Add(schedule, at, Warning::NoOpeningTime{c.opens});
  } else if (stored_clock != c.opens) {
    Add(schedule, at, Warning::OpensDiffer{stored_clock, c.opens});
  }
  if (c.opens_on < before.totals.clock_on) {
    Add(schedule, at, Warning::OpensBefore{c.opens, before.totals.clock, before.previous});
  }
}

// Adds the check at `place` after the start and moves the walk on.
void WalkCheck(Element check, long long place, bool is_last, Walker* walker) {
  EventSchedule* schedule = walker->schedule;
  Walk* walk = &walker->walk;
  const Walk before = *walk;
  schedule->checks.emplace_back();
  ScheduleCheck& c = schedule->checks.back();
  CheckParts parts;
  ReadCheck(check, &c, &parts, walker->index);
  const std::string number = Normalized(parts.number);
  c.label = number.empty() ? kCheckLabel + std::to_string(place) : number;
  const size_t prefix = sizeof kCheckLabel - 1;
  c.short_label = c.label.compare(0, prefix, kCheckLabel) == 0 ? c.label.substr(prefix) : c.label;
  c.distance = NumberIn(c.distance_text);
  c.speed = NumberIn(c.average_text);
  // The check loop's own step, with the minutes of the stored distance and speed.
  c.leg_minutes = StoredRideMinutes(c.distance_text, c.average_text);
  StepWalk(c.distance, c.leg_minutes, &walk->totals);
  c.total_distance = walk->totals.distance;
  c.total_minutes = walk->totals.minutes;
  c.opens = walk->totals.clock;
  c.opens_on = walk->totals.clock_on;
  c.fuel_here = HasText(c.fuel);
  c.since_fuel = AddSaturated(before.since_fuel, c.distance);
  c.fuel_from = before.fuel_from;

  walk->since_fuel = c.fuel_here ? 0 : c.since_fuel;
  if (c.fuel_here) walk->fuel_from = c.label;
  walk->previous = c.label;
  c.grades = FinishGrades(c.grade);
  for (const std::string& grade : c.grades) {
    schedule->finishes.push_back({grade, schedule->checks.size() - 1});
  }

  const int at = static_cast<int>(schedule->checks.size()) - 1;
  NumberWarnings(c, at, walker->limits, schedule);
  RouteWarnings(c, at, before, is_last, *walker, schedule);
  FinishWarnings(check, c, at, &walker->first_grades, schedule);
  OpeningWarnings(c, at, parts.open, before, schedule);
}

// The fuel dumps and TTs the start uses, which the lists' entries may name too.
void IndexStart(Element start, Index* index) {
  // The start is not passed to ReadCheck, so without this its fuel dumps and TTs would be reported
  // as unused.
  for (Element fuel = start->FirstChildElement(kFuel); fuel;
       fuel = fuel->NextSiblingElement(kFuel)) {
    index->fuels_used.insert(Normalized(StoredValue(fuel)));
  }
  for (Element d = start->FirstChildElement(kDescription); d;
       d = d->NextSiblingElement(kDescription)) {
    for (Element tt = d->FirstChildElement(kTt); tt; tt = tt->NextSiblingElement(kTt)) {
      index->tts_used.insert(Normalized(StoredValue(tt)));
    }
  }
}

void UnusedWarnings(const Index& index, EventSchedule* schedule) {
  for (const FuelDumpEntry& entry : schedule->fuel_dumps) {
    const std::string dump = Normalized(entry.fuel);
    if (!index.fuels_used.count(dump)) Add(schedule, -1, Warning::FuelDumpUnused{dump});
  }
  for (const TtEntry& entry : schedule->tts) {
    for (const std::string& tt : entry.tts) {
      const std::string name = Normalized(tt);
      if (!index.tts_used.count(name)) Add(schedule, -1, Warning::TtUnused{name});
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
  IndexStart(start, &index);
  size_t count = 0;
  for (Element check = start->NextSiblingElement(kCheck); check;
       check = check->NextSiblingElement(kCheck)) {
    ++count;
  }
  schedule->checks.reserve(count);
  index.tts_used.reserve(index.tts_listed.size() + count);
  index.fuels_used.reserve(index.fuel_dumps.size() + count);
  Walker walker{limits, &index, {}, {}, schedule};
  walker.walk.totals.clock = schedule->key;
  walker.walk.totals.clock_on = schedule->key;
  if (Element grade = Child(Child(start, kFinish), kGrade)) {
    for (const std::string& name : FinishGrades(StoredValue(grade))) {
      walker.first_grades.emplace(name, std::make_pair(grade, LabelAt(start, 0)));
    }
  }
  long long place = 1;
  for (Element check = start->NextSiblingElement(kCheck); check; ++place) {
    Element next = check->NextSiblingElement(kCheck);
    WalkCheck(check, place, next == nullptr, &walker);
    check = next;
  }
  UnusedWarnings(index, schedule);
}

ScheduleCheck StartRow(const EventSchedule& schedule) {
  ScheduleCheck start;
  start.label = kStartLabel;
  start.short_label = kStartLabel;
  start.location = schedule.start_location;
  start.opens = schedule.key;
  start.opens_on = schedule.key;
  return start;
}

std::string Normalized(const std::string& text) {
  // Most texts are already so: no blank at either end, no run of them, no tab or line end.
  bool plain = text.empty() || (text.front() != ' ' && text.back() != ' ');
  for (size_t i = 0; plain && i < text.size(); ++i) {
    const char c = text[i];
    plain = c != '\t' && c != '\n' && c != '\r' && !(c == ' ' && text[i + 1] == ' ');
  }
  if (plain) return text;
  std::string out;
  bool gap = false;
  for (char c : text) {
    if (IsXmlSpace(c)) {
      gap = !out.empty();
      continue;
    }
    if (gap) out += ' ';
    gap = false;
    out += c;
  }
  return out;
}

std::string Lowered(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::vector<std::string> FinishGrades(const std::string& text) {
  std::vector<std::string> grades;
  size_t from = 0;
  for (;;) {
    const size_t comma = text.find(',', from);
    std::string grade = Normalized(text.substr(from, comma - from));
    bool repeat = false;
    for (const std::string& before : grades) repeat = repeat || before == grade;
    if (!grade.empty() && !repeat) grades.push_back(std::move(grade));
    if (comma == std::string::npos) return grades;
    from = comma + 1;
  }
}

// The row number is the number of minutes after opening, wrapped at midnight.
int DueClock(int opens, int row) { return AdvanceClock(opens, row); }

int ClosingClock(int opens, int last_row, int late) {
  // The two spans are added with saturation first, so large values cannot overflow. Opening at
  // 23:50 with a last row of 15 and 30 minutes late gives 1475, which wraps to 00:35.
  return AdvanceClock(opens, AddSaturated(last_row, late));
}

std::unordered_map<std::string, std::string> TtDescriptions(const EventSchedule& schedule) {
  std::unordered_map<std::string, std::string> descriptions;
  for (const TtEntry& entry : schedule.tts) {
    for (const std::string& tt : entry.tts) descriptions.emplace(Normalized(tt), entry.location);
  }
  return descriptions;
}
