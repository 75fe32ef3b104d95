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
#include "platform/shell_open.h"
#include "wizard/check_loop.h"
#include "wizard/schedule.h"

namespace {

constexpr char kLoadFailed[] = "Could not load test file '";
constexpr char kLoadError[] = "'. Error='";
constexpr char kCreating[] = "'. Creating.";
constexpr char kSeparator[] = " - - - - - - - - - - - - - - - - -";

constexpr char kDateQuestion[] = "Event Date?                 ";
constexpr char kTitleQuestion[] = "Event Title?                ";
constexpr char kSeriesQuestion[] = "Which Series?               ";
constexpr char kStartTimeQuestion[] = "Event Start Time [hh:mm]    ";
constexpr char kStartLocationQuestion[] = "Where is the START check?   ";

// Loads the document, or begins a new one after saying why and keeping the
// bytes of a file that could not be read. Returns false when such a file could
// not be kept, so nothing may be written over it.
bool LoadOrBegin(TiXmlDocument* document, bool* byte_order_mark) {
  std::string err;
  if (LoadEventDocument(document, byte_order_mark, &err)) return true;
  const std::string& name = document->ValueStr();
  PrintLine(kLoadFailed + name);
  PrintLine(kLoadError + err);
  PrintLine(kCreating);
  std::string kept;
  if (!KeepUnreadableFile(name, &kept, &err)) {
    fflush(stdout);
    fprintf(stderr, "Could not keep a copy of '%s': %s; it was left as it was.\n",
            name.c_str(), err.c_str());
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

}  // namespace

void PrintSeparator() { PrintLine(kSeparator); }

void PrintCheckBanner(int counter) {
  PrintLine(" *** Check " + std::to_string(counter) + " ***");
}

bool AskHeaderAndStart(TiXmlHandle header, TiXmlHandle checks, time_t now,
                       TiXmlElement** start_check, CheckLoopState* state) {
  EditText(header, kDate, kDateQuestion);
  EditText(header, kTitle, kTitleQuestion);
  EditTextList(header, kSeries, kSeriesQuestion);
  PrintSeparator();

  TiXmlHandle start(nullptr);
  *start_check = ChildElement(checks, kCheck, &start);
  TiXmlElement* open = EditText(start, kOpen, kStartTimeQuestion);
  EditText(start, kLocation, kStartLocationQuestion);
  if (!open) return false;
  LabelCheck(start, 0);
  state->clock = StartClock(now, StoredValue(open).c_str());
  PrintSeparator();

  NextElement(checks, *start_check, kCheck, &state->check);
  state->counter = 1;
  state->total_distance = 0;
  state->total_minutes = 0;
  PrintCheckBanner(state->counter);
  return true;
}

int RunWizard(TiXmlDocument* document, time_t now, bool show_saved) {
  bool byte_order_mark = false;
  if (!LoadOrBegin(document, &byte_order_mark)) return 1;
  TiXmlHandle root(RootElement(document));
  TiXmlHandle header(ChildElement(root, kHeader));
  TiXmlHandle checks(ChildElement(root, kChecks));

  TiXmlElement* start_check = nullptr;
  CheckLoopState state;
  const bool go_on = AskHeaderAndStart(header, checks, now, &start_check, &state);
  if (go_on) {
    TiXmlElement* last_check = RunCheckLoop(checks, &state);
    // A check the walk added and left empty goes; one still holding anything stays.
    if (!last_check->FirstChild()) checks.ToNode()->RemoveChild(last_check);
    PrintSeparator();
    EditFuelDumps(root);
    PrintSeparator();
    EditTimedTests(root);
  } else {
    checks.ToNode()->RemoveChild(start_check);
  }

  std::string err;
  if (!SaveEventDocument(*document, byte_order_mark, &err)) {
    fflush(stdout);
    fprintf(stderr, "Could not save '%s': %s; the file there was left as it was.\n",
            document->Value(), err.c_str());
    return 1;
  }
  if (go_on && show_saved) {
    ShellExecuteA(nullptr, "open", document->Value(), nullptr, nullptr, SW_SHOWNORMAL);
  }
  return 0;
}

int RunRallyplan(int argc, char** argv) {
  TiXmlDocument document(argc > 1 ? argv[1] : kDefaultFileName);
  return RunWizard(&document, time(nullptr), true);
}
