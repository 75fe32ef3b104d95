// The local time on POSIX.
#include "platform/local_time.h"

bool LocalTime(const time_t* t, struct tm* result) { return localtime_r(t, result) != nullptr; }
