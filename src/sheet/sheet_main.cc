// rallyplan-sheet DOCUMENT [OUTPUT]: writes the route sheet of an event document
// as a standalone HTML file.
#include "platform/out_of_memory.h"
#include "sheet/sheet.h"

int main(int argc, char** argv) {
  EndWhenOutOfMemory("rallyplan-sheet");
  return RunSheet(argc, argv);
}
