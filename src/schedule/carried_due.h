// The due time a rider carries from check to check on race day: the time card
// gives each leg's allowance, and the clock restarts from the actual arrival.
#ifndef RALLYPLAN_SCHEDULE_CARRIED_DUE_H_
#define RALLYPLAN_SCHEDULE_CARRIED_DUE_H_

// Returns the due minute at a check, counted as `due_before` is (minutes from
// the start day's midnight, so that an event through midnight keeps counting):
// the arrival minute at the check before plus the leg's allowance, or, when
// that check has no usable arrival (`arrived_before` false), the due minute
// there plus the allowance. Once late, a rider stays late; an early arrival
// moves the rider to the earlier minute.
long long CarriedDue(long long due_before, bool arrived_before, long long arrival_before,
                     int allowance);

#endif  // RALLYPLAN_SCHEDULE_CARRIED_DUE_H_
