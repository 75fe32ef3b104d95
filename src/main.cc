// rallyplan: plans the route schedule of an off-road event ridden against the clock.
#include <clocale>

#include "wizard/wizard.h"

int main(int argc, char** argv) {
  // The terminal's character set, for converting answers; numbers stay in C form.
  setlocale(LC_CTYPE, "");
  return RunRallyplan(argc, argv);
}
