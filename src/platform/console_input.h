// The console calls the prompt uses to pre-type a stored value and read the answer.
// On Windows they are the real ones; elsewhere a small stand-in of ours takes their place.
#ifndef RALLYPLAN_PLATFORM_CONSOLE_INPUT_H_
#define RALLYPLAN_PLATFORM_CONSOLE_INPUT_H_

#include <cstdio>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdint>

typedef int BOOL;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int16_t SHORT;
typedef unsigned int UINT;
typedef uint16_t WCHAR;
typedef char CHAR;
typedef void* HANDLE;

struct KEY_EVENT_RECORD {
  BOOL bKeyDown;
  WORD wRepeatCount;
  WORD wVirtualKeyCode;
  WORD wVirtualScanCode;
  union {
    WCHAR UnicodeChar;
    CHAR AsciiChar;
  } uChar;
  DWORD dwControlKeyState;
};

struct INPUT_RECORD {
  WORD EventType;
  union {
    KEY_EVENT_RECORD KeyEvent;
  } Event;
};

constexpr WORD KEY_EVENT = 0x0001;
constexpr DWORD SHIFT_PRESSED = 0x0010;
constexpr DWORD STD_INPUT_HANDLE = static_cast<DWORD>(-10);
// What the console reports for a handle that is not a console.
constexpr DWORD ERROR_INVALID_HANDLE = 6;

// Returns the handle of standard input for STD_INPUT_HANDLE, otherwise null.
HANDLE GetStdHandle(DWORD std_handle);
// Returns the key of a US keyboard that types `ch`: the virtual-key code in the low
// byte, the modifiers in the high byte (1 Shift, 2 Ctrl); -1 when no key types it.
SHORT VkKeyScanA(CHAR ch);
// Returns the US scan code of a virtual-key code for map type 0, otherwise 0.
UINT MapVirtualKeyA(UINT code, UINT map_type);
// Hands the characters of the key-down records to the line editor, so the next
// read starts with them on the input line. Returns 0 and sets the last error to
// ERROR_INVALID_HANDLE when standard input is not a terminal.
BOOL WriteConsoleInputA(HANDLE input, const INPUT_RECORD* buffer, DWORD length,
                        DWORD* written);
DWORD GetLastError();
#endif

// Reads one line of standard input, without its line end, into *line. On a
// terminal the line is edited with `shown_prompt`, already written, in front of it.
// Returns false when input ended (or failed) before any character of the line.
bool ReadConsoleLine(const std::string& shown_prompt, std::string* line);

// Makes `in` standard input for the questions; tests and the fuzzer answer from a
// stream of their own.
void SetConsoleInput(FILE* in);

// Converts between the console's character set and UTF-8, the document's.
std::string ConsoleToUtf8(const std::string& text);
std::string Utf8ToConsole(const std::string& text);

#endif  // RALLYPLAN_PLATFORM_CONSOLE_INPUT_H_
