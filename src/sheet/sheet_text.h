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
// wrap, as a column's width is reckoned. Inline: the schedule's widths count
// a dozen texts of every check.
inline size_t Characters(const std::string& text, bool longest_word = false) {
  size_t characters = 0, word = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) == 0x80) continue;
    word = longest_word && c == ' ' ? 0 : word + 1;
    characters = word > characters ? word : characters;
  }
  return characters;
}

#endif  // RALLYPLAN_SHEET_SHEET_TEXT_H_
