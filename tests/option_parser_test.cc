// The GNU-style reading of command lines that every program shares.
#include "options/option_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the option parser over small tables of command lines, and its helpers for bounded numbers
// and usage errors over fixed values. Parse lays the arguments out as an argv, calls ParseOptions
// with one of two syntaxes over the same option table, and flattens the result to strings, so that
// a row can state what it expects as plain lists. Accepted lines are checked for options and
// operands, refused ones for the fault, its text and the options read before it.
enum { kRows, kCsv, kOutput, kHelp, kVerbose };

// A long name of nullptr leaves only the short letter, and a letter of 0 only the long name. The
// text at the end completes "needs ..." when the value is missing; --rows has none and is told as
// "needs a value".
constexpr OptionSpec kTable[] = {
    {kRows, "--rows", 0, true},
    {kCsv, "--csv", 0, false},
    {kOutput, "--output", 'o', true, "the name of a file"},
    {kHelp, "--help", 'h', false},
    {kVerbose, nullptr, 'v', false},
};

constexpr OptionSyntax kSyntax = {kTable, sizeof kTable / sizeof kTable[0]};
// The same table with the last member false: a lone "-" is then refused as an unknown option,
// where kSyntax takes it as an operand.
constexpr OptionSyntax kNoLoneDash = {kTable, sizeof kTable / sizeof kTable[0], false};

// Parses `args` behind a program name; the options come back as "name=value"
// ("name" alone for one without a value), the operands as given.
bool Parse(std::vector<std::string> args, const OptionSyntax& syntax,
           std::vector<std::string>* options, std::vector<std::string>* operands,
           OptionFault* fault) {
  // The parser passes over argv[0], so without this name the first real argument would be lost. It
  // has to go in before the pointers below are taken, since inserting may move the strings.
  args.insert(args.begin(), "program");
  std::vector<char*> argv;
  // args is the function's own copy, so its characters may be handed out as char* and stay alive
  // throughout the parse. For an empty argument &arg[0] points at the terminator, a valid empty
  // string.
  for (std::string& arg : args) argv.push_back(&arg[0]);
  ParsedCommandLine parsed;
  const bool read = ParseOptions(static_cast<int>(argv.size()), argv.data(), syntax, &parsed);
  // Callers may pass the same vectors twice, and push_back below would add to the options of the
  // call before.
  options->clear();
  for (const GivenOption& given : parsed.options) {
    // The name is as typed, not as in the table: "--output x -o y" gives "--output=x" and "-o=y",
    // though both match one entry. An empty value keeps its "=", which tells "--rows=" from an
    // option without a value.
    options->push_back(given.spec->takes_value ? given.name + "=" + given.value : given.name);
  }
  *operands = parsed.operands;
  *fault = parsed.fault;
  // Checked on each call: the parser returns true exactly when it reports no fault.
  EXPECT_EQ(read, fault->kind == OptionFault::kNone);
  return read;
}

// In a group, the first letter that takes a value ends the group: "-vohv" reads v, then o takes
// the rest, "hv", so neither -h nor a second -v is given.
TEST(OptionParser, OptionsAnywhereBeforeTheEndOfOptions) {
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> options;
    std::vector<std::string> operands;
  } kCases[] = {
      {{}, {}, {}},
      // Before, after and between the operands.
      {{"--csv", "a.xml"}, {"--csv"}, {"a.xml"}},
      {{"a.xml", "--csv"}, {"--csv"}, {"a.xml"}},
      {{"a.xml", "--rows", "3", "b.html"}, {"--rows=3"}, {"a.xml", "b.html"}},
      {{"a.xml", "b.html", "--rows", "3", "--csv"}, {"--rows=3", "--csv"}, {"a.xml", "b.html"}},
      // The value joined by "=", empty too, or as the next argument, whatever it is.
      {{"--rows=12", "a"}, {"--rows=12"}, {"a"}},
      {{"--rows=", "a"}, {"--rows="}, {"a"}},
      {{"--rows=a=b"}, {"--rows=a=b"}, {}},
      {{"--rows", "-1", "a"}, {"--rows=-1"}, {"a"}},
      {{"--rows", "--", "a"}, {"--rows=--"}, {"a"}},
      {{"--rows", ""}, {"--rows="}, {}},
      // Short options: alone, grouped, with the value joined on or next.
      {{"-o", "out", "a"}, {"-o=out"}, {"a"}},
      {{"-oout", "a"}, {"-o=out"}, {"a"}},
      {{"-hv"}, {"-h", "-v"}, {}},
      {{"-vo", "out"}, {"-v", "-o=out"}, {}},
      {{"-vohv"}, {"-v", "-o=hv"}, {}},
      {{"-o", "-h"}, {"-o=-h"}, {}},
      {{"--output", "x", "-o", "y"}, {"--output=x", "-o=y"}, {}},
      // "--" ends the options: what follows is an operand, however it begins.
      {{"--", "-a.xml"}, {}, {"-a.xml"}},
      {{"--csv", "--", "--help", "-", "--"}, {"--csv"}, {"--help", "-", "--"}},
      {{"a", "--", "--csv"}, {}, {"a", "--csv"}},
      {{"--"}, {}, {}},
      // A lone "-" and an empty argument are operands.
      {{"-", "--csv"}, {"--csv"}, {"-"}},
      {{"a.xml", "-"}, {}, {"a.xml", "-"}},
      {{""}, {}, {""}},
  };
  for (const auto& c : kCases) {
    std::vector<std::string> options, operands;
    OptionFault fault;
    EXPECT_TRUE(Parse(c.args, kSyntax, &options, &operands, &fault))
        << ::testing::PrintToString(c.args) << ": " << OptionFaultText(fault);
    EXPECT_EQ(c.options, options) << ::testing::PrintToString(c.args);
    EXPECT_EQ(c.operands, operands) << ::testing::PrintToString(c.args);
  }
}

TEST(OptionParser, FaultsWithTheOptionsBeforeThem) {
  const struct {
    std::vector<std::string> args;
    OptionFault::Kind kind;
    const char* text;
    std::vector<std::string> options_before;
  } kCases[] = {
      {{"--colour"}, OptionFault::kUnknownOption, "unknown option '--colour'", {}},
      {{"a.xml", "--row", "3"}, OptionFault::kUnknownOption, "unknown option '--row'", {}},
      // Only whole names: no abbreviations.
      {{"--he"}, OptionFault::kUnknownOption, "unknown option '--he'", {}},
      {{"--helpme"}, OptionFault::kUnknownOption, "unknown option '--helpme'", {}},
      {{"--row=3"}, OptionFault::kUnknownOption, "unknown option '--row=3'", {}},
      {{"---rows", "3"}, OptionFault::kUnknownOption, "unknown option '---rows'", {}},
      {{"--=3"}, OptionFault::kUnknownOption, "unknown option '--=3'", {}},
      {{"-x"}, OptionFault::kUnknownOption, "unknown option '-x'", {}},
      {{"-H"}, OptionFault::kUnknownOption, "unknown option '-H'", {}},
      {{"-a.xml"}, OptionFault::kUnknownOption, "unknown option '-a.xml'", {}},
      // Grouped: the letters before the unknown one are read.
      {{"--csv", "-vx"}, OptionFault::kUnknownOption, "unknown option '-vx'", {"--csv", "-v"}},
      {{"--csv=1"}, OptionFault::kValueNotTaken, "unknown option '--csv=1'", {}},
      {{"--help="}, OptionFault::kValueNotTaken, "unknown option '--help='", {}},
      {{"--csv", "--rows"}, OptionFault::kMissingValue, "--rows needs a value", {"--csv"}},
      {{"a.xml", "-o"}, OptionFault::kMissingValue, "-o needs the name of a file", {}},
      {{"-vo"}, OptionFault::kMissingValue, "-o needs the name of a file", {"-v"}},
      {{"--output"}, OptionFault::kMissingValue, "--output needs the name of a file", {}},
      // The first fault is the one told.
      {{"--rows", "1", "--bad", "--worse"},
       OptionFault::kUnknownOption,
       "unknown option '--bad'",
       {"--rows=1"}},
  };
  for (const auto& c : kCases) {
    std::vector<std::string> options, operands;
    OptionFault fault;
    EXPECT_FALSE(Parse(c.args, kSyntax, &options, &operands, &fault))
        << ::testing::PrintToString(c.args);
    // The kind has to be compared as well as the text: "--csv=1" is kValueNotTaken but reads
    // "unknown option", just like a name the table lacks.
    EXPECT_EQ(c.kind, fault.kind) << ::testing::PrintToString(c.args);
    EXPECT_EQ(c.text, OptionFaultText(fault)) << ::testing::PrintToString(c.args);
    // A fault keeps what was read before it, even within one argument: "-vo" yields -v before o is
    // found to lack its value.
    EXPECT_EQ(c.options_before, options) << ::testing::PrintToString(c.args);
  }
}

TEST(OptionParser, ALoneDashWhereNoOperandMayBeOne) {
  std::vector<std::string> options, operands;
  OptionFault fault;
  EXPECT_FALSE(Parse({"--csv", "-", "a.xml"}, kNoLoneDash, &options, &operands, &fault));
  EXPECT_EQ(OptionFault::kUnknownOption, fault.kind);
  EXPECT_EQ("unknown option '-'", OptionFaultText(fault));
  // Reading stopped at the dash, after --csv had been taken.
  EXPECT_EQ(std::vector<std::string>{"--csv"}, options);
  // After "--" it is a name like any other.
  EXPECT_TRUE(Parse({"--csv", "--", "-"}, kNoLoneDash, &options, &operands, &fault));
  EXPECT_EQ(std::vector<std::string>{"-"}, operands);
}

TEST(OptionParser, BoundedNumbers) {
  // Digits only, at most nine of them, within the bounds; the value kept otherwise.
  struct Case {
    const char* text;
    bool taken;
    int value;
  };
  // The length limit counts leading zeros: "000000060" has nine digits and gives 60, while
  // "0000000060" has ten and is refused though its value is in range. Nine digits make at most
  // 999999999, which fits a 32-bit int.
  const Case kCases[] = {
      {"0", true, 0},           {"60", true, 60},          {"0060", true, 60},
      {"1440", true, 1440},     {"1441", false, 7},        {"", false, 7},
      {"-1", false, 7},         {"+5", false, 7},          {" 5", false, 7},
      {"5 ", false, 7},         {"1e3", false, 7},         {"000000060", true, 60},
      {"0000000060", false, 7}, {"99999999999", false, 7},
  };
  const OptionSpec spec = {0, "--late", 0, true};
  for (const Case& c : kCases) {
    const GivenOption given = {&spec, "--late", c.text};
    // 7 lies within the bounds but is the value of no accepted row, so a refused text that changed
    // it, or an accepted one that did not, would show.
    int value = 7;
    std::string err;
    EXPECT_EQ(c.taken, TakeBoundedNumber(given, 0, 1440, &value, &err)) << c.text;
    EXPECT_EQ(c.value, value) << c.text;
    EXPECT_EQ(c.taken
                  ? ""
                  : std::string("--late takes a whole number from 0 to 1440, not '") + c.text + "'",
              err)
        << c.text;
  }
}

TEST(OptionParser, UsageErrorText) {
  EXPECT_EQ("rallyplan-sheet: unknown option '-x'\nTry 'rallyplan-sheet --help'.\n",
            UsageErrorText("rallyplan-sheet", "unknown option '-x'"));
  // Pins the number itself, so changing the constant fails here.
  EXPECT_EQ(2, kUsageStatus);
}

}  // namespace
