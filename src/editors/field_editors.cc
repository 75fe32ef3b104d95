// Element field editors.
#include "editors/field_editors.h"

#include "console/prompt.h"

namespace {

TiXmlElement* Found(TiXmlElement* element, TiXmlHandle* place, bool empty) {
  if (empty) element->Clear();
  if (place) *place = TiXmlHandle(element);
  return element;
}

TiXmlElement* Appended(TiXmlHandle parent, const char* name, TiXmlHandle* place) {
  TiXmlElement* element = new TiXmlElement(name);
  parent.ToNode()->LinkEndChild(element);
  if (place) *place = TiXmlHandle(element);
  return element;
}

}  // namespace

TiXmlElement* ChildElement(TiXmlHandle parent, const char* name, TiXmlHandle* place,
                           bool empty) {
  // The lookup stops at the first child of that value, whatever its kind.
  if (TiXmlElement* element = parent.FirstChild(name).ToElement()) {
    return Found(element, place, empty);
  }
  return Appended(parent, name, place);
}

TiXmlElement* NextElement(TiXmlHandle parent, TiXmlElement* current, const char* name,
                          TiXmlHandle* place, bool empty) {
  if (TiXmlElement* element = current->NextSiblingElement(name)) {
    return Found(element, place, empty);
  }
  return Appended(parent, name, place);
}

TiXmlElement* EditText(TiXmlHandle parent, const char* name, const char* question) {
  TiXmlElement* element = ChildElement(parent, name);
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
  element->Clear();
  element->LinkEndChild(new TiXmlText(text));
}

void ReplaceText(TiXmlHandle parent, const char* name, const std::string& text) {
  ChildElement(parent, name, nullptr, true)->LinkEndChild(new TiXmlText(text));
}
