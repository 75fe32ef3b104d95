// The command line of rallyplan and the checks before its first question.
#include "wizard/command_line.h"

#include <cstdio>
#include <cstring>

#include "document/names.h"
#include "platform/console_output.h"
#include "version.h"

namespace {

constexpr char kUsage[] =
    "Usage: rallyplan [--] [DOCUMENT]\n"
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
    "Ctrl-D keeps every remaining value and saves. Ctrl-C abandons the run and\n"
    "leaves the file as it was.\n"
#endif
    "\n"
    "  -h, --help     show this text and exit\n"
    "  -V, --version  show the version and exit\n"
    "  --             end of the options: the next argument is the document\n"
    "\n"
    "The route sheet to print: rallyplan-sheet DOCUMENT [OUTPUT]\n";

}  // namespace

bool ReadCommandLine(int argc, char** argv, std::string* document, int* status) {
  *document = kDefaultFileName;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (strcmp(arg, "--") == 0) {
      if (i + 1 < argc) *document = argv[i + 1];
      return true;
    }
    if (arg[0] != '-') {
      *document = arg;
      return true;
    }
    if (strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0) {
      fputs(kUsage, stdout);
      *status = 0;
    } else if (strcmp(arg, "--version") == 0 || strcmp(arg, "-V") == 0) {
      printf("rallyplan %s\n", kVersion);
      *status = 0;
    } else {
      // One line and a pointer to the help, as GNU programs answer a wrong option.
      WriteText(stderr, std::string("rallyplan: unknown option '") + arg +
                            "'\nTry 'rallyplan --help'.\n");
      *status = 2;
    }
    return false;
  }
  return true;
}

bool BeginEditing(const std::string& document, DocumentLock* lock) {
  std::string err;
  bool held_elsewhere = false;
  if (CheckCanSave(document, &err) && LockDocument(document, lock, &held_elsewhere, &err)) {
    RemoveLeftoverTemporaries(document);
    return true;
  }
  if (held_elsewhere) err = "it is being edited by another run";
  WriteText(stderr, "Could not edit '" + document + "': " + err +
                        "; nothing was asked or written.\n");
  return false;
}
