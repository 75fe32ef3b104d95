// rallyplan-results --enter CHECK: the arrivals dialogue of one check, from the
// refusals before its first question to its exit status.
#ifndef RALLYPLAN_ENTRY_ARRIVALS_ENTRY_H_
#define RALLYPLAN_ENTRY_ARRIVALS_ENTRY_H_

#include <string>

#include "entry/arrivals_dialogue.h"
#include "entry/records_file.h"
#include "results/results.h"
#include "results/scoring.h"
#include "schedule/race_day.h"

// Sets up the dialogue of the check of index `check` in the event: the riders
// due there row by row (in the crew sheet's order), each with the due time the
// results carry to it in `scored`, then the rest of the roster; each rider's
// records of that check in `file`. `check_text` names the check in new records.
void PlanEntryCheck(const RaceDay& day, const ScoringEvent& event, const Results& scored, int check,
                    const std::string& check_text, const RecordsFile& file, EntryCheck* entry);

// Runs the dialogue of options.enter, typing into options.records[0] with the
// arrivals before it read from there and from the other records files. Returns
// the exit status: 0 when it ended (Ctrl-D and the end of piped answers
// included); 1 when another clerk is typing into the records file or an answer
// could not be saved; 2 when it is refused before the first question (an input
// that cannot be read, no such check, the records file one of the other
// inputs), nothing asked or written. Says why on standard error.
int RunArrivalsEntry(const ResultsOptions& options);

#endif  // RALLYPLAN_ENTRY_ARRIVALS_ENTRY_H_
