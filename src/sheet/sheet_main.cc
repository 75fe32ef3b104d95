// rallyplan-sheet DOCUMENT [OUTPUT]: writes the route sheet of an event document
// as a standalone HTML file.
#include "platform/out_of_memory.h"
#include "platform/wide_command_line.h"
#include "sheet/sheet.h"

int main(int argc, char** argv) {
  EndWhenOutOfMemory("rallyplan-sheet");
  // Names in any language, which Windows' narrow argv would have best-fitted.
  Utf8Arguments arguments;
  if (ReadWideCommandLine(&arguments)) return RunSheet(arguments.argc(), arguments.argv.data());
  return RunSheet(argc, argv);
}
