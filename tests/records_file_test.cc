// The arrivals file as the dialogue's document: every byte it does not own is
// written back as it was read, a time set changes its own field only, and a
// file that cannot be read is refused with its line.
#include "entry/records_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

RecordsFile Parsed(const std::string& bytes) {
  RecordsFile file;
  std::string err;
  EXPECT_TRUE(ParseRecordsFile(bytes, "r.csv", &file, &err)) << err;
  return file;
}

// Returns the index of the first line of `number`, or lines.size().
size_t LineOf(const RecordsFile& file, const std::string& number) {
  for (size_t i = 0; i < file.lines.size(); ++i) {
    if (file.lines[i].number == number) return i;
  }
  return file.lines.size();
}

TEST(RecordsFile, WritesBackEveryByteAsRead) {
  const char* const kFiles[] = {
      "check,number,time\n1,7,10:31\n1,8,10:32\n",
      // Byte-order mark, CR LF, blank lines before the header and between lines.
      "\xEF\xBB\xBF\r\n  \r\nCheck , NUMBER,Time\r\n1,7,10:31\r\n\r\n,,\r\n2,7,11:02\r\n",
      // ';', other columns, quotes doubled and over lines, a last line without its end.
      "note;time;number;check\n\"Say \"\"hi\"\"\";10:31;7;1\n\"two\nlines\";;8;Check 1\n"
      "x;10:40;9;1",
      // Lone CR line ends; accents, Cyrillic, NBSP, the euro sign.
      "check,number,time,who\r1,\xC2\xA0"
      "7,10:31,Ren\xC3\xA9 \xC5\xA0\r1,8,,\xD0\x91\xE2\x82\xAC\r",
      // Only a header, without its line end.
      "check,number,time",
  };
  for (const char* bytes : kFiles) {
    EXPECT_EQ(bytes, RecordsFileBytes(Parsed(bytes))) << bytes;
  }
}

TEST(RecordsFile, ReadsTheValuesOfItsColumns) {
  const RecordsFile file =
      Parsed("\xEF\xBB\xBFnote;Time ; number;CHECK\n\"a;b\"; 10:31 ;\" 7\";Check 1\n\n;;;\n");
  EXPECT_EQ(';', file.separator);
  ASSERT_EQ(3u, file.lines.size());
  EXPECT_EQ("Check 1", file.lines[0].check);
  EXPECT_EQ(" 7", file.lines[0].number);
  EXPECT_EQ("10:31", file.lines[0].time);
  EXPECT_EQ(2, file.lines[0].line);
  EXPECT_FALSE(file.lines[0].blank);
  EXPECT_TRUE(file.lines[1].blank);
  EXPECT_TRUE(file.lines[2].blank);
  EXPECT_EQ(4, file.lines[2].line);
}

TEST(RecordsFile, SetsOnlyTheTimeField) {
  const struct {
    const char* bytes;
    const char* number;
    const char* time;
    const char* expected;
    // clang-format off
  } kCases[] = {
      // The time replaced, blanks and quotes around the old one with it.
      {"check,number,time,note\n1,7, \"10:31\" ,late\n1,8,10:32,x\n", "7", "10:35",
       "check,number,time,note\n1,7,10:35,late\n1,8,10:32,x\n"},
      // An empty time, for no arrival; the columns after it stay.
      {"time;check;number;note\n10:31;1;7;\"a;b\"\r\n", "7", "",
       "time;check;number;note\n;1;7;\"a;b\"\r\n"},
      // A record too short for its time gets the separators before it.
      {"check,number,note,time\n1,7\n2,7,,10:00\n", "7", "10:31",
       "check,number,note,time\n1,7,,10:31\n2,7,,10:00\n"},
      // A time field in the middle of a record with a quoted line end before it.
      {"note,check,number,time,x\n\"a\nb\",1,7,10:31,y", "7", "9:05",
       "note,check,number,time,x\n\"a\nb\",1,7,9:05,y"},
  };
  // clang-format on
  for (const auto& c : kCases) {
    RecordsFile file = Parsed(c.bytes);
    const size_t index = LineOf(file, c.number);
    ASSERT_LT(index, file.lines.size()) << c.bytes;
    SetRecordTime(&file, index, c.time);
    EXPECT_EQ(c.expected, RecordsFileBytes(file)) << c.bytes;
    EXPECT_EQ(c.time, file.lines[index].time);
    // Set twice, the places of the fields after it still hold.
    SetRecordTime(&file, index, "23:59");
    SetRecordTime(&file, index, c.time);
    EXPECT_EQ(c.expected, RecordsFileBytes(file)) << c.bytes;
    EXPECT_EQ(c.expected, RecordsFileBytes(Parsed(c.expected)));
  }
}

TEST(RecordsFile, AddsRecordsInTheHeadersOrder) {
  const struct {
    const char* bytes;
    const char* expected;
  } kCases[] = {
      {"", "check,number,time\n3,12,10:31\n"},
      {" \n\n", "check,number,time\n3,12,10:31\n"},
      {"check,number,time", "check,number,time\n3,12,10:31\n"},
      {"number;note;time;check\r\n7;x;;1", "number;note;time;check\r\n7;x;;1\r\n12;;10:31;3\r\n"},
      {"check,number,time\n1,7,10:00\n", "check,number,time\n1,7,10:00\n3,12,10:31\n"},
  };
  for (const auto& c : kCases) {
    RecordsFile file = Parsed(c.bytes);
    const size_t index = AddRecord(&file, "3", "12", "10:31");
    EXPECT_EQ(c.expected, RecordsFileBytes(file)) << c.bytes;
    EXPECT_EQ("12", file.lines[index].number);
  }
  // A check's label with the separator in it is quoted.
  RecordsFile file = Parsed("");
  AddRecord(&file, "Hill, top", "7", "");
  EXPECT_EQ("check,number,time\n\"Hill, top\",7,\n", RecordsFileBytes(file));
  EXPECT_EQ("Hill, top", Parsed(RecordsFileBytes(file)).lines[0].check);
}

TEST(RecordsFile, RefusesWhatCannotBeReadWithItsLine) {
  const struct {
    const char* bytes;
    const char* err;
  } kCases[] = {
      {"check,number,time\n1,7,10:31\n1,\xE9,10:32\n",
       "r.csv:3: not UTF-8 (the byte 0xE9); save the file as CSV in UTF-8"},
      {"\xFF\xFE"
       "c\0",
       "r.csv:1: not UTF-8 but UTF-16; save the file as CSV in UTF-8"},
      {"check,number,time\n1,7,\"10:31\n1,8,10:32\n",
       "r.csv:2: a quoted field that is never closed"},
      {"check,number,time\n\"a\nb\",7,10\"31\n",
       "r.csv:3: a quote inside a field that does not begin with one"},
      {"check,number,time\n1,\"7\"x,10:31\n", "r.csv:2: text after the closing quote of a field"},
      {"\n\ntt,number,time\n1,7,5:12.34\n",
       "r.csv:3: no 'check' column in the header: not a file of arrivals (check, number, time)"},
      {"check,number\n1,7\n",
       "r.csv:1: no 'time' column in the header: not a file of arrivals (check, number, time)"},
      {"check,number,time,Number\n", "r.csv:1: two columns named 'number' (columns 2 and 4)"},
  };
  for (const auto& c : kCases) {
    RecordsFile file;
    std::string err;
    EXPECT_FALSE(ParseRecordsFile(c.bytes, "r.csv", &file, &err)) << c.bytes;
    EXPECT_EQ(c.err, err);
  }
}

std::string FileBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(RecordsFile, SavesAddedRecordsByAnAppendAndAChangeByAReplacement) {
  const std::string name = testing::TempDir() + "records_file_test.csv";
  std::remove(name.c_str());
  RecordsFile file;
  std::string err;
  ASSERT_TRUE(LoadRecordsFile(name, &file, &err)) << err;
  EXPECT_FALSE(file.exists);
  AddRecord(&file, "1", "7", "10:31");
  ASSERT_TRUE(SaveRecordsFile(&file, &err)) << err;
  EXPECT_EQ("check,number,time\n1,7,10:31\n", FileBytes(name));
  // Bytes added at the end, then a time changed before them.
  AddRecord(&file, "1", "8", "");
  ASSERT_TRUE(SaveRecordsFile(&file, &err)) << err;
  EXPECT_EQ("check,number,time\n1,7,10:31\n1,8,\n", FileBytes(name));
  SetRecordTime(&file, 0, "10:35");
  AddRecord(&file, "1", "9", "10:40");
  ASSERT_TRUE(SaveRecordsFile(&file, &err)) << err;
  const std::string expected = "check,number,time\n1,7,10:35\n1,8,\n1,9,10:40\n";
  EXPECT_EQ(expected, FileBytes(name));
  RecordsFile again;
  ASSERT_TRUE(LoadRecordsFile(name, &again, &err)) << err;
  EXPECT_TRUE(again.exists);
  EXPECT_EQ(expected, again.saved);
  EXPECT_EQ(expected, RecordsFileBytes(again));
  // A last line without its line end gets one before the record appended.
  std::ofstream(name, std::ios::app | std::ios::binary) << "1,10,10:41";
  ASSERT_TRUE(LoadRecordsFile(name, &again, &err)) << err;
  AddRecord(&again, "1", "11", "10:42");
  ASSERT_TRUE(SaveRecordsFile(&again, &err)) << err;
  EXPECT_EQ(expected + "1,10,10:41\n1,11,10:42\n", FileBytes(name));
  std::remove(name.c_str());
}

}  // namespace
