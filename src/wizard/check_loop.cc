// The check loop: timing, opening times, totals and check details.
#include "wizard/check_loop.h"

#include <climits>
#include <string>

#include "console/console.h"
#include "console/prompt.h"
#include "document/names.h"
#include "editors/field_editors.h"
#include "editors/list_editors.h"
#include "schedule/schedule.h"

namespace {

constexpr char kDistanceQuestion[] = "How far to this check [km]? ";
constexpr char kSpeedQuestion[] = "At what avg speed [kph]?    ";
constexpr char kTimeQuestion[] = "OR how long to ride [[m]mm]?";
constexpr char kLocationQuestion[] = "Where is this check set up? ";
constexpr char kPositionQuestion[] = "Fuel is ['before','after'] check ?";
constexpr char kTerrainQuestion[] = "What is the terrain like?   ";
constexpr char kTtQuestion[] = "Which TT is in this section?";
constexpr char kWarningQuestion[] = "Be careful here because...  ";
constexpr char kGradeQuestion[] = "Which grade finishes here?  ";
constexpr char kBeyondTheLeg[] = " The new check lies beyond the old leg of ";
constexpr char kBeyondTheLegEnd[] = " km: the next check's distance stays.";

void PrintCheckBanner(int counter) { PrintLine({" *** Check ", std::to_string(counter), " ***"}); }

// Without a fuel text there is no element to carry the position, so that question is skipped.
void AskFuel(TiXmlHandle check) {
  TiXmlElement* fuel = EditText(check, kFuel, kFuelNumberQuestion);
  if (!fuel) return;
  // Attribute gives null when there is no position yet, and a std::string must not be built from
  // null.
  const char* stored = fuel->Attribute(kPosition);
  std::string position = stored ? stored : "";
  // An erased position keeps the old one: only an answer changes it.
  if (AskLine(kPositionQuestion, &position)) fuel->SetAttribute(kPosition, position);
}

// The section is made first because its questions need a parent to store answers under; if all
// three leave it without a child, it is taken out again.
void AskDescription(TiXmlHandle check) {
  TiXmlElement* description = FindOrAppendChild(check, kDescription);
  TiXmlHandle section(description);
  EditText(section, kGeneral, kTerrainQuestion);
  EditTextList(section, kTt, kTtQuestion);
  EditTextList(section, kWarning, kWarningQuestion);
  if (!description->FirstChild()) check.ToNode()->RemoveChild(description);
}

// Expects totals that already include this check, since it writes them beside the grade as they
// stand.
void AskFinish(TiXmlHandle check, const CheckLoopState& state) {
  TiXmlElement* finish = FindOrAppendChild(check, kFinish);
  TiXmlHandle grade_finish(finish);
  if (!EditText(grade_finish, kGrade, kGradeQuestion)) {
    // RemoveChild deletes the element along with any time and distance in it, so neither finish
    // nor grade_finish may be used after this.
    check.ToNode()->RemoveChild(finish);
    return;
  }
  const std::string total_time = TotalTimeText(state.total_minutes);
  ReplaceText(grade_finish, kTime, total_time);
  PrintLine({" Total time so far ", total_time});
  const std::string total_distance = std::to_string(state.total_distance);
  ReplaceText(grade_finish, kDistance, total_distance);
  PrintLine({" Total distance so far ", total_distance});
}

// Takes the new check's distance `km` off the leg after it.
void SplitLeg(TiXmlHandle check, int km) {
  TiXmlElement* distance = StoredChild(check.ToElement()->NextSiblingElement(kCheck), kDistance);
  if (!distance) return;
  const int leg = NumberIn(distance);
  // With an old leg of 30 km, a new check at 12 km leaves 18 for the next one. At 30 km or more
  // nothing would be left, so the next distance stays and a message says so.
  if (km < leg) {
    // A negative km makes the difference larger than the leg, possibly past the range of int, so
    // it is taken in long long and capped at INT_MAX.
    const long long rest = static_cast<long long>(leg) - km;
    SetText(distance, std::to_string(rest > INT_MAX ? INT_MAX : rest));
  } else {
    PrintLine({kBeyondTheLeg, std::to_string(leg), kBeyondTheLegEnd});
  }
}

}  // namespace

int NumberIn(const TiXmlElement* element) { return ReadNumber(StoredValue(element).c_str()); }

// Accepts a null check, and counts an element holding only blanks as absent. The trimming works on
// a copy, so the document keeps its text.
TiXmlElement* StoredChild(TiXmlElement* check, const char* name) {
  TiXmlElement* element = check ? FindChild(TiXmlHandle(check), name) : nullptr;
  if (!element) return nullptr;
  std::string value = StoredValue(element);
  TrimBlanks(&value);
  return value.empty() ? nullptr : element;
}

// Asks for speed and time in turn, storing the value worked out from each answer as the other one,
// until an answer agrees with the one last read. A time given alone becomes a stored speed, which
// the next round reads to set the minutes.
int ExchangeSpeedAndTime(TiXmlHandle check, int distance) {
  // Each answer is compared with the other value as last read in this check,
  // never with what the document held.
  double speed_read = 0.0;
  double time_read = 0.0;
  int minutes = 0;
  bool repeat = true;
  while (repeat) {
    if (TiXmlElement* average = EditText(check, kAverage, kSpeedQuestion)) {
      speed_read = NumberIn(average);
      minutes = RideMinutesAt(distance, speed_read);
      if (minutes == WholeNumber(time_read + 0.5)) {
        repeat = false;
      } else {
        const std::string text = std::to_string(minutes);
        // Overwrites any stored time, so where both were stored and disagree, the speed is taken
        // first.
        ReplaceText(check, kTime, text);
        PrintLine({" This will take ", text, " minutes"});
      }
    }
    if (repeat) {
      if (TiXmlElement* time = EditText(check, kTime, kTimeQuestion)) {
        time_read = NumberIn(time);
        const int speed = AverageSpeedFor(distance, time_read);
        if (speed == WholeNumber(speed_read + 0.5)) {
          repeat = false;
        } else {
          const std::string text = std::to_string(speed);
          ReplaceText(check, kAverage, text);
          PrintLine({" Average Speed is ", text, " kph"});
        }
      }
    }
    // With no one left to answer, the stored values would never come to agree.
    if (InputEnded()) break;
  }
  return minutes;
}

void AskCheckDetails(TiXmlHandle check, const CheckLoopState& state) {
  EditText(check, kLocation, kLocationQuestion);
  AskFuel(check);
  AskDescription(check);
  AskFinish(check, state);
}

// Number 0 is the start; any other number is appended to the check label.
void LabelCheck(TiXmlHandle check, int number) {
  const std::string label =
      number == 0 ? std::string(kStartLabel) : kCheckLabel + std::to_string(number);
  ReplaceText(check, kNumber, label);
}

// Walks from state->check onwards, carrying totals, clock and counter in state, until stop_at is
// reached or a check gets no distance.
void RunCheckLoop(TiXmlHandle checks, const CheckWalk& walk, CheckLoopState* state) {
  // A quiet walk asks its questions of a console that keeps every stored value
  // and shows nothing.
  QuietConsole quiet;
  // The quiet console is declared before this object and so outlives it.
  const ConsoleInUse console(walk.quiet ? &quiet : &CurrentConsole());
  const TiXmlElement* first = state->check.ToElement();
  for (;;) {
    // Tested before any question, so the check at stop_at is left untouched; with a null stop_at
    // only a missing distance ends the walk.
    if (walk.stop_at && state->check.ToElement() == walk.stop_at) return;
    PrintCheckBanner(state->counter);
    TiXmlHandle check = state->check;
    TiXmlElement* distance = EditText(check, kDistance, kDistanceQuestion);
    if (!distance) {
      // A check the walk added and left empty goes; one still holding anything stays.
      TiXmlElement* last = check.ToElement();
      if (!last->FirstChild()) checks.ToNode()->RemoveChild(last);
      return;
    }
    LabelCheck(check, state->counter);
    const int km = NumberIn(distance);
    // Only the check the walk began at shortens the leg after it; state->check moves on, hence the
    // comparison with the element remembered at the start.
    if (walk.split_first_leg && check.ToElement() == first) SplitLeg(check, km);
    const int minutes = ExchangeSpeedAndTime(check, km);
    WalkTotals totals = {state->total_distance, state->total_minutes, state->clock};
    // The totals must be stepped before the details are asked, because the opening time and the
    // finish both show them with this check included.
    StepWalk(km, minutes, &totals);
    state->total_distance = totals.distance;
    state->total_minutes = totals.minutes;
    state->clock = totals.clock;
    const std::string open = ClockText(state->clock);
    ReplaceText(check, kOpen, open);
    PrintLine({" Check opens at ", open});

    AskCheckDetails(check, *state);

    // After the last check this appends an empty one, which the next round removes again if it
    // gets no distance and holds nothing.
    NextOrAppendSibling(checks, check.ToElement(), kCheck, &state->check);
    PrintSeparator();
    state->counter = AddSaturated(state->counter, 1);
  }
}
