// The schedule as CSV: RFC 4180, UTF-8, a header record, CR LF line ends.
#ifndef RALLYPLAN_SHEET_CSV_WRITER_H_
#define RALLYPLAN_SHEET_CSV_WRITER_H_

#include <string>

#include "schedule/csv_records.h"  // CsvField
#include "schedule/event_schedule.h"
#include "sheet/sheet_options.h"

// Returns the start and every check, one record each; with rows a closing time too.
std::string CsvSheet(const EventSchedule& schedule, const SheetOptions& options);

#endif  // RALLYPLAN_SHEET_CSV_WRITER_H_
