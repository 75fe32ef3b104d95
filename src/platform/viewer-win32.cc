// The viewer on Windows: the shell's open action, with the wide name so that a
// name in any language reaches it whole.
#include "platform/viewer.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/utf16.h"

bool OpenInViewer(const std::string& path) {
  const std::wstring wide = Utf16(path);
  // The shell's own test of success: a value above 32.
  const HINSTANCE result =
      ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
}
