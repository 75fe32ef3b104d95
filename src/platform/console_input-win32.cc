// The console on Windows: the real console calls pre-type the value, and the
// console's own line editing edits it. Text crosses the console as UTF-16
// (WriteConsoleInputW, ReadConsoleW), so the console's code page plays no part;
// piped input is read as bytes, in text mode.
#include "platform/console_input.h"

#include <windows.h>

#include "platform/console_keys-win32.h"
#include "platform/interrupt.h"
#include "platform/utf16.h"

const char kEndOfInputHelp[] =
    "Ctrl-Z then Enter keeps every remaining value and saves. Ctrl-C abandons the\n"
    "run and leaves the file as it was.\n";

namespace {

// Ctrl-Z, which ends input at the start of a line as in text mode.
constexpr wchar_t kEndOfInput = 0x1A;

// Reads one line from the console as UTF-8, without its line end. Returns false
// when input ended before the line; *ends_input true when a Ctrl-Z behind text
// ended it.
bool ReadConsoleUtf16Line(HANDLE console, std::string* line, bool* ends_input) {
  line->clear();
  if (EndOfInputRequested()) return false;
  std::wstring wide;
  wchar_t buffer[512];
  for (;;) {
    DWORD n = 0;
    SetLastError(0);
    const BOOL ok = ReadConsoleW(console, buffer, sizeof buffer / sizeof buffer[0], &n, nullptr);
    // The console was closed: the Enter that woke the read is no answer.
    if (EndOfInputRequested()) return false;
    if (ok && n > 0) {
      wide.append(buffer, n);
      if (wide.back() == L'\n') break;
      continue;
    }
    // Ctrl-C ends the read with nothing read; the console's handler of the
    // event may not have run yet, or at all (Wine calls none).
    if (GetLastError() == ERROR_OPERATION_ABORTED || (ok && n == 0)) AbandonRun();
    if (wide.empty()) return false;
    break;
  }
  const size_t end_of_input = wide.find(kEndOfInput);
  if (end_of_input != std::wstring::npos) {
    if (end_of_input == 0) return false;
    wide.erase(end_of_input);
    *ends_input = true;
  }
  while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r')) wide.pop_back();
  *line = Utf8(wide);
  return true;
}

}  // namespace

bool IsTerminalInput(FILE* in) {
  if (in != stdin) return false;
  HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

// The console call is made whatever the input, so that its own error is the one shown.
bool TypeAheadOnTerminal(bool, const std::string& text, unsigned long* error) {
  return WriteConsoleKeys(text, error);
}

// The console's own line editing has edited the line by the time it is read.
bool ReadTerminalLine(FILE*, const std::string&, std::string* line, bool* ends_input) {
  return ReadConsoleUtf16Line(GetStdHandle(STD_INPUT_HANDLE), line, ends_input);
}

// The console's text is UTF-8 already, read and typed through the wide calls;
// piped text passes as it is.
std::string ConsoleToUtf8(const std::string& text) { return text; }

std::string Utf8ToConsole(const std::string& text) { return text; }
