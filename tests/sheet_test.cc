// The command line of rallyplan-sheet and the names of its output.
#include "sheet/sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheet/route_sheet.h"

namespace {

// Takes `args` by value so that the program's name can go in front as argv[0]. The pointers lead
// into this local copy and die on return, and no null follows the last one, so the parser has to
// go by the count.
SheetCommand Parse(std::vector<std::string> args, SheetOptions* options, std::string* err) {
  args.insert(args.begin(), "rallyplan-sheet");
  std::vector<char*> argv;
  // Taken only after the insert, which would move the strings under earlier pointers. An empty
  // argument still gives a pointer, to its ending zero.
  for (std::string& arg : args) argv.push_back(&arg[0]);
  return ParseSheetArguments(static_cast<int>(argv.size()), argv.data(), options, err);
}

TEST(SheetArguments, OptionsAndNames) {
  SheetOptions options;
  std::string err;
  // A value may follow its option or an equals sign. --csv takes none, so plan.xml after it is the
  // document.
  ASSERT_EQ(SheetCommand::kRun,
            Parse({"--rows", "12", "--first-row=1", "--late", "30", "--min-gap", "0",
                   "--fuel-range=120", "--max-speed", "45", "--csv", "plan.xml", "out.csv"},
                  &options, &err))
      << err;
  EXPECT_EQ(12, options.rows);
  EXPECT_EQ(1, options.first_row);
  EXPECT_EQ(30, options.late);
  EXPECT_EQ(0, options.limits.min_gap);
  EXPECT_EQ(120, options.limits.fuel_range);
  EXPECT_EQ(45, options.limits.max_speed);
  EXPECT_TRUE(options.csv);
  EXPECT_EQ("plan.xml", options.document);
  EXPECT_EQ("out.csv", options.output);
}

TEST(SheetArguments, DefaultsAndTheEndOfOptions) {
  SheetOptions options;
  std::string err;
  // After "--" a leading dash no longer makes an option, so both arguments are names.
  ASSERT_EQ(SheetCommand::kRun, Parse({"--", "-plan.xml", "--rows"}, &options, &err)) << err;
  EXPECT_EQ("-plan.xml", options.document);
  EXPECT_EQ("--rows", options.output);
  // -1 stands for no rows asked for; it can't be typed, as --rows takes 0 to 500.
  EXPECT_EQ(-1, options.rows);
  EXPECT_EQ(0, options.first_row);
  EXPECT_EQ(60, options.late);
  EXPECT_EQ(5, options.limits.min_gap);
  EXPECT_EQ(80, options.limits.fuel_range);
  EXPECT_EQ(60, options.limits.max_speed);
  EXPECT_FALSE(options.csv);
}

TEST(SheetArguments, HelpAndVersionWinOverEverythingBeforeThem) {
  SheetOptions options;
  std::string err;
  EXPECT_EQ(SheetCommand::kHelp, Parse({"plan.xml", "--help"}, &options, &err));
  EXPECT_EQ(SheetCommand::kVersion, Parse({"--version", "plan.xml"}, &options, &err));
}

TEST(SheetArguments, RefusedWithAReason) {
  const struct {
    std::vector<std::string> args;
    const char* reason;
  } kCases[] = {
      {{}, "no document named"},
      {{"a.xml", "b.html", "c"}, "too many names"},
      {{"-x", "plan.xml"}, "unknown option '-x'"},
      {{"--row", "3", "plan.xml"}, "unknown option '--row'"},
      {{"plan.xml", "--rows"}, "--rows needs a value"},
      {{"--rows", "-1", "plan.xml"}, "--rows takes a whole number from 0 to 500, not '-1'"},
      {{"--rows=12.5", "plan.xml"}, "--rows takes a whole number from 0 to 500, not '12.5'"},
      {{"--rows", "", "plan.xml"}, "not ''"},
      {{"--rows", "501", "plan.xml"}, "not '501'"},
      {{"--first-row", "2", "plan.xml"}, "--first-row takes a whole number from 0 to 1"},
      {{"--late", "60m", "plan.xml"}, "not '60m'"},
      {{"--max-speed", "0", "plan.xml"}, "--max-speed takes a whole number from 1 to 1000"},
      {{"--fuel-range", "99999999999", "plan.xml"}, "not '99999999999'"},
      {{"--first-row", "1", "--rows", "0", "plan.xml"}, "--rows 0 is before the first row 1"},
  };
  // Fresh options each time, so no value is left from the case before. The last case has two
  // values that are each in range and are refused only together: row 0 comes before first row 1.
  for (const auto& c : kCases) {
    SheetOptions options;
    std::string err;
    EXPECT_EQ(SheetCommand::kUsageError, Parse(c.args, &options, &err)) << c.reason;
    // The reason need only be a part of the message, so some cases give just its tail.
    EXPECT_NE(std::string::npos, err.find(c.reason)) << err;
  }
}

TEST(SheetName, ExtensionReplacedOrAdded) {
  // Only a dot inside the last part of the path starts an extension: not the one in dir.d, with
  // either slash, nor one that begins the name.
  const struct {
    const char* document;
    bool csv;
    const char* sheet;
  } kCases[] = {
      {"plan.xml", false, "plan.html"},         {"plan.xml", true, "plan.csv"},
      {"dir.d/plan", false, "dir.d/plan.html"}, {"dir.d\\plan", true, "dir.d\\plan.csv"},
      {".plan", false, ".plan.html"},           {"a/.plan", false, "a/.plan.html"},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.sheet, SheetNameFor(c.document, c.csv)) << c.document;
}

}  // namespace
