// The words and number texts of the route sheet, shared by its HTML and CSV writers.
#ifndef RALLYPLAN_SHEET_SHEET_TEXT_H_
#define RALLYPLAN_SHEET_SHEET_TEXT_H_

#include <string>
#include <vector>

#include "schedule/event_schedule.h"

// Returns the warning as the sheet words it, one sentence.
std::string WarningText(const EventSchedule& schedule, const Warning& warning);

// Returns ride minutes as a duration "h:mm": 140 is "2:20", -5 is "-0:05".
std::string DurationText(long long minutes);

// Returns the items with `between` between each two.
std::string Joined(const std::vector<std::string>& items, const char* between);

// Returns true when the text holds anything but blanks.
bool HasText(const std::string& text);

#endif  // RALLYPLAN_SHEET_SHEET_TEXT_H_
