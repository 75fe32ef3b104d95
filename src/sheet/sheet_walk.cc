// The event document read and walked as rallyplan.xsl reads and walks it: every
// number is worked out in the stylesheet's order and written as XPath writes it,
// so that the sheet made from it agrees byte for byte with libxslt's.
#include "sheet/sheet_walk.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "document/event_file.h"
#include "sheet/html_tree.h"
#include "sheet/library_messages.h"

namespace {

using Xml = const xmlNode*;

// ===== Reading the document as XPath reads it =====

bool IsElement(Xml node, const char* name) {
  return node->type == XML_ELEMENT_NODE && node->ns == nullptr &&
         strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// The first child element of that name, or null.
Xml Child(Xml parent, const char* name) {
  if (!parent) return nullptr;
  for (Xml node = parent->children; node; node = node->next) {
    if (IsElement(node, name)) return node;
  }
  return nullptr;
}

// The child elements of that name, in document order.
std::vector<Xml> Children(Xml parent, const char* name) {
  std::vector<Xml> found;
  if (!parent) return found;
  for (Xml node = parent->children; node; node = node->next) {
    if (IsElement(node, name)) found.push_back(node);
  }
  return found;
}

// parent/a/b: every b of every a, in document order.
std::vector<Xml> Grandchildren(Xml parent, const char* a, const char* b) {
  std::vector<Xml> found;
  for (Xml middle : Children(parent, a)) {
    for (Xml node : Children(middle, b)) found.push_back(node);
  }
  return found;
}

// The first of parent/a/b, or null.
Xml FirstGrandchild(Xml parent, const char* a, const char* b) {
  if (!parent) return nullptr;
  for (Xml middle = parent->children; middle; middle = middle->next) {
    if (!IsElement(middle, a)) continue;
    if (Xml node = Child(middle, b)) return node;
  }
  return nullptr;
}

// The string value of a node: all the text within it; "" for none.
std::string Value(const void* node) {
  if (!node) return "";
  const xmlNode* n = static_cast<const xmlNode*>(node);
  // Most elements hold one text and nothing else: read it in place.
  if (n->type == XML_ELEMENT_NODE || n->type == XML_ATTRIBUTE_NODE) {
    const xmlNode* only = n->children;
    if (!only) return "";
    if (!only->next && only->type == XML_TEXT_NODE && only->content) {
      return reinterpret_cast<const char*>(only->content);
    }
  }
  xmlChar* text = xmlNodeGetContent(static_cast<const xmlNode*>(node));
  std::string value = text ? reinterpret_cast<const char*>(text) : "";
  xmlFree(text);
  return value;
}

// The attribute of that name without a namespace, or null.
const xmlAttr* Attribute(Xml element, const char* name) {
  if (!element) return nullptr;
  for (const xmlAttr* a = element->properties; a; a = a->next) {
    if (a->ns == nullptr && strcmp(reinterpret_cast<const char*>(a->name), name) == 0) return a;
  }
  return nullptr;
}

bool IsXPathSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool StartsWith(const std::string& text, const char* prefix) {
  return text.compare(0, strlen(prefix), prefix) == 0;
}

}  // namespace

std::string NormalizeSpace(const std::string& text) {
  std::string out;
  bool gap = false;
  for (char c : text) {
    if (IsXPathSpace(c)) {
      gap = !out.empty();
      continue;
    }
    if (gap) out += ' ';
    gap = false;
    out += c;
  }
  return out;
}

size_t Characters(const std::string& text) {
  size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

// libxml2 reads blanks, a minus, digits, a fraction, an exponent and blanks.
double StringNumber(const std::string& text) {
  const char* p = text.c_str();
  while (IsXPathSpace(*p)) ++p;
  if (*p != '.' && (*p < '0' || *p > '9') && *p != '-') return NAN;
  bool negative = false, digits = false;
  if (*p == '-') {
    negative = true;
    ++p;
  }
  double value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    digits = true;
  }
  if (*p == '.') {
    ++p;
    if ((*p < '0' || *p > '9') && !digits) return NAN;
    int places = 0;
    double fraction = 0;
    for (; *p == '0'; ++p) ++places;
    const int most = places + 20;
    for (; *p >= '0' && *p <= '9' && places < most; ++p, ++places) fraction = fraction * 10 + (*p - '0');
    value += fraction / pow(10.0, places);
    while (*p >= '0' && *p <= '9') ++p;
  }
  int exponent = 0;
  bool exponent_negative = false;
  if (*p == 'e' || *p == 'E') {
    ++p;
    if (*p == '-') {
      exponent_negative = true;
      ++p;
    } else if (*p == '+') {
      ++p;
    }
    for (; *p >= '0' && *p <= '9'; ++p) {
      if (exponent < 1000000) exponent = exponent * 10 + (*p - '0');
    }
  }
  while (IsXPathSpace(*p)) ++p;
  if (*p != '\0') return NAN;
  if (negative) value = -value;
  if (exponent_negative) exponent = -exponent;
  return value * pow(10.0, exponent);
}

double Round(double f) {
  if (f >= -0.5 && f < 0.5) return f * 0.0;
  double rounded = floor(f);
  if (f - rounded >= 0.5) rounded += 1.0;
  return rounded;
}

namespace {

// A number kept in a record's attribute and read back from it.
double Through(double value) { return StringNumber(XPathNumber(value)); }

std::string Text(double value) { return XPathNumber(value); }

// The text atoi reads at the start of `text`: white space, a sign and digits;
// empty when there are no digits.
std::string NumberPrefix(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && IsXPathSpace(text[i])) ++i;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  const size_t digits = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  if (i == digits) return "";
  return text.substr(0, i);
}

// The value of a number prefix, held to the 32-bit range.
double PrefixValue(const std::string& prefix) {
  std::string t;
  for (char c : NormalizeSpace(prefix)) {
    if (c != '+') t += c;
  }
  const double v = StringNumber(t);
  if (std::isnan(v)) return 0;
  if (v > 2147483647.0) return 2147483647.0;
  if (v < -2147483648.0) return -2147483648.0;
  return v;
}

double Atoi(const std::string& text) { return PrefixValue(NumberPrefix(text)); }

// A time read from the document rolled over into the day, as rallyplan rolls
// it: an hour of 99999999999 would leave fractions of a minute on the sheet.
double DayMinutes(double minutes) { return fmod(fmod(minutes, 1440) + 1440, 1440); }

// Minutes after midnight for "hh:mm" as rallyplan reads a start time, as text;
// empty when the text is not in that form.
std::string ClockValue(const std::string& text) {
  const std::string hour = NumberPrefix(text);
  if (hour.empty()) return "";
  const std::string rest = text.substr(hour.size());
  if (rest.empty() || rest[0] != ':') return "";
  const std::string minute = NumberPrefix(rest.substr(1));
  if (minute.empty()) return "";
  return Text(DayMinutes(PrefixValue(hour) * 60 + PrefixValue(minute)));
}

// Ride minutes as the stylesheet's ride-minutes template gives them.
double RideMinutes(double distance, double speed) {
  const double x = distance / speed * 60 + 0.5;
  if (speed == 0 || std::isnan(x)) return 0;
  if (x >= 2147483647.0) return 2147483647.0;
  if (x <= -2147483648.0) return -2147483648.0;
  return x >= 0 ? floor(x) : ceil(x);
}

}  // namespace

std::string TimeOfDay(double minutes) {
  const double day = DayMinutes(minutes);
  const double minute = fmod(day, 60);
  std::string out = day >= 600 ? "" : "0";
  out += Text(floor(day / 60));
  out += ':';
  if (!(minute > 9)) out += '0';
  return out + Text(minute);
}

std::string Duration(double minutes) {
  const double a = minutes * (1 - 2 * (minutes < 0 ? 1 : 0));
  std::string out = minutes < 0 ? "-" : "";
  const double minute = fmod(a, 60);
  out += Text(floor(a / 60));
  out += ':';
  if (!(minute > 9)) out += '0';
  return out + Text(minute);
}

namespace {

// ===== The event and its walk =====

// Reads what the sheet shows of a check, in one pass over its children.
CheckTexts ReadCheck(Xml check) {
  CheckTexts c;
  bool has_fuel = false, has_general = false;
  struct Field {
    const char* name;
    bool* seen;
    std::string* text;
  };
  bool has_location = false;
  const Field fields[] = {
      {"distance", &c.has_distance, &c.distance}, {"average", &c.has_average, &c.average},
      {"time", &c.has_time, &c.time},             {"location", &has_location, &c.location},
  };
  for (Xml node = check->children; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE || node->ns) continue;
    const char* name = reinterpret_cast<const char*>(node->name);
    bool done = false;
    for (const Field& field : fields) {
      if (strcmp(name, field.name) != 0) continue;
      if (!*field.seen) {
        *field.seen = true;
        *field.text = Value(node);
      }
      done = true;
      break;
    }
    if (done) continue;
    if (strcmp(name, "fuel") == 0) {
      if (!has_fuel) {
        has_fuel = true;
        c.fuel = Value(node);
      }
      const xmlAttr* position = Attribute(node, "position");
      if (position && !c.has_position) {
        c.has_position = true;
        c.position = Value(position);
      }
    } else if (strcmp(name, "finish") == 0) {
      c.has_finish = true;
      if (!c.has_grade) {
        if (Xml grade = Child(node, "grade")) {
          c.has_grade = true;
          c.grade = Value(grade);
        }
      }
    } else if (strcmp(name, "description") == 0) {
      for (Xml item = node->children; item; item = item->next) {
        if (IsElement(item, "general") && !has_general) {
          has_general = true;
          c.general = Value(item);
        } else if (IsElement(item, "tt")) {
          c.tts.push_back(Value(item));
        } else if (IsElement(item, "warning")) {
          c.notes.push_back(Value(item));
        }
      }
    }
  }
  return c;
}

// The document as the walk looks things up in it: its lists and checks by
// normalized value, as the stylesheet's keys hold them.
struct Index {
  Xml start = nullptr;  // the first check of the first list
  std::unordered_set<std::string> fuel_dumps, tts_listed, fuels_used, tts_used;
  std::unordered_map<std::string, Xml> first_grade;
};

void IndexEvent(Xml root, Index* index) {
  for (Xml entry : Children(root, "fuel-location")) {
    index->fuel_dumps.insert(NormalizeSpace(Value(Child(entry, "fuel"))));
  }
  for (Xml tt : Grandchildren(root, "tt-location", "tt")) {
    index->tts_listed.insert(NormalizeSpace(Value(tt)));
  }
  // One pass over each check: this is most of the document.
  for (Xml list = root->children; list; list = list->next) {
    if (!IsElement(list, "checks")) continue;
    for (Xml check = list->children; check; check = check->next) {
      if (!IsElement(check, "check")) continue;
      for (Xml node = check->children; node; node = node->next) {
        if (IsElement(node, "fuel")) {
          index->fuels_used.insert(NormalizeSpace(Value(node)));
        } else if (IsElement(node, "description")) {
          for (Xml tt : Children(node, "tt")) index->tts_used.insert(NormalizeSpace(Value(tt)));
        } else if (IsElement(node, "finish")) {
          for (Xml grade : Children(node, "grade")) {
            index->first_grade.emplace(NormalizeSpace(Value(grade)), grade);
          }
        }
      }
    }
  }
}

// The check after `check` in its list, or null.
Xml NextCheck(Xml check) {
  for (Xml node = check ? check->next : nullptr; node; node = node->next) {
    if (IsElement(node, "check")) return node;
  }
  return nullptr;
}

// The key time: the start check's opening time, read as rallyplan reads it.
// What it cannot read it took from the time of day of the run, which shows in
// check 1's opening time less its ride minutes.
void ReadKeyTime(Xml start, EventSheet* event) {
  event->start_clock = ClockValue(event->start_open);
  Xml first = NextCheck(start);
  const std::string first_open = ClockValue(Value(Child(first, "open")));
  if (!event->start_clock.empty()) {
    event->key_clock = event->start_clock;
  } else if (!first_open.empty()) {
    const double minutes =
        RideMinutes(Atoi(Value(Child(first, "distance"))), Atoi(Value(Child(first, "average"))));
    event->key_clock = Text(StringNumber(first_open) - minutes);
  } else {
    event->key_clock = Text(Atoi(event->start_open) * 60);
  }
  event->key = StringNumber(event->key_clock);
}

// The label of any check of the document: its number, or one made from its place.
std::string LabelOf(Xml check) {
  const std::string number = NormalizeSpace(Value(Child(check, "number")));
  if (!number.empty()) return number;
  size_t before = 0;
  for (Xml node = check->prev; node; node = node->prev) before += IsElement(node, "check");
  return "Check " + Text(static_cast<double>(before));
}

// The state carried from one check to the next.
struct WalkState {
  double i = 1, km = 0, ride = 0, clock = 0, prev_opens = 0, fuel = 0;
  std::string fuel_from = "the start", prev_label = "the start";
  double lo_clock = 0, hi_clock = 0, lo_km = 0, hi_km = 0;
};

// What one check's numbers came to, for its findings.
struct CheckNumbers {
  double d, s, t, m, expected, opens, fuel;
  bool has_stored, has_fuel, is_last;
};

void AddFindings(const Index& index, const SheetOptions& options, Xml check, const WalkState& in,
                 const CheckNumbers& n, CheckRecord* r) {
  const std::string& label = r->label;
  const CheckTexts& c = r->texts;
  std::vector<std::string>& w = r->findings;
  if (c.has_distance && NormalizeSpace(c.distance) != Text(n.d)) {
    w.push_back(label + ": the distance \u201C" + NormalizeSpace(c.distance) + "\u201D is read as " + Text(n.d) +
                " km.");
  }
  if (c.has_average && NormalizeSpace(c.average) != Text(n.s)) {
    w.push_back(label + ": the average speed \u201C" + NormalizeSpace(c.average) + "\u201D is read as " +
                Text(n.s) + " km/h.");
  }
  if (n.s <= 0) {
    w.push_back(label + ": the average speed is " + Text(n.s) +
                " km/h, so the schedule gives this check no ride time.");
  } else if (n.s > options.max_speed) {
    w.push_back(label + ": the average speed " + Text(n.s) + " km/h is above " + Text(options.max_speed) +
                " km/h.");
  }
  if (c.has_time && (n.t != n.m || NormalizeSpace(c.time) != Text(n.t))) {
    w.push_back(label + ": the ride time \u201C" + NormalizeSpace(c.time) +
                "\u201D minutes is stored, but the schedule used " + Text(n.m) + " (" + Text(n.d) + " km at " +
                Text(n.s) + " km/h).");
  }
  if (n.d < options.min_gap) {
    w.push_back(label + " is " + Text(n.d) + " km from " + in.prev_label + ", closer than " +
                Text(options.min_gap) + " km.");
  }
  if (n.fuel > options.fuel_range && (n.has_fuel || n.is_last)) {
    w.push_back(label + ": " + Text(n.fuel) + " km without fuel since " + in.fuel_from +
                ", more than the fuel range of " + Text(options.fuel_range) + " km" +
                (n.has_fuel ? "" : " (to the last check)") + ".");
  }
  if (n.has_fuel) {
    const std::string dump = NormalizeSpace(c.fuel);
    std::string position = NormalizeSpace(c.position);
    for (char& ch : position) {
      if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    }
    if (!index.fuel_dumps.count(dump)) {
      w.push_back(label + ": fuel dump " + dump + " is not in the list of fuel dumps.");
    }
    if (position.empty()) {
      w.push_back(label + ": fuel dump " + dump + " has no position, before or after the check.");
    } else if (position != "before" && position != "after") {
      w.push_back(label + ": the fuel position \u201C" + c.position + "\u201D is neither before nor after.");
    }
  }
  for (const std::string& tt : c.tts) {
    const std::string name = NormalizeSpace(tt);
    if (!index.tts_listed.count(name)) w.push_back(label + ": TT " + name + " is not in the list of TTs.");
  }
  if (c.has_finish) {
    for (Xml grade : Grandchildren(check, "finish", "grade")) {
      const std::string name = NormalizeSpace(Value(grade));
      if (name.empty()) continue;
      Xml first = index.first_grade.at(name);
      if (first != grade) {
        w.push_back("Grade " + name + " finishes at " + label + " and already at " +
                    LabelOf(first->parent->parent) + ".");
      }
    }
  }
  if (!n.has_stored) {
    w.push_back(label + " has no opening time in hh:mm form; the sheet uses " + TimeOfDay(n.expected) +
                " from its distance and speed.");
  } else if (n.opens != n.expected) {
    w.push_back(label + " opens at " + TimeOfDay(n.opens) + " in the document, but at " + TimeOfDay(n.expected) +
                " by its distance and speed.");
  }
  if (n.opens < in.prev_opens) {
    w.push_back(label + " opens at " + TimeOfDay(n.opens) + ", before " + in.prev_label + " (" +
                TimeOfDay(in.prev_opens) + ").");
  }
}

// The opening time the document holds, as minutes in text: "hh:mm" as rallyplan
// writes it, or as a start time is read; empty when it is in neither form.
std::string StoredOpening(const std::string& ot) {
  size_t colons = 0;
  bool others = false;
  for (char c : ot) {
    if (c == ':') {
      ++colons;
    } else if (c < '0' || c > '9') {
      others = true;
    }
  }
  const size_t colon = ot.find(':');
  const bool plain = colons == 1 && !others && Characters(ot) < 12 && colon != 0 && colon + 1 < ot.size();
  if (!plain) return ClockValue(ot);
  return Text(DayMinutes(StringNumber(ot.substr(0, colon)) * 60 + StringNumber(ot.substr(colon + 1))));
}

// The record of one check from the state before it; moves the state on.
CheckRecord Walk(const Index& index, const SheetOptions& options, Xml check, bool is_last, WalkState* state) {
  const WalkState in = *state;
  CheckRecord r;
  r.texts = ReadCheck(check);
  const CheckTexts& c = r.texts;
  CheckNumbers n;
  n.d = Atoi(c.distance);
  n.s = Atoi(c.average);
  n.t = Atoi(c.time);
  const std::string stored = StoredOpening(Value(Child(check, "open")));
  n.has_stored = !stored.empty();
  n.is_last = is_last;

  // Ride minutes as rallyplan computes them: (distance / speed) * 60 + 0.5 cut
  // toward zero, 0 for a speed of 0, held to the 32-bit range.
  const double x = n.d / (n.s + (n.s == 0 ? 1 : 0)) * 60 + 0.5;
  const double cut = (floor(x) * (x >= 0 ? 1 : 0) + ceil(x) * (x < 0 ? 1 : 0)) * (n.s != 0 ? 1 : 0);
  n.m = cut * (cut <= 2147483647.0 && cut >= -2147483648.0 ? 1 : 0) + 2147483647.0 * (cut > 2147483647.0 ? 1 : 0) -
        2147483648.0 * (cut < -2147483648.0 ? 1 : 0);
  n.expected = in.clock + n.m;
  // The document's opening time on the day nearest the one the distance and
  // speed give, so that a schedule past midnight runs on.
  const double stored_n = n.has_stored ? StringNumber(stored) : 0;
  n.opens = n.expected +
            (n.has_stored ? 1 : 0) * (fmod(fmod(stored_n - n.expected, 1440) + 1440 + 720, 1440) - 720);
  const double km = in.km + n.d;
  n.fuel = in.fuel + n.d;
  n.has_fuel = !NormalizeSpace(c.fuel).empty();
  const std::string number = NormalizeSpace(Value(Child(check, "number")));
  r.label = number.empty() ? "Check " + Text(in.i) : number;

  r.i = Text(in.i);
  r.d = Text(n.d);
  r.prev_opens = Text(in.prev_opens);
  r.opens = Text(n.opens);
  r.km = Text(km);
  r.ride = Text(in.ride + n.m);
  r.fuel = Text(n.fuel);
  r.from = in.fuel_from;
  // The label for narrow places: "3" for "Check 3".
  r.short_label = StartsWith(r.label, "Check ") ? r.label.substr(6) : r.label;
  AddFindings(index, options, check, in, n, &r);

  state->i = in.i + 1;
  state->km = km;
  state->ride = in.ride + n.m;
  state->clock = n.expected;
  state->prev_opens = n.opens;
  state->fuel = n.has_fuel ? 0 : n.fuel;
  if (n.has_fuel) state->fuel_from = r.label;
  state->prev_label = r.label;
  if (n.opens < in.lo_clock) state->lo_clock = n.opens;
  if (n.opens > in.hi_clock) state->hi_clock = n.opens;
  if (km < in.lo_km) state->lo_km = km;
  if (km > in.hi_km) state->hi_km = km;
  return r;
}

// Every check after the start, walked in blocks of 50 as the stylesheet walks
// them: between blocks the state passes through the records' text.
void WalkChecks(const Index& index, const SheetOptions& options, EventSheet* event) {
  std::vector<Xml> checks;
  for (Xml check = NextCheck(index.start); check; check = NextCheck(check)) checks.push_back(check);
  event->checks.reserve(checks.size());
  WalkState state;
  state.clock = state.prev_opens = state.lo_clock = state.hi_clock = event->key;
  for (size_t k = 0; k < checks.size(); ++k) {
    if (k > 0 && k % 50 == 0) {
      const CheckRecord& last = event->checks.back();
      state.i = StringNumber(last.i) + 1;
      state.km = StringNumber(last.km);
      state.ride = StringNumber(last.ride);
      state.clock = Through(state.clock);
      state.prev_opens = StringNumber(last.opens);
      state.fuel = Through(state.fuel);
      state.lo_clock = Through(state.lo_clock);
      state.hi_clock = Through(state.hi_clock);
      state.lo_km = Through(state.lo_km);
      state.hi_km = Through(state.hi_km);
    }
    event->checks.push_back(Walk(index, options, checks[k], k + 1 == checks.size(), &state));
  }
  event->lo_clock = Through(state.lo_clock);
  event->hi_clock = Through(state.hi_clock);
  event->lo_km = Through(state.lo_km);
  event->hi_km = Through(state.hi_km);
}

// The findings about the start time and the lists, as the sheet lists them.
void AddEventFindings(Xml root, const Index& index, EventSheet* event) {
  if (event->has_start && event->start_clock.empty()) {
    if (NormalizeSpace(event->start_open).empty()) {
      event->start_finding = "Start: no start time.";
    } else {
      event->start_finding = "Start: the start time \u201C" + NormalizeSpace(event->start_open) +
                             "\u201D is not in hh:mm form; rallyplan then keeps the current " +
                             (NumberPrefix(event->start_open).empty() ? "hour and minute." : "minute.");
    }
  }
  for (Xml entry : Children(root, "fuel-location")) {
    const std::string dump = NormalizeSpace(Value(Child(entry, "fuel")));
    if (!index.fuels_used.count(dump)) {
      event->unused_findings.push_back("Fuel dump " + dump + " is in the list of fuel dumps but at no check.");
    }
  }
  for (Xml tt : Grandchildren(root, "tt-location", "tt")) {
    const std::string name = NormalizeSpace(Value(tt));
    if (!index.tts_used.count(name)) {
      event->unused_findings.push_back("TT " + name + " is in the list of TTs but in no check\u2019s section.");
    }
  }
}

void ReadLists(Xml root, EventSheet* event) {
  event->title = Value(FirstGrandchild(root, "header", "title"));
  event->date = Value(FirstGrandchild(root, "header", "date"));
  for (Xml series : Grandchildren(root, "header", "series")) event->series.push_back(Value(series));
  for (Xml entry : Children(root, "fuel-location")) {
    event->fuel_dumps.push_back({Value(Child(entry, "fuel")), Value(Child(entry, "location"))});
  }
  for (Xml entry : Children(root, "tt-location")) {
    TtEntry tt;
    for (Xml item : Children(entry, "tt")) tt.tts.push_back(Value(item));
    tt.location = Value(Child(entry, "location"));
    event->tts.push_back(tt);
  }
}

xmlParserInputPtr RefuseExternalEntity(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }

}  // namespace

xmlDocPtr ReadSheetDocument(const std::string& document, const std::string& document_name, std::string* err) {
  // Converted here as rallyplan converts it when loading, since libxml2 knows
  // few encodings on Windows; what cannot be converted libxml2 then refuses.
  std::string bytes = document;
  ConvertDocumentToUtf8(&bytes);
  StartCollectingLibraryMessages();
  // The document is the organiser's text: no network, no DTD, and no external
  // entity is ever read. Its own entities become their text as a browser
  // makes them, since a copy of a reference to one would lose it. It is only
  // read, so its short texts may sit inside their nodes.
  const xmlExternalEntityLoader loader = xmlGetExternalEntityLoader();
  xmlSetExternalEntityLoader(RefuseExternalEntity);
  xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), document_name.c_str(),
                                nullptr, XML_PARSE_NONET | XML_PARSE_COMPACT | XML_PARSE_NOENT);
  xmlSetExternalEntityLoader(loader);
  xmlSetGenericErrorFunc(nullptr, nullptr);
  if (!doc) *err = "cannot read '" + document_name + "': " + FirstLibraryMessage();
  return doc;
}

bool ReadEventSheet(const std::string& document, const std::string& document_name,
                    const SheetOptions& options, EventSheet* event, std::string* err) {
  xmlDocPtr doc = ReadSheetDocument(document, document_name, err);
  if (!doc) return false;
  Xml root = xmlDocGetRootElement(doc);
  Index index;
  index.start = Child(Child(root, "checks"), "check");
  IndexEvent(root, &index);
  event->has_start = index.start != nullptr;
  event->start_open = Value(Child(index.start, "open"));
  event->start_location = Value(Child(index.start, "location"));
  ReadKeyTime(index.start, event);
  ReadLists(root, event);
  WalkChecks(index, options, event);
  AddEventFindings(root, index, event);
  xmlFreeDoc(doc);
  return true;
}
