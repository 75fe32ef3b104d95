// The viewer on Windows: the shell's open action, with the wide name so that a
// name in any language reaches it whole, and in the usual form, which the shell
// and the programs it starts know: a \\?\ path reached the browser as
// file://?%5CC:%5C...
#include "platform/viewer.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/system_path.h"
#include "platform/utf16.h"

namespace {

constexpr char kLongPrefix[] = "\\\\?\\";

bool IsUsual(const std::string& path) {
  return path.compare(0, sizeof kLongPrefix - 1, kLongPrefix) != 0;
}

// Puts the name of `path` to hand to the shell into *name: its full path in the
// usual form, or for a path too long for that, the usual form of its short name
// (each folder's 8.3 name) when the file system has short names and that fits.
// Returns false when neither fits: the shell takes no longer path, and handed
// a \\?\ one it fails or names the wrong file.
bool ViewerName(const std::string& path, std::wstring* name) {
  const std::wstring full = SystemPath(path);
  if (full.empty()) return false;
  std::string usual = UsualPath(Utf8(full));
  if (!IsUsual(usual)) {
    std::wstring short_path(full.size() + 1, L'\0');
    const DWORD n =
        GetShortPathNameW(full.c_str(), &short_path[0], static_cast<DWORD>(short_path.size()));
    if (n == 0 || n >= short_path.size()) return false;
    short_path.resize(n);
    usual = UsualPath(Utf8(short_path));
    if (!IsUsual(usual)) return false;
  }
  *name = Utf16(usual);
  return true;
}

}  // namespace

bool OpenInViewer(const std::string& path) {
  std::wstring name;
  if (!ViewerName(path, &name)) return false;
  // The shell's own test of success: a value above 32.
  const HINSTANCE result =
      ShellExecuteW(nullptr, L"open", name.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
}
