// The recovery files of a document whose save failed.
#include "document/recovery_file.h"

#include "platform/companion_names.h"
#include "platform/files.h"
#include "platform/folders.h"

namespace {

// Recovery files of one document in one folder, before the oldest must go.
constexpr int kMostRecoveryFiles = 20;

// Every name a recovery file of `name` may have, in the order they are tried.
std::vector<std::string> Candidates(const std::string& name) {
  const std::string folder = FolderPart(name);
  const std::string base = name.substr(folder.size());
  // The absolute name tells the recovery files of this document from those of
  // a document of the same name in another folder.
  const std::string tag = HashTag(AbsoluteName(name));
  std::vector<std::string> folders;
  const std::string home = HomeFolder();
  if (!home.empty()) folders.push_back(home);
  folders.push_back(TemporaryFolder());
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
