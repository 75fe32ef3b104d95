// rallyplan-results DOCUMENT RECORDS.csv...: the results of race day, and with
// --enter the arrivals dialogue that types the records in.
#include "entry/arrivals_entry.h"
#include "platform/out_of_memory.h"
#include "results/results.h"

#ifdef _WIN32
#include "platform/wide_command_line.h"
#endif

int main(int argc, char** argv) {
  EndWhenOutOfMemory("rallyplan-results");
#ifdef _WIN32
  // Names in any language, which the narrow argv would have best-fitted.
  Utf8Arguments arguments;
  if (ReadWideCommandLine(&arguments)) {
    return RunResults(arguments.argc(), arguments.argv.data(), RunArrivalsEntry);
  }
#endif
  return RunResults(argc, argv, RunArrivalsEntry);
}
