// The local time on Windows.
#include "platform/local_time.h"

bool LocalTime(const time_t* t, struct tm* result) { return localtime_s(result, t) == 0; }
