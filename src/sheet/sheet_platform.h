// The parts of rallyplan-sheet that differ between platforms: whether two names
// are one file, and whether a name is there at all.
#ifndef RALLYPLAN_SHEET_SHEET_PLATFORM_H_
#define RALLYPLAN_SHEET_SHEET_PLATFORM_H_

#include <string>

// Returns true when both names exist and are the same file (links followed).
bool SameFile(const std::string& a, const std::string& b);

// Returns true when something of that name exists (a file, a folder, a link).
bool PathExists(const std::string& name);

#endif  // RALLYPLAN_SHEET_SHEET_PLATFORM_H_
