// Helpers for the unit tests: scripted answers and documents from short XML texts.
#ifndef RALLYPLAN_TESTS_TEST_SUPPORT_H_
#define RALLYPLAN_TESTS_TEST_SUPPORT_H_

#include <tinyxml.h>

#include <cstdio>
#include <ctime>
#include <initializer_list>
#include <string>
#include <string_view>

#include "console/console.h"
#include "schedule/event_schedule.h"
#include "schedule/race_day.h"
#include "schedule/roster.h"

// The console of the tests: the questions are answered from `answers`, one line
// each, and what is shown is kept, while it lives; then standard input and
// output again. As a pipe, its pre-typing fails. As a terminal, each answer is
// the keys typed behind the pre-typed value: Ctrl-U first erases it, Ctrl-D
// last ends the line and input.
class ScriptedConsole : public Console {
 public:
  enum Input { kPipe, kTerminal };
  explicit ScriptedConsole(const std::string& answers = "", Input input = kPipe);
  ~ScriptedConsole() override;
  // Returns what the console has shown so far.
  const std::string& Text() const { return text_; }
  // Forgets what the console has shown so far.
  void ClearText() { text_.clear(); }
  // Returns what has not been read yet.
  std::string Unread();

  bool IsTerminal() override { return input_ == kTerminal; }
  bool TypeAhead(const std::string& text, unsigned long* error) override;
  bool ReadLine(const std::string& shown_prompt, size_t keep, std::string* line,
                bool* ends_input) override;
  void Write(std::string_view text) override { text_.append(text); }
  void Flush() override {}

 private:
  FILE* stream_;
  Input input_;
  std::string pre_typed_;
  std::string text_;
};

// Returns the line the pre-typing prints on a ScriptedConsole.
std::string TypeAheadFailure();

// Returns what the console shows for the questions asked one after another with
// scripted answers.
std::string Asked(std::initializer_list<const char*> questions);

// Makes the local time zone UTC.
void UseUtc();

// Makes `tz` (a TZ string) the local time zone.
void UseTimeZone(const char* tz);

// Returns the calendar time of a broken-down UTC time.
time_t UtcTime(struct tm* utc);

// Returns the node written without indentation or line breaks.
std::string Compact(const TiXmlNode& node);

// Parses `xml` into *document and returns its root element.
TiXmlElement* Parse(TiXmlDocument* document, const char* xml);

// An event of the race day tests, "Hill": the start at 08:00; check 1 at 08:40 (20 km at 30 km/h),
// check 2 at 09:10 (15 km at 30 km/h) where B finishes, check 3 at 09:55 (30 km at 40 km/h) where A
// finishes, and check 4 at 10:15 (10 km at 30 km/h) where B finishes again.
extern const char kHillEvent[];

// Returns the schedule of a document given as XML.
EventSchedule ScheduleOf(const std::string& xml);

// Returns the race day of the riders a roster lists, placed by `placement`.
RaceDay DayOf(const EventSchedule& schedule, const char* roster, RosterPlacement placement);

#endif  // RALLYPLAN_TESTS_TEST_SUPPORT_H_
