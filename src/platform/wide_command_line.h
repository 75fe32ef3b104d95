// The command line on Windows, read as wide characters: the narrow one holds
// only what the ANSI code page has, and best-fits or drops the rest. Elsewhere
// argv holds the names' own bytes, and there is nothing more to read.
#ifndef RALLYPLAN_PLATFORM_WIDE_COMMAND_LINE_H_
#define RALLYPLAN_PLATFORM_WIDE_COMMAND_LINE_H_

#include <string>
#include <vector>

// The program's arguments in UTF-8, the program's name first, and pointers to
// them as main() takes them, ending in a null one.
struct Utf8Arguments {
  std::vector<std::string> texts;
  std::vector<char*> argv;
  int argc() const { return static_cast<int>(texts.size()); }
};

// Reads the process's command line with GetCommandLineW and CommandLineToArgvW
// into *arguments. Returns false, leaving it empty, when it cannot be read, and
// always on POSIX, where main's argv is the command line.
bool ReadWideCommandLine(Utf8Arguments* arguments);

#endif  // RALLYPLAN_PLATFORM_WIDE_COMMAND_LINE_H_
