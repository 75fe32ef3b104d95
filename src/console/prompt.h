// One question on the console, with the value already stored typed into the input
// line: Enter keeps it, editing changes it, erasing it gives an empty answer.
#ifndef RALLYPLAN_CONSOLE_PROMPT_H_
#define RALLYPLAN_CONSOLE_PROMPT_H_

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

// Printed behind every question.
constexpr char kPromptMark[] = ":> ";

// Removes the leading and trailing runs of space, TAB and line feed.
void TrimBlanks(std::string* text);

// Asks `question` with *value pre-typed and puts the trimmed answer into *value.
// Returns true when the answer is not empty. Once input has ended, every question
// keeps its stored value, as if Enter were pressed on it.
bool AskLine(std::string_view question, std::string* value);

// Returns true once the console's input has ended.
bool InputEnded();

// Returns true when the answers are typed at a terminal or console.
bool InputIsConsole();

// Reads answers again after input ended on a console, where Ctrl-D ends only
// the answers of the questions asked so far.
void ResumeConsoleInput();

// Prints one console line and flushes it (while anyone may still answer).
void PrintLine(std::string_view line);

// Prints one console line made of `pieces`, as PrintLine does, without putting
// them together first.
void PrintLine(std::initializer_list<std::string_view> pieces);

// Writes one line on standard error, behind everything the console has shown.
void PrintError(std::string_view line);

// Prints the separator line between phases.
void PrintSeparator();

#endif  // RALLYPLAN_CONSOLE_PROMPT_H_
