// The results as one standalone HTML page that prints on A4 as the route sheet
// does: the classification per grade, the scored cards, the problems and the
// rules in force.
#ifndef RALLYPLAN_RESULTS_RESULTS_HTML_H_
#define RALLYPLAN_RESULTS_RESULTS_HTML_H_

#include <string>
#include <vector>

#include "results/scoring.h"
#include "schedule/event_schedule.h"

// Returns the page; `files` are the records files' names, as the problems and
// notes name them. Results with problems are marked "Provisional".
std::string ResultsPage(const EventSchedule& schedule, const ScoringEvent& event,
                        const Results& results, const ScoringRules& rules,
                        const std::vector<std::string>& files);

#endif  // RALLYPLAN_RESULTS_RESULTS_HTML_H_
