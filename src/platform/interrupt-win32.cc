// The end of a session on Windows: the console's close event, handled by the
// console's own code, which calls RequestEndOfInput.
#include "platform/interrupt.h"

void EndInputWhenSessionEnds() {}
