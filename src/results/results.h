// rallyplan-results: the returned time cards and TT times scored against the
// due times of the cards, and the classification per grade, as HTML or CSV.
#ifndef RALLYPLAN_RESULTS_RESULTS_H_
#define RALLYPLAN_RESULTS_RESULTS_H_

#include <string>
#include <vector>

#include "results/scoring.h"

struct ResultsOptions {
  std::string riders;  // the roster
  int per_row = 3;     // riders to a row when the roster gives no rows
  int first_row = 0;
  ScoringRules rules;
  bool csv = false, detail = false;
  std::string output;  // empty: beside the document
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

// The program: rallyplan-results [options] DOCUMENT RECORDS.csv... Returns its
// exit status: 0 for results without a problem, 1 for provisional ones or an
// output that cannot be written, 2 for a command line or an input refused.
int RunResults(int argc, char** argv);

#endif  // RALLYPLAN_RESULTS_RESULTS_H_
