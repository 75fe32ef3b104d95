// Fuzz target: the schedule and the sheet's writers on made and raw event
// documents. Nothing may crash, and the sheet's opening times must be the ones
// the wizard stores in `open` for the same document after a run with input
// ended; a difference aborts with the document and the check.
//
// Input: one that begins with "<" is the document itself, as raw bytes. Any
// other picks an event document (header, up to 40 checks, the fuel dump and TT
// lists, each text from a dictionary of awkward values or from the input made
// valid XML) and the options, and now and then a roster of riders for it.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/prompt.h"
#include "document/event_file.h"
#include "document/names.h"
#include "document/stored_value.h"
#include "schedule/event_schedule.h"
#include "schedule/roster.h"
#include "schedule/schedule.h"
#include "sheet/route_sheet.h"
#include "sheet_documents.h"
#include "wizard/wizard.h"

namespace {

std::string g_folder;

constexpr int kMaxChecks = 40;
constexpr size_t kMaxRawText = 24;

// A dictionary value, raw input as XML text, or the two run together.
std::string Value(FuzzedDataProvider* in, const std::vector<std::string>& dictionary) {
  const int kind = in->ConsumeIntegralInRange(0, 7);
  const std::string picked =
      dictionary[in->ConsumeIntegralInRange<size_t>(0, dictionary.size() - 1)];
  if (kind < 5) return picked;
  const std::string raw = XmlCharacters(in->ConsumeRandomLengthString(kMaxRawText));
  return kind == 5 ? raw : kind == 6 ? picked + raw : raw + picked;
}

// An element of one of the dictionary's values; missing, empty or twice now and then.
std::string Field(FuzzedDataProvider* in, const char* name,
                  const std::vector<std::string>& dictionary) {
  const int how = in->ConsumeIntegralInRange(0, 15);
  if (how == 0) return "";
  const std::string open = std::string("<") + name + ">";
  const std::string close = std::string("</") + name + ">";
  if (how == 1) return std::string("<") + name + "/>";
  std::string element = open + XmlText(Value(in, dictionary)) + close;
  if (how == 2) element += open + XmlText(Value(in, dictionary)) + close;
  return element;
}

std::string Fuel(FuzzedDataProvider* in) {
  if (in->ConsumeIntegralInRange(0, 2) != 0) return "";
  std::string fuel = "<fuel";
  if (in->ConsumeIntegralInRange(0, 5) != 0) {
    fuel += " position=\"" + XmlText(Value(in, kAwkwardPositions)) + "\"";
  }
  return fuel + ">" + XmlText(Value(in, kAwkwardNames)) + "</fuel>";
}

std::string Description(FuzzedDataProvider* in) {
  if (in->ConsumeBool()) return "";
  std::string description = "<description>" + Field(in, "general", kAwkwardTexts);
  for (int n = in->ConsumeIntegralInRange(0, 3); n > 0; --n)
    description += Field(in, "tt", kAwkwardNames);
  for (int n = in->ConsumeIntegralInRange(0, 3); n > 0; --n) {
    description += Field(in, "warning", kAwkwardTexts);
  }
  return description + "</description>";
}

std::string Finish(FuzzedDataProvider* in) {
  if (in->ConsumeIntegralInRange(0, 3) != 0) return "";
  return "<finish>" + Field(in, "grade", kAwkwardNames) + Field(in, "time", kAwkwardTimes) +
         Field(in, "distance", kAwkwardNumbers) + "</finish>";
}

// A check's parts in the order rallyplan writes them, or now and then shuffled.
std::string Check(FuzzedDataProvider* in, int i) {
  const std::vector<std::string> labels = {"Check " + std::to_string(i)};
  std::vector<std::string> parts = {
      Field(in, "distance", kAwkwardNumbers),
      in->ConsumeIntegralInRange(0, 3) != 0 ? Field(in, "number", labels)
                                            : Field(in, "number", kAwkwardNames),
      Field(in, "average", kAwkwardNumbers),
      Field(in, "time", kAwkwardNumbers),
      Field(in, "open", kAwkwardTimes),
      Field(in, "location", kAwkwardTexts),
      Fuel(in),
      Description(in),
      Finish(in),
  };
  if (in->ConsumeIntegralInRange(0, 7) == 0) {
    for (size_t k = parts.size() - 1; k > 0; --k) {
      std::swap(parts[k], parts[in->ConsumeIntegralInRange<size_t>(0, k)]);
    }
  }
  std::string check = "<check>";
  for (const std::string& part : parts) check += part;
  return check + "</check>";
}

std::string Header(FuzzedDataProvider* in) {
  std::string header = "<header>" + Field(in, "date", kAwkwardTexts);
  header += Field(in, "title", kAwkwardTexts);
  for (int n = in->ConsumeIntegralInRange(0, 3); n > 0; --n)
    header += Field(in, "series", kAwkwardTexts);
  return header + "</header>";
}

std::string Checks(FuzzedDataProvider* in, int most) {
  std::string checks = "<checks>";
  if (in->ConsumeIntegralInRange(0, 7) != 0) {
    checks += "<check>" + Field(in, "open", kAwkwardTimes);
    checks += Field(in, "location", kAwkwardTexts) + "<number>Start</number></check>";
  }
  for (int i = 1, n = in->ConsumeIntegralInRange(0, most); i <= n; ++i) checks += Check(in, i);
  return checks + "</checks>";
}

// Returns the document laid out as rallyplan writes it: each element on a line
// of its own, indented, with CR LF line ends. The texts between elements are
// blanks, but they are texts all the same.
std::string Indented(const std::string& document) {
  std::string out;
  int depth = 0;
  for (size_t i = 0; i < document.size(); ++i) {
    out += document[i];
    if (document[i] != '>' || i + 1 >= document.size() || document[i + 1] != '<') continue;
    const bool closing = document[i + 1 + 1] == '/';
    const bool empty_or_end =
        document[i - 1] == '/' || document.compare(document.rfind('<', i), 2, "</") == 0;
    depth += (empty_or_end ? 0 : 1) - (closing ? 1 : 0);
    out += "\r\n" + std::string(4 * std::max(depth, 0), ' ');
  }
  return out;
}

std::string Document(FuzzedDataProvider* in) {
  const bool indented = in->ConsumeIntegralInRange(0, 3) == 0;
  std::string document = in->ConsumeBool() ? "<?xml version=\"1.0\" ?>\n" : "";
  const char* root = in->ConsumeIntegralInRange(0, 15) == 0 ? "rally" : "event";
  document += std::string("<") + root + ">";
  if (in->ConsumeIntegralInRange(0, 7) != 0) document += Header(in);
  if (in->ConsumeIntegralInRange(0, 15) != 0) document += Checks(in, kMaxChecks);
  // Now and then a second header and list of checks, which are not the event's.
  if (in->ConsumeIntegralInRange(0, 15) == 0) document += Header(in) + Checks(in, 3);
  for (int n = in->ConsumeIntegralInRange(0, 5); n > 0; --n) {
    document += "<fuel-location>" + Field(in, "fuel", kAwkwardNames) +
                Field(in, "location", kAwkwardTexts) + "</fuel-location>";
  }
  for (int n = in->ConsumeIntegralInRange(0, 5); n > 0; --n) {
    document += "<tt-location>";
    for (int k = in->ConsumeIntegralInRange(0, 3); k > 0; --k)
      document += Field(in, "tt", kAwkwardNames);
    document += Field(in, "location", kAwkwardTexts) + "</tt-location>";
  }
  document += std::string("</") + root + ">\n";
  return indented ? Indented(document) : document;
}

// Options the command line would take: a number from the ends of its range,
// the defaults, or any in it.
int Number(FuzzedDataProvider* in, int low, int high, int usual) {
  switch (in->ConsumeIntegralInRange(0, 3)) {
    case 0:
      return usual;
    case 1:
      return low;
    case 2:
      return high;
    default:
      return in->ConsumeIntegralInRange(low, high);
  }
}

SheetOptions Options(FuzzedDataProvider* in) {
  SheetOptions options;
  options.csv = in->ConsumeIntegralInRange(0, 3) == 3;
  options.first_row = in->ConsumeIntegralInRange(0, 1);
  // Many rows make long sheets of little more interest than a few.
  options.rows = in->ConsumeBool() ? -1 : Number(in, options.first_row, 30, 5);
  options.late = Number(in, 0, 1440, 60);
  options.limits.min_gap = Number(in, 0, 1000, 5);
  options.limits.fuel_range = Number(in, 1, 10000, 80);
  options.limits.max_speed = Number(in, 1, 1000, 60);
  return options;
}

// A roster as a spreadsheet or a hand writes it: a header in odd case and
// blanks, either separator, records of awkward texts quoted or not (a text
// with a quote unquoted is bad quoting), numbers that repeat, rows out of
// range; now and then raw bytes.
std::string Roster(FuzzedDataProvider* in) {
  if (in->ConsumeIntegralInRange(0, 7) == 0) return in->ConsumeRandomLengthString(200);
  const char separator = in->ConsumeBool() ? ',' : ';';
  const bool rows = in->ConsumeBool();
  auto cell = [&](const std::string& text) {
    if (in->ConsumeIntegralInRange(0, 3) == 0) return text;
    std::string quoted = "\"";
    for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
  };
  std::string out = in->ConsumeIntegralInRange(0, 3) == 0 ? "\xEF\xBB\xBF" : "";
  out += std::string("Number") + separator + " name " + separator + "GRADE";
  if (rows) out += std::string(1, separator) + "row";
  out += "\r\n";
  for (int n = in->ConsumeIntegralInRange(0, 12); n > 0; --n) {
    out += cell(std::to_string(in->ConsumeIntegralInRange(0, 15))) + separator +
           cell(Value(in, kAwkwardTexts)) + separator + cell(Value(in, kAwkwardNames));
    if (rows) out += separator + cell(std::to_string(in->ConsumeIntegralInRange(0, 35)));
    out += in->ConsumeBool() ? "\r\n" : "\n";
  }
  return out;
}

[[noreturn]] void Report(const std::string& document, const std::string& what) {
  fprintf(stderr, "The sheet and the wizard disagree: %s\n", what.c_str());
  if (document.size() < 20000) fprintf(stderr, "The document:\n%s\n", document.c_str());
  abort();
}

void WriteFile(const std::string& name, const std::string& bytes) {
  FILE* f = fopen(name.c_str(), "wb");
  if (!f || fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || fclose(f) != 0) abort();
}

// Runs the wizard on the document `name` with input ended at once, as a run
// whose answers are all Enter. Returns false when it saved nothing.
bool RunWithInputEnded(const std::string& name) {
  FILE* nothing = tmpfile();
  if (!nothing) abort();
  StandardConsole console(nothing);
  UseConsole(&console);
  TiXmlDocument document(name);
  // 2026-04-12 14:37:45 UTC.
  const bool saved = RunWizard(&document, 1776004665, false) == 0;
  UseConsole(nullptr);
  fclose(nothing);
  return saved;
}

// The opening times the schedule of the document gives must be those the
// wizard stores for it, at every check its walk came to: up to the first
// whose distance is empty or missing.
void CheckOpeningTimes(const std::string& document, const EventSchedule& schedule,
                       const std::string& name) {
  if (!schedule.has_start || !schedule.start_is_clock) return;
  if (!RunWithInputEnded(name)) return;
  TiXmlDocument saved(name);
  bool byte_order_mark = false;
  LoadError error;
  if (!LoadEventDocument(&saved, &byte_order_mark, &error)) {
    Report(document, "the saved document: " + LoadErrorText(error));
  }
  const TiXmlElement* checks = saved.RootElement()->FirstChildElement(kChecks);
  const TiXmlElement* check = checks ? checks->FirstChildElement(kCheck) : nullptr;
  if (!check) return;
  size_t k = 0;
  for (check = check->NextSiblingElement(kCheck);
       k < schedule.checks.size() && !schedule.checks[k].distance_text.empty();
       check = check->NextSiblingElement(kCheck), ++k) {
    if (!check) Report(document, "the saved document has fewer checks than the sheet");
    const std::string stored = StoredValue(check->FirstChildElement(kOpen));
    const std::string shown = ClockText(schedule.checks[k].opens);
    if (stored != shown) {
      Report(document, "check " + std::to_string(k + 1) + " opens at " + shown +
                           " on the sheet, but the wizard "
                           "stores " +
                           stored);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char shm_folder[] = "/dev/shm/rallyplan-sheet-fuzz-XXXXXX";
  char tmp_folder[] = "/tmp/rallyplan-sheet-fuzz-XXXXXX";
  const char* folder = mkdtemp(shm_folder);
  if (!folder) folder = mkdtemp(tmp_folder);
  if (!folder) abort();
  g_folder = folder;
  setenv("TZ", "UTC", 1);
  // The wizard's dialogue is of no interest here; the fuzzer reports on standard error.
  if (!freopen("/dev/null", "w", stdout)) abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  std::string document, roster;
  SheetOptions options;
  if (size > 0 && data[0] == '<') {
    document.assign(reinterpret_cast<const char*>(data), size);
  } else {
    // The options first: the document takes what is left, and an input used
    // up gives zeros, which must not always mean the same options.
    options = Options(&in);
    document = Document(&in);
    if (in.ConsumeBool()) {
      options.per_row = Number(&in, 1, 5, 3);
      roster = Roster(&in);
    }
  }
  const std::string name = g_folder + "/plan.xml";
  unlink((name + ".unreadable").c_str());
  WriteFile(name, document);
  TiXmlDocument loaded(name);
  bool byte_order_mark = false;
  LoadError error;
  if (!LoadEventDocument(&loaded, &byte_order_mark, &error)) return 0;
  // Rows up to 30, as for --rows: many make long sheets of little more interest.
  std::vector<Rider> riders;
  std::string err;
  const bool with_riders =
      !roster.empty() &&
      ReadRoster(roster, "r.csv", {options.first_row, options.per_row, 30}, &riders, &err);
  std::string sheet;
  SheetOf(loaded, options, &sheet, &err, with_riders ? &riders : nullptr);
  options.csv = !options.csv;
  SheetOf(loaded, options, &sheet, &err, with_riders ? &riders : nullptr);
  EventSchedule schedule;
  ComputeSchedule(loaded, options.limits, &schedule);
  CheckOpeningTimes(document, schedule, name);
  return 0;
}
