// rallyplan-sheet's file checks on Windows.
#include "sheet/sheet_platform.h"

#include <windows.h>

#include "platform/utf16.h"

namespace {

bool FileIdentity(const std::string& name, BY_HANDLE_FILE_INFORMATION* info) {
  HANDLE file = CreateFileW(Utf16(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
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

bool PathExists(const std::string& name) {
  return GetFileAttributesW(Utf16(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}
