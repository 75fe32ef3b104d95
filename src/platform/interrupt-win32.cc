// The end of a session on Windows: the console's events. Ctrl-C and Ctrl-Break
// abandon the run, nothing saved; the console window closed, a logoff or a
// shutdown end the input as a closed terminal does, and the run saves what it
// was given.
#include "platform/interrupt.h"

#include <windows.h>

#include "platform/console_keys-win32.h"

namespace {

// The exit status of a run that Ctrl-C or Ctrl-Break ended (STATUS_CONTROL_C_EXIT),
// the same as the system's own handling gives.
constexpr UINT kInterruptedStatus = 0xC000013A;

// The thread that asks the questions, whose waiting read the close events end.
HANDLE g_main_thread = nullptr;

// Runs on a thread of its own that the system starts for the event.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      AbandonRun();
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: {
      RequestEndOfInput();
      // An Enter wakes the read that waits for an answer; it then sees the flag.
      unsigned long error = 0;
      WriteConsoleKeys("\r", &error);
      // And, should the console no longer take input, the read itself is
      // cancelled; the flag, set first, tells that from Ctrl-C.
      if (g_main_thread) CancelSynchronousIo(g_main_thread);
      // The system ends the process as soon as this returns: the run ends it
      // itself once saved, within the few seconds the system grants.
      Sleep(INFINITE);
      return TRUE;
    }
  }
  return FALSE;
}

}  // namespace

void EndInputWhenSessionEnds() {
  g_main_thread = OpenThread(THREAD_TERMINATE, FALSE, GetCurrentThreadId());
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void AbandonRun() {
  // A save under way is either done or not begun: the document is the old one
  // or the new one, whole; a temporary file left is removed by the next run.
  TerminateProcess(GetCurrentProcess(), kInterruptedStatus);
  ExitProcess(kInterruptedStatus);
}
