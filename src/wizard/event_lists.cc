// The fuel dump and TT lists.
#include "wizard/event_lists.h"

#include "document/names.h"
#include "editors/field_editors.h"
#include "editors/list_editors.h"

namespace {

// Edits two lists of sibling entries under the event's root. Each loop fills one entry, then moves
// to the next stored or newly appended one, and removes the entry at which the list ended.
constexpr char kFuelIdentifyQuestion[] = "Identify fuel dump to rider ";
constexpr char kTtNumberQuestion[] = "Enter TT number    ";
constexpr char kTtDescribeQuestion[] = "Describe this TT   ";

}  // namespace

void EditFuelDumps(TiXmlHandle root) {
  TiXmlElement* entry = FindOrAppendChild(root, kFuelLocation);
  // The place is asked only after a number is given, and an empty answer to either question ends
  // the list.
  while (EditText(TiXmlHandle(entry), kFuel, kFuelNumberQuestion) &&
         EditText(TiXmlHandle(entry), kLocation, kFuelIdentifyQuestion)) {
    entry = NextOrAppendSibling(root, entry, kFuelLocation);
  }
  // This also drops an entry with a number but no place; stored entries after it stay.
  root.ToNode()->RemoveChild(entry);
}

void EditTimedTests(TiXmlHandle root) {
  TiXmlElement* entry = FindOrAppendChild(root, kTtLocation);
  while (EditTextList(TiXmlHandle(entry), kTt, kTtNumberQuestion) > 0) {
    if (EditText(TiXmlHandle(entry), kLocation, kTtDescribeQuestion)) {
      entry = NextOrAppendSibling(root, entry, kTtLocation);
    } else {
      // No description: the entry's TT numbers go, and it is asked afresh.
      entry->Clear();
    }
  }
  root.ToNode()->RemoveChild(entry);
}
