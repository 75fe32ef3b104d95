// Folders and names on Windows, read through the wide calls: the names are
// UTF-8, and the narrow calls would read them in the ANSI code page.
#include "platform/folders.h"

#include <cstdlib>

#include "platform/utf16.h"

const char kFolderSeparators[] = "/\\:";
const char kFolderSeparator[] = "\\";
const char kNoInputDevice[] = "NUL";

namespace {

// Returns the value of the environment variable `name`, empty when it is unset
// or empty. Wide, so that a user's folder in any language (C:\Users\Łukasz) is
// found: the narrow environment holds it in the ANSI code page, best-fitted.
std::string Variable(const wchar_t* name) {
  const wchar_t* value = _wgetenv(name);
  return value && *value ? Utf8(value) : "";
}

}  // namespace

std::string AbsoluteName(const std::string& name) {
  wchar_t* full = _wfullpath(nullptr, Utf16(name).c_str(), 0);
  if (!full) return name;
  const std::string utf8 = Utf8(full);
  free(full);
  return utf8;
}

std::string HomeFolder() { return Variable(L"USERPROFILE"); }

std::string TemporaryFolder() {
  for (const wchar_t* name : {L"TEMP", L"TMP"}) {
    const std::string folder = Variable(name);
    if (!folder.empty()) return folder;
  }
  return "C:\\Windows\\Temp";
}
