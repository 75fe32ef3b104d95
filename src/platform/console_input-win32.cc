// The console on Windows: the real console calls pre-type the value, and the
// console's own line editing edits it while standard input is read in text mode.
#include "platform/console_input.h"

#include "console/stream_line.h"

namespace {

FILE* g_input = stdin;
// Whether g_input is the console: 1 or 0, -1 until asked. Asked once per input,
// as every question needs it and each asking is a call into the system.
int g_input_is_console = -1;

// Returns the text converted between two code pages, or the text unchanged when
// it is not valid in the first.
std::string Convert(const std::string& text, UINT from, UINT to) {
  if (text.empty() || from == to) return text;
  const int wide_size = MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, text.data(),
                                            static_cast<int>(text.size()), nullptr, 0);
  if (wide_size <= 0) return text;
  std::wstring wide(static_cast<size_t>(wide_size), L'\0');
  MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                      &wide[0], wide_size);
  const int size = WideCharToMultiByte(to, 0, wide.data(), wide_size, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return text;
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(to, 0, wide.data(), wide_size, &out[0], size, nullptr, nullptr);
  return out;
}

}  // namespace

bool InputIsConsole() {
  if (g_input_is_console < 0) {
    DWORD mode;
    g_input_is_console =
        g_input == stdin && GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode);
  }
  return g_input_is_console == 1;
}

std::vector<INPUT_RECORD> KeyRecords(const std::string& text) {
  std::vector<INPUT_RECORD> records(2 * text.size());  // every byte zero
  for (size_t i = 0; i < text.size(); ++i) {
    const CHAR c = text[i];
    const SHORT key = VkKeyScanA(c);
    const WORD vk = static_cast<WORD>(key & 0xFF);
    KEY_EVENT_RECORD& down = records[2 * i].Event.KeyEvent;
    records[2 * i].EventType = KEY_EVENT;
    down.bKeyDown = 1;
    down.wRepeatCount = 1;
    down.wVirtualKeyCode = vk;
    down.wVirtualScanCode = static_cast<WORD>(MapVirtualKeyA(vk, 0));
    down.uChar.AsciiChar = c;
    // Only Shift of the high byte counts; Ctrl and Alt are never set.
    down.dwControlKeyState = (key & 0x0100) ? SHIFT_PRESSED : 0;
    records[2 * i + 1] = records[2 * i];
    records[2 * i + 1].Event.KeyEvent.bKeyDown = 0;
  }
  return records;
}

bool TypeAhead(const std::string& text, unsigned long* error) {
  const std::vector<INPUT_RECORD> records = KeyRecords(text);
  DWORD written = 0;
  if (WriteConsoleInputA(GetStdHandle(STD_INPUT_HANDLE), records.data(),
                         static_cast<DWORD>(records.size()), &written)) {
    return true;
  }
  *error = GetLastError();
  return false;
}

// The console's own line editing has edited the line by the time it is read.
bool ReadConsoleLine(const std::string&, size_t limit, std::string* line) {
  return ReadStreamLine(g_input, limit, line);
}

void SetConsoleInput(FILE* in) {
  g_input = in;
  g_input_is_console = -1;
}

std::string ConsoleToUtf8(const std::string& text) {
  return InputIsConsole() ? Convert(text, GetConsoleCP(), CP_UTF8) : text;
}

std::string Utf8ToConsole(const std::string& text) {
  return InputIsConsole() ? Convert(text, CP_UTF8, GetConsoleCP()) : text;
}
