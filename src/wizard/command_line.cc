// The command line of rallyplan.
#include "wizard/command_line.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "document/names.h"
#include "platform/console_output.h"
#include "version.h"

namespace {

// Turns the arguments into a document name, a re-planning request and a view flag, or into an exit
// status when the run should not go on. ReadCommandLine sets the defaults, then reads from left to
// right until a document name or "--" ends the options. IsReplanOption recognises a re-planning
// option and ReadCheckNumber reads its number, while Refuse reports what is wrong with either.
// Only the form of a number is judged here, not whether the document has such a check.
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
    "check after check its distance, average speed or ride time, place, fuel,\n"
    "terrain, TTs, warnings and the grade that finishes there; last the list of\n"
    "fuel dumps and the list of TTs. Every question shows the stored value: Enter\n"
    "keeps it, editing changes it, erasing it removes it.\n"
    "\n"
    "An empty answer ends a list, and an empty distance ends the walk of checks.\n"
#ifdef _WIN32
    "Ctrl-Z then Enter keeps every remaining value and saves. Ctrl-C abandons the\n"
    "run and leaves the file as it was.\n"
#else
    "Ctrl-D keeps the value shown and every remaining one, and saves. Ctrl-C\n"
    "abandons the run and leaves the file as it was.\n"
#endif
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
    "  rallyplan --insert 5 hill.xml            add a check between 4 and 5\n"
#ifdef _WIN32
    "  rallyplan --delete 3 hill.xml <NUL      drop check 3, asking nothing\n"
#else
    "  rallyplan --delete 3 hill.xml </dev/null drop check 3, asking nothing\n"
#endif
    "\n"
    "The route sheet to print: rallyplan-sheet DOCUMENT [OUTPUT]\n";

// Says why the command line cannot be run, in one line on standard error.
// Returns false, with the exit status of a bad command line in *status.
bool Refuse(const std::string& why, int* status) {
  // The text is passed as an argument and not as the format, so a percent sign typed by the user
  // is printed as it stands.
  fprintf(stderr, "rallyplan: %s\n", why.c_str());
  *status = 2;
  // The constant result lets ReadCommandLine report and leave in a single return statement.
  return false;
}

// Returns true when `arg` is --check, --insert or --delete, alone or with
// "=N", with its kind in *kind and the text after "=" in *value (else null).
bool IsReplanOption(const char* arg, Replan::Kind* kind, const char** value) {
  // kFromStart is left out because its option text is empty, and an empty text would match an
  // argument that begins with "=".
  for (Replan::Kind k : {Replan::kCheck, Replan::kInsert, Replan::kDelete}) {
    const char* option = ReplanOption(k);
    const size_t size = strlen(option);
    // The character after the name decides: "--check" and "--check=7" match, while "--checks" does
    // not.
    if (strncmp(arg, option, size) != 0 || (arg[size] != '\0' && arg[size] != '=')) continue;
    *kind = k;
    *value = arg[size] == '=' ? arg + size + 1 : nullptr;
    return true;
  }
  return false;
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

}  // namespace

bool ReadCommandLine(int argc, char** argv, std::string* document, Replan* replan, bool* view,
                     int* status) {
  *document = kDefaultFileName;
  *replan = Replan();
  *view = true;
  // Empty means no such option has been seen yet; otherwise it holds text such as "--check 7" for
  // the message about a second one.
  std::string first_option;  // the re-planning option given, as typed
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    // This comes before the test for a leading dash, which lets a document whose name begins with
    // one be given after "--". With nothing after it, the default name stays.
    if (strcmp(arg, "--") == 0) {
      if (i + 1 < argc) *document = argv[i + 1];
      return true;
    }
    if (arg[0] != '-') {
      *document = arg;
      // Reading stops at the name, so in "hill.xml --no-view" the option has no effect.
      return true;
    }
    // Both are set only when IsReplanOption returns true, so they must not be read outside that
    // branch.
    Replan::Kind kind;
    const char* value;
    if (IsReplanOption(arg, &kind, &value)) {
      const std::string option = ReplanOption(kind);
      if (!value) {
        if (i + 1 == argc) return Refuse(option + " needs a check number", status);
        // The next argument is taken whatever it looks like: "--check --no-view" is refused for
        // its number, and --no-view is not applied. Advancing i keeps the value from being read
        // again as a document name.
        value = argv[++i];
      }
      const std::string given = option + " " + value;
      // A second option is refused even when it repeats the first, and before its own number is
      // looked at.
      if (!first_option.empty()) {
        return Refuse(first_option + " and " + given +
                          " cannot be used together: one of --check, --insert and "
                          "--delete per run",
                      status);
      }
      first_option = given;
      int number = 0;
      bool too_large = false;
      if (!ReadCheckNumber(value, &number, &too_large)) {
        return Refuse(too_large ? given + ": no event has that many checks"
                                : option + " '" + value + "': not a check number",
                      status);
      }
      // Zero passes ReadCheckNumber, but in the walk 0 stands for the start, which cannot be
      // re-planned.
      if (number == 0) return Refuse(given + ": checks are numbered from 1", status);
      replan->kind = kind;
      replan->number = number;
      continue;
    }
    if (strcmp(arg, "--no-view") == 0) {
      *view = false;
      continue;
    }
    if (strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0) {
      // Options act in the order given: "--check 3 --help" prints the help, while "--check x
      // --help" is refused first.
      fputs(kUsage, stdout);
      *status = 0;
    } else if (strcmp(arg, "--version") == 0 || strcmp(arg, "-V") == 0) {
      printf("rallyplan %s\n", kVersion);
      *status = 0;
    } else {
      // One line and a pointer to the help, as GNU programs answer a wrong option.
      WriteText(stderr,
                std::string("rallyplan: unknown option '") + arg + "'\nTry 'rallyplan --help'.\n");
      *status = 2;
    }
    // Help, version and an unknown option all end here; only the status tells them apart.
    return false;
  }
  return true;
}
