// The local time of a moment, as the C library's reentrant call of this system gives it.
#ifndef RALLYPLAN_PLATFORM_LOCAL_TIME_H_
#define RALLYPLAN_PLATFORM_LOCAL_TIME_H_

#include <ctime>

// Puts the local calendar time of `t` in *result. Returns false when the
// system cannot give it.
bool LocalTime(const time_t* t, struct tm* result);

#endif  // RALLYPLAN_PLATFORM_LOCAL_TIME_H_
