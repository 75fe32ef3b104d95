// The form in which a name reaches the wide file calls of Windows.
#ifndef RALLYPLAN_PLATFORM_SYSTEM_PATH_H_
#define RALLYPLAN_PLATFORM_SYSTEM_PATH_H_

#include <string>

// Returns the full path of `name` (UTF-8) for the wide file calls, in the form
// \\?\C:\... that no MAX_PATH limits; empty, with the system's error, when the
// name has none.
std::wstring SystemPath(const std::string& name);

#endif  // RALLYPLAN_PLATFORM_SYSTEM_PATH_H_
