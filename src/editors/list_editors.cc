// Repeated-entry editors.
#include "editors/list_editors.h"

#include <string>

#include "console/prompt.h"
#include "document/names.h"
#include "editors/field_editors.h"

namespace {

constexpr char kFuelNumberQuestion[] = "Enter Fuel Dump number      ";
constexpr char kFuelIdentifyQuestion[] = "Identify fuel dump to rider ";
constexpr char kTtNumberQuestion[] = "Enter TT number    ";
constexpr char kTtDescribeQuestion[] = "Describe this TT   ";

void RemoveEntry(TiXmlHandle root, TiXmlElement* entry) {
  entry->Clear();
  root.ToNode()->RemoveChild(entry);
}

}  // namespace

int EditTextList(TiXmlHandle parent, const char* name, const char* question) {
  int count = 0;
  TiXmlElement* entry = ChildElement(parent, name);
  for (;;) {
    std::string value = StoredValue(entry);
    if (!AskLine(question, &value)) {
      parent.ToNode()->RemoveChild(entry);
      return count;
    }
    SetText(entry, value);
    ++count;
    entry = NextElement(parent, entry, name);
  }
}

void EditFuelDumps(TiXmlHandle root) {
  TiXmlElement* entry = ChildElement(root, kFuelLocation);
  while (EditText(TiXmlHandle(entry), kFuel, kFuelNumberQuestion) &&
         EditText(TiXmlHandle(entry), kLocation, kFuelIdentifyQuestion)) {
    entry = NextElement(root, entry, kFuelLocation);
  }
  RemoveEntry(root, entry);
}

void EditTimedTests(TiXmlHandle root) {
  TiXmlElement* entry = ChildElement(root, kTtLocation);
  while (EditTextList(TiXmlHandle(entry), kTt, kTtNumberQuestion) > 0) {
    if (EditText(TiXmlHandle(entry), kLocation, kTtDescribeQuestion)) {
      entry = NextElement(root, entry, kTtLocation);
    } else {
      // No description: the entry's TT numbers go, and it is asked afresh.
      entry->Clear();
    }
  }
  RemoveEntry(root, entry);
}

void LabelCheck(TiXmlHandle check, int number) {
  const std::string label =
      number == 0 ? std::string(kStartLabel) : kCheckLabel + std::to_string(number);
  ReplaceText(check, kNumber, label);
}
