// The fuel dump and TT lists.
#include "wizard/event_lists.h"

#include "document/names.h"
#include "editors/field_editors.h"
#include "editors/list_editors.h"

namespace {

constexpr char kFuelIdentifyQuestion[] = "Identify fuel dump to rider ";
constexpr char kTtNumberQuestion[] = "Enter TT number    ";
constexpr char kTtDescribeQuestion[] = "Describe this TT   ";

void RemoveEntry(TiXmlHandle root, TiXmlElement* entry) {
  entry->Clear();
  root.ToNode()->RemoveChild(entry);
}

}  // namespace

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
