// The schedule and the riders' cards as CSV: RFC 4180, UTF-8, a header
// record, CR LF line ends.
#ifndef RALLYPLAN_SHEET_CSV_WRITER_H_
#define RALLYPLAN_SHEET_CSV_WRITER_H_

#include <string>

#include "schedule/csv_records.h"  // CsvField
#include "schedule/event_schedule.h"
#include "schedule/race_day.h"
#include "sheet/sheet_options.h"

// Returns the start and every check, one record each; with rows a closing time too.
std::string CsvSheet(const EventSchedule& schedule, const SheetOptions& options);

// Returns the riders' CSV: a record per rider and post up to the card's end,
// under the header number,name,grade,row,check,location,due; the header alone
// when the event has no start.
std::string RiderCsv(const RaceDay& day);

#endif  // RALLYPLAN_SHEET_CSV_WRITER_H_
