// Folders and names on POSIX.
#include "platform/folders.h"

#include <climits>
#include <cstdlib>

const char kFolderSeparators[] = "/";
const char kFolderSeparator[] = "/";
const char kNoInputDevice[] = "/dev/null";

namespace {

// Returns the value of the environment variable `name`, empty when it is unset or empty.
std::string Variable(const char* name) {
  const char* value = getenv(name);
  return value && *value ? value : "";
}

}  // namespace

std::string AbsoluteName(const std::string& name) {
  const std::string folder = FolderPart(name);
  char full[PATH_MAX];
  if (!realpath(folder.empty() ? "." : folder.c_str(), full)) return name;
  return std::string(full) + "/" + name.substr(folder.size());
}

std::string HomeFolder() { return Variable("HOME"); }

std::string TemporaryFolder() {
  const std::string folder = Variable("TMPDIR");
  return folder.empty() ? "/tmp" : folder;
}
