// File operations on Windows.
#include "platform/files.h"

#include <windows.h>

#include <algorithm>

namespace {

std::string Reason(DWORD code = GetLastError()) {
  char text[512];
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           code, 0, text, sizeof text, nullptr);
  while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r' || text[n - 1] == '.')) --n;
  if (n == 0) return "error " + std::to_string(code);
  return std::string(text, n);
}

std::string DirectoryOf(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  if (slash == std::string::npos) return ".";
  return name.substr(0, slash + 1);
}

bool WriteAll(HANDLE file, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 20));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) {
      return false;
    }
    done += written;
  }
  return true;
}

}  // namespace

bool ReadWholeFile(const std::string& name, std::string* bytes) {
  HANDLE file = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = GetFileType(file) == FILE_TYPE_DISK;
  char buffer[65536];
  while (ok) {
    DWORD n = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &n, nullptr)) ok = false;
    if (n == 0) break;
    bytes->append(buffer, n);
  }
  CloseHandle(file);
  return ok;
}

bool IsNonEmptyFile(const std::string& name) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(name.c_str(), GetFileExInfoStandard, &data)) return false;
  return !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
         (data.nFileSizeLow != 0 || data.nFileSizeHigh != 0);
}

bool ReplaceFileContents(const std::string& name, const std::string& bytes,
                         std::string* err) {
  const DWORD old_attributes = GetFileAttributesA(name.c_str());
  // A file the organiser made read-only is not replaced.
  if (old_attributes != INVALID_FILE_ATTRIBUTES && (old_attributes & FILE_ATTRIBUTE_READONLY)) {
    *err = Reason(ERROR_ACCESS_DENIED);
    return false;
  }
  char temporary[MAX_PATH];
  if (!GetTempFileNameA(DirectoryOf(name).c_str(), "rp", 0, temporary)) {
    *err = Reason();
    return false;
  }
  HANDLE file = CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  bool ok = file != INVALID_HANDLE_VALUE;
  if (ok) {
    ok = WriteAll(file, bytes) && FlushFileBuffers(file);
    if (!ok) *err = Reason();
    CloseHandle(file);
  } else {
    *err = Reason();
  }
  // A plain rename over an existing file fails here; MoveFileEx replaces it,
  // and returns only once the move is on disk.
  if (ok && !MoveFileExA(temporary, name.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ok = false;
    *err = Reason();
  }
  if (!ok) {
    DeleteFileA(temporary);
    return false;
  }
  if (old_attributes != INVALID_FILE_ATTRIBUTES) SetFileAttributesA(name.c_str(), old_attributes);
  return true;
}

bool KeepUnderName(const std::string& name, const std::string& kept, bool* taken,
                   std::string* err) {
  *taken = false;
  if (CreateHardLinkA(kept.c_str(), name.c_str(), nullptr)) return true;
  if (GetLastError() == ERROR_ALREADY_EXISTS || GetLastError() == ERROR_FILE_EXISTS) {
    *taken = true;
    return false;
  }
  if (CopyFileA(name.c_str(), kept.c_str(), TRUE)) return true;
  const DWORD code = GetLastError();
  *taken = code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS;
  *err = Reason(code);
  return false;
}
