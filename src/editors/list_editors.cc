// Repeated-entry editors.
#include "editors/list_editors.h"

#include <string>

#include "console/prompt.h"
#include "editors/field_editors.h"

int EditTextList(TiXmlHandle parent, const char* name, const char* question) {
  int count = 0;
  TiXmlElement* previous = nullptr;
  // The entry asked, added to the document only for an answer that is not
  // empty: the run ends with one that is.
  TiXmlElement* entry = FindChild(parent, name);
  for (;;) {
    std::string value = entry ? StoredValue(entry) : std::string();
    if (!AskLine(question, &value)) {
      if (entry) parent.ToNode()->RemoveChild(entry);
      return count;
    }
    if (!entry) {
      entry =
          previous ? NextOrAppendSibling(parent, previous, name) : FindOrAppendChild(parent, name);
    }
    SetText(entry, value);
    ++count;
    previous = entry;
    entry = entry->NextSiblingElement(name);
  }
}
