// Writing the program's text, UTF-8, to standard output or error: on a Windows
// console as wide characters, so that it reads right in any code page.
#ifndef RALLYPLAN_PLATFORM_CONSOLE_OUTPUT_H_
#define RALLYPLAN_PLATFORM_CONSOLE_OUTPUT_H_

#include <cstdio>
#include <string_view>

// Writes `text` to `stream`: to a Windows console through WriteConsoleW, after
// what the stream holds; anywhere else, a pipe or a file among them, byte for
// byte. Failures are not reported: a console that went away takes nothing.
void WriteText(FILE* stream, std::string_view text);

#endif  // RALLYPLAN_PLATFORM_CONSOLE_OUTPUT_H_
