// The roster: CSV as spreadsheets write it, the riders' rows, each fault named
// with its line, and the warnings of a roster against the event's grades.
#include "schedule/roster.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// The riders as "number|name|grade|row@line", one a line, in their order.
std::string Listed(const std::vector<Rider>& riders) {
  std::string out;
  for (const Rider& rider : riders) {
    out += rider.number + "|" + rider.name + "|" + rider.grade + "|" + std::to_string(rider.row) +
           "@" + std::to_string(rider.line) + "\n";
  }
  return out;
}

TEST(Roster, ReadsWhatSpreadsheetsWrite) {
  const struct {
    const char* bytes;
    RosterPlacement placement;
    const char* riders;
    // clang-format off
  } kCases[] = {
      // Byte-order mark, CR LF, columns in any order, case and blanks, others ignored.
      {"\xEF\xBB\xBF Grade ,NUMBER,club, name\r\nA,7,Hill MCC,Ann\r\nB,12,,Bob\r\n", {0, 3},
       "7|Ann|A|0@2\n12|Bob|B|0@3\n"},
      // ';' from the header, so commas stay in the names; quotes doubled and over lines.
      {"number;name;grade\n1;\"Smith, J.\";C\n2;\"Say \"\"Hi\"\"\";C\n3;\"Two\nlines\";C\n"
       "4;Last;C",
       {0, 3},
       "1|Smith, J.|C|0@2\n2|Say \"Hi\"|C|0@3\n3|Two\nlines|C|0@4\n4|Last|C|1@6\n"},
      // ',' from the header, so semicolons stay in the names.
      {"number,name,grade\n1,A;B,C\n", {0, 3}, "1|A;B|C|0@2\n"},
      // The separator is the first outside quotes, after blank lines.
      {"\n  \n\"a;b\",number,name,grade\nx;y,5,Eve,A\n", {0, 3}, "5|Eve|A|0@4\n"},
      // Accents, Cyrillic, NBSP and the euro sign pass as they are.
      {"number,name,grade\n\xC2\xA0" "9,Ren\xC3\xA9\xC2\xA0\xC5\xA0,\xD0\x91\n"
       "10,\xE2\x82\xAC,\xD0\x91\n",
       {0, 3},
       "\xC2\xA0" "9|Ren\xC3\xA9\xC2\xA0\xC5\xA0|\xD0\x91|0@2\n10|\xE2\x82\xAC|\xD0\x91|0@3\n"},
      // File order, --per-row to a row, from the first row; lone CR line ends.
      {"number,name,grade\r1,a,A\r2,b,A\r3,c,B\r4,d,B\r5,e,A\r", {1, 2},
       "1|a|A|1@2\n2|b|A|1@3\n3|c|B|2@4\n4|d|B|2@5\n5|e|A|3@6\n"},
      // Rows given: starting order by row, the file's order within a row.
      {"number,name,grade,row\n1,a,A,2\n2,b,A,0\n3,c,B,002\n4,d,B, 1 \n5,e,A,0\n", {0, 3},
       "2|b|A|0@3\n5|e|A|0@6\n4|d|B|1@5\n1|a|A|2@2\n3|c|B|2@4\n"},
      // Rows at the bounds: the first row, the last a roster may name.
      {"number,name,grade,row\n1,a,A,1\n2,b,A,500\n", {1, 3, 500}, "1|a|A|1@2\n2|b|A|500@3\n"},
      // Blank records are skipped; short records leave their last fields empty;
      // blanks around a quoted field go.
      {"number,name,grade\n\n,,\n  ,  \n7,Ann\n8 , \"Bob\" ,  \"B\"\n", {0, 3},
       "7|Ann||0@5\n8|Bob|B|0@6\n"},
      // A quoted separator and a quoted line end in the header too.
      {"number;\"full;\nname\";name;grade\n1;x;Ann;A\n", {0, 3}, "1|Ann|A|0@3\n"},
  };
  // clang-format on
  for (const auto& c : kCases) {
    std::vector<Rider> riders;
    std::string err;
    EXPECT_TRUE(ReadRoster(c.bytes, "r.csv", c.placement, &riders, &err)) << c.bytes << err;
    EXPECT_EQ(c.riders, Listed(riders)) << c.bytes;
  }
}

TEST(Roster, EachFaultOnOneLineWithItsLine) {
  const char kHeader[] = "number,name,grade,row\n";
  const struct {
    std::string bytes;
    RosterPlacement placement;
    const char* err;
    // clang-format off
  } kCases[] = {
      {"", {0, 3}, "r.csv:1: the roster is empty: no header row (number, name, grade)"},
      {"\xEF\xBB\xBF\r\n", {0, 3},
       "r.csv:1: the roster is empty: no header row (number, name, grade)"},
      {"number,name\n1,a\n", {0, 3},
       "r.csv:1: no 'grade' column in the header (it needs number, name and grade; a grade is "
       "headed grade, class or category)"},
      {"\nnumber;ride;klasse\n1;a;A\n", {0, 3},
       "r.csv:2: no 'name' and 'grade' columns in the header (it needs number, name and grade; "
       "a name is headed name, rider or rider name, or given as first name with last name or "
       "surname; a grade is headed grade, class or category)"},
      {"number.,name,club,grade\n", {0, 3},
       "r.csv:1: no 'number' column in the header (it needs number, name and grade; a number "
       "is headed number, no, no., nr, #, race no, race number or bib)"},
      // Half a name is no name.
      {"bib,first name,class\n", {0, 3},
       "r.csv:1: no 'name' column in the header (it needs number, name and grade; a name is "
       "headed name, rider or rider name, or given as first name with last name or surname)"},
      {"no,surname,class\n", {0, 3},
       "r.csv:1: no 'name' column in the header (it needs number, name and grade; a name is "
       "headed name, rider or rider name, or given as first name with last name or surname)"},
      {"number,name,grade,Name\n", {0, 3}, "r.csv:1: two columns named 'name' (columns 2 and 4)"},
      // Two headers of one column are as ambiguous as one header twice.
      {"No;Rider;Class;Bib\n", {0, 3}, "r.csv:1: two number columns, 'No' and 'Bib' (columns 1 and 4)"},
      {"number,name,class,Category\n", {0, 3},
       "r.csv:1: two grade columns, 'class' and 'Category' (columns 3 and 4)"},
      {"number,name,grade,bike,Machine\n", {0, 3},
       "r.csv:1: two machine columns, 'bike' and 'Machine' (columns 4 and 5)"},
      {"number,first name,last name,surname,grade\n", {0, 3},
       "r.csv:1: two last name columns, 'last name' and 'surname' (columns 3 and 4)"},
      {"number,name,grade\n", {0, 3}, "r.csv:1: no riders after the header"},
      {std::string(kHeader) + "1,a,A,0\n ,b,A,0\n", {0, 3}, "r.csv:3: no number"},
      {std::string(kHeader) + "7,a,A,0\n8,b,A,0\n\"7 \",c,A,1\n", {0, 3},
       "r.csv:4: number '7' again (first on line 2)"},
      {std::string(kHeader) + "1,a,A,2.5\n", {0, 3}, "r.csv:2: row '2.5' is not a whole number"},
      {std::string(kHeader) + "1,a,A,-1\n", {0, 3}, "r.csv:2: row '-1' is not a whole number"},
      {std::string(kHeader) + "1,a,A,+1\n", {0, 3}, "r.csv:2: row '+1' is not a whole number"},
      {std::string(kHeader) + "1,a,A,two\n", {0, 3}, "r.csv:2: row 'two' is not a whole number"},
      {std::string(kHeader) + "1,a,A,0\n2,b,A\n", {0, 3},
       "r.csv:3: no row given (with a row column, every rider needs one)"},
      {std::string(kHeader) + "1,a,A,0\n", {1, 3}, "r.csv:2: row 0 is before the first row 1"},
      {std::string(kHeader) + "1,a,A,501\n", {0, 3, 500}, "r.csv:2: row 501 is past the last row 500"},
      {std::string(kHeader) + "1,a,A,9999999999\n", {0, 3},
       "r.csv:2: row 9999999999 is past the last row 999"},
      {std::string(kHeader) + "1,a\"b,A,0\n", {0, 3},
       "r.csv:2: a quote inside a field that does not begin with one"},
      {std::string(kHeader) + "1,\"a\"b,A,0\n", {0, 3},
       "r.csv:2: text after the closing quote of a field"},
      // Lines are counted through a field's own line ends, to where a fault begins.
      {std::string(kHeader) + "1,\"a\nb\",A,0\n2,\"c,A,0\n3,d,A,0\n", {0, 3},
       "r.csv:4: a quoted field that is never closed"},
      {std::string(kHeader) + "1,\"a\r\nb\",A,0\r\n2,\"c\"\"\"d,A,0\r\n", {0, 3},
       "r.csv:4: text after the closing quote of a field"},
      {std::string(kHeader) + "1,a,A,0\r\n2,Ren\xE9,A,0\r\n", {0, 3},
       "r.csv:3: not UTF-8 (the byte 0xE9); save the roster as CSV in UTF-8"},
      {"number,name,grade\r1,a,A\r2,\xE9,A\r", {0, 3},
       "r.csv:3: not UTF-8 (the byte 0xE9); save the roster as CSV in UTF-8"},
      {std::string(kHeader) + "1,\xC0\xAF,A,0\n", {0, 3},
       "r.csv:2: not UTF-8 (the byte 0xC0); save the roster as CSV in UTF-8"},
      {std::string("\xFF\xFEn\0u\0", 6), {0, 3},
       "r.csv:1: not UTF-8 but UTF-16; save the roster as CSV in UTF-8"},
      {"number,name,grade\n1,a,A\n2,b,A\n3,c,A\n", {1, 1, 2},
       "r.csv:4: rider '3' would start in row 3, past the last row 2; give a row column "
       "or a larger --per-row"},
  };
  // clang-format on
  for (const auto& c : kCases) {
    std::vector<Rider> riders;
    std::string err;
    EXPECT_FALSE(ReadRoster(c.bytes, "r.csv", c.placement, &riders, &err)) << c.bytes;
    EXPECT_EQ(c.err, err) << c.bytes;
    EXPECT_TRUE(riders.empty()) << c.bytes;
  }
}

// The riders with their club and machine, as "number|name|grade|club|machine", one a line.
std::string ListedWithClubs(const std::vector<Rider>& riders) {
  std::string out;
  for (const Rider& rider : riders) {
    out += rider.number + "|" + rider.name + "|" + rider.grade + "|" + rider.club + "|" +
           rider.machine + "\n";
  }
  return out;
}

TEST(Roster, HeadersAsEntrySystemsWriteThem) {
  const struct {
    const char* bytes;
    const char* riders;
    // clang-format off
  } kCases[] = {
      {"Race No;Rider;Class;Club;Bike\n7;Ann Smith;Expert;Hill MCC;KTM 300\n",
       "7|Ann Smith|Expert|Hill MCC|KTM 300\n"},
      {"No.,Rider Name,Category,Machine\n7,Ann,A,Beta\n", "7|Ann|A||Beta\n"},
      {"NO,NAME,GRADE\n7,Ann,A\n", "7|Ann|A||\n"},
      {"nr,name,grade,CLUB\n7,Ann,A,Vale\n", "7|Ann|A|Vale|\n"},
      {"#,rider,class\n7,Ann,A\n", "7|Ann|A||\n"},
      {"  race   number ,  rider\tname ,grade\n7,Ann,A\n", "7|Ann|A||\n"},
      {"Bib,First Name,Last Name,Class\n7,Ann,Smith,A\n8,,Jones,A\n9,Bob,,A\n",
       "7|Ann Smith|A||\n8|Jones|A||\n9|Bob|A||\n"},
      {"bib,surname,first name,class\n7,Smith,Ann,A\n", "7|Ann Smith|A||\n"},
      // A whole name wins over its halves.
      {"number,first name,name,surname,grade\n7,Ann,A. Smith,Smith,A\n", "7|A. Smith|A||\n"},
      // Accents, Cyrillic and NBSP in a club and a machine pass as they are.
      {"number,name,grade,club,machine\n7,Ann,A,Moto\xC2\xA0" "Club \xC5\xA0umava,"
       "\xD0\x98\xD0\x96 Planeta \xE2\x82\xAC\n",
       "7|Ann|A|Moto\xC2\xA0" "Club \xC5\xA0umava|\xD0\x98\xD0\x96 Planeta \xE2\x82\xAC\n"},
  };
  // clang-format on
  for (const auto& c : kCases) {
    std::vector<Rider> riders;
    std::string err;
    EXPECT_TRUE(ReadRoster(c.bytes, "r.csv", {0, 3}, &riders, &err)) << c.bytes << err;
    EXPECT_EQ(c.riders, ListedWithClubs(riders)) << c.bytes;
  }
}

TEST(Roster, NumbersEqualAsWholeNumbersAreOneRider) {
  const struct {
    const char* first;
    const char* second;
    const char* err;  // "" when they are two riders
  } kCases[] = {
      {"7", "7", "r.csv:3: number '7' again (first on line 2)"},
      {"07", "7", "r.csv:3: number '7' again (first on line 2, as '07')"},
      {"7", "007", "r.csv:3: number '007' again (first on line 2, as '7')"},
      {"\" 7\"", "7", "r.csv:3: number '7' again (first on line 2)"},
      {"0", "00", "r.csv:3: number '00' again (first on line 2, as '0')"},
      {"7", "70", ""},
      {"7", "17", ""},
      {"7A", "7a", ""},
      {"7", "7.0", ""},
      {"7", "+7", ""},
      {"007A", "7A", ""},
  };
  for (const auto& c : kCases) {
    const std::string bytes =
        std::string("number,name,grade\n") + c.first + ",a,A\n" + c.second + ",b,A\n";
    std::vector<Rider> riders;
    std::string err;
    EXPECT_EQ(!*c.err, ReadRoster(bytes, "r.csv", {0, 3}, &riders, &err)) << bytes;
    EXPECT_EQ(c.err, err) << bytes;
  }
}

TEST(Roster, MostRiders) {
  std::string bytes = "number,name,grade,row\n";
  for (size_t i = 1; i < kMostRiders; ++i) bytes += std::to_string(i) + ",a,A,0\n";
  std::vector<Rider> riders;
  std::string err;
  EXPECT_TRUE(ReadRoster(bytes, "r.csv", {0, 3}, &riders, &err)) << err;
  EXPECT_EQ(kMostRiders - 1, riders.size());
  bytes += std::to_string(kMostRiders) + ",a,A,0\n";
  EXPECT_TRUE(ReadRoster(bytes, "r.csv", {0, 3}, &riders, &err)) << err;
  EXPECT_EQ(kMostRiders, riders.size());
  // Blank records are no riders.
  bytes += "\n,,\n";
  EXPECT_TRUE(ReadRoster(bytes, "r.csv", {0, 3}, &riders, &err)) << err;
  bytes += std::to_string(kMostRiders + 1) + ",a,A,0\n";
  EXPECT_FALSE(ReadRoster(bytes, "r.csv", {0, 3}, &riders, &err));
  EXPECT_EQ("r.csv:500004: more than 500000 riders, the most a roster may hold", err);
}

TEST(Roster, LargestRosterFile) {
  // A name of this run's own: builds side by side run this test at once.
  const std::string name =
      (std::filesystem::temp_directory_path() /
       ("rallyplan-largest-roster-" + std::to_string(std::random_device()()) + ".csv"))
          .string();
  const std::string head = "number,name,grade,notes\n7,Ann,A,";
  for (const uint64_t size : {kLargestRoster - 1, kLargestRoster, kLargestRoster + 1}) {
    {
      std::ofstream file(name, std::ios::binary);
      file << head << std::string(size - head.size(), 'x');
    }
    ASSERT_EQ(size, std::filesystem::file_size(name));
    std::vector<Rider> riders;
    std::string err;
    const bool read = LoadRoster(name, {0, 3}, &riders, &err);
    EXPECT_EQ(size <= kLargestRoster, read) << size;
    EXPECT_EQ(size <= kLargestRoster ? ""
                                     : "cannot read the roster '" + name +
                                           "': it is larger than 64 MiB, the most a roster may be",
              err);
  }
  std::filesystem::remove(name);
}

TEST(Roster, FileThatCannotBeRead) {
  std::vector<Rider> riders;
  std::string err;
  EXPECT_FALSE(LoadRoster("no-such-roster.csv", {0, 3}, &riders, &err));
  EXPECT_EQ("cannot read the roster 'no-such-roster.csv': no such file", err);
}

// The warnings as "kind grade/row: numbers", one a line.
std::string Listed(const std::vector<RosterWarning>& warnings) {
  std::string out;
  for (const RosterWarning& warning : warnings) {
    if (warning.kind == RosterWarningKind::kGradeNeverFinishes) {
      out += "grade '" + warning.grade + "':";
    } else {
      out +=
          "row " + std::to_string(warning.row) + " over " + std::to_string(warning.per_row) + ":";
    }
    for (const std::string& number : warning.numbers) out += " " + number;
    out += "\n";
  }
  return out;
}

TEST(Roster, WarningsNameTheRiders) {
  const struct {
    const char* roster;
    int per_row;
    const char* warnings;
  } kCases[] = {
      {"number,name,grade\n1,a,A\n2,b,B\n3,c,C\n", 3, ""},
      // Grades match as written: "a" and a blank grade are not "A".
      {"number,name,grade\n1,a,A\n2,b,X\n3,c,a\n4,d,X\n5,e,\n", 3,
       "grade 'X': 2 4\ngrade 'a': 3\ngrade '': 5\n"},
      // A row at the limit is fine; one more is not, whichever rows the riders are in.
      {"number,name,grade,row\n1,a,A,4\n2,b,A,3\n3,c,A,4\n4,d,A,3\n5,e,A,4\n", 2,
       "row 4 over 2: 1 3 5\n"},
      {"number,name,grade,row\n1,a,A,4\n2,b,A,3\n3,c,A,4\n4,d,A,3\n5,e,A,4\n", 3, ""},
      {"number,name,grade,row\n1,a,A,1\n2,b,Z,1\n3,c,A,0\n4,d,A,0\n", 1,
       "grade 'Z': 2\nrow 0 over 1: 3 4\nrow 1 over 1: 1 2\n"},
  };
  for (const auto& c : kCases) {
    std::vector<Rider> riders;
    std::string err;
    ASSERT_TRUE(ReadRoster(c.roster, "r.csv", {0, c.per_row}, &riders, &err)) << err;
    EXPECT_EQ(c.warnings, Listed(RosterWarnings(riders, {"A", "B", "C"}, c.per_row))) << c.roster;
  }
}

TEST(Roster, LastRow) {
  std::vector<Rider> riders;
  EXPECT_EQ(-1, LastRiderRow(riders));
  std::string err;
  ASSERT_TRUE(
      ReadRoster("number,name,grade,row\n1,a,A,7\n2,b,A,3\n", "r.csv", {0, 3}, &riders, &err));
  EXPECT_EQ(7, LastRiderRow(riders));
}

}  // namespace
