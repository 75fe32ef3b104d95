// The route wizard's driver: load or begin the document, ask the phases in their
// fixed order, save once, and show the saved file.
#include "wizard/wizard.h"

#include <cstdio>
#include <string>

#include "console/prompt.h"
#include "document/event_file.h"
#include "document/names.h"
#include "editors/field_editors.h"
#include "editors/list_editors.h"
#include "platform/files.h"
#include "platform/interrupt.h"
#include "platform/shell_open.h"
#include "wizard/check_loop.h"
#include "wizard/command_line.h"
#include "wizard/event_lists.h"
#include "wizard/schedule.h"

namespace {

constexpr char kLoadFailed[] = "Could not load test file '";
constexpr char kLoadError[] = "'. Error='";
constexpr char kCreating[] = "'. Creating.";

constexpr char kDateQuestion[] = "Event Date?                 ";
constexpr char kTitleQuestion[] = "Event Title?                ";
constexpr char kSeriesQuestion[] = "Which Series?               ";
constexpr char kStartTimeQuestion[] = "Event Start Time [hh:mm]    ";
constexpr char kStartLocationQuestion[] = "Where is the START check?   ";

// Writes one line on standard error, behind everything the console has shown.
void ReportError(const std::string& line) {
  fflush(stdout);
  fprintf(stderr, "%s\n", line.c_str());
}

// Loads the document, or begins a new one after saying why and keeping the
// bytes of a file that could not be read. Returns false when such a file could
// not be kept, so nothing may be written over it.
bool LoadOrBegin(TiXmlDocument* document, bool* byte_order_mark) {
  std::string err, fault;
  if (LoadEventDocument(document, byte_order_mark, &err, &fault)) return true;
  const std::string& name = document->ValueStr();
  PrintLine(kLoadFailed + name);
  PrintLine(kLoadError + err);
  PrintLine(kCreating);
  if (!fault.empty()) PrintLine(fault);
  std::string kept;
  if (!KeepUnreadableFile(name, &kept, &err)) {
    ReportError("Could not keep a copy of '" + name + "': " + err + "; it was left as it was.");
    return false;
  }
  if (!kept.empty()) PrintLine(" The file that could not be read is kept as '" + kept + "'.");
  BeginNewDocument(document);
  *byte_order_mark = false;
  return true;
}

TiXmlElement* RootElement(TiXmlDocument* document) {
  if (TiXmlElement* root = document->FirstChildElement()) return root;
  TiXmlElement* root = new TiXmlElement(kRoot);
  document->LinkEndChild(root);
  return root;
}

void AskHeader(TiXmlHandle header) {
  EditText(header, kDate, kDateQuestion);
  EditText(header, kTitle, kTitleQuestion);
  EditTextList(header, kSeries, kSeriesQuestion);
}

// Asks the start check's time and place. Returns false for the early end (no
// start time), after removing the start check; otherwise true with *state ready
// for the check loop at the check after it.
bool AskStartCheck(TiXmlHandle checks, time_t now, CheckLoopState* state) {
  TiXmlHandle start(nullptr);
  TiXmlElement* start_check = FindOrAppendChild(checks, kCheck, &start);
  TiXmlElement* open = EditText(start, kOpen, kStartTimeQuestion);
  EditText(start, kLocation, kStartLocationQuestion);
  if (!open) {
    checks.ToNode()->RemoveChild(start_check);
    return false;
  }
  LabelCheck(start, 0);
  state->clock = StartClock(now, StoredValue(open).c_str());
  NextOrAppendSibling(checks, start_check, kCheck, &state->check);
  return true;
}

}  // namespace

int RunWizard(TiXmlDocument* document, time_t now, bool show_saved) {
  bool byte_order_mark = false;
  if (!LoadOrBegin(document, &byte_order_mark)) return 1;
  TiXmlHandle root(RootElement(document));
  TiXmlHandle header(FindOrAppendChild(root, kHeader));
  TiXmlHandle checks(FindOrAppendChild(root, kChecks));

  AskHeader(header);
  PrintSeparator();
  CheckLoopState state;
  const bool go_on = AskStartCheck(checks, now, &state);
  if (go_on) {
    PrintSeparator();
    RunCheckLoop(checks, &state);
    PrintSeparator();
    EditFuelDumps(root);
    PrintSeparator();
    EditTimedTests(root);
  }

  std::string err;
  if (!SaveEventDocument(*document, byte_order_mark, &err)) {
    ReportError("Could not save '" + document->ValueStr() + "': " + err + "; " +
                (FileExists(document->ValueStr()) ? "the file there was left as it was."
                                                  : "nothing was written."));
    return 1;
  }
  // A session that ended (hang-up, shutdown) has nobody left to look at it.
  if (go_on && show_saved && !EndOfInputRequested()) {
    ShellExecuteA(nullptr, "open", document->Value(), nullptr, nullptr, SW_SHOWNORMAL);
  }
  return 0;
}

int RunRallyplan(int argc, char** argv) {
  std::string name;
  int status = 0;
  if (!ReadCommandLine(argc, argv, &name, &status)) return status;
  DocumentLock lock;
  if (!BeginEditing(name, &lock)) return 1;
  // Never freed: the process ends with the run, and freeing a large event node
  // by node would only cost time then.
  static TiXmlDocument* const document = new TiXmlDocument(name);
  status = RunWizard(document, time(nullptr), true);
  UnlockDocument(&lock);
  return status;
}
