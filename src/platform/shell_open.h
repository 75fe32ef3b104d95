// The shell's open action, which shows the saved document in the viewer for its type.
// On Windows it is the real ShellExecuteW; elsewhere a stand-in of ours.
#ifndef RALLYPLAN_PLATFORM_SHELL_OPEN_H_
#define RALLYPLAN_PLATFORM_SHELL_OPEN_H_

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>

// ShellExecuteW with the texts given in UTF-8, so that a name in any language
// reaches the viewer whole.
HINSTANCE ShellExecuteUtf8(HWND owner, const char* operation, const char* file,
                           const char* parameters, const char* directory, int show);
#else
typedef void* HWND;
typedef void* HINSTANCE;
constexpr int SW_SHOWNORMAL = 1;

// Starts `xdg-open` from PATH with `file` as its one argument (behind "./" when
// it begins with '-'), for the "open" operation; no shell, not waited for. Returns a value above 32 when it started.
HINSTANCE ShellExecuteA(HWND owner, const char* operation, const char* file,
                        const char* parameters, const char* directory, int show);

// The names are bytes here, UTF-8 as on every POSIX system we run on.
inline HINSTANCE ShellExecuteUtf8(HWND owner, const char* operation, const char* file,
                                  const char* parameters, const char* directory, int show) {
  return ShellExecuteA(owner, operation, file, parameters, directory, show);
}
#endif

#endif  // RALLYPLAN_PLATFORM_SHELL_OPEN_H_
