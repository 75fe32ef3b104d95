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

TiXmlElement* FindOrAppendChild(TiXmlHandle parent, const char* name, TiXmlHandle* place) {
  // The lookup stops at the first child of that value, whatever its kind.
  if (TiXmlElement* element = parent.FirstChild(name).ToElement()) {
    return Placed(element, place);
  }
  return Appended(parent, name, place);
}

TiXmlElement* NextOrAppendSibling(TiXmlHandle parent, TiXmlElement* current,
                                  const char* name, TiXmlHandle* place) {
  if (TiXmlElement* element = current->NextSiblingElement(name)) {
    return Placed(element, place);
  }
  return Appended(parent, name, place);
}

TiXmlElement* EditText(TiXmlHandle parent, const char* name, const char* question) {
  TiXmlElement* element = FindOrAppendChild(parent, name);
  std::string value = StoredValue(element);
  if (!AskLine(question, &value)) {
    parent.ToNode()->RemoveChild(element);
    return nullptr;
  }
  SetText(element, value);
  return element;
}

std::string StoredValue(const TiXmlElement* element) {
  const char* text = element->GetText();
  return text ? text : "";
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
