// Output on Windows: WriteConsoleW to a console, whose code page then plays no
// part; bytes to anything else, as standard output in text mode writes them.
#include "platform/console_output.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/utf16.h"

namespace {

// Returns the console behind `stream`, or null when it is no console.
HANDLE ConsoleOf(FILE* stream) {
  DWORD which;
  if (stream == stdout) {
    which = STD_OUTPUT_HANDLE;
  } else if (stream == stderr) {
    which = STD_ERROR_HANDLE;
  } else {
    return nullptr;
  }
  HANDLE handle = GetStdHandle(which);
  DWORD mode;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

}  // namespace

void WriteText(FILE* stream, std::string_view text) {
  HANDLE console = ConsoleOf(stream);
  if (!console) {
    fwrite(text.data(), 1, text.size(), stream);
    return;
  }
  fflush(stream);
  // Line ends as text mode writes them.
  std::wstring wide;
  wide.reserve(text.size() + 8);
  for (wchar_t c : Utf16(text)) {
    if (c == L'\n') wide += L'\r';
    wide += c;
  }
  size_t done = 0;
  while (done < wide.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(wide.size() - done, 8192));
    DWORD written = 0;
    if (!WriteConsoleW(console, wide.data() + done, chunk, &written, nullptr) || written == 0) {
      return;
    }
    done += written;
  }
}
