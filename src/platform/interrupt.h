// The end of a session (a hang-up, a shutdown, the console window closed) taken
// as the end of input, so that the answers given are saved: a flag that a signal
// handler or another thread sets, and the main path reads.
#ifndef RALLYPLAN_PLATFORM_INTERRUPT_H_
#define RALLYPLAN_PLATFORM_INTERRUPT_H_

// Marks input as ended: the question being asked ends at once, and every one
// after it keeps its stored value. Safe in a signal handler and from any thread.
void RequestEndOfInput();

// Returns true once RequestEndOfInput has been called.
bool EndOfInputRequested();

// From now on the end of the session calls RequestEndOfInput instead of ending
// the program: SIGHUP and SIGTERM on POSIX. Ctrl-C still ends the program.
void EndInputWhenSessionEnds();

// Ends the run at once, as Ctrl-C (and on Windows Ctrl-Break) does: nothing is
// saved and the document stays as it was.
[[noreturn]] void AbandonRun();

#endif  // RALLYPLAN_PLATFORM_INTERRUPT_H_
