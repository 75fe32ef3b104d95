// rallyplan-results: the command line, the inputs read and refused, the
// problems on standard error and the output written; the scoring and the
// writers do the rest.
#include "results/results.h"

#include <cstdio>
#include <utility>

#include "document/event_file.h"
#include "options/option_parser.h"
#include "platform/console_output.h"
#include "platform/files.h"
#include "platform/visible_text.h"
#include "results/record_times.h"
#include "results/results_csv.h"
#include "results/results_html.h"
#include "results/scoring_event.h"
#include "schedule/event_schedule.h"
#include "schedule/race_day.h"
#include "schedule/roster.h"
#include "version.h"

namespace {

// Turns a command line into a scored results file and an exit status. RunResults has
// ParseResultsArguments fill one ResultsOptions, hands the run to the caller's `enter` when
// arrivals are to be typed in, and otherwise loads roster, records and document before it computes
// anything. The data then passes from schedule to race day to scoring event to results, and one of
// three writers turns these into the output text. The loading steps share one `err` string, so the
// first refusal ends the run with its own reason and before any output is touched. Problems found
// in the records do not stop the run: they are listed, and they change the exit status.
constexpr char kProgram[] = "rallyplan-results";

// Also printed in front of kHelp for --help, so kHelp starts with a blank line and does not repeat
// the synopsis.
constexpr char kUsage[] =
    "usage: rallyplan-results --riders ROSTER.csv [--per-row K] [--first-row 0|1]\n"
    "                         [--late MINUTES] [--late-penalty SECONDS]\n"
    "                         [--early-penalty SECONDS] [--missed-tt dnf|slowest+50]\n"
    "                         [--tt-precision 1|0.1|0.01|0.001] [--csv [--detail]]\n"
    "                         [-o OUTPUT] DOCUMENT RECORDS.csv...\n"
    "       rallyplan-results --enter CHECK --riders ROSTER.csv [--per-row K]\n"
    "                         [--first-row 0|1] DOCUMENT RECORDS.csv\n"
    "                         [EARLIER.csv...]\n";

// The defaults in this text are typed by hand: 3 riders to a row and first row 0 stand again in
// ResultsOptions, so a change there needs the same change here.
constexpr char kHelp[] =
    "\n"
    "Scores the returned time cards and TT times of an event against the due times\n"
    "its cards print (rallyplan-sheet --riders with the same roster, --per-row and\n"
    "--first-row) and writes the classification per grade, the unclassified with\n"
    "their status, a scored card per rider and the problems found in the records,\n"
    "as an HTML page that prints on A4.\n"
    "\n"
    "Each RECORDS.csv is a CSV file whose header says its kind: check,number,time\n"
    "(arrivals), tt,number,time or tt,number,start,finish (TT times), or\n"
    "number,kind,target,value,reason (corrections: time, tt, penalty or status).\n"
    "A record that cannot be used is named on standard error as FILE:LINE, the\n"
    "results are marked Provisional, and the status is 1.\n"
    "\n"
    "With --enter, types a check crew's sheet into RECORDS.csv instead, rider by\n"
    "rider in the sheet's order, each rider's due time typed in: Enter keeps it,\n"
    "an edit changes it, - or an empty answer is no arrival. Every answer is saved\n"
    "before the next question. The due times carry from the arrivals at the checks\n"
    "before, in RECORDS.csv and in each EARLIER.csv, which are only read.\n"
    "\n"
    "  --enter CHECK        type in the arrivals at CHECK: its place (1 for the first\n"
    "                       check after the start) or its label\n"
    "  --riders ROSTER      the riders, from the roster the cards were made with;\n"
    "                       at most 64 MiB and 500000 riders\n"
    "  --per-row K          riders to a row when the roster gives no rows (default 3)\n"
    "  --first-row 0|1      the number of the first row (default 0)\n"
    "  --late MINUTES       lateness still in; a minute more is time out (default 60)\n"
    "  --late-penalty S     seconds of penalty a minute late (default 60)\n"
    "  --early-penalty S    seconds of penalty a minute early, except at the grade's\n"
    "                       finish (default 60)\n"
    "  --missed-tt dnf|slowest+50\n"
    "                       a ride of a TT without a time: the rider is not classified\n"
    "                       (dnf, the default), or gets the slowest time of the grade\n"
    "                       at that TT plus half of it\n"
    "  --tt-precision P     TT times truncated to 1, 0.1, 0.01 (default) or 0.001 s\n"
    "  --csv                the classification as CSV, a record per rider\n"
    "  --detail             with --csv: a record per rider and check instead\n"
    "  -o, --output OUTPUT  where to write (default: the document's name with\n"
    "                       -results.html, -results.csv or -detail.csv; - is\n"
    "                       standard output); never one of the files read\n"
    "  -h, --help           show this help\n"
    "  -V, --version        show the version\n";

// The order matters: TakeOption uses the value of a number option as an index into kNumberOptions,
// so the five that take a bounded number come first, from 0 to kEarlyPenaltyOption. A new number
// option goes among them, with its row at the same position in that table.
enum ResultsOption {
  kPerRowOption,
  kFirstRowOption,
  kLateOption,
  kLatePenaltyOption,
  kEarlyPenaltyOption,
  kRidersOption,
  kEnterOption,
  kMissedTtOption,
  kPrecisionOption,
  kCsvOption,
  kDetailOption,
  kOutputOption,
  kHelpOption,
  kVersionOption,
};

// A row gives the id, the long name, the short letter (0 for none) and whether a value follows.
// TakeOption goes by the id, so the order of the rows here is free, unlike that of kNumberOptions.
constexpr OptionSpec kOptions[] = {
    {kPerRowOption, "--per-row", 0, true},
    {kFirstRowOption, "--first-row", 0, true},
    {kLateOption, "--late", 0, true},
    {kLatePenaltyOption, "--late-penalty", 0, true},
    {kEarlyPenaltyOption, "--early-penalty", 0, true},
    {kRidersOption, "--riders", 0, true},
    {kEnterOption, "--enter", 0, true},
    {kMissedTtOption, "--missed-tt", 0, true},
    {kPrecisionOption, "--tt-precision", 0, true},
    {kCsvOption, "--csv", 0, false},
    {kDetailOption, "--detail", 0, false},
    {kOutputOption, "--output", 'o', true},
    {kHelpOption, "--help", 'h', false},
    {kVersionOption, "--version", 'V', false},
};

// The count comes from sizeof, so a row added to kOptions is taken in without a second number to
// keep in step.
constexpr OptionSyntax kSyntax = {kOptions, sizeof kOptions / sizeof kOptions[0]};

// Where the number of each number option goes, and its bounds.
struct NumberOption {
  // A function that finds the field in the options it is given, since some fields lie directly in
  // ResultsOptions and others inside its rules. The lambdas below capture nothing, which lets them
  // convert to this plain pointer in a constexpr table.
  int* (*field)(ResultsOptions*);
  // Both bounds are themselves allowed: --first-row has 0 and 1 here and takes either.
  int low, high;
};

// Row N belongs to the option whose id is N. Two rows swapped would still compile and would store
// --late-penalty, say, in the field of --early-penalty.
constexpr NumberOption kNumberOptions[] = {
    {[](ResultsOptions* o) { return &o->per_row; }, 1, kMostRows},
    {[](ResultsOptions* o) { return &o->first_row; }, 0, 1},
    {[](ResultsOptions* o) { return &o->rules.late; }, 0, 1440},
    {[](ResultsOptions* o) { return &o->rules.late_penalty; }, 0, 86400},
    {[](ResultsOptions* o) { return &o->rules.early_penalty; }, 0, 86400},
};
// Checks the number of rows but not their order; without it, an id past the end of the table would
// read outside it.
static_assert(sizeof kNumberOptions / sizeof kNumberOptions[0] == kEarlyPenaltyOption + 1,
              "a number option for each of the table's first options");

// Takes one option other than the help and the version. Returns false with why in *err.
bool TakeOption(const GivenOption& given, ResultsOptions* options, std::string* err) {
  // The id picks the case. Flags and names are handled in the switch; an id without a case falls
  // through to the number table at the end, so a new option that takes no number needs a case
  // here.
  const int id = given.spec->id;
  const std::string& value = given.value;
  switch (id) {
    case kCsvOption:
      options->csv = true;
      return true;
    case kDetailOption:
      options->detail = true;
      return true;
    // An empty value is refused here because ParseResultsArguments takes an empty `riders` to mean
    // that no --riders was given, and would then report the wrong fault.
    case kRidersOption:
      options->riders = value;
      if (value.empty()) *err = "--riders needs the name of a roster";
      return !value.empty();
    // An empty `enter` means a scoring run to RunResults, so an empty value must not get through,
    // or the run would score instead of asking for arrivals.
    case kEnterOption:
      options->enter = value;
      if (value.empty()) *err = "--enter needs a check: its place or its label";
      return !value.empty();
    // An empty `output` stands for the default name beside the document, so an empty value is
    // refused rather than quietly taken as that default.
    case kOutputOption:
      options->output = value;
      if (value.empty())
        *err = given.name + " needs the name of the output, or - for standard output";
      return !value.empty();
    case kMissedTtOption:
      if (value == "dnf" || value == "slowest+50") {
        options->rules.missed_tt = value == "dnf" ? MissedTt::kDnf : MissedTt::kSlowestPlusHalf;
        return true;
      }
      *err = "--missed-tt takes dnf or slowest+50, not '" + value + "'";
      return false;
    case kPrecisionOption: {
      // The position in this list is the number of decimals: "0.01" is at 2 and sets tt_decimals
      // to 2. The list needs kMostTtDecimals + 1 entries for the loop below. Values are compared
      // as text, so "0.10" is refused.
      const char* const kPrecisions[] = {"1", "0.1", "0.01", "0.001"};
      for (int decimals = 0; decimals <= kMostTtDecimals; ++decimals) {
        if (value == kPrecisions[decimals]) {
          options->rules.tt_decimals = decimals;
          return true;
        }
      }
      *err = "--tt-precision takes 1, 0.1, 0.01 or 0.001, not '" + value + "'";
      return false;
    }
    default:
      break;
  }
  // Reached with the ids of the number options, as help and version are dealt with before this
  // function is called; their ids would lie past the end of the table.
  const NumberOption& number = kNumberOptions[id];
  return TakeBoundedNumber(given, number.low, number.high, number.field(options), err);
}

// A message line, quoting names and fields from outside: their control
// characters shown, never raw.
void Message(FILE* stream, const std::string& line) { WriteMessageLine(stream, line); }

// Refuses an output that is one of the files read. Returns false with why in *err.
bool OutputIsNoInput(const ResultsOptions& options, const std::string& output, std::string* err) {
  // The document, the roster and the records files are all compared, since the output replaces
  // what stands at its name and would destroy the data it was made from.
  std::vector<std::string> inputs = {options.document, options.riders};
  inputs.insert(inputs.end(), options.records.begin(), options.records.end());
  const std::string* input = InputAtOutput(output, inputs);
  if (!input) return true;
  *err = "the results would be written over '" + *input + "', which they are made from";
  return false;
}

}  // namespace

bool LoadResultsDocument(const std::string& name, TiXmlDocument* document, std::string* err) {
  // TinyXML keeps a document's file name as its value, and the loader is given no other name, so
  // this has to come before the load.
  document->SetValue(name);
  // The loader reports a byte order mark here; the results do not write the document back, so the
  // answer is dropped.
  bool byte_order_mark = false;
  LoadError error;
  if (LoadEventDocument(document, &byte_order_mark, &error)) return true;
  std::string why = LoadErrorText(error);
  // A file that cannot be opened gets a plainer reason, found by asking afterwards whether the
  // name exists at all. Other faults keep the loader's text, with their place in the file added at
  // the end.
  if (error.kind == LoadError::kCannotOpen) {
    why = FileExists(name) ? "not a readable file" : "no such file";
  }
  *err = "cannot read '" + name + "': " + why + FaultPlaceLine(error);
  return false;
}

// Works in three steps: the options in the order given, then a fault of the syntax, then what the
// options and operands need of one another. `*err` must be empty on entry, because the last step
// takes any text in it as a fault.
ResultsCommand ParseResultsArguments(int argc, char** argv, ResultsOptions* options,
                                     std::string* err) {
  ParsedCommandLine parsed;
  const bool read = ParseOptions(argc, argv, kSyntax, &parsed);
  // In their order: a help before a fault is shown, a fault before it stops the run.
  for (const GivenOption& given : parsed.options) {
    if (given.spec->id == kHelpOption) return ResultsCommand::kHelp;
    if (given.spec->id == kVersionOption) return ResultsCommand::kVersion;
    if (!TakeOption(given, options, err)) return ResultsCommand::kUsageError;
  }
  // Looked at after the options, so that in "--help --bogus" the help wins, while a bad value
  // given before the unknown option is the fault reported.
  if (!read) {
    *err = OptionFaultText(parsed.fault);
    return ResultsCommand::kUsageError;
  }
  // The first operand is the document and the rest are records files, hence the separate message
  // for exactly one name. The chain below stops at the first fault, so one reason is given even
  // when several hold.
  const std::vector<std::string>& names = parsed.operands;
  if (options->riders.empty()) {
    *err = "no roster named: give the one the time cards were made with, --riders ROSTER.csv";
  } else if (names.empty()) {
    *err = "no document named";
  } else if (names.size() == 1) {
    *err = "no records file named";
  } else if (options->detail && !options->csv) {
    *err = "--detail is a form of --csv: give both";
  } else if (!options->enter.empty() && (options->csv || !options->output.empty())) {
    *err = "--enter writes only the records file: no --csv or --output with it";
  }
  if (!err->empty()) return ResultsCommand::kUsageError;
  options->document = names[0];
  options->records.assign(names.begin() + 1, names.end());
  return ResultsCommand::kRun;
}

// Cuts the extension and adds the ending: "day.xml" gives "day-results.html". A dot inside a
// directory name does not count, so "x.d/ride" gives "x.d/ride-results.html", and ".day" gives
// ".day-results.html".
std::string ResultsNameFor(const std::string& document, bool csv, bool detail) {
  // `detail` is looked at first, because --detail comes together with --csv and both are then
  // true.
  const char* ending = detail ? "-detail.csv" : csv ? "-results.csv" : "-results.html";
  const size_t slash = document.find_last_of("/\\");
  const size_t dot = document.rfind('.');
  // A leading dot names a hidden file, not an extension.
  const size_t base = slash == std::string::npos ? 0 : slash + 1;
  if (dot != std::string::npos && dot > base) return document.substr(0, dot) + ending;
  return document + ending;
}

int RunResults(int argc, char** argv, EnterArrivals enter) {
  ResultsOptions options;
  std::string err;
  switch (ParseResultsArguments(argc, argv, &options, &err)) {
    case ResultsCommand::kHelp:
      WriteText(stdout, std::string(kUsage) + kHelp);
      return 0;
    case ResultsCommand::kVersion:
      WriteText(stdout, std::string(kProgram) + " " + kVersion + "\n");
      return 0;
    case ResultsCommand::kUsageError:
      // The reason can quote an argument as it was typed, so its control characters are made
      // visible before it reaches the terminal.
      WriteText(stderr, UsageErrorText(kProgram, VisibleText(err)));
      return kUsageStatus;
    case ResultsCommand::kRun:
      break;
  }
  // Leaves before the output's name is worked out and before anything is loaded here: the dialogue
  // gets the options alone and its return value is the exit status.
  if (!options.enter.empty()) return enter(options);
  const std::string output = options.output.empty()
                                 ? ResultsNameFor(options.document, options.csv, options.detail)
                                 : options.output;
  // Every input is read, and may be refused, before anything is written.
  std::vector<Rider> riders;
  // Shared by all the records files: LoadRecords appends to it, and a file's position in `files`
  // is the number its records carry in `place.file`.
  Records records;
  // Never freed, as the other programs' documents: the process ends with the results.
  static TiXmlDocument* const document = new TiXmlDocument();
  // The steps are joined by && so that the first one to fail is the last one run and `err` keeps
  // its reason. The output's name is compared first, before any file is loaded.
  bool read =
      OutputIsNoInput(options, output, &err) &&
      LoadRoster(options.riders, {options.first_row, options.per_row, kMostRows}, &riders, &err);
  for (size_t i = 0; read && i < options.records.size(); ++i) {
    read = LoadRecords(options.records[i], &records, &err);
  }
  // With `read` false the document is not loaded, which would put a second reason over the first.
  if (!read || !LoadResultsDocument(options.document, document, &err)) {
    Message(stderr, std::string(kProgram) + ": " + err + "; nothing written");
    return 2;
  }
  EventSchedule schedule;
  // From here the order is fixed by the data: the race day is planned from the schedule, the
  // scoring event from both, and the results from that event with the records.
  ComputeSchedule(*document, ScheduleLimits(), &schedule);
  RaceDay day;
  // The riders are moved into the race day, so `riders` must not be read after this call.
  PlanRaceDay(schedule, std::move(riders), options.per_row, &day);
  ScoringEvent event;
  ScoringEventOf(schedule, day, &event);
  Results results;
  ScoreEvent(event, records, options.rules, &results);
  // Printed before the output is written, so the list of problems is seen even when the writing
  // then fails.
  for (const Problem& problem : results.problems) {
    Message(stderr, records.files[problem.place.file] + ":" + std::to_string(problem.place.line) +
                        ": " + ProblemText(problem));
  }
  // Built whole in memory first, so the file is touched when the complete text is ready.
  const std::string out = !options.csv
                              ? ResultsPage(schedule, event, results, options.rules, records.files)
                          : options.detail ? DetailCsv(event, results)
                                           : ClassificationCsv(event, results, options.rules);
  std::string why;
  // What a run killed while writing this output left, as the sheet's.
  if (!NamesStandardOutput(output)) RemoveLeftoverTemporaries(output);
  // The default output only replaces a regular file, as the sheet's does.
  const bool written = options.output.empty()
                           ? ReplaceFileBeside(output, out, options.document, &why)
                           : WriteOutputFile(output, out, options.document, &why);
  if (!written) {
    Message(stderr, std::string(kProgram) + ": cannot write '" + output + "': " + why +
                        "; any results there were left as they were");
    return 1;
  }
  const size_t problems = results.problems.size();
  // With the results themselves on standard output, this message would end up inside them, so it
  // is left out; the problems are still on standard error and in the exit status.
  if (!NamesStandardOutput(output)) {
    Message(stdout,
            (problems ? "Provisional results" : "Results") + std::string(" written to '") + output +
                "'" +
                (problems ? ", with " + std::to_string(problems) +
                                (problems == 1 ? " problem" : " problems") + " in the records."
                          : "."));
  }
  // Problems give 1 although the output was written, so a script can tell provisional results from
  // final ones; a refused input gives 2.
  return problems ? 1 : 0;
}
