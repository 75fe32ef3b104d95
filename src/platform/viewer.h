// Showing a file in the viewer the desktop has for its type: the shell's open
// action on Windows, xdg-open elsewhere.
#ifndef RALLYPLAN_PLATFORM_VIEWER_H_
#define RALLYPLAN_PLATFORM_VIEWER_H_

#include <string>

// Hands `path` (UTF-8) to the viewer as one argument, never through a shell, and
// does not wait for it. Returns false when no viewer could be started (on
// Windows, too when the path has no form within MAX_PATH, which the shell needs).
bool OpenInViewer(const std::string& path);

#endif  // RALLYPLAN_PLATFORM_VIEWER_H_
