// The results as CSV (RFC 4180, UTF-8, CR LF, the formula safety of the other
// CSVs): the classification, a record per rider; the detail, a record per
// rider and check of the route.
#ifndef RALLYPLAN_RESULTS_RESULTS_CSV_H_
#define RALLYPLAN_RESULTS_RESULTS_CSV_H_

#include <string>

#include "results/scoring.h"

// Returns the classification under the header
// grade,place,number,name,status,penalty,tt,total: per grade, the classified
// by place, then the unclassified with their status.
std::string ClassificationCsv(const ScoringEvent& event, const Results& results,
                              const ScoringRules& rules);

// Returns the detail under the header
// number,name,grade,check,due,arrival,difference,penalty,lateness, the riders
// in starting order.
std::string DetailCsv(const ScoringEvent& event, const Results& results);

#endif  // RALLYPLAN_RESULTS_RESULTS_CSV_H_
