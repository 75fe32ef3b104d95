// The console on Windows: the real console calls pre-type the value, and the
// console's own line editing edits it. Text crosses the console as UTF-16
// (WriteConsoleInputW, ReadConsoleW), so the console's code page plays no part;
// piped input is read as bytes, in text mode.
#include "platform/console_input.h"

#include "platform/interrupt.h"
#include "platform/utf16.h"

namespace {

// The exit status of a run that Ctrl-C or Ctrl-Break ended (STATUS_CONTROL_C_EXIT),
// the same as the system's own handling gives.
constexpr UINT kInterruptedStatus = 0xC000013A;
// Ctrl-Z, which ends input at the start of a line as in text mode.
constexpr wchar_t kEndOfInput = 0x1A;

// Returns a key event of the character `c`, pressed when `down`.
INPUT_RECORD KeyRecord(wchar_t c, bool down) {
  INPUT_RECORD record = {};
  record.EventType = KEY_EVENT;
  KEY_EVENT_RECORD& key = record.Event.KeyEvent;
  key.bKeyDown = down;
  key.wRepeatCount = 1;
  key.uChar.UnicodeChar = c;
  // A character that no key of the keyboard gives (most of the world's, for
  // any one layout) goes in by itself, without a key.
  const SHORT scan = VkKeyScanW(c);
  if (scan != -1) {
    key.wVirtualKeyCode = static_cast<WORD>(scan & 0xFF);
    key.wVirtualScanCode = static_cast<WORD>(MapVirtualKeyW(key.wVirtualKeyCode, MAPVK_VK_TO_VSC));
    // Only Shift of the high byte counts; Ctrl and Alt are never set.
    key.dwControlKeyState = (scan & 0x0100) ? SHIFT_PRESSED : 0;
  }
  return record;
}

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

std::vector<INPUT_RECORD> KeyRecords(const std::string& text) {
  std::vector<INPUT_RECORD> records;
  const std::wstring wide = Utf16(text);
  records.reserve(2 * wide.size());
  // A character beyond the first 65536 goes in as its two surrogates, as the
  // console keeps it.
  for (wchar_t c : wide) {
    records.push_back(KeyRecord(c, true));
    records.push_back(KeyRecord(c, false));
  }
  return records;
}

// The console call is made whatever the input, so that its own error is the one shown.
bool TypeAheadOnTerminal(bool, const std::string& text, unsigned long* error) {
  const std::vector<INPUT_RECORD> records = KeyRecords(text);
  DWORD written = 0;
  if (WriteConsoleInputW(GetStdHandle(STD_INPUT_HANDLE), records.data(),
                         static_cast<DWORD>(records.size()), &written)) {
    return true;
  }
  *error = GetLastError();
  return false;
}

// The console's own line editing has edited the line by the time it is read.
bool ReadTerminalLine(FILE*, const std::string&, std::string* line, bool* ends_input) {
  return ReadConsoleUtf16Line(GetStdHandle(STD_INPUT_HANDLE), line, ends_input);
}

void AbandonRun() {
  // A save under way is either done or not begun: the document is the old one
  // or the new one, whole; a temporary file left is removed by the next run.
  TerminateProcess(GetCurrentProcess(), kInterruptedStatus);
  ExitProcess(kInterruptedStatus);
}

// The console's text is UTF-8 already, read and typed through the wide calls;
// piped text passes as it is.
std::string ConsoleToUtf8(const std::string& text) { return text; }

std::string Utf8ToConsole(const std::string& text) { return text; }
