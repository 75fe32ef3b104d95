// The sheet's words for the schedule's findings, and its texts of numbers.
#include "sheet/sheet_text.h"

#include "schedule/schedule.h"

namespace {

std::string Quoted(const std::string& text) { return "\u201C" + text + "\u201D"; }

// "the start" for the start, otherwise the label.
std::string Place(const std::string& label) { return label.empty() ? "the start" : label; }

std::string N(long long value) { return std::to_string(value); }

}  // namespace

std::string WarningText(const EventSchedule& schedule, const Warning& w) {
  const std::string label = w.check >= 0 ? schedule.checks[w.check].label : std::string();
  switch (w.kind) {
    case WarningKind::kNoStartCheck:
      if (!w.flag)
        return "No start check: the document lists no checks, so the sheet has no schedule.";
      return "No start check: the first check, " + w.other +
             ", has a distance, as the checks after the start have; a run ended at its start "
             "time removes the start check. The schedule starts from " +
             w.other + ".";
    case WarningKind::kNoStartTime:
      return "Start: no start time.";
    case WarningKind::kStartTimeNotClock:
      return "Start: the start time " + Quoted(w.text) +
             " is not in hh:mm form; rallyplan then keeps the current " +
             (w.flag ? "minute." : "hour and minute.");
    case WarningKind::kDistanceReadAs:
      return label + ": the distance " + Quoted(w.text) + " is read as " + N(w.a) + " km.";
    case WarningKind::kSpeedReadAs:
      return label + ": the average speed " + Quoted(w.text) + " is read as " + N(w.a) + " km/h.";
    case WarningKind::kNoRideTime:
      return label + ": the average speed is " + N(w.a) +
             " km/h, so the schedule gives this check no ride time.";
    case WarningKind::kSpeedAbove:
      return label + ": the average speed " + N(w.a) + " km/h is above " + N(w.b) + " km/h.";
    case WarningKind::kRideTimeStored:
      return label + ": the ride time " + Quoted(w.text) +
             " minutes is stored, but the schedule used " + N(w.a) + " (" + N(w.b) + " km at " +
             N(w.c) + " km/h).";
    case WarningKind::kTooClose:
      return label + " is " + N(w.a) + " km from " + Place(w.other) + ", closer than " + N(w.b) +
             " km.";
    case WarningKind::kFuelRange:
      return label + ": " + N(w.a) + " km without fuel since " + Place(w.other) +
             ", more than the fuel range of " + N(w.b) + " km" +
             (w.flag ? " (to the last check)" : "") + ".";
    case WarningKind::kFuelDumpNotListed:
      return label + ": fuel dump " + w.text + " is not in the list of fuel dumps.";
    case WarningKind::kFuelNoPosition:
      return label + ": fuel dump " + w.text + " has no position, before or after the check.";
    case WarningKind::kFuelPositionUnknown:
      return label + ": the fuel position " + Quoted(w.text) + " is neither before nor after.";
    case WarningKind::kTtNotListed:
      return label + ": TT " + w.text + " is not in the list of TTs.";
    case WarningKind::kGradeTwice:
      return "Grade " + w.text + " finishes at " + label + " and already at " + w.other + ".";
    case WarningKind::kFinishTimeStored:
      return label + ": the finish of grade " + w.other + " stores the total time " +
             Quoted(w.text) + ", but the schedule rides " + DurationText(w.a) + " to it.";
    case WarningKind::kFinishDistanceStored:
      return label + ": the finish of grade " + w.other + " stores the total distance " +
             Quoted(w.text) + ", but the schedule has " + N(w.a) + " km to it.";
    case WarningKind::kNoOpeningTime:
      return label + " has no opening time in hh:mm form; the sheet uses " +
             ClockText(static_cast<int>(w.a)) + " from its distance and speed.";
    case WarningKind::kOpensDiffer:
      return label + " opens at " + ClockText(static_cast<int>(w.a)) + " in the document, but at " +
             ClockText(static_cast<int>(w.b)) + " by its distance and speed.";
    case WarningKind::kOpensBefore:
      return label + " opens at " + ClockText(static_cast<int>(w.a)) + ", before " +
             Place(w.other) + " (" + ClockText(static_cast<int>(w.b)) + ").";
    case WarningKind::kFuelDumpUnused:
      return "Fuel dump " + w.text + " is in the list of fuel dumps but at no check.";
    case WarningKind::kTtUnused:
      return "TT " + w.text + " is in the list of TTs but in no check\u2019s section.";
  }
  return "";
}

std::string DurationText(long long minutes) {
  const bool negative = minutes < 0;
  const unsigned long long whole = negative ? 0ULL - static_cast<unsigned long long>(minutes)
                                            : static_cast<unsigned long long>(minutes);
  const unsigned long long minute = whole % 60;
  return (negative ? "-" : "") + std::to_string(whole / 60) + (minute < 10 ? ":0" : ":") +
         std::to_string(minute);
}

std::string Joined(const std::vector<std::string>& items, const char* between) {
  std::string out;
  for (size_t k = 0; k < items.size(); ++k) {
    if (k > 0) out += between;
    out += items[k];
  }
  return out;
}

bool HasText(const std::string& text) {
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return true;
  }
  return false;
}
