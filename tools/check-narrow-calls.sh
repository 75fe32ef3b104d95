#!/usr/bin/env bash
# Fails when a source of the programs writes a message or opens a file by name
# through the narrow C or C++ calls, outside the platform files that are their
# place. On Windows the narrow calls read a name, and write a message, in the
# ANSI or console code page, which garbles every name beyond it: messages go
# through the console's output (platform/console_output.h, PrintError), files
# through platform/files.h, whose Windows side takes names as UTF-16.
set -euo pipefail
cd "$(dirname "$0")/.."

# Output to a stream, and files named to the C library, the C++ streams or
# std::filesystem (std::remove of a name among them: the algorithm has its _if).
calls='(^|[^[:alnum:]_.>])(printf|fprintf|vfprintf|puts|fputs|putchar|perror|fopen|freopen|rename|unlink)[[:space:]]*\(|std::(cout|cerr|clog|remove[[:space:]]*\(|[io]?fstream|filesystem)'

# The places of these calls: the console's output itself, the POSIX side of
# the platform (never built for Windows), and the end of a process out of
# memory, which may allocate nothing to say so and names only the program.
allowed='^src/platform/(console_output-[a-z0-9]+\.cc|[a-z_]+-posix\.cc|out_of_memory\.cc):'

found="$(grep -rnE "$calls" src --include='*.cc' --include='*.h' | grep -vE "$allowed" || true)"
if [ -n "$found" ]; then
  echo "Narrow output or file calls outside the platform layer:" >&2
  echo "$found" >&2
  echo "Write messages with WriteText or PrintError, and reach files through platform/files.h." >&2
  exit 1
fi
