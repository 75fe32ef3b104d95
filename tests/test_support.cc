// Test helpers.
#include "test_support.h"

#include "console/prompt.h"

#include <cstdlib>

ScriptedAnswers::ScriptedAnswers(const std::string& answers) : stream_(tmpfile()) {
  fwrite(answers.data(), 1, answers.size(), stream_);
  rewind(stream_);
  UseAnswerInput(stream_);
}

ScriptedAnswers::~ScriptedAnswers() {
  UseAnswerInput(stdin);
  fclose(stream_);
}

std::string ScriptedAnswers::Unread() {
  std::string rest;
  int c;
  while ((c = getc(stream_)) != EOF) rest.push_back(static_cast<char>(c));
  return rest;
}

CapturedConsole::CapturedConsole() { UseConsoleOutput(&text_); }

CapturedConsole::~CapturedConsole() { UseConsoleOutput(nullptr); }

std::string TypeAheadFailure() {
  unsigned long error = 0;
  if (TypeAhead("", &error)) return "";
  return "WriteConsoleInput failed (" + std::to_string(error) + ")\n";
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
