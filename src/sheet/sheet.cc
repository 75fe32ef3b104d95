// rallyplan-sheet: the command line, the names of the files, and the safe write
// of the sheet; the XSLT engine itself is in sheet_platform.
#include "sheet/sheet.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"
#include "sheet/row_sections.h"
#include "sheet/sheet_render.h"
#include "sheet/sheet_platform.h"
#include "version.h"

namespace {

constexpr char kProgram[] = "rallyplan-sheet";
constexpr char kStylesheetName[] = "rallyplan.xsl";

constexpr char kUsage[] =
    "usage: rallyplan-sheet [--rows N] [--first-row 0|1] [--late MINUTES] [--min-gap KM]\n"
    "                       [--fuel-range KM] [--max-speed KPH] [--csv] [--xslt]\n"
    "                       DOCUMENT [OUTPUT]\n";

constexpr char kHelp[] =
    "\n"
    "Writes the route sheet of an event document: the schedule with its plan\n"
    "warnings, a chart of the day, the grades and the fuel dump and TT lists, as an\n"
    "HTML page that any browser shows and prints on A4. OUTPUT defaults to the\n"
    "document's name ending in .html (.csv with --csv); it is never the document.\n"
    "\n"
    "  --rows N           also the times of every row of riders, row 0 (or 1) to\n"
    "                     row N: closing times, a sheet for each check crew and a\n"
    "                     card for each row (default: none)\n"
    "  --first-row 0|1    the number of the first row (default 0)\n"
    "  --late MINUTES     how late a rider may be before the check closes (default 60)\n"
    "  --min-gap KM       warn of a check closer than this to the one before (default 5)\n"
    "  --fuel-range KM    warn of a stretch longer than this without fuel (default 80:\n"
    "                     what an enduro bike's tank gives on the trail, with a margin)\n"
    "  --max-speed KPH    warn of an average speed above this (default 60; trail\n"
    "                     averages are 24 to 40 km/h)\n"
    "  --csv              write the schedule as CSV (RFC 4180, UTF-8) instead of HTML\n"
    "  --xslt             apply the stylesheet rallyplan.xsl with the system's XSLT\n"
    "                     engine, as a browser does: the same sheet, made slower\n"
    "  -h, --help         show this help\n"
    "  -V, --version      show the version\n";

struct NumberOption {
  const char* name;
  int SheetOptions::*field;
  int low, high;
};

constexpr NumberOption kNumberOptions[] = {
    {"--rows", &SheetOptions::rows, 0, 999},
    {"--first-row", &SheetOptions::first_row, 0, 1},
    {"--late", &SheetOptions::late, 0, 1440},
    {"--min-gap", &SheetOptions::min_gap, 0, 1000},
    {"--fuel-range", &SheetOptions::fuel_range, 1, 10000},
    {"--max-speed", &SheetOptions::max_speed, 1, 1000},
};

// Reads a plain decimal number within [low, high]; false for anything else.
bool ReadBounded(const char* text, int low, int high, int* value) {
  if (*text == '\0' || strlen(text) > 9) return false;
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
  }
  const long number = strtol(text, nullptr, 10);
  if (number < low || number > high) return false;
  *value = static_cast<int>(number);
  return true;
}

}  // namespace

SheetCommand ParseSheetArguments(int argc, char** argv, SheetOptions* options,
                                 std::string* err) {
  std::vector<std::string> names;
  bool options_ended = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (options_ended || arg.empty() || arg[0] != '-' || arg == "-") {
      names.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") return SheetCommand::kHelp;
    if (arg == "--version" || arg == "-V") return SheetCommand::kVersion;
    if (arg == "--csv") {
      options->csv = true;
      continue;
    }
    if (arg == "--xslt") {
      options->xslt = true;
      continue;
    }
    const size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const NumberOption* option = nullptr;
    for (const NumberOption& candidate : kNumberOptions) {
      if (name == candidate.name) option = &candidate;
    }
    if (!option) {
      *err = "unknown option '" + arg + "'";
      return SheetCommand::kUsageError;
    }
    std::string value;
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < argc) {
      value = argv[++i];
    } else {
      *err = name + " needs a value";
      return SheetCommand::kUsageError;
    }
    if (!ReadBounded(value.c_str(), option->low, option->high, &(options->*option->field))) {
      *err = name + " takes a whole number from " + std::to_string(option->low) + " to " +
             std::to_string(option->high) + ", not '" + value + "'";
      return SheetCommand::kUsageError;
    }
  }
  if (names.empty() || names.size() > 2) {
    *err = names.empty() ? "no document named" : "too many names";
    return SheetCommand::kUsageError;
  }
  if (options->rows >= 0 && options->rows < options->first_row) {
    *err = "--rows " + std::to_string(options->rows) + " is before the first row " +
           std::to_string(options->first_row);
    return SheetCommand::kUsageError;
  }
  options->document = names[0];
  if (names.size() == 2) options->output = names[1];
  return SheetCommand::kRun;
}

std::vector<std::pair<std::string, std::string>> SheetParameters(const SheetOptions& options) {
  std::vector<std::pair<std::string, std::string>> parameters = {
      {"first-row", std::to_string(options.first_row)},
      {"late", std::to_string(options.late)},
      {"min-gap", std::to_string(options.min_gap)},
      {"fuel-range", std::to_string(options.fuel_range)},
      {"max-speed", std::to_string(options.max_speed)},
  };
  if (options.rows >= 0) parameters.emplace_back("rows", std::to_string(options.rows));
  if (options.csv) parameters.emplace_back("format", "csv");
  return parameters;
}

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

std::string FindStylesheet(const std::string& program) {
  const std::string folder = ProgramFolder(program);
  const std::string candidates[] = {
      folder + "/" + kStylesheetName,
      folder + "/../share/rallyplan/" + kStylesheetName,
      std::string(kSheetDataDir) + "/" + kStylesheetName,
  };
  for (const std::string& candidate : candidates) {
    if (IsNonEmptyFile(candidate)) return candidate;
  }
  return "";
}

bool StylesheetSheet(const std::string& stylesheet, const std::string& document,
                     const std::string& document_name, const SheetOptions& options,
                     std::string* out, std::string* err) {
  if (!ApplyStylesheet(stylesheet, document, document_name, SheetParameters(options),
                       options.csv, out, err)) {
    return false;
  }
  if (!options.csv && options.rows >= 0 &&
      !ExpandRowSections({options.first_row, options.rows, options.late}, out)) {
    *err = "cannot make the sheet: the stylesheet's row times are not in the form expected";
    return false;
  }
  return true;
}

bool MakeSheet(const std::string& stylesheet, const SheetOptions& options,
               const std::string& output, std::string* err) {
  const std::string& document = options.document;
  std::string bytes;
  if (!ReadWholeFile(document, &bytes)) {
    *err = "cannot read '" + document + "': " +
           (PathExists(document) ? "not a readable file" : "no such file");
    return false;
  }
  if (output == document || SameFile(output, document)) {
    *err = "the sheet would be written over the document '" + document + "'";
    return false;
  }
  std::string sheet;
  const bool made = options.xslt
                        ? StylesheetSheet(stylesheet, bytes, document, options, &sheet, err)
                        : RenderSheet(bytes, document, options, &sheet, err);
  if (!made) return false;
  std::string why;
  if (!ReplaceFileContents(output, sheet, &why)) {
    *err = "cannot write '" + output + "': " + why + "; any sheet there was left as it was";
    return false;
  }
  return true;
}

int RunSheet(int argc, char** argv) {
  SheetOptions options;
  std::string err;
  switch (ParseSheetArguments(argc, argv, &options, &err)) {
    case SheetCommand::kHelp:
      printf("%s%s", kUsage, kHelp);
      return 0;
    case SheetCommand::kVersion:
      printf("%s %s\n", kProgram, kVersion);
      return 0;
    case SheetCommand::kUsageError:
      // One line and a pointer to the help, as GNU programs answer a wrong option.
      fprintf(stderr, "%s: %s\nTry '%s --help'.\n", kProgram, err.c_str(), kProgram);
      return 2;
    case SheetCommand::kRun:
      break;
  }
  const std::string output =
      options.output.empty() ? SheetNameFor(options.document, options.csv) : options.output;
  // Only --xslt reads the stylesheet; the program makes the same sheet itself.
  const std::string stylesheet =
      options.xslt ? FindStylesheet(argc > 0 ? argv[0] : kProgram) : std::string();
  if (options.xslt && stylesheet.empty()) {
    fprintf(stderr, "%s: cannot find %s beside the program or in %s\n", kProgram,
            kStylesheetName, kSheetDataDir);
    return 1;
  }
  if (!MakeSheet(stylesheet, options, output, &err)) {
    fprintf(stderr, "%s: %s\n", kProgram, err.c_str());
    return 1;
  }
  printf("Route sheet written to '%s'.\n", output.c_str());
  return 0;
}
