// The race day from the schedule and the roster: the posts, where each card
// ends, and who is due where.
#include "schedule/race_day.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

// The stops of a check: its TTs, then its fuel dump, described from the lists.
std::vector<RouteStop> StopsOf(const ScheduleCheck& c,
                               const std::unordered_map<std::string, std::string>& tts,
                               const std::unordered_map<std::string, std::string>& fuel_dumps) {
  std::vector<RouteStop> stops;
  for (const std::string& tt : c.tts) {
    RouteStop stop;
    stop.name = tt;
    // The lists are keyed by normalised text, so the lookup normalises too, while the stop keeps
    // the name as stored. A miss leaves the description empty and still yields a stop.
    const auto found = tts.find(Normalized(tt));
    if (found != tts.end()) stop.description = found->second;
    stops.push_back(std::move(stop));
  }
  if (c.fuel_here) {
    RouteStop stop;
    stop.kind = StopKind::kFuel;
    stop.name = c.fuel;
    stop.position = c.position;
    // Any position other than "before" counts as after the check, a blank one included.
    stop.after_check = Normalized(c.position) != "before";
    const auto found = fuel_dumps.find(Normalized(c.fuel));
    if (found != fuel_dumps.end()) stop.description = found->second;
    stops.push_back(std::move(stop));
  }
  return stops;
}

// Returns the key numbers equal as whole numbers share, and whether it is one.
std::pair<bool, std::string> NumberOrder(const std::string& number) {
  // The flag is inverted because false sorts before true, which puts whole numbers first: "007"
  // gives {false, "7"}, "12A" gives {true, "12A"}. An empty number is not whole.
  const bool whole = !number.empty() && number.find_first_not_of("0123456789") == std::string::npos;
  return {!whole, RiderNumberKey(number)};
}

}  // namespace

std::vector<Post> PostsOf(const EventSchedule& schedule) {
  std::vector<Post> posts;
  if (!schedule.has_start) return posts;
  const std::unordered_map<std::string, std::string> tts = TtDescriptions(schedule);
  std::unordered_map<std::string, std::string> fuel_dumps;
  for (const FuelDumpEntry& entry : schedule.fuel_dumps) {
    // When two entries normalise to the same fuel dump, emplace keeps the first one's location.
    fuel_dumps.emplace(Normalized(entry.fuel), entry.location);
  }
  posts.reserve(schedule.checks.size() + 1);
  const ScheduleCheck start = StartRow(schedule);
  // The size is cast to int because comparing -1 with an unsigned size would turn it into a huge
  // value and end the loop before the start's post.
  for (int k = -1; k < static_cast<int>(schedule.checks.size()); ++k) {
    const ScheduleCheck& c = k < 0 ? start : schedule.checks[static_cast<size_t>(k)];
    Post post;
    post.check = k;
    post.label = c.label;
    post.short_label = c.short_label;
    post.location = c.location;
    post.km = c.distance;
    post.allowance = c.leg_minutes;
    post.opens = c.opens;
    post.opens_on = c.opens_on;
    post.stops = StopsOf(c, tts, fuel_dumps);
    posts.push_back(std::move(post));
  }
  return posts;
}

int DueAt(const Post& post, int row) { return DueClock(post.opens, row); }

// No rollover here: a post opening at 1435 has row 10 due at 1445, where a clock shows 00:05.
long long DueOn(const Post& post, int row) { return post.opens_on + row; }

void PlanRaceDay(const EventSchedule& schedule, std::vector<Rider> riders, int per_row,
                 RaceDay* day) {
  // A grade that finishes twice rides to its first finish, as the schedule counts it.
  std::unordered_map<std::string, int> finish_at;
  for (const GradeFinish& finish : schedule.finishes) {
    // The first entry for a grade stays, as emplace never overwrites. Only the rider's grade is
    // normalised at the lookup below, so these keys must already be in that form.
    finish_at.emplace(finish.grade, static_cast<int>(finish.check));
  }
  const int last = static_cast<int>(schedule.checks.size()) - 1;
  day->posts = PostsOf(schedule);
  day->cards.clear();
  day->cards.reserve(riders.size());
  // The roster's grades that finish, as it spells them, for its warnings.
  std::vector<std::string> finishing;
  std::unordered_set<std::string> seen;
  for (const Rider& rider : riders) {
    const auto found = finish_at.find(Normalized(rider.grade));
    RiderCard card;
    card.finishes = found != finish_at.end();
    card.end = card.finishes ? found->second : last;
    day->cards.push_back(card);
    // Kept by exact spelling, since RosterWarnings compares grades unnormalised: two spellings of
    // one finishing grade must both be listed, or the second would be warned about.
    if (card.finishes && seen.insert(rider.grade).second) finishing.push_back(rider.grade);
  }
  // Must come before the move below, which empties the riders it reads.
  day->warnings = RosterWarnings(riders, finishing, per_row);
  day->riders = std::move(riders);
}

std::vector<CardLine> CardLines(const RaceDay& day, size_t rider) {
  std::vector<CardLine> lines;
  if (day.posts.empty()) return lines;
  const RiderCard& card = day.cards[rider];
  const int row = day.riders[rider].row;
  // An end of 3 makes five lines, the start and checks 0 to 3; an end of -1 makes the start's line
  // alone.
  lines.reserve(static_cast<size_t>(card.end + 2));
  for (int check = -1; check <= card.end; ++check) {
    const Post& post = day.posts[static_cast<size_t>(check + 1)];
    // The line points into day.posts, so it is valid only while the day lives and its posts are
    // left alone.
    lines.push_back({&post, DueAt(post, row), card.finishes && check == card.end});
  }
  return lines;
}

std::vector<std::vector<size_t>> RidersDue(const RaceDay& day, int check, int first_row,
                                           int last_row) {
  // A reversed range gives no rows, and the row test below then skips every rider, so nothing is
  // indexed.
  std::vector<std::vector<size_t>> due(
      last_row >= first_row ? static_cast<size_t>(last_row - first_row + 1) : 0);
  for (size_t i = 0; i < day.riders.size(); ++i) {
    const int row = day.riders[i].row;
    // A card ending at this very check still counts as due there.
    if (day.cards[i].end < check || row < first_row || row > last_row) continue;
    due[static_cast<size_t>(row - first_row)].push_back(i);
  }
  return due;
}

std::vector<size_t> RidersByNumber(const RaceDay& day) {
  std::vector<std::pair<std::pair<bool, std::string>, size_t>> keys;
  keys.reserve(day.riders.size());
  for (size_t i = 0; i < day.riders.size(); ++i) {
    keys.emplace_back(NumberOrder(day.riders[i].number), i);
  }
  // Whole numbers by their value: fewer digits first, then digit by digit.
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
    if (a.first.first != b.first.first) return b.first.first;
    const std::string& x = a.first.second;
    const std::string& y = b.first.second;
    // The keys carry no leading zeros, so length alone ranks "9" before "10", and numbers too long
    // for an integer type still compare correctly.
    if (!a.first.first && x.size() != y.size()) return x.size() < y.size();
    return x < y;
  });
  std::vector<size_t> order;
  order.reserve(keys.size());
  for (const auto& key : keys) order.push_back(key.second);
  return order;
}
