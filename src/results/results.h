// rallyplan-results: the returned time cards and TT times scored against the
// due times of the cards, and the classification per grade, as HTML or CSV.
#ifndef RALLYPLAN_RESULTS_RESULTS_H_
#define RALLYPLAN_RESULTS_RESULTS_H_

#include <string>
#include <vector>

#include "results/scoring.h"

class TiXmlDocument;

struct ResultsOptions {
  std::string riders;  // the roster
  int per_row = 3;     // riders to a row when the roster gives no rows
  int first_row = 0;
  ScoringRules rules;
  bool csv = false, detail = false;
  std::string output;  // empty: beside the document
  std::string enter;   // --enter: the check whose arrivals are typed in
  std::string document;
  std::vector<std::string> records;
};

enum class ResultsCommand { kRun, kHelp, kVersion, kUsageError };

// Reads the command line (argv[0] is the program). Returns kUsageError with the
// reason in *err for an unknown option, a bad value, or a missing roster,
// document or records file.
ResultsCommand ParseResultsArguments(int argc, char** argv, ResultsOptions* options,
                                     std::string* err);

// Returns the output's name for a document: its name without its extension and
// with "-results.html" ("-results.csv" with --csv, "-detail.csv" with --detail).
std::string ResultsNameFor(const std::string& document, bool csv, bool detail);

// Loads the event document `name` as the wizard does. Returns false with why
// in *err ("cannot read 'NAME': ...").
bool LoadResultsDocument(const std::string& name, TiXmlDocument* document, std::string* err);

// The arrivals dialogue of --enter, which lives above the results: given the
// command line read, returns the run's exit status.
using EnterArrivals = int (*)(const ResultsOptions& options);

// The program: rallyplan-results [options] DOCUMENT RECORDS.csv... Returns its
// exit status: 0 for results without a problem, 1 for provisional ones or an
// output that cannot be written, 2 for a command line or an input refused;
// with --enter, what `enter` returns.
int RunResults(int argc, char** argv, EnterArrivals enter);

#endif  // RALLYPLAN_RESULTS_RESULTS_H_
