// Tests of the event's schedule: the warnings at their thresholds, and times and
// totals against values worked out by hand.
#include "schedule/event_schedule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schedule/schedule.h"

namespace {

// One check after the start, as rallyplan writes it.
struct Leg {
  std::string distance, average;
  std::string fuel = "";   // a fuel dump here, "after" the check
  std::string grade = "";  // a grade finishing here
  std::string open = "";   // the stored opening time; none when empty
};

std::string Document(const std::string& start, const std::vector<Leg>& legs) {
  std::string xml = "<event><header><title>T</title></header><checks><check><open>" + start +
                    "</open><location>Hall</location><number>Start</number></check>";
  int n = 0;
  bool fuel_one = false;
  for (const Leg& leg : legs) {
    fuel_one = fuel_one || leg.fuel == "1";
    xml += "<check><distance>" + leg.distance + "</distance><number>Check " + std::to_string(++n) +
           "</number><average>" + leg.average + "</average>";
    if (!leg.open.empty()) xml += "<open>" + leg.open + "</open>";
    if (!leg.fuel.empty()) xml += "<fuel position=\"after\">" + leg.fuel + "</fuel>";
    if (!leg.grade.empty()) xml += "<finish><grade>" + leg.grade + "</grade></finish>";
    xml += "</check>";
  }
  // Fuel dump 1 is in the list when a check uses it.
  return xml + "</checks>" + (fuel_one ? "<fuel-location><fuel>1</fuel></fuel-location>" : "") +
         "</event>";
}

EventSchedule Computed(const std::string& xml, const ScheduleLimits& limits = ScheduleLimits()) {
  TiXmlDocument document;
  document.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
  EXPECT_FALSE(document.Error()) << xml;
  EventSchedule schedule;
  ComputeSchedule(document, limits, &schedule);
  return schedule;
}

// The numbers of a warning that the tests below compare.
std::string Numbers(const Warning::TooClose& w) {
  return std::to_string(w.km) + " " + std::to_string(w.limit);
}
std::string Numbers(const Warning::FuelRange& w) {
  return std::to_string(w.km) + " " + std::to_string(w.range);
}
std::string Numbers(const Warning::SpeedAbove& w) {
  return std::to_string(w.speed) + " " + std::to_string(w.limit);
}
std::string Numbers(const Warning::NoRideTime& w) { return std::to_string(w.speed); }
std::string Numbers(const Warning::FuelDumpNotListed& w) { return w.dump; }
std::string Numbers(const Warning::OpensBefore& w) {
  return ClockText(w.clock) + " " + ClockText(w.previous_clock) + " " + w.previous;
}
std::string Numbers(const Warning::GradeTwice& w) { return w.grade + " " + w.first_at; }

// The warnings of kind T, as "check index: " and their numbers.
template <typename T>
std::vector<std::string> Of(const EventSchedule& s) {
  std::vector<std::string> found;
  for (const Warning& w : s.warnings) {
    if (const T* detail = std::get_if<T>(&w.detail)) {
      found.push_back(std::to_string(w.check) + ": " + Numbers(*detail));
    }
  }
  return found;
}

// The warnings of kind T, in order.
template <typename T>
std::vector<const T*> All(const EventSchedule& s) {
  std::vector<const T*> found;
  for (const Warning& w : s.warnings) {
    if (const T* detail = std::get_if<T>(&w.detail)) found.push_back(detail);
  }
  return found;
}

// The place of kind T in Warning::Detail, to list the kinds of warnings.
template <typename T>
size_t KindOf() {
  return Warning::Detail(T{}).index();
}

TEST(ScheduleWarnings, EachThresholdJustUnderAtAndJustOver) {
  // Each case: one value around its limit, and whether it warns. The README
  // says "closer than" the gap, "longer than" the fuel range, "above" the speed.
  ScheduleLimits limits;
  limits.min_gap = 5, limits.fuel_range = 80, limits.max_speed = 60;
  const struct {
    const char* what;
    std::vector<Leg> legs;
    std::vector<std::string> (*of)(const EventSchedule&);
    std::vector<std::string> expected;
    // clang-format off
  } kCases[] = {
      {"gap just under", {{"4", "30"}}, Of<Warning::TooClose>, {"0: 4 5"}},
      {"gap at", {{"5", "30"}}, Of<Warning::TooClose>, {}},
      {"gap just over", {{"6", "30"}}, Of<Warning::TooClose>, {}},
      // To a fuel dump, and to the last check with none.
      {"fuel just under", {{"79", "30", "1"}, {"10", "30"}}, Of<Warning::FuelRange>, {}},
      {"fuel at", {{"80", "30", "1"}, {"10", "30"}}, Of<Warning::FuelRange>, {}},
      {"fuel just over", {{"81", "30", "1"}, {"10", "30"}}, Of<Warning::FuelRange>, {"0: 81 80"}},
      {"to the end just under", {{"10", "30", "1"}, {"79", "30"}}, Of<Warning::FuelRange>, {}},
      {"to the end at", {{"10", "30", "1"}, {"80", "30"}}, Of<Warning::FuelRange>, {}},
      {"to the end just over", {{"10", "30", "1"}, {"81", "30"}}, Of<Warning::FuelRange>, {"1: 81 80"}},
      // Only the stretch that ends counts, not a check on the way.
      {"on the way", {{"81", "30"}, {"10", "30", "1"}}, Of<Warning::FuelRange>, {"1: 91 80"}},
      {"speed just under", {{"20", "59"}}, Of<Warning::SpeedAbove>, {}},
      {"speed at", {{"20", "60"}}, Of<Warning::SpeedAbove>, {}},
      {"speed just over", {{"20", "61"}}, Of<Warning::SpeedAbove>, {"0: 61 60"}},
      {"speed 1", {{"20", "1"}}, Of<Warning::NoRideTime>, {}},
      {"speed 0", {{"20", "0"}}, Of<Warning::NoRideTime>, {"0: 0"}},
      {"speed -1", {{"20", "-1"}}, Of<Warning::NoRideTime>, {"0: -1"}},
  };
  // clang-format on
  for (const auto& c : kCases) {
    EXPECT_EQ(c.expected, c.of(Computed(Document("8:00", c.legs), limits))) << c.what;
  }
  // The limits are the options', not fixed numbers.
  limits.min_gap = 21, limits.fuel_range = 19, limits.max_speed = 29;
  const EventSchedule s = Computed(Document("8:00", {{"20", "30"}}), limits);
  EXPECT_EQ(std::vector<std::string>{"0: 20 21"}, Of<Warning::TooClose>(s));
  EXPECT_EQ(std::vector<std::string>{"0: 20 19"}, Of<Warning::FuelRange>(s));
  EXPECT_EQ(std::vector<std::string>{"0: 30 29"}, Of<Warning::SpeedAbove>(s));
}

TEST(ScheduleTimes, WorkedOutByHand) {
  // minutes = whole part of (km / kph) * 60 + 0.5.
  const struct {
    const char* what;
    const char* start;
    std::vector<Leg> legs;
    const char* key;
    std::vector<const char*> opens;
    std::vector<int> leg_minutes, total_minutes, total_km;
    // clang-format off
  } kCases[] = {
      {"a morning",
       "8:00",
       {{"20", "30"}, {"15", "45"}, {"7", "20"}, {"10", "40"}, {"5", "7"}},
       "08:00",
       {"08:40", "09:00", "09:21", "09:36", "10:19"},
       {40, 20, 21, 15, 43},
       {40, 60, 81, 96, 139},
       {20, 35, 42, 52, 57}},
      {"through midnight", "23:30", {{"30", "60"}, {"45", "30"}}, "23:30", {"00:00", "01:30"}, {30, 90},
       {30, 120}, {30, 75}},
      // A speed of 0 gives no ride time; a decimal is read to its point.
      {"no speed, a decimal", "7:05", {{"12", "0"}, {"12.9", "24"}}, "07:05", {"07:05", "07:35"}, {0, 30},
       {0, 30}, {12, 24}},
      // A start time the wizard could not read was the time of its run: the
      // first check's stored time less its ride shows it.
      {"start with a dot", "8.30", {{"20", "30", "", "", "09:10"}, {"10", "30"}}, "08:30",
       {"09:10", "09:30"}, {40, 20}, {40, 60}, {20, 30}},
      {"start of no time at all", "soon", {{"20", "30"}}, "00:00", {"00:40"}, {40}, {40}, {20}},
  };
  // clang-format on
  for (const auto& c : kCases) {
    const EventSchedule s = Computed(Document(c.start, c.legs));
    EXPECT_EQ(c.key, ClockText(s.key)) << c.what;
    ASSERT_EQ(c.opens.size(), s.checks.size()) << c.what;
    for (size_t k = 0; k < s.checks.size(); ++k) {
      EXPECT_EQ(c.opens[k], ClockText(s.checks[k].opens)) << c.what << " check " << k + 1;
      EXPECT_EQ(c.leg_minutes[k], s.checks[k].leg_minutes) << c.what << " check " << k + 1;
      EXPECT_EQ(c.total_minutes[k], s.checks[k].total_minutes) << c.what << " check " << k + 1;
      EXPECT_EQ(c.total_km[k], s.checks[k].total_distance) << c.what << " check " << k + 1;
    }
  }
  // Past midnight is later, not earlier: the chart's time runs on.
  const EventSchedule night = Computed(Document("23:30", {{"30", "60"}, {"45", "30"}}));
  EXPECT_EQ(1440, night.checks[0].opens_on);
  EXPECT_EQ(1530, night.checks[1].opens_on);
  EXPECT_TRUE(Of<Warning::OpensBefore>(night).empty());
}

TEST(ScheduleTotals, GradeFinishesAndFuel) {
  const EventSchedule s = Computed(Document("9:00", {{"30", "30", "", "C"},
                                                     {"25", "25", "1"},
                                                     {"30", "45", "", "B"},
                                                     {"12", "36", "2"},
                                                     {"8", "24"}}));
  ASSERT_EQ(2u, s.finishes.size());
  EXPECT_EQ("C", s.finishes[0].grade);
  EXPECT_EQ(60, s.checks[s.finishes[0].check].total_minutes);
  EXPECT_EQ(30, s.checks[s.finishes[0].check].total_distance);
  EXPECT_EQ("B", s.finishes[1].grade);
  EXPECT_EQ(160, s.checks[s.finishes[1].check].total_minutes);  // 60 + 60 + 40
  EXPECT_EQ(85, s.checks[s.finishes[1].check].total_distance);
  const int since_fuel[] = {30, 55, 30, 42, 8};
  const char* const fuel_from[] = {"", "", "Check 2", "Check 2", "Check 4"};
  for (size_t k = 0; k < s.checks.size(); ++k) {
    EXPECT_EQ(since_fuel[k], s.checks[k].since_fuel) << k;
    EXPECT_EQ(fuel_from[k], s.checks[k].fuel_from) << k;
  }
  // Fuel dump 2 is not in the list.
  ASSERT_EQ(std::vector<std::string>{"3: 2"}, Of<Warning::FuelDumpNotListed>(s));
}

TEST(ScheduleWarnings, StoredTimesAndTheStart) {
  const struct {
    const char* what;
    std::string xml;
    std::vector<size_t> expected;
  } kCases[] = {
      {"sound", Document("8:00", {{"20", "30", "", "", "08:40"}}), {}},
      {"stored time differs",
       Document("8:00", {{"20", "30", "", "", "08:41"}}),
       {KindOf<Warning::OpensDiffer>()}},
      {"no stored time", Document("8:00", {{"20", "30"}}), {KindOf<Warning::NoOpeningTime>()}},
      {"back in time",
       Document("8:00", {{"-20", "30", "", "", "07:21"}}),
       {KindOf<Warning::TooClose>(), KindOf<Warning::OpensBefore>()}},
      {"no start time",
       Document("", {{"20", "30", "", "", "00:40"}}),
       {KindOf<Warning::NoStartTime>()}},
      {"start time not a clock",
       Document("8", {{"20", "30", "", "", "08:40"}}),
       {KindOf<Warning::StartTimeNotClock>()}},
      // A run ended at the start time removes the start: the check after it stands in.
      {"start check removed",
       "<event><checks><check><distance>20</distance><number>Check 1</number><average>30</average>"
       "<open>08:40</open></check><check><distance>20</distance><average>30</average><open>09:20</open>"
       "</check></checks></event>",
       {KindOf<Warning::NoStartCheck>()}},
      {"no checks at all", "<event><header/></event>", {KindOf<Warning::NoStartCheck>()}},
  };
  for (const auto& c : kCases) {
    const EventSchedule s = Computed(c.xml);
    std::vector<size_t> kinds;
    for (const Warning& w : s.warnings) kinds.push_back(w.detail.index());
    EXPECT_EQ(c.expected, kinds) << c.what;
  }
  const EventSchedule removed = Computed(kCases[6].xml);
  EXPECT_EQ("Check 1", std::get<Warning::NoStartCheck>(removed.warnings[0].detail).standing_in);
  EXPECT_EQ("09:20", ClockText(removed.checks[0].opens));
  EXPECT_FALSE(Computed(kCases[7].xml).has_start);
}

TEST(ScheduleWarnings, OpensBeforeTheCheckBefore) {
  // At 60 km/h a leg takes the whole number of its km + 0.5 minutes, so that
  // -1 km is 0 minutes, -2 km one minute back and -10 km nine.
  const struct {
    const char* what;
    const char* start;
    std::vector<Leg> legs;
    std::vector<std::string> expected;  // "check index: opens, the one before's, its label"
  } kCases[] = {
      {"the same minute is not before", "8:00", {{"0", "60"}, {"-1", "60"}}, {}},
      {"a minute back", "8:00", {{"-2", "60"}}, {"0: 07:59 08:00 "}},
      {"before the check before, not the start",
       "8:00",
       {{"30", "60"}, {"-10", "60"}},
       {"1: 08:21 08:30 Check 1"}},
      {"each check against the one just before",
       "8:00",
       {{"-10", "60"}, {"-10", "60"}, {"15", "60"}},
       {"0: 07:51 08:00 ", "1: 07:42 07:51 Check 1"}},
      {"past midnight is later", "23:50", {{"20", "60"}}, {}},
      {"back over midnight", "0:10", {{"-20", "60"}}, {"0: 23:51 00:10 "}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.expected, Of<Warning::OpensBefore>(Computed(Document(c.start, c.legs)))) << c.what;
  }
}

TEST(ScheduleWarnings, GradeFinishingTwice) {
  const struct {
    const char* what;
    std::vector<std::string> grades;    // the finish of the start, then of each check; "" for none
    std::vector<std::string> expected;  // "check index: grade, where it first finished"
  } kCases[] = {
      {"once each", {"", "A", "B"}, {}},
      {"named twice in one text", {"", "A, B, A", ""}, {}},
      {"again later", {"", "A", "B", "A"}, {"2: A Check 1"}},
      {"blanks and commas matched as finishes are",
       {"", "Expert", " Expert , B"},
       {"1: Expert Check 1"}},
      {"another case is another grade", {"", "A", "a"}, {}},
      {"each time after the first names the first",
       {"", "A", "A", "A"},
       {"1: A Check 1", "2: A Check 1"}},
      {"at the start too", {"A", "A"}, {"0: A Start"}},
  };
  for (const auto& c : kCases) {
    std::vector<Leg> legs;
    for (size_t k = 1; k < c.grades.size(); ++k) legs.push_back({"20", "30", "", c.grades[k]});
    std::string xml = Document("8:00", legs);
    if (!c.grades[0].empty()) {
      const std::string start_end = "<number>Start</number>";
      xml.insert(xml.find(start_end) + start_end.size(),
                 "<finish><grade>" + c.grades[0] + "</grade></finish>");
    }
    EXPECT_EQ(c.expected, Of<Warning::GradeTwice>(Computed(xml))) << c.what;
  }
}

// Check 1 at 40 minutes and 20 km, check 2 where `grade` finishes at 80 minutes
// and 40 km, with the totals stored as given: an element each only when not null.
std::string FinishDocument(const char* grade, const char* time, const char* distance) {
  std::string finish = std::string("<finish><grade>") + grade + "</grade>";
  if (time) finish += std::string("<time>") + time + "</time>";
  if (distance) finish += std::string("<distance>") + distance + "</distance>";
  return "<event><checks><check><open>8:00</open></check>"
         "<check><distance>20</distance><average>30</average><open>08:40</open></check>"
         "<check><distance>20</distance><average>30</average><open>09:20</open>" +
         finish + "</finish></check></checks></event>";
}

TEST(ScheduleWarnings, StoredGradeTotals) {
  const struct {
    const char* grade;
    const char* time;
    const char* distance;
    bool time_differs, distance_differs;
  } kCases[] = {
      {"A", "01:20", "40", false, false},
      {"A", "1:20", "40", false, false},       // an opening time's form
      {"A", " 01:20 ", " 40 ", false, false},  // blanks around
      {"A", "25:20", "40", false, false},      // rolled into the day, as the wizard writes a total
      {"A", nullptr, nullptr, false, false},   // nothing stored, nothing to differ
      {"A", "01:21", "40", true, false},
      {"A", "01:20", "41", false, true},
      {"Expert, Clubman", "99:99", "777", true, true},
      {"A", "", "", true, true},
      {"A", "an hour", "forty", true, true},
      {"A", "01:20", "040", false, true},     // not as the wizard stores a number
      {" , ", "99:99", "777", false, false},  // no grade finishes, no totals to compare
  };
  for (const auto& c : kCases) {
    const EventSchedule s = Computed(FinishDocument(c.grade, c.time, c.distance));
    const auto time = All<Warning::FinishTimeStored>(s);
    const auto distance = All<Warning::FinishDistanceStored>(s);
    const std::string what = std::string(c.grade) + " " + (c.time ? c.time : "-") + " " +
                             (c.distance ? c.distance : "-");
    ASSERT_EQ(c.time_differs ? 1u : 0u, time.size()) << what;
    ASSERT_EQ(c.distance_differs ? 1u : 0u, distance.size()) << what;
    // Both values named: the stored text and the schedule's total.
    if (c.time_differs) {
      EXPECT_EQ(Normalized(c.time), time[0]->stored) << what;
      EXPECT_EQ(80, time[0]->minutes) << what;
      EXPECT_EQ(Normalized(c.grade), time[0]->grades) << what;
    }
    if (c.distance_differs) {
      EXPECT_EQ(Normalized(c.distance), distance[0]->stored) << what;
      EXPECT_EQ(40, distance[0]->km) << what;
      EXPECT_EQ(Normalized(c.grade), distance[0]->grades) << what;
    }
    // At check 2, where the grade finishes.
    for (const Warning& w : s.warnings) EXPECT_EQ(1, w.check) << what;
  }
}

TEST(ScheduleRows, DueAndClosingTimes) {
  EXPECT_EQ("08:07", ClockText(DueClock(8 * 60, 7)));
  EXPECT_EQ("00:05", ClockText(DueClock(23 * 60 + 58, 7)));
  EXPECT_EQ("09:37", ClockText(ClosingClock(8 * 60, 37, 60)));
  EXPECT_EQ("00:15", ClockText(ClosingClock(23 * 60 + 30, 15, 30)));
}

}  // namespace
