// The riders' parts of the route sheet, written from the race day: the start
// list, a time card per rider and the riders' CSV. Every time comes from the
// schedule.
#ifndef RALLYPLAN_SHEET_RIDER_SECTIONS_H_
#define RALLYPLAN_SHEET_RIDER_SECTIONS_H_

#include <string>
#include <vector>

#include "schedule/event_schedule.h"
#include "schedule/race_day.h"

// Returns the warning as the sheet words it, one sentence.
std::string RosterWarningText(const RosterWarning& warning);

// Appends the start list: a line per row holding riders, with its start time
// and each rider's number, name and grade.
void AppendStartList(const EventSchedule& schedule, const RaceDay& day, std::string* out);

// Appends a time card per rider, in starting order, with `late` as the late limit.
void AppendTimeCards(const EventSchedule& schedule, const RaceDay& day, int late, std::string* out);

// Returns the riders' CSV: a record per rider and check up to the card's end,
// under the header number,name,grade,row,check,location,due.
std::string RiderCsv(const EventSchedule& schedule, const RaceDay& day);

#endif  // RALLYPLAN_SHEET_RIDER_SECTIONS_H_
