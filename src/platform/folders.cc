// The parts of a name, the same on every system but for its separators.
#include "platform/folders.h"

std::string FolderPart(const std::string& name) {
  const size_t slash = name.find_last_of(kFolderSeparators);
  return slash == std::string::npos ? "" : name.substr(0, slash + 1);
}

std::string InFolder(const std::string& folder, const std::string& entry) {
  if (folder.empty()) return entry;
  const char last = folder.back();
  return std::string(kFolderSeparators).find(last) != std::string::npos
             ? folder + entry
             : folder + kFolderSeparator + entry;
}
