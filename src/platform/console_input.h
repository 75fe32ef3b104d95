// The console calls the prompt uses to pre-type a stored value and read the answer:
// the real console on Windows; elsewhere GNU readline in its place.
#ifndef RALLYPLAN_PLATFORM_CONSOLE_INPUT_H_
#define RALLYPLAN_PLATFORM_CONSOLE_INPUT_H_

#include <cstdio>
#include <string>

#ifdef _WIN32
#include <windows.h>

#include <vector>

// Returns the key-down and key-up record of each character of `text`, in order.
std::vector<INPUT_RECORD> KeyRecords(const std::string& text);

// Ends the run at once, as Ctrl-C and Ctrl-Break do: nothing is saved and the
// document stays as it was.
[[noreturn]] void AbandonRun();
#endif

// Types `text` into the console's input line, so that the next ReadConsoleLine
// starts with it. Returns false with the console's error code in *error when it
// could not, as always when standard input is not a console or terminal.
bool TypeAhead(const std::string& text, unsigned long* error);

// Reads one line of standard input, without its line end, into *line: at most
// `limit` bytes of it, the rest of the line dropped. On a terminal the line is
// edited with `shown_prompt`, already written, in front of it. Returns false
// when input ended (or failed) before any character of the line.
bool ReadConsoleLine(const std::string& shown_prompt, size_t limit, std::string* line);

// Returns true when the questions are answered on a console or terminal.
bool InputIsConsole();

// Returns true when the line ReadConsoleLine last read was ended by the key that
// ends input, on a line that showed a value: that line is the answer, and input
// ends after it. Asked once after each line read.
bool InputEndsAfterLine();

// Makes `in` standard input for the questions; tests and the fuzzer answer from a
// stream of their own.
void SetConsoleInput(FILE* in);

// Converts between the console's character set and UTF-8, the document's.
std::string ConsoleToUtf8(const std::string& text);
std::string Utf8ToConsole(const std::string& text);

#endif  // RALLYPLAN_PLATFORM_CONSOLE_INPUT_H_
