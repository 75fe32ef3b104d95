// The recovery files of a document whose save failed.
#include "document/recovery_file.h"

#include <climits>
#include <cstdlib>
#include <iterator>

#include "platform/companion_names.h"
#include "platform/files.h"
#ifdef _WIN32
#include "platform/utf16.h"
#endif

namespace {

// Recovery files of one document in one folder, before the oldest must go.
constexpr int kMostRecoveryFiles = 20;

#ifdef _WIN32
constexpr char kSeparators[] = "/\\:";
constexpr char kSeparator[] = "\\";
constexpr const char* kHomeVariables[] = {"USERPROFILE"};
constexpr const char* kTemporaryVariables[] = {"TEMP", "TMP"};
constexpr char kTemporaryFolder[] = "C:\\Windows\\Temp";
#else
constexpr char kSeparators[] = "/";
constexpr char kSeparator[] = "/";
constexpr const char* kHomeVariables[] = {"HOME"};
constexpr const char* kTemporaryVariables[] = {"TMPDIR"};
constexpr char kTemporaryFolder[] = "/tmp";
#endif

std::string FolderPart(const std::string& name) {
  const size_t slash = name.find_last_of(kSeparators);
  return slash == std::string::npos ? "" : name.substr(0, slash + 1);
}

// The document's name made absolute, which tells its recovery files from those
// of a document of the same name in another folder.
std::string FullName(const std::string& name) {
#ifdef _WIN32
  // Wide, as the names are UTF-8: the narrow call reads them in the ANSI code page.
  wchar_t* full = _wfullpath(nullptr, Utf16(name).c_str(), 0);
  if (!full) return name;
  const std::string utf8 = Utf8(full);
  free(full);
  return utf8;
#else
  const std::string folder = FolderPart(name);
  char full[PATH_MAX];
  if (!realpath(folder.empty() ? "." : folder.c_str(), full)) return name;
  return std::string(full) + "/" + name.substr(folder.size());
#endif
}

std::string Variable(const char* const* names, size_t count) {
  for (size_t i = 0; i < count; ++i) {
#ifdef _WIN32
    // Wide, so that a user's folder in any language (C:\Users\Łukasz) is found:
    // the narrow environment holds it in the ANSI code page, best-fitted.
    const wchar_t* value = _wgetenv(Utf16(names[i]).c_str());
    if (value && *value) return Utf8(value);
#else
    const char* value = getenv(names[i]);
    if (value && *value) return value;
#endif
  }
  return "";
}

std::string InFolder(const std::string& folder, const std::string& entry) {
  const char last = folder.back();
  return std::string(kSeparators).find(last) != std::string::npos ? folder + entry
                                                                  : folder + kSeparator + entry;
}

// Every name a recovery file of `name` may have, in the order they are tried.
std::vector<std::string> Candidates(const std::string& name) {
  const std::string folder = FolderPart(name);
  const std::string base = name.substr(folder.size());
  const std::string tag = HashTag(FullName(name));
  std::vector<std::string> folders;
  const std::string home = Variable(kHomeVariables, std::size(kHomeVariables));
  if (!home.empty()) folders.push_back(home);
  const std::string temporary = Variable(kTemporaryVariables, std::size(kTemporaryVariables));
  folders.push_back(temporary.empty() ? kTemporaryFolder : temporary);
  std::vector<std::string> names;
  for (int number = 1; number <= kMostRecoveryFiles; ++number) {
    names.push_back(folder + RecoveryFileName(base, "", number));
  }
  for (const std::string& other : folders) {
    for (int number = 1; number <= kMostRecoveryFiles; ++number) {
      names.push_back(InFolder(other, RecoveryFileName(base, tag, number)));
    }
  }
  return names;
}

}  // namespace

bool KeepRecoveryFile(const std::string& name, const std::string& bytes, std::string* kept,
                      std::string* err) {
  *err = "every name for them is taken";
  for (const std::string& candidate : Candidates(name)) {
    bool taken = false;
    std::string why;
    if (WriteNewFile(candidate, bytes, &taken, &why)) {
      *kept = candidate;
      return true;
    }
    if (!taken) *err = why;
  }
  return false;
}

std::vector<std::string> FindRecoveryFiles(const std::string& name) {
  std::vector<std::string> found;
  for (const std::string& candidate : Candidates(name)) {
    // Another user's file of that name, in /tmp or a shared folder, is not ours
    // to offer as the organiser's answers.
    if (IsOwnNonEmptyFile(candidate)) found.push_back(candidate);
  }
  return found;
}
