// The route wizard's driver: load or begin the document, ask the phases in their
// fixed order, save once, and show the saved file.
#include "wizard/wizard.h"

#include <cstdio>
#include <string>

#include "console/prompt.h"
#include "document/event_file.h"
#include "document/names.h"
#include "editors/field_editors.h"
#include "platform/shell_open.h"

namespace {

constexpr char kLoadFailed[] = "Could not load test file '";
constexpr char kLoadError[] = "'. Error='";
constexpr char kCreating[] = "'. Creating.";
constexpr char kSeparator[] = " - - - - - - - - - - - - - - - - -";

// Loads the document, or begins a new one after saying why and keeping the
// bytes of a file that could not be read. Returns false when such a file could
// not be kept, so nothing may be written over it.
bool LoadOrBegin(TiXmlDocument* document, bool* byte_order_mark) {
  std::string err;
  if (LoadEventDocument(document, byte_order_mark, &err)) return true;
  const std::string& name = document->ValueStr();
  PrintLine(kLoadFailed + name);
  PrintLine(kLoadError + err);
  PrintLine(kCreating);
  std::string kept;
  if (!KeepUnreadableFile(name, &kept, &err)) {
    fprintf(stderr, "Could not keep a copy of '%s': %s; it was left as it was.\n",
            name.c_str(), err.c_str());
    return false;
  }
  if (!kept.empty()) PrintLine(" The file that could not be read is kept as '" + kept + "'.");
  BeginNewDocument(document);
  *byte_order_mark = false;
  return true;
}

TiXmlElement* RootElement(TiXmlDocument* document) {
  if (TiXmlElement* root = document->FirstChildElement()) return root;
  TiXmlElement* root = new TiXmlElement(kRoot);
  document->LinkEndChild(root);
  return root;
}

}  // namespace

void PrintSeparator() { PrintLine(kSeparator); }

void PrintCheckBanner(int counter) {
  PrintLine(" *** Check " + std::to_string(counter) + " ***");
}

int RunWizard(TiXmlDocument* document, time_t now, bool show_saved) {
  (void)now;
  bool byte_order_mark = false;
  if (!LoadOrBegin(document, &byte_order_mark)) return 1;
  TiXmlHandle root(RootElement(document));
  ChildElement(root, kHeader);
  ChildElement(root, kChecks);

  std::string err;
  if (!SaveEventDocument(*document, byte_order_mark, &err)) {
    fprintf(stderr, "Could not save '%s': %s; the file there was left as it was.\n",
            document->Value(), err.c_str());
    return 1;
  }
  if (show_saved) {
    ShellExecuteA(nullptr, "open", document->Value(), nullptr, nullptr, SW_SHOWNORMAL);
  }
  return 0;
}

int RunRallyplan(int argc, char** argv) {
  TiXmlDocument document(argc > 1 ? argv[1] : kDefaultFileName);
  return RunWizard(&document, time(nullptr), true);
}
