// Repeated-entry editors.
#include "editors/list_editors.h"

#include <string>

#include "console/prompt.h"
#include "editors/field_editors.h"

int EditTextList(TiXmlHandle parent, const char* name, const char* question) {
  int count = 0;
  TiXmlElement* entry = FindOrAppendChild(parent, name);
  for (;;) {
    std::string value = StoredValue(entry);
    if (!AskLine(question, &value)) {
      parent.ToNode()->RemoveChild(entry);
      return count;
    }
    SetText(entry, value);
    ++count;
    entry = NextOrAppendSibling(parent, entry, name);
  }
}
