// File operations on Windows. Owners do not apply here: a new file takes the
// folder's access rules, as the old one did; its attributes are kept. Names are
// UTF-8 inside the program and reach the system as UTF-16, whole and in the
// \\?\ form, so that neither the code page nor MAX_PATH limits them.
#include "platform/files.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "platform/companion_names.h"
#include "platform/system_path.h"
#include "platform/utf16.h"

namespace {

constexpr char kRandomCharacters[] =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// The longest name of one file and the longest path, in UTF-16 units.
constexpr size_t kLongestName = 255;
constexpr size_t kLongestPath = 32767;
constexpr wchar_t kLongPrefix[] = L"\\\\?\\";
constexpr wchar_t kLongUncPrefix[] = L"\\\\?\\UNC\\";
constexpr wchar_t kDevicePrefix[] = L"\\\\.\\";
// What a file we open lets other programs do with it meanwhile: everything, so
// that a file another program holds open, writing it or not, can still be read.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// Why a folder, device or pipe is not read as a file.
constexpr char kNotRegular[] = "not a regular file";

std::string Reason(DWORD code = GetLastError()) {
  wchar_t text[512];
  DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           code, 0, text, sizeof text / sizeof text[0], nullptr);
  while (n > 0 && (text[n - 1] == L'\n' || text[n - 1] == L'\r' || text[n - 1] == L'.')) --n;
  if (n == 0) return "error " + std::to_string(code);
  return Utf8(std::wstring_view(text, n));
}

bool StartsWith(const std::wstring& text, const wchar_t* start) {
  return text.compare(0, wcslen(start), start) == 0;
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

// The same split of a full wide path: its folder, without the last separator
// unless that is a root, and its last part.
std::wstring FolderOfPath(const std::wstring& path) {
  const size_t slash = path.find_last_of(L'\\');
  if (slash == std::wstring::npos) return path;
  std::wstring folder = path.substr(0, slash);
  if (!folder.empty() && folder.back() == L':') folder += L'\\';
  return folder;
}

std::wstring BaseOfPath(const std::wstring& path) {
  const size_t slash = path.find_last_of(L'\\');
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

HANDLE OpenExisting(const std::wstring& path, DWORD access = 0) {
  return CreateFileW(path.c_str(), access, kShareAll, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// Puts the final path of the open `file` into *path, in the \\?\ form: links
// followed, short names made long, each name in the case it is stored in.
bool FinalPathOf(HANDLE file, std::wstring* path) {
  // The longest path there is: a smaller buffer and a second call would do,
  // but Wine then reports ERROR_MORE_DATA instead of the size.
  std::wstring final_path(kLongestPath + 1, L'\0');
  const DWORD n =
      GetFinalPathNameByHandleW(file, &final_path[0], static_cast<DWORD>(final_path.size()),
                                FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (n == 0 || n >= final_path.size()) return false;
  final_path.resize(n);
  *path = final_path;
  return true;
}

// The one path of the file a save of `name` writes, for the system's calls and
// for the names of its lock and temporary files: the final path of the file
// when it is there; otherwise the final path of its folder (when that is there)
// and the file's own name. So every form of one name (another case, a short
// name, trailing dots or blanks, the \\?\ form) comes to the same path. Returns
// false with the reason in *err.
bool CanonicalPath(const std::string& name, std::wstring* path, std::string* err) {
  const std::wstring full = SystemPath(name);
  if (full.empty()) {
    *err = Reason();
    return false;
  }
  *path = full;
  HANDLE file = OpenExisting(full);
  if (file == INVALID_HANDLE_VALUE) {
    HANDLE folder = OpenExisting(FolderOfPath(full));
    if (folder == INVALID_HANDLE_VALUE) return true;
    std::wstring folder_path;
    if (FinalPathOf(folder, &folder_path)) {
      if (!folder_path.empty() && folder_path.back() == L'\\') folder_path.pop_back();
      *path = folder_path + L"\\" + BaseOfPath(full);
    }
    CloseHandle(folder);
    return true;
  }
  bool ok = FinalPathOf(file, path);
  CloseHandle(file);
  if (!ok) {
    // Wine gives no final path past MAX_PATH; the long form of each name is
    // the same file, the case aside, which names differing in it share here.
    std::wstring long_path(kLongestPath + 1, L'\0');
    const DWORD n =
        GetLongPathNameW(full.c_str(), &long_path[0], static_cast<DWORD>(long_path.size()));
    ok = n > 0 && n < long_path.size();
    if (ok) {
      long_path.resize(n);
      *path = long_path;
    } else {
      *err = Reason();
    }
  }
  return ok;
}

// The path as the user would write it: without the \\?\ form where no limit
// asks for it.
std::string ShownPath(const std::wstring& path) { return UsualPath(Utf8(path)); }

// The temporary or lock file of the file at `path` that `name_of` names, in
// its folder. Names are measured in UTF-8, the longest form any of our file
// systems limits (Wine's Unix side in bytes, NTFS in UTF-16 units).
std::wstring CompanionOf(const std::wstring& path, std::string (*name_of)(const std::string&)) {
  std::wstring folder = FolderOfPath(path);
  if (folder.back() != L'\\') folder += L'\\';
  return folder + Utf16(name_of(Utf8(BaseOfPath(path))));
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

// Creates a new temporary file of the file at `path` beside it, with a name no
// other file has. Returns its handle, or INVALID_HANDLE_VALUE.
HANDLE CreateTemporary(const std::wstring& path, DWORD flags, std::wstring* temporary) {
  static unsigned counter = 0;
  const std::wstring start = CompanionOf(path, TemporaryPrefix);
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned long long seed =
        GetTickCount64() * 1000003ull + GetCurrentProcessId() * 7919ull + (++counter) * 104729ull;
    *temporary = start;
    for (size_t i = 0; i < kTemporaryRandomLength; ++i) {
      *temporary += static_cast<wchar_t>(kRandomCharacters[seed % (sizeof kRandomCharacters - 1)]);
      seed /= sizeof kRandomCharacters - 1;
    }
    HANDLE file = CreateFileW(temporary->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | flags, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

// Returns true when `path` is a file on disk: not a folder, device or pipe.
bool IsDiskFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return false;
  }
  HANDLE file = CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool disk = GetFileType(file) == FILE_TYPE_DISK;
  CloseHandle(file);
  return disk;
}

bool Attributes(const std::string& name, WIN32_FILE_ATTRIBUTE_DATA* data) {
  const std::wstring path = SystemPath(name);
  return !path.empty() && GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, data);
}

// The volume and index of the file `name` leads to, which two names of one file share.
bool FileIdentity(const std::string& name, BY_HANDLE_FILE_INFORMATION* info) {
  const std::wstring path = SystemPath(name);
  if (path.empty()) return false;
  HANDLE file = OpenExisting(path);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool ok = GetFileInformationByHandle(file, info) != 0;
  CloseHandle(file);
  return ok;
}

// Says why a name cannot be saved because of its length alone, or returns false.
bool TooLong(const std::wstring& path, std::string* err) {
  const size_t name_length = BaseOfPath(path).size();
  if (name_length > kLongestName) {
    *err = "its name is too long: " + std::to_string(name_length) +
           " characters, where a file name may have " + std::to_string(kLongestName);
    return true;
  }
  // Room for the longest of the names of the lock and temporary files.
  const size_t longest = CompanionOf(path, TemporaryPrefix).size() + kTemporaryRandomLength;
  if (std::max(path.size(), longest) > kLongestPath) {
    *err = "its path is too long: a path may have " + std::to_string(kLongestPath) + " characters";
    return true;
  }
  return false;
}

// Puts `temporary` in the place of the existing file `path` with ReplaceFileW,
// which gives it the old file's security descriptor (its ACL), attributes and
// creation time, as a rename would not. Returns false with the reason in *err.
bool ReplaceOldFile(const std::wstring& path, const std::wstring& temporary, std::string* err) {
  if (ReplaceFileW(path.c_str(), temporary.c_str(), nullptr,
                   REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr,
                   nullptr)) {
    return true;
  }
  const DWORD code = GetLastError();
  // The old file is gone and the new one still under its temporary name: move it.
  if ((code == ERROR_UNABLE_TO_MOVE_REPLACEMENT || code == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) &&
      MoveFileExW(temporary.c_str(), path.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  *err = Reason(code);
  return false;
}

}  // namespace

// GetFullPathNameW makes the name whole as the system would: / becomes \, .
// and .. are worked out, and the trailing dots and blanks that every file call
// drops are dropped. Then the \\?\ form, which takes a path as it stands, of any
// length. A name given in that form is taken as it is, a device (\\.\) stays a
// device.
std::wstring SystemPath(const std::string& name) {
  const std::wstring wide = Utf16(name);
  if (wide.empty()) {
    SetLastError(ERROR_INVALID_NAME);
    return wide;
  }
  if (StartsWith(wide, kLongPrefix)) return wide;
  DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return std::wstring();
  std::wstring full(size, L'\0');
  size = GetFullPathNameW(wide.c_str(), size, &full[0], nullptr);
  if (size == 0 || size >= full.size()) return std::wstring();
  full.resize(size);
  if (StartsWith(full, kDevicePrefix)) return full;
  if (full.compare(0, 2, L"\\\\") == 0) return kLongUncPrefix + full.substr(2);
  return kLongPrefix + full;
}

bool ReadWholeFile(const std::string& name, std::string* bytes, uint64_t most, std::string* err) {
  std::string ignored;
  if (!err) err = &ignored;
  const std::wstring path = SystemPath(name);
  if (path.empty()) {
    *err = Reason();
    return false;
  }
  // A spreadsheet or an editor holds the file it has open for writing, and lets
  // others read it only when they let it go on writing: every sharing, then.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    *err = Reason();
    return false;
  }
  bool ok = GetFileType(file) == FILE_TYPE_DISK;
  if (!ok) *err = kNotRegular;
  // One buffer of the whole size, not one after another as the bytes come in.
  LARGE_INTEGER size;
  if (ok && GetFileSizeEx(file, &size)) {
    if (static_cast<uint64_t>(size.QuadPart) > most) {
      CloseHandle(file);
      *err = Reason(ERROR_FILE_TOO_LARGE);
      SetLastError(ERROR_FILE_TOO_LARGE);
      return false;
    }
    bytes->reserve(bytes->size() + static_cast<size_t>(size.QuadPart) + kReadRoom);
  }
  char buffer[65536];
  // The size was looked at before: a file growing since then stops at one byte past.
  uint64_t left = most + 1;
  while (ok) {
    const DWORD want = left < sizeof buffer ? static_cast<DWORD>(left) : sizeof buffer;
    DWORD n = 0;
    if (!ReadFile(file, buffer, want, &n, nullptr)) {
      ok = false;
      *err = Reason();
    }
    if (n == 0) break;
    bytes->append(buffer, n);
    left -= n;
    if (left == 0) {
      ok = false;
      *err = Reason(ERROR_FILE_TOO_LARGE);
      SetLastError(ERROR_FILE_TOO_LARGE);
    }
  }
  CloseHandle(file);
  return ok;
}

bool IsNonEmptyFile(const std::string& name) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!Attributes(name, &data)) return false;
  return !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
         (data.nFileSizeLow != 0 || data.nFileSizeHigh != 0);
}

// The folders a recovery file may be in are the user's own on Windows.
bool IsOwnNonEmptyFile(const std::string& name) { return IsNonEmptyFile(name); }

uint64_t RegularFileSize(const std::string& name) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!Attributes(name, &data) || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return 0;
  return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool FileExists(const std::string& name) {
  const std::wstring path = SystemPath(name);
  return !path.empty() && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool SameFile(const std::string& a, const std::string& b) {
  BY_HANDLE_FILE_INFORMATION ia, ib;
  if (!FileIdentity(a, &ia) || !FileIdentity(b, &ib)) return false;
  return ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
         ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

const std::string* InputAtOutput(const std::string& output,
                                 const std::vector<std::string>& inputs) {
  BY_HANDLE_FILE_INFORMATION out;
  bool there = false;
  if (NamesStandardOutput(output)) {
    HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
    there = handle != INVALID_HANDLE_VALUE && handle != nullptr &&
            GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &out);
  } else {
    const std::wstring path = SystemPath(output);
    there = !path.empty() && IsDiskFile(path) && FileIdentity(output, &out);
  }
  for (const std::string& input : inputs) {
    if (input.empty()) continue;
    if (input == output) return &input;
    BY_HANDLE_FILE_INFORMATION in;
    if (there && FileIdentity(input, &in) && in.dwVolumeSerialNumber == out.dwVolumeSerialNumber &&
        in.nFileIndexHigh == out.nFileIndexHigh && in.nFileIndexLow == out.nFileIndexLow) {
      return &input;
    }
  }
  return nullptr;
}

bool ResolveLinks(const std::string& name, std::string* target, std::string* err) {
  *target = name;
  // The system follows the whole chain of links when it opens the file; Wine
  // shows the links of the Unix side only this way. A link whose target is
  // missing cannot be told from a missing file here: the save replaces it.
  const std::wstring full = SystemPath(name);
  if (full.empty()) return true;
  if (GetFileAttributesW(full.c_str()) == INVALID_FILE_ATTRIBUTES) return true;
  std::wstring final_path;
  if (!CanonicalPath(name, &final_path, err)) return false;
  // A name that is no link stays as it was given.
  if (CompareStringOrdinal(full.data(), static_cast<int>(full.size()), final_path.data(),
                           static_cast<int>(final_path.size()), TRUE) != CSTR_EQUAL) {
    *target = ShownPath(final_path);
  }
  return true;
}

bool CheckCanSave(const std::string& name, std::string* err) {
  std::string target;
  std::wstring path;
  if (!ResolveLinks(name, &target, err) || !CanonicalPath(name, &path, err)) return false;
  if (BaseOf(target).empty() || BaseOfPath(path).empty()) {
    *err = "it is not the name of a file";
    return false;
  }
  if (TooLong(path, err)) return false;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (!IsDiskFile(path)) {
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
  const DWORD folder_attributes = GetFileAttributesW(FolderOfPath(path).c_str());
  if (folder_attributes == INVALID_FILE_ATTRIBUTES ||
      !(folder_attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    *err = "its folder '" + folder + "' does not exist";
    return false;
  }
  // Access rules say little that a trial file does not say better.
  std::wstring trial;
  HANDLE file = CreateTemporary(path, FILE_FLAG_DELETE_ON_CLOSE, &trial);
  if (file == INVALID_HANDLE_VALUE) {
    *err = "its folder '" + folder + "' may not be written (" + Reason() + ")";
    return false;
  }
  CloseHandle(file);
  return true;
}

bool ReplaceFileContents(const std::string& name, const std::string& bytes, std::string* err) {
  std::wstring path;
  if (!CanonicalPath(name, &path, err)) return false;
  if (TooLong(path, err)) return false;
  const DWORD old_attributes = GetFileAttributesW(path.c_str());
  // Never a file put in the place of a folder, which ReplaceFileW would do.
  if (old_attributes != INVALID_FILE_ATTRIBUTES && (old_attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    *err = "it is not a regular file";
    return false;
  }
  // A file the organiser made read-only is not replaced.
  if (old_attributes != INVALID_FILE_ATTRIBUTES && (old_attributes & FILE_ATTRIBUTE_READONLY)) {
    *err = Reason(ERROR_ACCESS_DENIED);
    return false;
  }
  std::wstring temporary;
  HANDLE file = CreateTemporary(path, 0, &temporary);
  if (file == INVALID_HANDLE_VALUE) {
    *err = Reason();
    return false;
  }
  bool ok = WriteAll(file, bytes) && FlushFileBuffers(file);
  if (!ok) *err = Reason();
  CloseHandle(file);
  if (ok && old_attributes != INVALID_FILE_ATTRIBUTES) {
    ok = ReplaceOldFile(path, temporary, err);
  } else if (ok && !MoveFileExW(temporary.c_str(), path.c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    // No file there yet: MoveFileEx returns only once the move is on disk.
    ok = false;
    *err = Reason();
  }
  if (!ok) {
    DeleteFileW(temporary.c_str());
    return false;
  }
  if (old_attributes != INVALID_FILE_ATTRIBUTES) SetFileAttributesW(path.c_str(), old_attributes);
  return true;
}

// A new file takes the folder's access rules here, as the document did; the
// document's own rules are not copied onto it.
bool ReplaceFileBeside(const std::string& name, const std::string& bytes, const std::string&,
                       std::string* err) {
  return ReplaceFileContents(name, bytes, err);
}

bool WriteOutputFile(const std::string& name, const std::string& bytes, const std::string& document,
                     std::string* err) {
  const bool standard_output = NamesStandardOutput(name);
  const std::wstring path = standard_output ? std::wstring() : SystemPath(name);
  if (!standard_output &&
      (path.empty() || GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES ||
       IsDiskFile(path))) {
    return ReplaceFileBeside(name, bytes, document, err);
  }
  // Standard output, or a device or pipe such as NUL, takes the bytes as they are.
  HANDLE file = standard_output
                    ? GetStdHandle(STD_OUTPUT_HANDLE)
                    : CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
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
  std::wstring path;
  if (!CanonicalPath(name, &path, err)) return false;
  const std::wstring kept_path = SystemPath(kept);
  if (kept_path.empty()) {
    *err = Reason();
    return false;
  }
  if (CreateHardLinkW(kept_path.c_str(), path.c_str(), nullptr)) return true;
  if (GetLastError() == ERROR_ALREADY_EXISTS || GetLastError() == ERROR_FILE_EXISTS) {
    *taken = true;
    return false;
  }
  return CopyToNewFile(Utf8(path), kept, taken, err);
}

bool WriteNewFile(const std::string& name, const std::string& bytes, bool* taken,
                  std::string* err) {
  *taken = false;
  const std::wstring path = SystemPath(name);
  HANDLE file = path.empty() ? INVALID_HANDLE_VALUE
                             : CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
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
  if (!ok) DeleteFileW(path.c_str());
  return ok;
}

bool CopyToNewFile(const std::string& name, const std::string& copy, bool* taken,
                   std::string* err) {
  *taken = false;
  std::string bytes;
  if (!ReadWholeFile(name, &bytes, kLargestFileRead, err)) return false;
  return WriteNewFile(copy, bytes, taken, err);
}

bool RemoveFile(const std::string& name) {
  const std::wstring path = SystemPath(name);
  return !path.empty() && DeleteFileW(path.c_str());
}

bool LockDocument(const std::string& name, DocumentLock* lock, bool* held_elsewhere,
                  std::string* err) {
  *held_elsewhere = false;
  std::wstring path;
  if (!CanonicalPath(name, &path, err)) return false;
  // A file of its own: the document itself is replaced by a move, and a lock
  // on it would stay with the old file. Named after the one path of the
  // document, so that every form of its name meets the same lock.
  const std::wstring file = CompanionOf(path, LockFileName);
  HANDLE handle = INVALID_HANDLE_VALUE;
  // The run before may be removing the file: it refuses to open until it is gone.
  for (int attempt = 0; attempt < 20 && handle == INVALID_HANDLE_VALUE; ++attempt) {
    if (attempt > 0) Sleep(25);
    handle = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, kShareAll, nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_ACCESS_DENIED) break;
  }
  if (handle == INVALID_HANDLE_VALUE) {
    *err = "its lock file '" + ShownPath(file) + "' could not be made (" + Reason() + ")";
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
  // A name the file system cannot hold (too long for it in its own measure,
  // as Wine's Unix side counts bytes) is found now, before anything is asked;
  // with the lock held no run of ours is saving the document meanwhile.
  if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
    HANDLE trial = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (trial == INVALID_HANDLE_VALUE) {
      const DWORD code = GetLastError();
      // Wine reports a name past the 255 bytes of its Unix side as not found.
      const bool too_long =
          code == ERROR_FILENAME_EXCED_RANGE ||
          (code == ERROR_FILE_NOT_FOUND && Utf8(BaseOfPath(path)).size() > kLongestName);
      *err = too_long ? "its name is too long for the file system"
                      : "it cannot be made (" + Reason(code) + ")";
      lock->handle = reinterpret_cast<intptr_t>(handle);
      UnlockDocument(lock);
      return false;
    }
    CloseHandle(trial);
  }
  lock->handle = reinterpret_cast<intptr_t>(handle);
  lock->file = ShownPath(file);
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
  std::wstring path;
  std::string err;
  if (!CanonicalPath(name, &path, &err)) return 0;
  std::wstring folder = FolderOfPath(path);
  if (folder.back() != L'\\') folder += L'\\';
  const std::string base = Utf8(BaseOfPath(path));
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((CompanionOf(path, TemporaryPrefix) + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  int removed = 0;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
        !IsTemporaryOf(base, Utf8(found.cFileName))) {
      continue;
    }
    if (DeleteFileW((folder + found.cFileName).c_str())) ++removed;
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return removed;
}

namespace {

// Opens the file `name` as an append writes it: others may read it meanwhile,
// never write it. Returns the file, or INVALID_HANDLE_VALUE with the reason in
// *err.
HANDLE OpenToAppend(const std::string& name, std::string* err) {
  const std::wstring path = SystemPath(name);
  HANDLE file = path.empty() ? INVALID_HANDLE_VALUE
                             : CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) *err = Reason();
  return file;
}

}  // namespace

bool CheckCanAppend(const std::string& name, std::string* err) {
  // Opening for writing changes no time: only a write does.
  HANDLE file = OpenToAppend(name, err);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

bool AppendToFile(const std::string& name, const std::string& bytes, std::string* err) {
  HANDLE file = OpenToAppend(name, err);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size = {}, end = {};
  bool ok = GetFileSizeEx(file, &size) && SetFilePointerEx(file, end, nullptr, FILE_END);
  if (ok && !(WriteAll(file, bytes) && FlushFileBuffers(file))) {
    ok = false;
    *err = Reason();
    // Never a part of the bytes left behind: the file as it was.
    if (SetFilePointerEx(file, size, nullptr, FILE_BEGIN) && SetEndOfFile(file)) {
      FlushFileBuffers(file);
    }
  } else if (!ok) {
    *err = Reason();
  }
  CloseHandle(file);
  return ok;
}
