// Test helpers.
#include "test_support.h"

#include "console/prompt.h"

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
