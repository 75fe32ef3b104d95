// rallyplan-sheet's file checks on Linux.
#include "sheet/sheet_platform.h"

#include <sys/stat.h>

// Compares files by device and inode through stat, which follows links; PathExists uses lstat, so
// a dangling link still exists.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool PathExists(const std::string& name) {
  struct stat st;
  return lstat(name.c_str(), &st) == 0;
}
