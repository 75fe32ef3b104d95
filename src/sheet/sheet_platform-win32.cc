// rallyplan-sheet's file checks on Windows.
#include "sheet/sheet_platform.h"

#include <windows.h>

#include "platform/system_path.h"

namespace {

// Tells whether two names are one file by opening each and comparing volume serial numbers and
// file indexes; names that cannot be opened never match.
bool FileIdentity(const std::string& name, BY_HANDLE_FILE_INFORMATION* info) {
  // The system's own form of the name, of any length.
  const std::wstring path = SystemPath(name);
  if (path.empty()) return false;
  // Access 0 is enough to query the file, and backup semantics let a folder be opened too.
  HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool ok = GetFileInformationByHandle(file, info) != 0;
  CloseHandle(file);
  return ok;
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
  BY_HANDLE_FILE_INFORMATION ia, ib;
  if (!FileIdentity(a, &ia) || !FileIdentity(b, &ib)) return false;
  return ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
         ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

// Asks for attributes without opening anything, so a file that cannot be read still counts as
// there.
bool PathExists(const std::string& name) {
  const std::wstring path = SystemPath(name);
  return !path.empty() && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}
