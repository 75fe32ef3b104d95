// hold_open FILE [SHARE]: holds FILE open for writing as another program does
// while it has a file open, a spreadsheet or an editor, until its standard input
// closes or a minute has passed. SHARE is what it lets others do meanwhile:
// "read" (the default, as a spreadsheet keeps a file it has open), or "none".
// Prints "held" once the file is open; ends with status 1 when it cannot open it.
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

// However the test that started it ends, the file is let go of in the end.
constexpr DWORD kDeadlineMilliseconds = 60000;

DWORD WINAPI ReadUntilClosed(void*) {
  char buffer[256];
  DWORD n = 0;
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  while (ReadFile(in, buffer, sizeof buffer, &n, nullptr) && n > 0) {
  }
  return 0;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv || argc < 2 || argc > 3) {
    fputs("usage: hold_open FILE [read|none]\n", stderr);
    return 2;
  }
  const DWORD share = argc == 3 && wcscmp(argv[2], L"none") == 0 ? 0 : FILE_SHARE_READ;
  HANDLE file = CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    fprintf(stderr, "hold_open: cannot open the file (error %lu)\n", GetLastError());
    return 1;
  }
  fputs("held\n", stdout);
  fflush(stdout);
  HANDLE reader = CreateThread(nullptr, 0, ReadUntilClosed, nullptr, 0, nullptr);
  if (reader) WaitForSingleObject(reader, kDeadlineMilliseconds);
  CloseHandle(file);
  return 0;
}
