// rallyplan-sheet: the command line, the load of the document named and the
// write of its sheet where asked; the sheet itself is route_sheet's.
#include "sheet/sheet.h"

#include <cstdio>
#include <string>
#include <vector>

#include "document/event_file.h"
#include "options/option_parser.h"
#include "platform/console_output.h"
#include "platform/files.h"
#include "platform/visible_text.h"
#include "schedule/event_schedule.h"
#include "schedule/roster.h"
#include "sheet/route_sheet.h"
#include "version.h"

namespace {

// Turns a command line into a written route sheet. RunSheet parses the arguments into a
// SheetOptions, loads the roster if one is named and hands both to MakeSheet, which loads the
// document, has SheetOf build the whole text in memory and only then writes it. Failures travel
// back as a false result with the reason in *err, and RunSheet prints them and picks the exit
// code. WriteSheetBeside joins the same path at SheetOf, for a document that is already loaded.
constexpr char kProgram[] = "rallyplan-sheet";

constexpr char kUsage[] =
    "usage: rallyplan-sheet [--rows N] [--first-row 0|1] [--late MINUTES] [--min-gap KM]\n"
    "                       [--fuel-range KM] [--max-speed KPH] [--csv]\n"
    "                       [--riders ROSTER.csv] [--per-row K]\n"
    "                       DOCUMENT [OUTPUT]\n";

// The help in three pieces, between which HelpText puts the limits from their
// constants: the rows', then the roster's size and riders.
constexpr char kHelp[] =
    "\n"
    "Writes the route sheet of an event document: the schedule with its plan\n"
    "warnings, a chart of the day, the grades and the fuel dump and TT lists, as an\n"
    "HTML page that any browser shows and prints on A4. OUTPUT defaults to the\n"
    "document's name ending in .html (.csv with --csv); it is never the document.\n"
    "\n"
    "  --rows N           also the times of every row of riders, row 0 (or 1) to\n"
    "                     row N, at most ";
constexpr char kHelpAfterRows[] =
    ": closing times, a sheet for each check\n"
    "                     crew and a card for each row (default: none)\n"
    "  --first-row 0|1    the number of the first row (default 0)\n"
    "  --late MINUTES     how late a rider may be before the check closes (default 60)\n"
    "  --min-gap KM       warn of a check closer than this to the one before (default 5)\n"
    "  --fuel-range KM    warn of a stretch longer than this without fuel (default 80:\n"
    "                     what an enduro bike's tank gives on the trail, with a margin)\n"
    "  --max-speed KPH    warn of an average speed above this (default 60; trail\n"
    "                     averages are 24 to 40 km/h)\n"
    "  --csv              write the schedule as CSV (RFC 4180, UTF-8) instead of HTML\n"
    "  --riders ROSTER    the riders, from a CSV roster with the columns number,\n"
    "                     name, grade and optionally row, club and machine: a start\n"
    "                     list, a time card per rider and the riders' numbers on the\n"
    "                     crew sheets, the rows the roster needs if --rows asks for\n"
    "                     fewer; with --csv, a record per rider and check instead.\n"
    "                     A number may be headed no, no., nr, #, race no, race\n"
    "                     number or bib; a name rider or rider name, or given as\n"
    "                     first name and last name or surname; a grade class or\n"
    "                     category; a machine bike. At most ";
constexpr char kHelpAfterRoster[] =
    "\n"
    "                     riders\n"
    "  --per-row K        riders to a row when the roster gives no rows (default 3)\n"
    "  -h, --help         show this help\n"
    "  -V, --version      show the version\n";

std::string HelpText() {
  return kHelp + std::to_string(kMostRows) + kHelpAfterRows + std::to_string(kLargestRoster >> 20) +
         " MiB and " + std::to_string(kMostRiders) + kHelpAfterRoster;
}

// The options of the table below; the first ones are kNumberOptions' in order.
enum SheetOption {
  kRowsOption,
  kFirstRowOption,
  kLateOption,
  kMinGapOption,
  kFuelRangeOption,
  kMaxSpeedOption,
  kPerRowOption,
  kCsvOption,
  kRidersOption,
  kHelpOption,
  kVersionOption,
};

constexpr OptionSpec kOptions[] = {
    {kRowsOption, "--rows", 0, true},
    {kFirstRowOption, "--first-row", 0, true},
    {kLateOption, "--late", 0, true},
    {kMinGapOption, "--min-gap", 0, true},
    {kFuelRangeOption, "--fuel-range", 0, true},
    {kMaxSpeedOption, "--max-speed", 0, true},
    {kPerRowOption, "--per-row", 0, true},
    {kCsvOption, "--csv", 0, false},
    {kRidersOption, "--riders", 0, true},
    {kHelpOption, "--help", 'h', false},
    {kVersionOption, "--version", 'V', false},
};

constexpr OptionSyntax kSyntax = {kOptions, sizeof kOptions / sizeof kOptions[0]};

// Where the number of each number option goes, and its bounds.
struct NumberOption {
  int* (*field)(SheetOptions*);
  int low, high;
};

constexpr NumberOption kNumberOptions[] = {
    {[](SheetOptions* o) { return &o->rows; }, 0, kMostRows},
    {[](SheetOptions* o) { return &o->first_row; }, 0, 1},
    {[](SheetOptions* o) { return &o->late; }, 0, 1440},
    {[](SheetOptions* o) { return &o->limits.min_gap; }, 0, 1000},
    {[](SheetOptions* o) { return &o->limits.fuel_range; }, 1, 10000},
    {[](SheetOptions* o) { return &o->limits.max_speed; }, 1, 1000},
    {[](SheetOptions* o) { return &o->per_row; }, 1, kMostRows},
};
static_assert(sizeof kNumberOptions / sizeof kNumberOptions[0] == kPerRowOption + 1,
              "a number option for each of the table's first options");

// Takes one option other than the help and the version into *options. Returns
// false with why in *err when its value is not one it takes.
bool TakeSheetOption(const GivenOption& given, SheetOptions* options, std::string* err) {
  const int id = given.spec->id;
  if (id == kCsvOption) {
    options->csv = true;
    return true;
  }
  if (id == kRidersOption) {
    options->riders = given.value;
    if (options->riders.empty()) *err = "--riders needs the name of a roster";
    return !options->riders.empty();
  }
  const NumberOption& number = kNumberOptions[id];
  return TakeBoundedNumber(given, number.low, number.high, number.field(options), err);
}

// Takes the document's name and the output's from the operands, once the rows
// agree with the first row. Returns false with why in *err.
bool TakeSheetNames(const std::vector<std::string>& names, SheetOptions* options,
                    std::string* err) {
  if (names.empty() || names.size() > 2) {
    *err = names.empty() ? "no document named" : "too many names";
    return false;
  }
  if (options->rows >= 0 && options->rows < options->first_row) {
    *err = "--rows " + std::to_string(options->rows) + " is before the first row " +
           std::to_string(options->first_row);
    return false;
  }
  options->document = names[0];
  if (names.size() == 2) options->output = names[1];
  return true;
}

}  // namespace

SheetCommand ParseSheetArguments(int argc, char** argv, SheetOptions* options, std::string* err) {
  ParsedCommandLine parsed;
  const bool read = ParseOptions(argc, argv, kSyntax, &parsed);
  // In their order: a help before a fault is shown, a fault before it stops the run.
  for (const GivenOption& given : parsed.options) {
    if (given.spec->id == kHelpOption) return SheetCommand::kHelp;
    if (given.spec->id == kVersionOption) return SheetCommand::kVersion;
    if (!TakeSheetOption(given, options, err)) return SheetCommand::kUsageError;
  }
  if (!read) {
    *err = OptionFaultText(parsed.fault);
    return SheetCommand::kUsageError;
  }
  return TakeSheetNames(parsed.operands, options, err) ? SheetCommand::kRun
                                                       : SheetCommand::kUsageError;
}

bool OutputIsNoInput(const SheetOptions& options, const std::string& output, std::string* err) {
  const std::vector<std::string> inputs = {options.document, options.riders};
  const std::string* input = InputAtOutput(output, inputs);
  if (!input) return true;
  *err = std::string("the sheet would be written over the ") +
         (input == &inputs[0] ? "document" : "roster") + " '" + *input + "'";
  return false;
}

bool MakeSheet(TiXmlDocument* document, const SheetOptions& options, const std::string& output,
               std::string* err, const std::vector<Rider>* riders) {
  const std::string& name = options.document;
  if (!OutputIsNoInput(options, output, err)) return false;
  document->Clear();
  document->SetValue(name);
  bool byte_order_mark = false;
  LoadError error;
  if (!LoadEventDocument(document, &byte_order_mark, &error)) {
    std::string why = LoadErrorText(error);
    if (error.kind == LoadError::kCannotOpen) why = "no such file";
    *err = "cannot read '" + name + "': " + why + FaultPlaceLine(error);
    return false;
  }
  std::string sheet, why;
  if (!SheetOf(*document, options, &sheet, err, riders)) return false;
  // What a run killed while writing this output left, by the wizard's rule.
  if (!NamesStandardOutput(output)) RemoveLeftoverTemporaries(output);
  // An output named is written as it stands; the one named after the document
  // only replaces a regular file, as rallyplan's sheet does: a FIFO there,
  // perhaps another user's, would take a private sheet or hold the run for good.
  const bool written = options.output.empty() ? ReplaceFileBeside(output, sheet, name, &why)
                                              : WriteOutputFile(output, sheet, name, &why);
  if (!written) {
    *err = "cannot write '" + output + "': " + why + "; any sheet there was left as it was";
    return false;
  }
  return true;
}

int RunSheet(int argc, char** argv) {
  SheetOptions options;
  std::string err;
  switch (ParseSheetArguments(argc, argv, &options, &err)) {
    case SheetCommand::kHelp:
      WriteText(stdout, std::string(kUsage) + HelpText());
      return 0;
    case SheetCommand::kVersion:
      WriteText(stdout, std::string(kProgram) + " " + kVersion + "\n");
      return 0;
    case SheetCommand::kUsageError:
      WriteText(stderr, UsageErrorText(kProgram, VisibleText(err)));
      return kUsageStatus;
    case SheetCommand::kRun:
      break;
  }
  const std::string output =
      options.output.empty() ? SheetNameFor(options.document, options.csv) : options.output;
  // Before anything is read or written, so that no fault of the roster hides it.
  if (!OutputIsNoInput(options, output, &err)) {
    WriteMessageLine(stderr, std::string(kProgram) + ": " + err);
    return 1;
  }
  // A roster's fault is the caller's to mend, as a wrong option is: nothing is written.
  std::vector<Rider> riders;
  const RosterPlacement placement = {options.first_row, options.per_row, kMostRows};
  if (!options.riders.empty() && !LoadRoster(options.riders, placement, &riders, &err)) {
    WriteMessageLine(stderr, std::string(kProgram) + ": " + err);
    return 2;
  }
  // Never freed, as rallyplan's document: the process ends with the sheet, and
  // freeing a large event node by node would cost a sixth of its time.
  static TiXmlDocument* const document = new TiXmlDocument();
  if (!MakeSheet(document, options, output, &err, options.riders.empty() ? nullptr : &riders)) {
    // The names in it read right on a console of any code page.
    WriteMessageLine(stderr, std::string(kProgram) + ": " + err);
    return 1;
  }
  if (!NamesStandardOutput(output))
    WriteMessageLine(stdout, "Route sheet written to '" + output + "'.");
  return 0;
}
