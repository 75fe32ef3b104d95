// rallyplan-sheet DOCUMENT [OUTPUT]: writes the route sheet of an event document
// as a standalone HTML file.
#include "sheet/sheet.h"

int main(int argc, char** argv) { return RunSheet(argc, argv); }
