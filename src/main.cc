// rallyplan: plans the route schedule of an off-road event ridden against the clock.
#include <csignal>

#include "platform/interrupt.h"
#include "platform/out_of_memory.h"
#include "platform/wide_command_line.h"
#include "wizard/wizard.h"

int main(int argc, char** argv) {
  // The C library's locale stays "C", whatever the user's: in a code page's
  // locale TinyXML's white-space test takes bytes inside UTF-8 characters for
  // blanks. The console input finds the terminal's character set itself.
#ifdef SIGPIPE
  // A reader of our output that went away must not end the run before the
  // save: output failures are not looked at, and the save reports its own.
  signal(SIGPIPE, SIG_IGN);
#endif
  EndWhenOutOfMemory("rallyplan");
  // A terminal closed or a shutdown keeps the answers given and saves them;
  // on Windows Ctrl-C and Ctrl-Break abandon the run there too.
  EndInputWhenSessionEnds();
  // Names in any language, which Windows' narrow argv would have best-fitted.
  Utf8Arguments arguments;
  if (ReadWideCommandLine(&arguments)) return RunRallyplan(arguments.argc(), arguments.argv.data());
  return RunRallyplan(argc, argv);
}
