// The words and number texts of the route sheet, shared by its HTML and CSV writers.
#ifndef RALLYPLAN_SHEET_SHEET_TEXT_H_
#define RALLYPLAN_SHEET_SHEET_TEXT_H_

#include <cstddef>
#include <string>
#include <vector>

#include "document/xml_space.h"  // HasText
#include "schedule/event_schedule.h"
#include "schedule/roster.h"

// Returns the warning as the sheet words it, one sentence.
std::string WarningText(const EventSchedule& schedule, const Warning& warning);

// Returns the roster's warning as the sheet words it, one sentence.
std::string RosterWarningText(const RosterWarning& warning);

// Returns ride minutes as a duration "h:mm": 140 is "2:20", -5 is "-0:05".
std::string DurationText(long long minutes);

// Returns the items with `between` between each two.
std::string Joined(const std::vector<std::string>& items, const char* between);

// Returns the characters of a UTF-8 text, or of its longest word when it may
// wrap, as a column's width is reckoned.
size_t Characters(const std::string& text, bool longest_word = false);

#endif  // RALLYPLAN_SHEET_SHEET_TEXT_H_
