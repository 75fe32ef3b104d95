// File operations on Windows. Owners do not apply here: a new file takes the
// folder's access rules, as the old one did; its attributes are kept.
#include "platform/files.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "platform/companion_names.h"

namespace {

constexpr char kRandomCharacters[] =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

std::string Reason(DWORD code = GetLastError()) {
  char text[512];
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           code, 0, text, sizeof text, nullptr);
  while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r' || text[n - 1] == '.')) --n;
  if (n == 0) return "error " + std::to_string(code);
  return std::string(text, n);
}

// The folder part of `name` with its separator, or empty for the current folder.
std::string FolderPrefix(const std::string& name) {
  const size_t slash = name.find_last_of("/\\:");
  return slash == std::string::npos ? "" : name.substr(0, slash + 1);
}

std::string BaseOf(const std::string& name) { return name.substr(FolderPrefix(name).size()); }

// The folder of `name` as the user would write it: without its last separator,
// unless that is a root (\ or C:\) or a drive (C:).
std::string FolderOf(const std::string& name) {
  std::string folder = FolderPrefix(name);
  if (folder.empty()) return ".";
  const size_t n = folder.size();
  if (n > 1 && folder[n - 1] != ':' && folder[n - 2] != ':') folder.pop_back();
  return folder;
}

std::string Recode(const std::string& text, UINT from, UINT to) {
  if (text.empty()) return text;
  const int n = static_cast<int>(text.size());
  std::wstring wide(MultiByteToWideChar(from, 0, text.data(), n, nullptr, 0), L'\0');
  MultiByteToWideChar(from, 0, text.data(), n, &wide[0], static_cast<int>(wide.size()));
  const int wide_n = static_cast<int>(wide.size());
  std::string out(WideCharToMultiByte(to, 0, wide.data(), wide_n, nullptr, 0, nullptr, nullptr), '\0');
  WideCharToMultiByte(to, 0, wide.data(), wide_n, &out[0], static_cast<int>(out.size()), nullptr,
                      nullptr);
  return out;
}

std::string ToUtf8(const std::string& text) { return Recode(text, CP_ACP, CP_UTF8); }

// The temporary or lock file of `target` that `name_of` names. Names are
// measured in UTF-8, the longest form any of our file systems limits (Wine's
// Unix side in bytes, NTFS in UTF-16 units).
std::string CompanionOf(const std::string& target, std::string (*name_of)(const std::string&)) {
  return FolderPrefix(target) + Recode(name_of(ToUtf8(BaseOf(target))), CP_UTF8, CP_ACP);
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

// Creates a new temporary file of the document `target` beside it, with a name
// no other file has. Returns its handle, or INVALID_HANDLE_VALUE.
HANDLE CreateTemporary(const std::string& target, DWORD flags, std::string* temporary) {
  static unsigned counter = 0;
  const std::string start = CompanionOf(target, TemporaryPrefix);
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned long long seed = GetTickCount64() * 1000003ull + GetCurrentProcessId() * 7919ull +
                              (++counter) * 104729ull;
    *temporary = start;
    for (size_t i = 0; i < kTemporaryRandomLength; ++i) {
      *temporary += kRandomCharacters[seed % (sizeof kRandomCharacters - 1)];
      seed /= sizeof kRandomCharacters - 1;
    }
    HANDLE file = CreateFileA(temporary->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | flags, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

// Returns true when `name` is a file on disk: not a folder, device or pipe.
bool IsDiskFile(const std::string& name) {
  const DWORD attributes = GetFileAttributesA(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return false;
  }
  HANDLE file = CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool disk = GetFileType(file) == FILE_TYPE_DISK;
  CloseHandle(file);
  return disk;
}

}  // namespace

bool ReadWholeFile(const std::string& name, std::string* bytes) {
  HANDLE file = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = GetFileType(file) == FILE_TYPE_DISK;
  // One buffer of the whole size, not one after another as the bytes come in.
  LARGE_INTEGER size;
  if (ok && GetFileSizeEx(file, &size)) {
    if (static_cast<uint64_t>(size.QuadPart) > kLargestFileRead) {
      CloseHandle(file);
      SetLastError(ERROR_FILE_TOO_LARGE);
      return false;
    }
    bytes->reserve(bytes->size() + static_cast<size_t>(size.QuadPart) + kReadRoom);
  }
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

// The folders a recovery file may be in are the user's own on Windows.
bool IsOwnNonEmptyFile(const std::string& name) { return IsNonEmptyFile(name); }

uint64_t RegularFileSize(const std::string& name) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(name.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return 0;
  }
  return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool FileExists(const std::string& name) {
  return GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool ResolveLinks(const std::string& name, std::string* target, std::string* err) {
  *target = name;
  // The system follows the whole chain of links when it opens the file; Wine
  // shows the links of the Unix side only this way. A link whose target is
  // missing cannot be told from a missing file here: the save replaces it.
  HANDLE file = CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return true;
  char final_path[32768];
  const DWORD n = GetFinalPathNameByHandleA(file, final_path, sizeof final_path, VOLUME_NAME_DOS);
  const DWORD code = GetLastError();
  CloseHandle(file);
  if (n == 0 || n >= sizeof final_path) {
    *err = Reason(code);
    return false;
  }
  std::string path(final_path, n);
  if (path.compare(0, 8, "\\\\?\\UNC\\") == 0) {
    path = "\\\\" + path.substr(8);
  } else if (path.compare(0, 4, "\\\\?\\") == 0 && path.size() < MAX_PATH + 4) {
    path = path.substr(4);
  }
  char full[MAX_PATH];
  const DWORD m = GetFullPathNameA(name.c_str(), sizeof full, full, nullptr);
  // A name that is no link stays as it was given.
  if (m == 0 || m >= sizeof full || lstrcmpiA(full, path.c_str()) != 0) *target = path;
  return true;
}

bool CheckCanSave(const std::string& name, std::string* err) {
  std::string target;
  if (!ResolveLinks(name, &target, err)) return false;
  if (BaseOf(target).empty()) {
    *err = "it is not the name of a file";
    return false;
  }
  const DWORD attributes = GetFileAttributesA(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (!IsDiskFile(target)) {
      *err = "it is not a regular file";
      return false;
    }
    if (attributes & FILE_ATTRIBUTE_READONLY) {
      *err = "it may not be written (" + Reason(ERROR_ACCESS_DENIED) + ")";
      return false;
    }
  } else if (GetLastError() != ERROR_FILE_NOT_FOUND && GetLastError() != ERROR_PATH_NOT_FOUND) {
    *err = Reason();
    return false;
  }
  const std::string folder = FolderOf(target);
  const DWORD folder_attributes = GetFileAttributesA(folder.c_str());
  if (folder_attributes == INVALID_FILE_ATTRIBUTES ||
      !(folder_attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    *err = "its folder '" + folder + "' does not exist";
    return false;
  }
  // Access rules say little that a trial file does not say better.
  std::string trial;
  HANDLE file = CreateTemporary(target, FILE_FLAG_DELETE_ON_CLOSE, &trial);
  if (file == INVALID_HANDLE_VALUE) {
    *err = "its folder '" + folder + "' may not be written (" + Reason() + ")";
    return false;
  }
  CloseHandle(file);
  return true;
}

bool ReplaceFileContents(const std::string& name, const std::string& bytes,
                         std::string* err) {
  std::string target;
  if (!ResolveLinks(name, &target, err)) return false;
  const DWORD old_attributes = GetFileAttributesA(target.c_str());
  // A file the organiser made read-only is not replaced.
  if (old_attributes != INVALID_FILE_ATTRIBUTES && (old_attributes & FILE_ATTRIBUTE_READONLY)) {
    *err = Reason(ERROR_ACCESS_DENIED);
    return false;
  }
  std::string temporary;
  HANDLE file = CreateTemporary(target, 0, &temporary);
  if (file == INVALID_HANDLE_VALUE) {
    *err = Reason();
    return false;
  }
  bool ok = WriteAll(file, bytes) && FlushFileBuffers(file);
  if (!ok) *err = Reason();
  CloseHandle(file);
  // A plain rename over an existing file fails here; MoveFileEx replaces it,
  // and returns only once the move is on disk.
  if (ok && !MoveFileExA(temporary.c_str(), target.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ok = false;
    *err = Reason();
  }
  if (!ok) {
    DeleteFileA(temporary.c_str());
    return false;
  }
  if (old_attributes != INVALID_FILE_ATTRIBUTES) {
    SetFileAttributesA(target.c_str(), old_attributes);
  }
  return true;
}

bool WriteOutputFile(const std::string& name, const std::string& bytes, std::string* err) {
  const bool standard_output = NamesStandardOutput(name);
  if (!standard_output && (GetFileAttributesA(name.c_str()) == INVALID_FILE_ATTRIBUTES ||
                           IsDiskFile(name))) {
    return ReplaceFileContents(name, bytes, err);
  }
  // Standard output, or a device or pipe such as NUL, takes the bytes as they are.
  HANDLE file = standard_output ? GetStdHandle(STD_OUTPUT_HANDLE)
                                : CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                              nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    *err = Reason();
    return false;
  }
  if (standard_output) fflush(stdout);
  const bool ok = WriteAll(file, bytes);
  if (!ok) *err = Reason();
  if (!standard_output) CloseHandle(file);
  return ok;
}

bool NamesStandardOutput(const std::string& name) { return name == "-"; }

bool KeepUnderName(const std::string& name, const std::string& kept, bool* taken,
                   std::string* err) {
  *taken = false;
  std::string target;
  if (!ResolveLinks(name, &target, err)) return false;
  if (CreateHardLinkA(kept.c_str(), target.c_str(), nullptr)) return true;
  if (GetLastError() == ERROR_ALREADY_EXISTS || GetLastError() == ERROR_FILE_EXISTS) {
    *taken = true;
    return false;
  }
  return CopyToNewFile(target, kept, taken, err);
}

bool WriteNewFile(const std::string& name, const std::string& bytes, bool* taken,
                  std::string* err) {
  *taken = false;
  HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    *taken = code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS;
    *err = Reason(code);
    return false;
  }
  const bool ok = WriteAll(file, bytes) && FlushFileBuffers(file);
  if (!ok) *err = Reason();
  CloseHandle(file);
  if (!ok) DeleteFileA(name.c_str());
  return ok;
}

bool CopyToNewFile(const std::string& name, const std::string& copy, bool* taken,
                   std::string* err) {
  *taken = false;
  std::string bytes;
  if (!ReadWholeFile(name, &bytes)) {
    *err = Reason();
    return false;
  }
  return WriteNewFile(copy, bytes, taken, err);
}

bool LockDocument(const std::string& name, DocumentLock* lock, bool* held_elsewhere,
                  std::string* err) {
  *held_elsewhere = false;
  std::string target;
  if (!ResolveLinks(name, &target, err)) return false;
  // A file of its own: the document itself is replaced by a move, and a lock
  // on it would stay with the old file.
  const std::string file = CompanionOf(target, LockFileName);
  HANDLE handle = INVALID_HANDLE_VALUE;
  // The run before may be removing the file: it refuses to open until it is gone.
  for (int attempt = 0; attempt < 20 && handle == INVALID_HANDLE_VALUE; ++attempt) {
    if (attempt > 0) Sleep(25);
    handle = CreateFileA(file.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_ACCESS_DENIED) break;
  }
  if (handle == INVALID_HANDLE_VALUE) {
    *err = "its lock file '" + file + "' could not be made (" + Reason() + ")";
    return false;
  }
  OVERLAPPED whole = {};
  if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
    const DWORD code = GetLastError();
    *held_elsewhere = code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING;
    if (!*held_elsewhere) *err = Reason(code);
    CloseHandle(handle);
    return false;
  }
  lock->handle = reinterpret_cast<intptr_t>(handle);
  lock->file = file;
  return true;
}

void UnlockDocument(DocumentLock* lock) {
  if (lock->handle == -1) return;
  HANDLE handle = reinterpret_cast<HANDLE>(lock->handle);
  // Marked for removal while still held, so that no other run takes it.
  FILE_DISPOSITION_INFO remove = {TRUE};
  SetFileInformationByHandle(handle, FileDispositionInfo, &remove, sizeof remove);
  CloseHandle(handle);
  lock->handle = -1;
}

int RemoveLeftoverTemporaries(const std::string& name) {
  std::string target, err;
  if (!ResolveLinks(name, &target, &err)) return 0;
  const std::string prefix = FolderPrefix(target);
  const std::string base = ToUtf8(BaseOf(target));
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((CompanionOf(target, TemporaryPrefix) + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  int removed = 0;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
        !IsTemporaryOf(base, ToUtf8(found.cFileName))) {
      continue;
    }
    if (DeleteFileA((prefix + found.cFileName).c_str())) ++removed;
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return removed;
}
