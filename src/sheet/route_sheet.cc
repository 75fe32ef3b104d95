// The route sheet of an event document, made from its schedule by the writers,
// and the sheet that the wizard writes beside a document it saved.
#include "sheet/route_sheet.h"

#include <algorithm>

#include "platform/files.h"
#include "schedule/event_schedule.h"
#include "sheet/csv_writer.h"
#include "sheet/html_writer.h"

std::string SheetNameFor(const std::string& document, bool csv) {
  const char* extension = csv ? ".csv" : ".html";
  const size_t slash = document.find_last_of("/\\");
  const size_t dot = document.rfind('.');
  // A leading dot names a hidden file, not an extension.
  const size_t base = slash == std::string::npos ? 0 : slash + 1;
  if (dot != std::string::npos && dot > base && (slash == std::string::npos || dot > slash)) {
    return document.substr(0, dot) + extension;
  }
  return document + extension;
}

bool SheetOf(const TiXmlDocument& document, const SheetOptions& given, std::string* out,
             std::string* err, const std::vector<Rider>* riders) {
  EventSchedule schedule;
  ComputeSchedule(document, given.limits, &schedule);
  SheetOptions options = given;
  RaceDay day;
  if (riders) {
    // The crews need sheets for every row a rider starts in.
    options.rows = std::max(options.rows, LastRiderRow(*riders));
    PlanRaceDay(schedule, *riders, options.per_row, &day);
    // A line per rider and post up to the card's end, on the cards or in the CSV.
    long long lines = 0;
    for (const RiderCard& card : day.cards) lines += card.end + 2;
    if (lines > kMostDueTimes) {
      *err = "the time cards of " + std::to_string(riders->size()) + " riders over " +
             std::to_string(schedule.checks.size()) + " checks would hold " +
             std::to_string(lines) + " due times, more than " + std::to_string(kMostDueTimes);
      return false;
    }
  }
  if (options.rows >= 0 && !options.csv) {
    // Every post (the start and each check) has a due time for every row, on
    // its crew's sheet and on each row's card.
    const long long due_times =
        static_cast<long long>(schedule.checks.size() + 1) * (options.rows - options.first_row + 1);
    if (due_times > kMostDueTimes) {
      *err = "the crew sheets and rider cards of " + std::to_string(schedule.checks.size()) +
             " checks and " + std::to_string(options.rows - options.first_row + 1) +
             " rows would hold " + std::to_string(due_times) + " due times, more than " +
             std::to_string(kMostDueTimes) + "; give fewer rows with --rows";
      return false;
    }
  }
  if (riders) {
    *out = options.csv ? RiderCsv(day) : HtmlSheet(schedule, options, &day);
  } else {
    *out = options.csv ? CsvSheet(schedule, options) : HtmlSheet(schedule, options);
  }
  return true;
}

bool WriteSheetBeside(const TiXmlDocument& document, std::string* sheet_name, std::string* err) {
  const std::string& name = document.ValueStr();
  *sheet_name = SheetNameFor(name);
  if (InputAtOutput(*sheet_name, {name})) {
    *err = "it would be written over the document";
    return false;
  }
  std::string sheet;
  return SheetOf(document, SheetOptions(), &sheet, err) &&
         ReplaceFileBeside(*sheet_name, sheet, name, err);
}
