// The command line of rallyplan.
#include "wizard/command_line.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "document/names.h"
#include "options/option_parser.h"
#include "platform/console_input.h"
#include "platform/console_output.h"
#include "platform/folders.h"
#include "platform/visible_text.h"
#include "version.h"

namespace {

constexpr char kUsage[] =
    "Usage: rallyplan [--check N | --insert N | --delete N] [--no-view]\n"
    "                 [--] [DOCUMENT]\n"
    "       rallyplan -h | --help | -V | --version\n"
    "\n"
    "Plans the route schedule of an event in the event document DOCUMENT\n"
    "(rallyplan.xml in the current folder when none is named).\n"
    "\n"
    "A run asks, in a fixed order: the event's date, title and series; the start\n"
    "time and place (an empty start time saves and ends the run at once); then\n"
    "check after check its distance, average speed or ride time, place, fuel\n"
    "(after a fuel dump's number, whether it is before or after the check),\n"
    "terrain, TTs, warnings and the grades that finish there (several in one\n"
    "answer with commas: Expert, Clubman); last the list of fuel dumps and the\n"
    "list of TTs. Every question shows the stored value: Enter keeps it, editing\n"
    "changes it, erasing it removes it.\n"
    "\n"
    "An empty answer ends a list, and an empty distance ends the walk of checks.\n";

// After the console's lines on the key that ends input.
constexpr char kUsageReplan[] =
    "\n"
    "To change a planned event, begin the run at a later check: the header, the\n"
    "start and the checks before it keep their stored values unasked, and every\n"
    "opening time, total and label after it is worked out again.\n"
    "  --check N      begin at check N\n"
    "  --insert N     put a new, empty check in as check N and begin there; its\n"
    "                 distance is taken off the next check's\n"
    "  --delete N     take check N out, add its distance to the next check's,\n"
    "                 and begin at the check that follows\n"
    "\n"
    "  --no-view      end the run with the save: no route sheet is written and\n"
    "                 nothing is opened (for scripts)\n"
    "\n"
    "  -h, --help     show this text and exit\n"
    "  -V, --version  show the version and exit\n"
    "  --             end of the options: the next argument is the document\n"
    "\n"
    "Examples:\n"
    "  rallyplan --check 7 hill.xml             change the speed at check 7\n"
    "  rallyplan --insert 5 hill.xml            add a check between 4 and 5\n";

// The example of a run given no input, in the column of the others' words.
constexpr char kNoInputExample[] = "  rallyplan --delete 3 hill.xml <";
constexpr char kNoInputExampleWords[] = "drop check 3, asking nothing\n";
constexpr size_t kExampleWordsColumn = 43;

constexpr char kUsageEnd[] =
    "\n"
    "The route sheet to print: rallyplan-sheet DOCUMENT [OUTPUT]\n";

// Returns the help: the dialogue, the options and examples, with the keys and
// the empty input of this system's console.
std::string UsageText() {
  std::string example = kNoInputExample + std::string(kNoInputDevice);
  example.resize(std::max(example.size() + 1, kExampleWordsColumn), ' ');
  return std::string(kUsage) + kEndOfInputHelp + kUsageReplan + example + kNoInputExampleWords +
         kUsageEnd;
}

// The options of the table below.
enum Option { kCheckOption, kInsertOption, kDeleteOption, kNoView, kHelpOption, kVersionOption };

constexpr char kCheckNumber[] = "a check number";

constexpr OptionSpec kOptions[] = {
    {kCheckOption, "--check", 0, true, kCheckNumber},
    {kInsertOption, "--insert", 0, true, kCheckNumber},
    {kDeleteOption, "--delete", 0, true, kCheckNumber},
    {kNoView, "--no-view", 0, false},
    {kHelpOption, "--help", 'h', false},
    {kVersionOption, "--version", 'V', false},
};

// A lone "-" is no document: the run saves to its document and shows it.
constexpr OptionSyntax kSyntax = {kOptions, sizeof kOptions / sizeof kOptions[0], false};

// Says why the command line cannot be run, in one line on standard error.
// Returns false, with the exit status of a bad command line in *status.
bool Refuse(const std::string& why, int* status) {
  WriteMessageLine(stderr, "rallyplan: " + why);
  *status = kUsageStatus;
  return false;
}

Replan::Kind ReplanKind(int option) {
  switch (option) {
    case kInsertOption:
      return Replan::kInsert;
    case kDeleteOption:
      return Replan::kDelete;
    default:
      return Replan::kCheck;
  }
}

// Reads a check number: decimal digits only. Returns false when `text` is not
// such a number, with *too_large set when it is one beyond the 32-bit range.
bool ReadCheckNumber(const char* text, int* number, bool* too_large) {
  *too_large = false;
  // An empty text, as in "--check=", is refused here; otherwise it would be read as 0.
  if (!*text) return false;
  long long value = 0;
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
    // Growth stops once the value has passed INT_MAX, so it stays far below the limit of long long
    // however many digits follow. The loop still looks at those digits, so a long number with a
    // letter in it is reported as no number and not as too large.
    if (value <= INT_MAX) value = value * 10 + (*p - '0');
  }
  *too_large = value > INT_MAX;
  *number = static_cast<int>(value);
  // When the number is too large, *number holds a narrowed value that must not be used.
  return !*too_large;
}

// Takes a re-planning option into *replan, and its text as typed into *typed,
// unless it is the second one given or its number is not one a check can have.
// Returns false after saying why.
bool TakeReplanOption(const GivenOption& given, Replan* replan, std::string* typed_first,
                      int* status) {
  const Replan::Kind kind = ReplanKind(given.spec->id);
  const std::string option = ReplanOption(kind);
  const std::string typed = option + " " + given.value;
  if (!typed_first->empty()) {
    return Refuse(*typed_first + " and " + typed +
                      " cannot be used together: one of --check, --insert and "
                      "--delete per run",
                  status);
  }
  int number = 0;
  bool too_large = false;
  if (!ReadCheckNumber(given.value.c_str(), &number, &too_large)) {
    return Refuse(too_large ? typed + ": no event has that many checks"
                            : option + " '" + given.value + "': not a check number",
                  status);
  }
  if (number == 0) return Refuse(typed + ": checks are numbered from 1", status);
  replan->kind = kind;
  replan->number = number;
  *typed_first = typed;
  return true;
}

// Refuses the fault of a command line that could not be read: an unknown
// option with where to find the help, a missing number in one line.
bool RefuseFault(const OptionFault& fault, int* status) {
  if (fault.kind == OptionFault::kMissingValue) return Refuse(OptionFaultText(fault), status);
  WriteText(stderr, UsageErrorText("rallyplan", VisibleText(OptionFaultText(fault))));
  *status = kUsageStatus;
  return false;
}

}  // namespace

bool ReadCommandLine(int argc, char** argv, std::string* document, Replan* replan, bool* view,
                     int* status) {
  *replan = Replan();
  *view = true;
  std::string replan_typed;  // the re-planning option given, as typed
  ParsedCommandLine parsed;
  const bool read = ParseOptions(argc, argv, kSyntax, &parsed);
  // In their order: a help before a fault is shown, a fault before it stops the run.
  for (const GivenOption& given : parsed.options) {
    switch (given.spec->id) {
      case kHelpOption:
        WriteText(stdout, UsageText());
        *status = 0;
        return false;
      case kVersionOption:
        WriteText(stdout, std::string("rallyplan ") + kVersion + "\n");
        *status = 0;
        return false;
      case kNoView:
        *view = false;
        break;
      default:
        if (!TakeReplanOption(given, replan, &replan_typed, status)) return false;
    }
  }
  if (!read) return RefuseFault(parsed.fault, status);
  // Names after the document's are not looked at.
  *document = parsed.operands.empty() ? kDefaultFileName : parsed.operands[0];
  return true;
}
