// The forms in which a name reaches Windows: the wide file calls take any path
// in the \\?\ form; the shell and the programs it starts know the usual one.
#ifndef RALLYPLAN_PLATFORM_SYSTEM_PATH_H_
#define RALLYPLAN_PLATFORM_SYSTEM_PATH_H_

#include <cstddef>
#include <string>

// The most UTF-16 units of a path in the usual form, its ending zero included
// (Windows's MAX_PATH).
constexpr size_t kMostUsualPath = 260;

// Returns the full path of `name` (UTF-8) for the wide file calls, in the form
// \\?\C:\... that no MAX_PATH limits; empty, with the system's error, when the
// name has none. Windows only.
std::wstring SystemPath(const std::string& name);

// Returns `path` (UTF-8) in the usual form when it is a \\?\ path that has one
// and what is left fits in kMostUsualPath: \\?\C:\x as C:\x, \\?\UNC\host\share\x
// as \\host\share\x. Any other path (too long, a volume's \\?\Volume{...}, one
// not in the \\?\ form) is returned as it is.
std::string UsualPath(const std::string& path);

#endif  // RALLYPLAN_PLATFORM_SYSTEM_PATH_H_
