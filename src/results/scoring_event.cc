// The scoring event from the race day's posts and cards.
#include "results/scoring_event.h"

#include <map>
#include <unordered_set>
#include <utility>

void ScoringEventOf(const EventSchedule& schedule, const RaceDay& day, ScoringEvent* event) {
  *event = ScoringEvent();
  std::unordered_set<std::string> seen;
  const auto add_tt = [&](const std::string& tt) {
    const std::string name = Normalized(tt);
    if (!name.empty() && seen.insert(name).second) event->tts.push_back(name);
  };
  for (const ScheduleCheck& check : schedule.checks) {
    event->labels.push_back(check.label);
    for (const std::string& tt : check.tts) add_tt(tt);
  }
  for (const TtEntry& entry : schedule.tts) {
    for (const std::string& tt : entry.tts) add_tt(tt);
  }
  seen.clear();
  for (const GradeFinish& finish : schedule.finishes) {
    if (seen.insert(finish.grade).second) event->grades.push_back(finish.grade);
  }
  // Riders whose cards end alike share a route: in practice one a grade.
  std::map<std::pair<int, bool>, size_t> routes;
  for (size_t i = 0; i < day.riders.size(); ++i) {
    const Rider& rider = day.riders[i];
    const RiderCard& card = day.cards[i];
    const auto route =
        routes.emplace(std::make_pair(card.end, card.finishes), event->routes.size());
    if (route.second) {
      Route made;
      made.finishes = card.finishes;
      for (int k = 0; k <= card.end && static_cast<size_t>(k) + 1 < day.posts.size(); ++k) {
        const Post& post = day.posts[static_cast<size_t>(k) + 1];
        RoutePost scored;
        scored.check = static_cast<size_t>(k);
        scored.label = post.label;
        scored.allowance = post.allowance;
        for (const std::string& tt : schedule.checks[static_cast<size_t>(k)].tts) {
          if (!Normalized(tt).empty()) scored.tts.push_back(Normalized(tt));
        }
        made.posts.push_back(std::move(scored));
      }
      event->routes.push_back(std::move(made));
    }
    ScoringRider scored;
    scored.number = rider.number;
    scored.name = rider.name;
    // The grade as the cards match it to its finish, so that "Club  man" is
    // classified with "Club man", whose card it rides.
    scored.grade = Normalized(rider.grade);
    scored.row = rider.row;
    // The start day's minutes, so that due times past midnight keep counting.
    scored.start = day.posts.empty() ? rider.row : DueOn(day.posts.front(), rider.row);
    scored.route = route.first->second;
    event->riders.push_back(std::move(scored));
  }
}
