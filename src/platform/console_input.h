// The terminal calls the console uses to pre-type a stored value and read the
// answer: the real console on Windows; elsewhere GNU readline in its place.
#ifndef RALLYPLAN_PLATFORM_CONSOLE_INPUT_H_
#define RALLYPLAN_PLATFORM_CONSOLE_INPUT_H_

#include <cstdio>
#include <string>

// Returns true when `in` is a terminal; on Windows, when it is standard input
// and that is a console.
bool IsTerminalInput(FILE* in);

// Types `text` into the terminal's input line, so that the next
// ReadTerminalLine starts with it. Returns false with the system's error code in
// *error when it could not: always when `terminal` says the input is none, as
// the console call fails there.
bool TypeAheadOnTerminal(bool terminal, const std::string& text, unsigned long* error);

// Reads one line of the terminal `in`, without its line end, edited with
// `shown_prompt`, already written, in front of it. Returns false when input
// ended (or failed) before the line; *ends_input true when the key that ends
// input ended the line on a value, which is then the answer.
bool ReadTerminalLine(FILE* in, const std::string& shown_prompt, std::string* line,
                      bool* ends_input);

// The help's lines on the key that ends input, and what it keeps, as
// ReadTerminalLine takes it on this system's terminal; Ctrl-C's with them.
extern const char kEndOfInputHelp[];

// Converts between the terminal's character set and UTF-8, the document's.
std::string ConsoleToUtf8(const std::string& text);
std::string Utf8ToConsole(const std::string& text);

#endif  // RALLYPLAN_PLATFORM_CONSOLE_INPUT_H_
