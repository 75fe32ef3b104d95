// What rallyplan-sheet's command line asks of the sheet.
#ifndef RALLYPLAN_SHEET_SHEET_OPTIONS_H_
#define RALLYPLAN_SHEET_SHEET_OPTIONS_H_

#include <string>

#include "schedule/event_schedule.h"
#include "schedule/roster.h"

// rows < 0 means no per-row sections.
struct SheetOptions {
  int rows = -1;
  int first_row = 0;
  int late = 60;
  ScheduleLimits limits;
  bool csv = false;
  std::string riders;  // the roster, when given
  int per_row = 3;     // riders to a row when the roster gives no rows
  std::string document;
  std::string output;  // empty: beside the document
};

// The most due times (checks, the start included, times rows) the crew sheets
// and rider cards may hold, so that the sheet's size stays within what a
// machine holds at once: 10,000 checks with 99 rows.
constexpr long long kMostDueTimes = 1000000;

#endif  // RALLYPLAN_SHEET_SHEET_OPTIONS_H_
