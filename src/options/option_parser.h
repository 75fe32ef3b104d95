// The command lines of the programs, read as GNU programs read theirs: options
// anywhere before "--", long ones with "=VALUE" or the value as the next
// argument, short ones alone, grouped or with the value joined on.
//
// A program lists its options in a table, parses, then acts on the options in
// their order and on the fault last, in its own words where it has them:
//
//   enum { kCsv, kOutput, kHelp };
//   constexpr OptionSpec kOptions[] = {
//       {kCsv, "--csv", 0, false},
//       {kOutput, "--output", 'o', true, "the name of a file"},
//       {kHelp, "--help", 'h', false},
//   };
//   constexpr OptionSyntax kSyntax = {kOptions, sizeof kOptions / sizeof kOptions[0]};
//
//   ParsedCommandLine parsed;
//   const bool read = ParseOptions(argc, argv, kSyntax, &parsed);
//   for (const GivenOption& given : parsed.options) {
//     if (given.spec->id == kHelp) ...          // show the help, status 0
//     if (given.spec->id == kOutput) output = given.value;
//   }
//   if (!read) {                                 // "PROGRAM: unknown option '-x'" and
//     const std::string why = OptionFaultText(parsed.fault);
//     WriteText(stderr, UsageErrorText(kProgram, VisibleText(why)));
//     return kUsageStatus;                       // "Try 'PROGRAM --help'."
//   }
//   ... parsed.operands, in order ...
//
// Nothing here prints. A fault quotes the argument as typed, so the program
// shows it through VisibleText (platform/visible_text.h) on the console's path.
#ifndef RALLYPLAN_OPTIONS_OPTION_PARSER_H_
#define RALLYPLAN_OPTIONS_OPTION_PARSER_H_

#include <cstddef>
#include <string>
#include <vector>

// One option a program takes, as a line of its table. A program lists its
// options in an array of these and tells them apart by `id`, its own number.
struct OptionSpec {
  int id;
  const char* long_name;  // with its dashes ("--rows"), or null for none
  char short_name;        // the letter of "-h", or 0 for none
  bool takes_value;
  // What a missing value is called in "--rows needs a value"; null: "a value".
  const char* value_name = nullptr;
};

// One option as given, in the order of the command line.
struct GivenOption {
  const OptionSpec* spec;
  std::string name;   // as typed: "--rows", or "-o" within "-vo"
  std::string value;  // empty for an option without one
};

// Why a command line cannot be read. `argument` is the whole argument where
// the fault is, `name` the option in it when there is one.
struct OptionFault {
  enum Kind {
    kNone,
    kUnknownOption,  // no option of the table, or a lone "-" where no operand may be
    kMissingValue,   // the option's value would have been the next argument: there is none
    kValueNotTaken,  // "--csv=1": a value given to an option that takes none
  };
  Kind kind = kNone;
  std::string argument;
  std::string name;
  const OptionSpec* spec = nullptr;
};

// What the parse found: the options before the first fault, in order, and the
// operands, in order, wherever they stood.
struct ParsedCommandLine {
  std::vector<GivenOption> options;
  std::vector<std::string> operands;
  OptionFault fault;
};

// How the arguments are told apart, apart from the table. `lone_dash_is_operand`:
// whether "-" on its own is an operand (a file name such as standard output), or
// an unknown option for a program that has no use for it. After "--" every
// argument is an operand, "-" too.
struct OptionSyntax {
  const OptionSpec* table;
  size_t size;
  bool lone_dash_is_operand = true;
};

// Reads argv[1] to argv[argc - 1] against `syntax`. An argument that begins
// with "-" (other than "-" and "--") is an option; one that does not is an
// operand, and the options after it are read all the same. Only whole long
// names are taken ("--he" is no "--help"). A value that is the next argument is
// taken whatever it is ("--rows -1", "-o --"), as GNU programs take it.
// Returns true with everything in *parsed; false at the first fault, with it in
// parsed->fault, the options before it in parsed->options, and the operands
// before it: the program acts on the options in their order, so that "--help"
// before a fault still shows the help, and a fault before it stops the run.
bool ParseOptions(int argc, char** argv, const OptionSyntax& syntax, ParsedCommandLine* parsed);

// Returns the fault in the words the programs share, for "PROGRAM: " in front:
// "unknown option '-x'" (also for a value given to an option that takes none,
// with the whole argument quoted), "--rows needs a value".
std::string OptionFaultText(const OptionFault& fault);

// Returns the two lines of a refused command line, ready for standard error:
// "PROGRAM: WHY" and "Try 'PROGRAM --help'.", each with its line end. The
// program ends with kUsageStatus after writing them.
std::string UsageErrorText(const std::string& program, const std::string& why);

// Takes the value of `given` as a plain decimal number within [low, high] into
// *value. Returns false for anything else (a sign, a space, too many digits),
// with "NAME takes a whole number from LOW to HIGH, not 'VALUE'" in *err.
bool TakeBoundedNumber(const GivenOption& given, int low, int high, int* value, std::string* err);

// The exit status of a command line that cannot be run.
constexpr int kUsageStatus = 2;

#endif  // RALLYPLAN_OPTIONS_OPTION_PARSER_H_
