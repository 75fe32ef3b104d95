// The race day: the roster set against the schedule, computed once. Each
// rider's time card (its posts, each leg's allowance, the due times, where the
// grade finishes) and the riders each crew sees due. The sheet prints it and
// the results score against it, so cards and results never disagree.
#ifndef RALLYPLAN_SCHEDULE_RACE_DAY_H_
#define RALLYPLAN_SCHEDULE_RACE_DAY_H_

#include <cstddef>
#include <string>
#include <vector>

#include "schedule/event_schedule.h"
#include "schedule/roster.h"

// A fuel dump or a timed test on the route, as a card shows it on the way to
// the check it belongs to.
enum class StopKind { kFuel, kTt };

struct RouteStop {
  StopKind kind = StopKind::kTt;
  std::string name;          // the fuel dump's or the TT's number, as stored
  std::string position;      // a fuel dump's position, as stored; "" for a TT
  std::string description;   // from the event's list; "" when it holds none
  bool after_check = false;  // met after the check: a fuel dump whose position is not "before"
};

// A place on the route that a crew stands at and a card has a line for: the
// start or a check.
struct Post {
  int check = -1;           // index into EventSchedule::checks; -1 for the start
  std::string label;        // kStartLabel for the start
  std::string short_label;  // "3" for "Check 3"; kStartLabel for the start
  std::string location;
  int km = 0;              // the leg from the post before; 0 for the start
  int allowance = 0;       // the leg's ride minutes, as the card prints them; 0 for the start
  int opens = 0;           // the clock row 0 is due at
  long long opens_on = 0;  // the same in minutes from the start day's midnight
  // The TTs of the leg to the check and its fuel dump, in the order riders
  // meet them: the TTs, a fuel dump before the check, then one after it.
  std::vector<RouteStop> stops;
};

// Returns the schedule's posts: the start, then every check, so that the post
// of checks[k] is posts[k + 1]. None when the event has no start.
std::vector<Post> PostsOf(const EventSchedule& schedule);

// Returns the clock a rider of `row` is due at `post` by the plan: the post's
// opening plus one minute a row.
int DueAt(const Post& post, int row);

// Returns the same due time in minutes from the start day's midnight, so that
// it keeps counting through midnight: what the results carry due times from.
long long DueOn(const Post& post, int row);

// Where a rider's card ends.
struct RiderCard {
  // The index in the schedule's checks of the card's last check: where the
  // grade first finishes, or the last check when no check finishes it; -1
  // when the event has no check after the start.
  int end = -1;
  bool finishes = false;  // the grade finishes at `end`
};

struct RaceDay {
  std::vector<Post> posts;       // PostsOf the schedule
  std::vector<Rider> riders;     // in starting order
  std::vector<RiderCard> cards;  // cards[i] is riders[i]'s
  std::vector<RosterWarning> warnings;
};

// Sets the riders (in starting order) against the schedule, with the warnings
// of the roster: grades no check finishes, rows over `per_row`. A rider's grade
// finishes where a finish names it (FinishGrades), blanks matched as there.
void PlanRaceDay(const EventSchedule& schedule, std::vector<Rider> riders, int per_row,
                 RaceDay* day);

// One line of a rider's card.
struct CardLine {
  const Post* post;  // into RaceDay::posts
  int due;           // DueAt(*post, the rider's row)
  bool finish;       // the rider's grade finishes here
};

// Returns the lines of riders[rider]'s card: the start, then each check up to
// the card's end. None when the event has no start.
std::vector<CardLine> CardLines(const RaceDay& day, size_t rider);

// Returns, for each row from `first_row` to `last_row`, the riders due at the
// check of index `check` (-1 for the start): those whose card reaches it, as
// indices into day.riders in starting order. Riders of other rows are left out.
std::vector<std::vector<size_t>> RidersDue(const RaceDay& day, int check, int first_row,
                                           int last_row);

// Returns the indices of day.riders ordered by number, numbers equal as whole
// numbers side by side, whole numbers before others, for the start list's index.
std::vector<size_t> RidersByNumber(const RaceDay& day);

#endif  // RALLYPLAN_SCHEDULE_RACE_DAY_H_
