// The shell's open action, which shows the saved document in the viewer for its type.
// On Windows it is the real ShellExecuteA; elsewhere a stand-in of ours.
#ifndef RALLYPLAN_PLATFORM_SHELL_OPEN_H_
#define RALLYPLAN_PLATFORM_SHELL_OPEN_H_

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#else
typedef void* HWND;
typedef void* HINSTANCE;
constexpr int SW_SHOWNORMAL = 1;

// Starts `xdg-open` from PATH with `file` as its one argument (behind "./" when
// it begins with '-'), for the "open" operation; no shell, not waited for. Returns a value above 32 when it started.
HINSTANCE ShellExecuteA(HWND owner, const char* operation, const char* file,
                        const char* parameters, const char* directory, int show);
#endif

#endif  // RALLYPLAN_PLATFORM_SHELL_OPEN_H_
