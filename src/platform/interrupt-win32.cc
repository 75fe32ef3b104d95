// The end of a session on Windows: the console's events. Ctrl-C and Ctrl-Break
// abandon the run, nothing saved; the console window closed, a logoff or a
// shutdown end the input as a closed terminal does, and the run saves what it
// was given.
#include "platform/interrupt.h"

#include <windows.h>

#include <vector>

#include "platform/console_input.h"

namespace {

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
      const std::vector<INPUT_RECORD> enter = KeyRecords("\r");
      DWORD written = 0;
      WriteConsoleInputW(GetStdHandle(STD_INPUT_HANDLE), enter.data(),
                         static_cast<DWORD>(enter.size()), &written);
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
