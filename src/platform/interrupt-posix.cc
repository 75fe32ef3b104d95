// The end of a session on POSIX: SIGHUP (the terminal closed) and SIGTERM (a
// shutdown) end the input; the run then saves on its main path.
#include "platform/interrupt.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace {

// /dev/null, put in the place of piped input when the session ends, so that a
// read that was about to wait ends at once.
int g_no_input = -1;

void OnSessionEnd(int) {
  const int saved_errno = errno;
  RequestEndOfInput();
  if (g_no_input >= 0) dup2(g_no_input, STDIN_FILENO);
  errno = saved_errno;
}

}  // namespace

void EndInputWhenSessionEnds() {
  // A terminal is woken by the line editor's own wait (console_input-posix.cc);
  // its line settings must stay reachable through standard input.
  if (!isatty(STDIN_FILENO)) g_no_input = open("/dev/null", O_RDONLY | O_CLOEXEC);
  struct sigaction action = {};
  action.sa_handler = OnSessionEnd;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a read that waits for an answer returns at once.
  action.sa_flags = 0;
  for (const int signal_number : {SIGHUP, SIGTERM}) {
    struct sigaction before;
    // A signal ignored when the program started (nohup) stays ignored.
    if (sigaction(signal_number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(signal_number, &action, nullptr);
  }
}

void AbandonRun() {
  // Ctrl-C's own end, whatever handler the line editor left in place.
  signal(SIGINT, SIG_DFL);
  raise(SIGINT);
  _exit(128 + SIGINT);
}
