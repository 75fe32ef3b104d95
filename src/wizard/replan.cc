// Re-planning: the edit of the checks before the run, and the walk that keeps
// everything before check N as stored.
#include "wizard/replan.h"

#include "console/prompt.h"
#include "document/event_file.h"
#include "document/names.h"
#include "editors/field_editors.h"
#include "schedule/schedule.h"

namespace {

// The lines that tell what a re-planning run did before check N.
constexpr char kKept[] = "Kept as stored: the header";
constexpr char kNewCheck[] = " is new. ";
constexpr char kDeletedCheck[] = " is deleted";
constexpr char kJoinedLeg[] = ", its ";
constexpr char kJoinedLegNow[] = " km added to the next leg, now ";

// Returns check `number` of `checks`, 0 being the start, found as the walk finds
// them; null when there is none.
TiXmlElement* NthCheck(TiXmlHandle checks, int number) {
  TiXmlElement* check = FindChild(checks, kCheck);
  for (int i = 0; check && i < number; ++i) check = check->NextSiblingElement(kCheck);
  return check;
}

// Returns the number of checks after the start.
int CheckCount(TiXmlHandle checks) {
  TiXmlElement* check = FindChild(checks, kCheck);
  if (!check) return 0;
  int count = 0;
  while ((check = check->NextSiblingElement(kCheck))) ++count;
  return count;
}

std::string Checks(int count) { return count == 1 ? "1 check" : std::to_string(count) + " checks"; }

// Returns the sentence that says what the quiet walk kept before check `number`.
std::string KeptBefore(int number) {
  const int last = number - 1;
  std::string kept = kKept;
  if (last == 0) return kept + " and the start.";
  kept += ", the start and ";
  if (last == 1) return kept + "check 1.";
  if (last == 2) return kept + "checks 1 and 2.";
  return kept + "checks 1 to " + std::to_string(last) + ".";
}

}  // namespace

const char* ReplanOption(Replan::Kind kind) {
  switch (kind) {
    case Replan::kCheck:
      return "--check";
    case Replan::kInsert:
      return "--insert";
    case Replan::kDelete:
      return "--delete";
    case Replan::kFromStart:
      break;
  }
  return "";
}

bool CheckReplan(TiXmlHandle checks, const Replan& replan, const std::string& name,
                 std::string* err) {
  if (replan.kind == Replan::kFromStart) return true;
  const std::string option =
      std::string(ReplanOption(replan.kind)) + " " + std::to_string(replan.number) + ": ";
  const std::string document = "'" + name + "'";
  const int count = CheckCount(checks);
  const int last = replan.kind == Replan::kInsert ? count + 1 : count;
  if (replan.number < 1 || replan.number > last) {
    *err = option + document + " has " +
           (count == 0 ? std::string("no checks after the start") : Checks(count));
    if (replan.kind == Replan::kInsert) {
      *err += count == 0 ? ": a new one can be check 1 only"
                         : ": a new one can be check 1 to " + std::to_string(last);
    }
    return false;
  }
  if (!StoredChild(NthCheck(checks, 0), kOpen)) {
    *err = option + document + " has no start time, and the run ends before the checks without one";
    return false;
  }
  TiXmlElement* check = NthCheck(checks, 0);
  for (int i = 1; i < replan.number; ++i) {
    check = check->NextSiblingElement(kCheck);
    if (!StoredChild(check, kDistance)) {
      *err = option + "check " + std::to_string(i) + " of " + document +
             " has no distance, so the walk ends there, before check " +
             std::to_string(replan.number);
      return false;
    }
  }
  return true;
}

bool CheckReplanOfFile(TiXmlDocument* document, const Replan& replan, bool* byte_order_mark,
                       std::string* file_bytes, std::string* err) {
  file_bytes->clear();
  if (replan.kind == Replan::kFromStart) return true;
  const std::string& name = document->ValueStr();
  LoadError load_error;
  if (!LoadEventDocument(document, byte_order_mark, &load_error, file_bytes)) {
    *err = std::string(ReplanOption(replan.kind)) + " " + std::to_string(replan.number) + ": '" +
           name + "' could not be loaded (" + LoadErrorText(load_error) + ")";
    return false;
  }
  TiXmlElement* root = document->FirstChildElement();
  TiXmlElement* checks = root ? FindChild(TiXmlHandle(root), kChecks) : nullptr;
  if (!checks) {
    *err = std::string(ReplanOption(replan.kind)) + " " + std::to_string(replan.number) + ": '" +
           name + "' has no checks";
    return false;
  }
  return CheckReplan(TiXmlHandle(checks), replan, name, err);
}

std::string BeginReplan(TiXmlHandle checks, const Replan& replan) {
  const int n = replan.number;
  std::string line;
  switch (replan.kind) {
    case Replan::kFromStart:
      return "";
    case Replan::kCheck:
      line = " " + KeptBefore(n);
      break;
    case Replan::kInsert: {
      const TiXmlElement empty(kCheck);
      if (TiXmlElement* at = NthCheck(checks, n)) {
        checks.ToNode()->InsertBeforeChild(at, empty);
      } else {
        checks.ToNode()->InsertAfterChild(NthCheck(checks, n - 1), empty);
      }
      line = " " + (kCheckLabel + std::to_string(n)) + kNewCheck + KeptBefore(n);
      break;
    }
    case Replan::kDelete: {
      TiXmlElement* gone = NthCheck(checks, n);
      TiXmlElement* next = gone->NextSiblingElement(kCheck);
      TiXmlElement* gone_distance = StoredChild(gone, kDistance);
      TiXmlElement* next_distance = StoredChild(next, kDistance);
      line = " " + (kCheckLabel + std::to_string(n)) + kDeletedCheck;
      if (gone_distance && next_distance) {
        const int km = NumberIn(gone_distance);
        const int joined = AddSaturated(NumberIn(next_distance), km);
        SetText(next_distance, std::to_string(joined));
        line += kJoinedLeg + std::to_string(km) + kJoinedLegNow + std::to_string(joined) + " km";
      }
      checks.ToNode()->RemoveChild(gone);
      line += ". " + KeptBefore(n);
      break;
    }
  }
  return line;
}

void RunReplannedLoop(TiXmlHandle checks, const Replan& replan, const std::string& line,
                      CheckLoopState* state) {
  if (replan.kind == Replan::kFromStart) {
    RunCheckLoop(checks, CheckWalk(), state);
    return;
  }
  // Check N, where the dialogue begins; none when the last check was deleted,
  // and the quiet walk goes to the end.
  TiXmlElement* first_asked = NthCheck(checks, replan.number);
  CheckWalk kept;
  kept.stop_at = first_asked;
  kept.quiet = true;
  RunCheckLoop(checks, kept, state);
  PrintLine(line);
  if (!first_asked) return;
  CheckWalk asked;
  asked.split_first_leg = replan.kind == Replan::kInsert;
  RunCheckLoop(checks, asked, state);
}
