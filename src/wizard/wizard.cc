// The route wizard's driver: load or begin the document, ask the phases in their
// fixed order, save once, and show the saved file.
#include "wizard/wizard.h"

#include <cstdio>
#include <string>

#include "console/console.h"
#include "console/prompt.h"
#include "document/event_file.h"
#include "document/names.h"
#include "document/recovery_file.h"
#include "editors/field_editors.h"
#include "editors/list_editors.h"
#include "platform/console_output.h"
#include "platform/files.h"
#include "platform/interrupt.h"
#include "platform/viewer.h"
#include "schedule/schedule.h"
#include "sheet/route_sheet.h"
#include "wizard/check_loop.h"
#include "wizard/command_line.h"
#include "wizard/event_lists.h"
#include "wizard/replan.h"
#include "wizard/run_start.h"

namespace {

constexpr char kDateQuestion[] = "Event Date?                 ";
constexpr char kTitleQuestion[] = "Event Title?                ";
constexpr char kSeriesQuestion[] = "Which Series?               ";
constexpr char kStartTimeQuestion[] = "Event Start Time [hh:mm]    ";
constexpr char kStartLocationQuestion[] = "Where is the START check?   ";
constexpr char kSaveAgainQuestion[] = "Try to save again [y/n]?    ";

constexpr char kCouldNotSave[] = "Could not save '";
constexpr char kLeftAsItWas[] = "the file there was left as it was.";
constexpr char kNothingWritten[] = "nothing was written.";
constexpr char kKeptIn[] = "The answers of this run are kept in '";
constexpr char kNotKept[] = "The answers of this run could not be kept elsewhere either: ";
constexpr char kHowToUse[] = "': to use them, ";
constexpr char kNoLongerNeeded[] = " Saved; '";
constexpr char kRemoved[] = "' is no longer needed and was removed.";
constexpr char kNoViewer[] = "No viewer could be started; ";
constexpr char kTheSheetIn[] = "the route sheet is in '";
constexpr char kTheDocumentIn[] = "the document is in '";

// Writes the route sheet beside the saved document and hands it to the viewer;
// when it cannot be written, says so in one line and shows the document. When
// no viewer can be started, says in one line where the file to see is.
void ShowSheet(const TiXmlDocument& document) {
  std::string sheet_name, err;
  std::string shown = document.ValueStr();
  const char* what = kTheDocumentIn;
  if (WriteSheetBeside(document, &sheet_name, &err)) {
    shown = sheet_name;
    what = kTheSheetIn;
  } else {
    PrintError("Could not write the route sheet '" + sheet_name + "': " + err +
               "; showing the document instead.");
  }
  if (!OpenInViewer(shown)) PrintError(kNoViewer + (what + shown) + "'.");
}

void ReportFailedSave(const std::string& name, const std::string& err) {
  PrintError(kCouldNotSave + name + "': " + err + "; " +
             (FileExists(name) ? kLeftAsItWas : kNothingWritten));
}

// After a failed save: keeps the new document in a recovery file and says where
// and how to use it; on a terminal offers to try the save again, until it
// succeeds or the organiser declines. Returns true when a save succeeded.
bool KeepAnswersOfFailedSave(const TiXmlDocument& document, bool byte_order_mark,
                             const std::string& err) {
  const std::string& name = document.ValueStr();
  ReportFailedSave(name, err);
  std::string kept, why;
  if (KeepRecoveryFile(name, WriteEventDocument(document, byte_order_mark), &kept, &why)) {
    PrintError(kKeptIn + kept + kHowToUse + HowToUseRecoveryFile(name, kept));
  } else {
    PrintError(kNotKept + why + ".");
  }
  // Ctrl-D ended the answers, not the organiser's presence; a session that
  // ended has nobody left to ask.
  ResumeConsoleInput();
  while (InputIsConsole() && !InputEnded() && !EndOfInputRequested()) {
    std::string again = "y";
    // The end of input keeps the value shown, as at every question: one more try
    // on "y", after which nobody is left to ask.
    AskLine(kSaveAgainQuestion, &again);
    if (again.empty() || (again[0] != 'y' && again[0] != 'Y')) break;
    std::string failure;
    if (SaveEventDocument(document, byte_order_mark, &failure)) {
      if (!kept.empty() && RemoveFile(kept)) {
        PrintLine({kNoLongerNeeded, kept, kRemoved});
      }
      return true;
    }
    ReportFailedSave(name, failure);
  }
  return false;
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

// Asks the header and the start check, each phase followed by the separator.
// When `quiet`, in a run that begins at a later check, every question keeps its
// stored value and nothing is shown. Returns AskStartCheck's answer.
bool AskHeaderAndStart(TiXmlHandle header, TiXmlHandle checks, time_t now, bool quiet,
                       CheckLoopState* state) {
  QuietConsole kept;
  const ConsoleInUse console(quiet ? &kept : &CurrentConsole());
  AskHeader(header);
  PrintSeparator();
  if (!AskStartCheck(checks, now, state)) return false;
  PrintSeparator();
  return true;
}

}  // namespace

int RunWizard(TiXmlDocument* document, time_t now, bool show_saved, const Replan& replan,
              const EarlierLoad* earlier) {
  bool byte_order_mark = earlier ? earlier->byte_order_mark : false;
  if (!LoadOrBegin(document, &byte_order_mark, earlier ? &earlier->file_bytes : nullptr)) return 1;
  TiXmlHandle root(RootElement(document));
  TiXmlHandle header(FindOrAppendChild(root, kHeader));
  TiXmlHandle checks(FindOrAppendChild(root, kChecks));
  std::string err;
  // Checked before the lock too; the file may have changed since.
  if (!CheckReplan(checks, replan, document->ValueStr(), &err)) {
    PrintError("rallyplan: " + err);
    return 2;
  }
  const std::string resume_line = BeginReplan(checks, replan);

  CheckLoopState state;
  const bool go_on =
      AskHeaderAndStart(header, checks, now, replan.kind != Replan::kFromStart, &state);
  if (go_on) {
    RunReplannedLoop(checks, replan, resume_line, &state);
    PrintSeparator();
    EditFuelDumps(root);
    PrintSeparator();
    EditTimedTests(root);
  }

  if (!SaveEventDocument(*document, byte_order_mark, &err) &&
      !KeepAnswersOfFailedSave(*document, byte_order_mark, err)) {
    return 1;
  }
  // A session that ended (hang-up, shutdown) has nobody left to look at it.
  if (go_on && show_saved && !EndOfInputRequested()) ShowSheet(*document);
  return 0;
}

int RunRallyplan(int argc, char** argv) {
  std::string name;
  Replan replan;
  bool view = true;
  int status = 0;
  if (!ReadCommandLine(argc, argv, &name, &replan, &view, &status)) return status;
  // Never freed: the process ends with the run, and freeing a large event node
  // by node would only cost time then.
  static TiXmlDocument* const document = new TiXmlDocument(name);
  // A check number is checked against the document before anything is locked;
  // the run then edits that load of it, unless the file changed meanwhile.
  EarlierLoad earlier;
  std::string err;
  if (!CheckReplanOfFile(document, replan, &earlier.byte_order_mark, &earlier.file_bytes, &err)) {
    PrintError("rallyplan: " + err);
    return 2;
  }
  DocumentLock lock;
  if (!BeginEditing(name, &lock)) return 1;
  status = RunWizard(document, time(nullptr), view, replan, &earlier);
  UnlockDocument(&lock);
  return status;
}
