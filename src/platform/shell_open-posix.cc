// Stand-in for the Windows shell's open action: xdg-open, started without a shell.
#include "platform/shell_open.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>

#include <cstdint>
#include <cstring>
#include <string>

extern char** environ;

HINSTANCE ShellExecuteA(HWND, const char* operation, const char* file, const char*,
                        const char*, int) {
  if (!operation || strcmp(operation, "open") != 0 || !file) {
    return reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(2));
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The viewer is a program of its own: keep it off our terminal.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // The viewer gets the signals as programs expect them, not our ignored SIGPIPE.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t default_signals;
  sigemptyset(&default_signals);
  sigaddset(&default_signals, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &default_signals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  char program[] = "xdg-open";
  // A name that begins with '-' would be read as an option.
  std::string name = file[0] == '-' ? std::string("./") + file : file;
  char* argv[] = {program, &name[0], nullptr};
  pid_t pid;
  const int err = posix_spawnp(&pid, program, &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(err == 0 ? 42 : 2));
}
