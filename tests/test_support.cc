// Test helpers.
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "console/prompt.h"
#include "console/stream_line.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// The code of the failed pre-typing: Windows's for a handle that is no console.
constexpr unsigned long kNotAConsole = 6;
// The keys a scripted terminal knows.
constexpr char kEraseLine = '\x15';   // Ctrl-U
constexpr char kEndOfInput = '\x04';  // Ctrl-D

// Returns a new, empty file for reading and writing that goes when it is closed.
// The Windows runtime's tmpfile names its files in a way that test binaries run
// side by side collide on, and then returns null.
FILE* ScratchFile() {
#ifdef _WIN32
  char folder[MAX_PATH];
  char name[MAX_PATH];
  if (!GetTempPathA(MAX_PATH, folder) || !GetTempFileNameA(folder, "rpt", 0, name)) {
    return nullptr;
  }
  return fopen(name, "w+bD");  // D: deleted on close
#else
  return tmpfile();
#endif
}

}  // namespace

ScriptedConsole::ScriptedConsole(const std::string& answers, Input input)
    : stream_(ScratchFile()), input_(input) {
  if (!stream_) {
    perror("no scratch file for the answers");
    abort();
  }
  fwrite(answers.data(), 1, answers.size(), stream_);
  rewind(stream_);
  UseConsole(this);
}

ScriptedConsole::~ScriptedConsole() {
  UseConsole(nullptr);
  fclose(stream_);
}

std::string ScriptedConsole::Unread() {
  std::string rest;
  int c;
  while ((c = getc(stream_)) != EOF) rest.push_back(static_cast<char>(c));
  return rest;
}

bool ScriptedConsole::TypeAhead(const std::string& text, unsigned long* error) {
  if (input_ == kPipe) {
    *error = kNotAConsole;
    return false;
  }
  pre_typed_ = text;
  return true;
}

// The answers are read as piped answers are; on a terminal, as keys typed
// behind the pre-typed value, the whole line kept as a line editor keeps it.
bool ScriptedConsole::ReadLine(const std::string&, size_t keep, std::string* line,
                               bool* ends_input) {
  *ends_input = false;
  std::string pre_typed;
  pre_typed.swap(pre_typed_);
  if (input_ == kPipe) return ReadStreamLine(stream_, keep, line);
  std::string keys;
  if (!ReadStreamLine(stream_, std::string::npos, &keys)) return false;
  if (!keys.empty() && keys.front() == kEraseLine) {
    pre_typed.clear();
    keys.erase(0, 1);
  }
  if (!keys.empty() && keys.back() == kEndOfInput) {
    *ends_input = true;
    keys.pop_back();
  }
  *line = pre_typed + keys;
  return true;
}

std::string TypeAheadFailure() {
  return "WriteConsoleInput failed (" + std::to_string(kNotAConsole) + ")\n";
}

std::string Asked(std::initializer_list<const char*> questions) {
  const std::string failure = TypeAheadFailure();
  std::string shown;
  for (const char* question : questions) shown += std::string(question) + kPromptMark + failure;
  return shown;
}

void UseUtc() { UseTimeZone("UTC0"); }

void UseTimeZone(const char* tz) {
#ifdef _WIN32
  _putenv_s("TZ", tz);
  _tzset();
#else
  setenv("TZ", tz, 1);
  tzset();
#endif
}

time_t UtcTime(struct tm* utc) {
#ifdef _WIN32
  return _mkgmtime(utc);
#else
  return timegm(utc);
#endif
}

std::string Compact(const TiXmlNode& node) {
  TiXmlPrinter printer;
  printer.SetStreamPrinting();
  node.Accept(&printer);
  return printer.Str();
}

TiXmlElement* Parse(TiXmlDocument* document, const char* xml) {
  document->Clear();
  document->Parse(xml);
  return document->RootElement();
}

const char kHillEvent[] =
    "<event><header><title>Hill</title></header><checks>"
    "<check><open>8:00</open><location>Clubhouse</location><number>Start</number></check>"
    "<check><distance>20</distance><number>Check 1</number><average>30</average><time>40</time>"
    "<open>08:40</open><location>Quarry</location></check>"
    "<check><distance>15</distance><number>Check 2</number><average>30</average><time>30</time>"
    "<open>09:10</open><location>Ridge</location><finish><grade>B</grade></finish></check>"
    "<check><distance>30</distance><number>Check 3</number><average>40</average><time>45</time>"
    "<open>09:55</open><location>Ford</location><finish><grade>A</grade></finish></check>"
    "<check><distance>10</distance><number>Check 4</number><average>30</average><time>20</time>"
    "<open>10:15</open><location>Barn</location><finish><grade>B</grade></finish></check>"
    "</checks></event>";

EventSchedule ScheduleOf(const std::string& xml) {
  TiXmlDocument document;
  document.Parse(xml.c_str());
  EventSchedule schedule;
  ComputeSchedule(document, ScheduleLimits(), &schedule);
  return schedule;
}

RaceDay DayOf(const EventSchedule& schedule, const char* roster, RosterPlacement placement) {
  std::vector<Rider> riders;
  std::string err;
  EXPECT_TRUE(ReadRoster(roster, "r.csv", placement, &riders, &err)) << err;
  RaceDay day;
  PlanRaceDay(schedule, riders, placement.per_row, &day);
  return day;
}
