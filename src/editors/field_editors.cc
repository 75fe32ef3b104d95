// Element field editors.
#include "editors/field_editors.h"

#include "console/prompt.h"

namespace {

TiXmlElement* Placed(TiXmlElement* element, TiXmlHandle* place) {
  if (place) *place = TiXmlHandle(element);
  return element;
}

TiXmlElement* Appended(TiXmlHandle parent, const char* name, TiXmlHandle* place) {
  TiXmlElement* element = new TiXmlElement(name);
  parent.ToNode()->LinkEndChild(element);
  return Placed(element, place);
}

}  // namespace

TiXmlElement* FindChild(TiXmlHandle parent, const char* name) {
  // The lookup stops at the first child of that value, whatever its kind.
  return parent.FirstChild(name).ToElement();
}

TiXmlElement* FindOrAppendChild(TiXmlHandle parent, const char* name, TiXmlHandle* place) {
  if (TiXmlElement* element = FindChild(parent, name)) return Placed(element, place);
  return Appended(parent, name, place);
}

TiXmlElement* NextOrAppendSibling(TiXmlHandle parent, TiXmlElement* current, const char* name,
                                  TiXmlHandle* place) {
  if (TiXmlElement* element = current->NextSiblingElement(name)) {
    return Placed(element, place);
  }
  return Appended(parent, name, place);
}

TiXmlElement* EditText(TiXmlHandle parent, const char* name, const char* question) {
  // A missing element is added only for an answer that is not empty: most
  // questions about what a check does not have are answered so.
  TiXmlElement* element = FindChild(parent, name);
  std::string value = element ? StoredValue(element) : std::string();
  if (!AskLine(question, &value)) {
    if (element) parent.ToNode()->RemoveChild(element);
    return nullptr;
  }
  if (!element) element = Appended(parent, name, nullptr);
  SetText(element, value);
  return element;
}

void SetText(TiXmlElement* element, const std::string& text) {
  // Most answers keep what the element holds: leave such a node as it is.
  const TiXmlNode* child = element->FirstChild();
  if (child && !child->NextSibling()) {
    const TiXmlText* stored = child->ToText();
    if (stored && !stored->CDATA() && stored->ValueStr() == text) return;
  }
  element->Clear();
  element->LinkEndChild(new TiXmlText(text));
}

void ReplaceText(TiXmlHandle parent, const char* name, const std::string& text) {
  SetText(FindOrAppendChild(parent, name), text);
}
