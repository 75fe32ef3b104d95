// The event document read as the stylesheet reads it, and its walk over the
// checks: the running totals, the opening times and the plan's findings of every
// check, worked out in the stylesheet's order and kept as the text it writes.
#ifndef RALLYPLAN_SHEET_SHEET_WALK_H_
#define RALLYPLAN_SHEET_SHEET_WALK_H_

#include <libxml/tree.h>

#include <string>
#include <vector>

#include "sheet/sheet.h"

// What the sheet shows of a check: the first of each element as XPath's
// string() gives it, and the lists whole.
struct CheckTexts {
  bool has_distance = false, has_average = false, has_time = false;
  std::string distance, average, time, location, fuel;
  bool has_position = false;  // of the first fuel that has one
  std::string position;
  std::string general;  // the first general of any description
  bool has_finish = false, has_grade = false;
  std::string grade;  // the first grade of any finish
  std::vector<std::string> tts, notes;
};

// One check after the start, with the numbers of its record as text.
struct CheckRecord {
  CheckTexts texts;
  std::string i, label, short_label, d, prev_opens, opens, km, ride, fuel, from;
  std::vector<std::string> findings;
};

struct FuelDumpEntry {
  std::string fuel, location;
};

struct TtEntry {
  std::vector<std::string> tts;
  std::string location;
};

// The whole event as the sheet shows it.
struct EventSheet {
  std::string title, date;
  std::vector<std::string> series;
  bool has_start = false;
  std::string start_open, start_location;
  std::string start_clock;  // minutes as text; empty when not in hh:mm form
  std::string key_clock;    // the key time in minutes, as text
  double key = 0;
  std::vector<CheckRecord> checks;
  // The range the chart spans: clocks and total distances.
  double lo_clock = 0, hi_clock = 0, lo_km = 0, hi_km = 0;
  std::string start_finding;                 // empty for a sound start time
  std::vector<std::string> unused_findings;  // list entries no check uses
  std::vector<FuelDumpEntry> fuel_dumps;
  std::vector<TtEntry> tts;
};

// Parses the document held in `document` (its bytes) as both renderers read
// it: internal entities replaced by their text, nothing read from outside.
// Returns the tree, or null with the reason in *err.
xmlDocPtr ReadSheetDocument(const std::string& document, const std::string& document_name, std::string* err);

// Reads the document held in `document` (its bytes; `document_name` only names
// it in messages) and walks its checks with the options' limits. Returns false
// with the reason in *err when it is not well-formed XML.
bool ReadEventSheet(const std::string& document, const std::string& document_name,
                    const SheetOptions& options, EventSheet* event, std::string* err);

// The texts and numbers of the stylesheet's XPath, for the sheet's cells.

// number() of a string, as libxml2 reads it; NaN for what is no number.
double StringNumber(const std::string& text);

// normalize-space(): blanks trimmed, and runs of them made one space.
std::string NormalizeSpace(const std::string& text);

// string-length(): the characters of UTF-8 text.
size_t Characters(const std::string& text);

// round(), as libxml2 rounds: halves up, and -0 kept.
double Round(double value);

// A clock of any day as the time of day "hh:mm".
std::string TimeOfDay(double minutes);

// Minutes as a duration "h:mm": 140 is 2:20.
std::string Duration(double minutes);

#endif  // RALLYPLAN_SHEET_SHEET_WALK_H_
