// rallyplan-sheet DOCUMENT [OUTPUT]: writes the route sheet of an event document
// as a standalone HTML file.
#include "platform/out_of_memory.h"
#include "sheet/sheet.h"

#ifdef _WIN32
#include "platform/wide_command_line.h"
#endif

int main(int argc, char** argv) {
  EndWhenOutOfMemory("rallyplan-sheet");
#ifdef _WIN32
  // Names in any language, which the narrow argv would have best-fitted.
  Utf8Arguments arguments;
  if (ReadWideCommandLine(&arguments)) return RunSheet(arguments.argc(), arguments.argv.data());
#endif
  return RunSheet(argc, argv);
}
