// Helpers for the unit tests: scripted answers and documents from short XML texts.
#ifndef RALLYPLAN_TESTS_TEST_SUPPORT_H_
#define RALLYPLAN_TESTS_TEST_SUPPORT_H_

#include <tinyxml.h>

#include <cstdio>
#include <ctime>
#include <initializer_list>
#include <string>

// Answers the questions from `answers`, one line each, while it lives; then
// standard input again.
class ScriptedAnswers {
 public:
  explicit ScriptedAnswers(const std::string& answers);
  ~ScriptedAnswers();
  // Returns what has not been read yet.
  std::string Unread();

 private:
  FILE* stream_;
};

// Holds what the console shows while it lives; then standard output again.
class CapturedConsole {
 public:
  CapturedConsole();
  ~CapturedConsole();
  // Returns what the console has shown so far.
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// Returns the line the pre-typing prints when it fails here (the code is the
// platform's), or nothing when it does not fail.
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

#endif  // RALLYPLAN_TESTS_TEST_SUPPORT_H_
