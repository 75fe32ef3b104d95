// The event as the results score it, from the race-day model: the checks, the
// TTs, each grade's route and each rider's start, as the cards print them.
#ifndef RALLYPLAN_RESULTS_SCORING_EVENT_H_
#define RALLYPLAN_RESULTS_SCORING_EVENT_H_

#include "results/scoring.h"
#include "schedule/event_schedule.h"
#include "schedule/race_day.h"

// Sets *event from the race day planned on `schedule`: each rider's route from
// Check 1 to the end of the rider's card, each leg's allowance and the start of
// the rider's row as the card prints them, the grades in the order of their finishes.
void ScoringEventOf(const EventSchedule& schedule, const RaceDay& day, ScoringEvent* event);

#endif  // RALLYPLAN_RESULTS_SCORING_EVENT_H_
