// The sheet's words for the schedule's findings, and its texts of numbers.
#include "sheet/sheet_text.h"

#include <variant>

#include "document/names.h"
#include "schedule/schedule.h"

namespace {

// The marks are curly quotes, which set a text quoted from the document apart from the sentence
// around it. The text goes in as it stands, with no escaping for HTML or CSV here.
std::string Quoted(const std::string& text) { return "\u201C" + text + "\u201D"; }

// "the start" for the start, otherwise the label.
std::string Place(const std::string& label) { return label.empty() ? "the start" : label; }

std::string N(long long value) { return std::to_string(value); }

// Each kind's sentence; `label` is the check's, "" for the event or the start.
using W = Warning;

// WarningText picks among these overloads by the type of the warning's detail. The label goes
// unnamed where the finding is about the event and not one check.
std::string Words(const std::string&, const W::NoStartCheck& w) {
  // An empty standing_in means that there is no check at all; otherwise it holds the label of the
  // check that the schedule starts from in place of a start check.
  if (w.standing_in.empty())
    return "No start check: the document lists no checks, so the sheet has no schedule.";
  return "No start check: the first check, " + w.standing_in +
         ", has a distance, as the checks after the start have; a run ended at its start "
         "time removes the start check. The schedule starts from " +
         w.standing_in + ".";
}

std::string Words(const std::string&, const W::NoStartTime&) {
  return std::string(kStartLabel) + ": no start time.";
}

std::string Words(const std::string&, const W::StartTimeNotClock& w) {
  // With the hour read, only the minute falls back to the current time; without it both do.
  return std::string(kStartLabel) + ": the start time " + Quoted(w.start_time) +
         " is not in hh:mm form; rallyplan then keeps the current " +
         (w.hour_read ? "minute." : "hour and minute.");
}

// AddFindings in sheet_walk.cc builds the same sentence by itself, so a change of wording here has
// to be made there too if the two are to stay alike.
std::string Words(const std::string& label, const W::DistanceReadAs& w) {
  return label + ": the distance " + Quoted(w.stored) + " is read as " + N(w.km) + " km.";
}

std::string Words(const std::string& label, const W::SpeedReadAs& w) {
  return label + ": the average speed " + Quoted(w.stored) + " is read as " + N(w.speed) + " km/h.";
}

std::string Words(const std::string& label, const W::NoRideTime& w) {
  return label + ": the average speed is " + N(w.speed) +
         " km/h, so the schedule gives this check no ride time.";
}

std::string Words(const std::string& label, const W::SpeedAbove& w) {
  return label + ": the average speed " + N(w.speed) + " km/h is above " + N(w.limit) + " km/h.";
}

// The distance and speed are given so that a reader can work the figure out again: 40 km at 30
// km/h is 80 minutes.
std::string Words(const std::string& label, const W::RideTimeStored& w) {
  return label + ": the ride time " + Quoted(w.stored) +
         " minutes is stored, but the schedule used " + N(w.minutes) + " (" + N(w.km) + " km at " +
         N(w.speed) + " km/h).";
}

std::string Words(const std::string& label, const W::TooClose& w) {
  return label + " is " + N(w.km) + " km from " + Place(w.previous) + ", closer than " +
         N(w.limit) + " km.";
}

// An empty fuel_from reads as the start through Place. The closing full stop comes after the
// optional remark, as in "more than the fuel range of 80 km (to the last check)."
std::string Words(const std::string& label, const W::FuelRange& w) {
  return label + ": " + N(w.km) + " km without fuel since " + Place(w.fuel_from) +
         ", more than the fuel range of " + N(w.range) + " km" +
         (w.to_last_check ? " (to the last check)" : "") + ".";
}

std::string Words(const std::string& label, const W::FuelDumpNotListed& w) {
  return label + ": fuel dump " + w.dump + " is not in the list of fuel dumps.";
}

std::string Words(const std::string& label, const W::FuelNoPosition& w) {
  return label + ": fuel dump " + w.dump + " has no position, before or after the check.";
}

std::string Words(const std::string& label, const W::FuelPositionUnknown& w) {
  return label + ": the fuel position " + Quoted(w.position) + " is neither before nor after.";
}

std::string Words(const std::string& label, const W::TtNotListed& w) {
  return label + ": TT " + w.tt + " is not in the list of TTs.";
}

// The label is that of the check where the grade finishes again; first_at names the one that
// already finished it.
std::string Words(const std::string& label, const W::GradeTwice& w) {
  return "Grade " + w.grade + " finishes at " + label + " and already at " + w.first_at + ".";
}

// The stored total is quoted unchanged, while the schedule's minutes go through DurationText, so
// 140 shows as 2:20.
std::string Words(const std::string& label, const W::FinishTimeStored& w) {
  return label + ": the finish of grade " + w.grades + " stores the total time " +
         Quoted(w.stored) + ", but the schedule rides " + DurationText(w.minutes) + " to it.";
}

std::string Words(const std::string& label, const W::FinishDistanceStored& w) {
  return label + ": the finish of grade " + w.grades + " stores the total distance " +
         Quoted(w.stored) + ", but the schedule has " + N(w.km) + " km to it.";
}

std::string Words(const std::string& label, const W::NoOpeningTime& w) {
  return label + " has no opening time in hh:mm form; the sheet uses " + ClockText(w.clock) +
         " from its distance and speed.";
}

std::string Words(const std::string& label, const W::OpensDiffer& w) {
  return label + " opens at " + ClockText(w.stored_clock) + " in the document, but at " +
         ClockText(w.clock) + " by its distance and speed.";
}

std::string Words(const std::string& label, const W::OpensBefore& w) {
  return label + " opens at " + ClockText(w.clock) + ", before " + Place(w.previous) + " (" +
         ClockText(w.previous_clock) + ").";
}

std::string Words(const std::string&, const W::FuelDumpUnused& w) {
  return "Fuel dump " + w.dump + " is in the list of fuel dumps but at no check.";
}

std::string Words(const std::string&, const W::TtUnused& w) {
  return "TT " + w.tt + " is in the list of TTs but in no check\u2019s section.";
}

// "rider 7", "riders 7 and 12", "riders 7, 12 and 15".
std::string RidersText(const std::vector<std::string>& numbers) {
  // An empty list would give "riders " with nothing after it, so callers need at least one number.
  std::string out = numbers.size() == 1 ? "rider " : "riders ";
  for (size_t i = 0; i < numbers.size(); ++i) {
    // The separator goes before each number but the first. For 7, 12 and 15, i = 1 adds a comma
    // and i = 2, the last, adds "and".
    if (i > 0) out += i + 1 == numbers.size() ? " and " : ", ";
    out += numbers[i];
  }
  return out;
}

}  // namespace

std::string WarningText(const EventSchedule& schedule, const Warning& w) {
  // A negative check marks a finding tied to no check and leaves the label empty. Otherwise it is
  // an index into this schedule's checks, so the warning must belong to the schedule passed with
  // it.
  const std::string label = w.check >= 0 ? schedule.checks[w.check].label : std::string();
  // The lambda is compiled for every type the detail can hold, so a new kind of warning needs a
  // Words overload that accepts it before this builds.
  return std::visit([&](const auto& detail) { return Words(label, detail); }, w.detail);
}

std::string RosterWarningText(const RosterWarning& warning) {
  const size_t count = warning.numbers.size();
  switch (warning.kind) {
    case RosterWarningKind::kGradeNeverFinishes:
      // Riders without a grade get a sentence of their own, since the one below would quote an
      // empty grade.
      if (!HasText(warning.grade)) {
        // The count settles four endings together: one rider "has", "card" and "runs"; several
        // "have", "cards" and "run".
        return RidersText(warning.numbers) + (count == 1 ? " has" : " have") +
               " no grade, so no check finishes it: the time card" + (count == 1 ? "" : "s") +
               " run" + (count == 1 ? "s" : "") + " to the last check.";
      }
      return "No check finishes grade \u201C" + warning.grade + "\u201D of " +
             RidersText(warning.numbers) + ": the time card" + (count == 1 ? "" : "s") + " run" +
             (count == 1 ? "s" : "") + " to the last check.";
    case RosterWarningKind::kRowOverFull:
      return "Row " + std::to_string(warning.row) + " holds " + std::to_string(count) +
             " riders, more than " + std::to_string(warning.per_row) +
             " a row (--per-row): " + RidersText(warning.numbers) + ".";
  }
  // Reached only by a kind that the switch has no case for; it keeps the function from ending
  // without a value.
  return "";
}

std::string DurationText(long long minutes) {
  const bool negative = minutes < 0;
  // The sign is dropped in unsigned arithmetic because the lowest long long has no positive
  // counterpart, and negating it as signed would overflow.
  const unsigned long long whole = negative ? 0ULL - static_cast<unsigned long long>(minutes)
                                            : static_cast<unsigned long long>(minutes);
  const unsigned long long minute = whole % 60;
  // The sign is written apart from the hours: -5 minutes has 0 whole hours, which could not carry
  // it, and comes out as "-0:05". Minutes below 10 get a leading zero, so 125 is "2:05".
  return (negative ? "-" : "") + std::to_string(whole / 60) + (minute < 10 ? ":0" : ":") +
         std::to_string(minute);
}

// No items give an empty text and a single item comes back without a separator. An item that
// itself contains the separator is not marked in any way.
std::string Joined(const std::vector<std::string>& items, const char* between) {
  std::string out;
  for (size_t k = 0; k < items.size(); ++k) {
    if (k > 0) out += between;
    out += items[k];
  }
  return out;
}
