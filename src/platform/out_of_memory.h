// Running out of memory anywhere ends the program with one line, never an abort.
#ifndef RALLYPLAN_PLATFORM_OUT_OF_MEMORY_H_
#define RALLYPLAN_PLATFORM_OUT_OF_MEMORY_H_

// From now on an allocation that fails ends the program with "<program>: out of
// memory" on standard error and status 1. Files being saved are left as they
// were; the temporary file of a save is removed by the next run.
void EndWhenOutOfMemory(const char* program);

// Ends the program as a failed allocation does, for a library that reports
// running out of memory as a failure of its own.
[[noreturn]] void EndOutOfMemory();

#endif  // RALLYPLAN_PLATFORM_OUT_OF_MEMORY_H_
