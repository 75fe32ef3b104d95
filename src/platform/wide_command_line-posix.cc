// The command line on POSIX: main's argv holds the bytes of the names as given.
#include "platform/wide_command_line.h"

bool ReadWideCommandLine(Utf8Arguments*) { return false; }
