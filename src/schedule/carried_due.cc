// The carried due time.
#include "schedule/carried_due.h"

// An arrival at 607 with allowance 30 gives 637, whatever was due.
long long CarriedDue(long long due_before, bool arrived_before, long long arrival_before,
                     int allowance) {
  return (arrived_before ? arrival_before : due_before) + allowance;
}
