// The route sheet as one standalone HTML page, written from the schedule.
#ifndef RALLYPLAN_SHEET_HTML_WRITER_H_
#define RALLYPLAN_SHEET_HTML_WRITER_H_

#include <string>

#include "document/markup_text.h"  // AppendHtmlText
#include "schedule/event_schedule.h"
#include "sheet/sheet_options.h"

struct RaceDay;

// Returns the page: the header, the plan warnings, the schedule, its chart, the
// grades, with rows the crew sheets and rider cards, and the fuel dump and TT lists.
std::string HtmlSheet(const EventSchedule& schedule, const SheetOptions& options,
                      const RaceDay* day = nullptr);

#endif  // RALLYPLAN_SHEET_HTML_WRITER_H_
