// The HTML writer's parts for the riders, written from the race day: the start
// list and a time card per rider.
#ifndef RALLYPLAN_SHEET_HTML_RIDERS_H_
#define RALLYPLAN_SHEET_HTML_RIDERS_H_

#include "document/markup_text.h"
#include "schedule/event_schedule.h"
#include "schedule/race_day.h"

// Writes the start list: a line per row holding riders, with its start time
// and each rider's number, name and grade; then the same riders by number.
void StartList(const RaceDay& day, HtmlPage* page);

// Writes a time card per rider, in starting order, with `late` as the late limit.
void TimeCards(const EventSchedule& schedule, const RaceDay& day, int late, HtmlPage* page);

#endif  // RALLYPLAN_SHEET_HTML_RIDERS_H_
