// The viewer on POSIX: xdg-open, started without a shell.
#include "platform/viewer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>

extern char** environ;

bool OpenInViewer(const std::string& path) {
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
  std::string name = !path.empty() && path[0] == '-' ? "./" + path : path;
  char* argv[] = {program, &name[0], nullptr};
  pid_t pid;
  const int err = posix_spawnp(&pid, program, &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return err == 0;
}
