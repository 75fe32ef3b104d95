// The riders' parts of the route sheet, written from the schedule and the
// roster: the start list, a time card per rider, the numbers each check crew
// sees due in a row, and the riders' CSV. Every time comes from the schedule.
#ifndef RALLYPLAN_SHEET_RIDER_SECTIONS_H_
#define RALLYPLAN_SHEET_RIDER_SECTIONS_H_

#include <string>
#include <vector>

#include "schedule/event_schedule.h"
#include "schedule/roster.h"

// The roster set against the schedule.
struct RaceDay {
  std::vector<Rider> riders;  // in starting order
  // For riders[i], the index in the schedule's checks of the check the rider's
  // card ends at: where the grade first finishes, or the last check when none
  // does; -1 when the event has no check after the start.
  std::vector<int> card_ends;
  std::vector<RosterWarning> warnings;
};

// Sets the riders (in starting order) against the schedule, with the warnings
// of the roster: grades no check finishes, rows over `per_row`.
void PlanRaceDay(const EventSchedule& schedule, std::vector<Rider> riders, int per_row,
                 RaceDay* day);

// Returns the warning as the sheet words it, one sentence.
std::string RosterWarningText(const RosterWarning& warning);

// Appends the start list: a line per row holding riders, with its start time
// and each rider's number, name and grade.
void AppendStartList(const EventSchedule& schedule, const RaceDay& day, std::string* out);

// Appends a time card per rider, in starting order, with `late` as the late limit.
void AppendTimeCards(const EventSchedule& schedule, const RaceDay& day, int late, std::string* out);

// Returns, for each row from `first_row` to `last_row`, the numbers of its
// riders that reach the check of index `check` (-1 for the start), joined by
// ", ".
std::vector<std::string> NumbersDue(const RaceDay& day, int check, int first_row, int last_row);

// Returns the riders' CSV: a record per rider and check up to the card's end,
// under the header number,name,grade,row,check,location,due.
std::string RiderCsv(const EventSchedule& schedule, const RaceDay& day);

#endif  // RALLYPLAN_SHEET_RIDER_SECTIONS_H_
