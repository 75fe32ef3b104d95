// The records files: each kind told by its header, read as the roster is, and
// each refusal with its line.
#include "results/records.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Five files are read one after another into the same Records, which gathers their rows by kind:
// arrivals, TT times and corrections. The checks after the reads therefore depend on the order of
// the calls, since a record's place refers to its file by position. Header names count in whatever
// order and case they come.
TEST(Records, TellsTheKindByTheHeader) {
  Records records;
  std::string err;
  // A byte-order mark, blanks around a name, semicolons and CR LF must not keep the header from
  // being recognized. The second row has an empty time and is still kept.
  ASSERT_TRUE(ReadRecords("\xEF\xBB\xBF Number ;CHECK;time\r\n7;1;9:30\r\n12;Check 2;\r\n", "a.csv",
                          &records, &err))
      << err;
  ASSERT_TRUE(ReadRecords("tt,number,time\n1,7,\"5:12.34\"\n", "b.csv", &records, &err)) << err;
  // Start and finish in place of a time make this a TT by the clock; the extra club column does
  // not prevent the reading.
  ASSERT_TRUE(ReadRecords("number,start,tt,finish,club\n7,10:00:00.00,2,10:05:00.50,Hill\n",
                          "c.csv", &records, &err))
      << err;
  // The comma inside the quotes belongs to the reason, and the empty target still takes its place,
  // so the kind and number after it do not shift.
  ASSERT_TRUE(
      ReadRecords("reason,value,target,kind,number\n\"Late, said the crew\",+60,,"
                  "penalty,7\n",
                  "d.csv", &records, &err))
      << err;
  // A header without rows is accepted: the file is listed but adds no arrival.
  ASSERT_TRUE(ReadRecords("check,number,time\n", "e.csv", &records, &err)) << err;
  EXPECT_EQ((std::vector<std::string>{"a.csv", "b.csv", "c.csv", "d.csv", "e.csv"}), records.files);
  ASSERT_EQ(2u, records.arrivals.size());
  // The label stays as written, not reduced to its number.
  EXPECT_EQ("Check 2", records.arrivals[1].check);
  EXPECT_EQ("", records.arrivals[1].time);
  EXPECT_EQ(3, records.arrivals[1].place.line);
  ASSERT_EQ(2u, records.tts.size());
  EXPECT_FALSE(records.tts[0].by_clock);
  EXPECT_EQ("5:12.34", records.tts[0].time);
  EXPECT_TRUE(records.tts[1].by_clock);
  EXPECT_EQ("10:05:00.50", records.tts[1].finish);
  // The index into files, from 0: c.csv was read third.
  EXPECT_EQ(2, records.tts[1].place.file);
  ASSERT_EQ(1u, records.corrections.size());
  EXPECT_EQ("Late, said the crew", records.corrections[0].reason);
  EXPECT_EQ("+60", records.corrections[0].value);
  EXPECT_EQ("penalty", records.corrections[0].kind);
}

TEST(Records, RefusesWithTheFileAndLine) {
  const struct {
    const char* bytes;
    const char* err;
  } kCases[] = {
      {"",
       "r.csv:1: the file is empty: no header row (check, number, time (arrivals); tt, "
       "number, time or tt, number, start, finish (TT times); number, kind, target, value, "
       "reason (corrections))"},
      {"check,number\n7,1\n",
       "r.csv:1: no 'time' column in the header of arrivals (check, number, time)"},
      {"\n\ntt,time\n", "r.csv:3: no 'number' column in the header of TT times (tt, number, time)"},
      {"tt,number,start\n",
       "r.csv:1: no 'finish' column in the header of TT times (tt, number, start, finish)"},
      {"number,kind,value\n",
       "r.csv:1: no 'target' and 'reason' columns in the header of corrections (number, kind, "
       "target, value, reason)"},
      {"check,tt,number,time\n",
       "r.csv:1: both a 'check' and a 'tt' column: the header must be one of check, number, "
       "time (arrivals); tt, number, time or tt, number, start, finish (TT times); number, kind, "
       "target, value, reason (corrections)"},
      {"number,name,grade\n",
       "r.csv:1: the header is none of the kinds of records: check, number, time (arrivals); tt, "
       "number, time or tt, number, start, finish (TT times); number, kind, target, value, "
       "reason (corrections)"},
      {"check,number,time,Time\n", "r.csv:1: two columns named 'time' (columns 3 and 4)"},
      {"check,number,time\n1,7,9:30\n1,\"8,9:31\n", "r.csv:3: a quoted field that is never closed"},
      {"check,number,time\n1,7,9\"30\n",
       "r.csv:2: a quote inside a field that does not begin "
       "with one"},
      {"check,number,time\n1,7,9:30\n1,8,9:31\xE9\n",
       "r.csv:3: not UTF-8 (the byte 0xE9); save the file as CSV in UTF-8"},
      {"\xFF\xFE"
       "c\0h\0",
       "r.csv:1: not UTF-8 but UTF-16; save the file as CSV in UTF-8"},
  };
  // A fresh Records for each case, so that the emptiness checked below is the work of this one
  // refusal.
  for (const auto& c : kCases) {
    Records records;
    std::string err;
    EXPECT_FALSE(ReadRecords(c.bytes, "r.csv", &records, &err)) << c.bytes;
    // The whole message is compared, so a change to its wording or to the list of kinds must be
    // made here too.
    EXPECT_EQ(c.err, err);
    // Nothing of a refused file is kept.
    EXPECT_TRUE(records.files.empty() && records.arrivals.empty()) << c.bytes;
  }
}

}  // namespace
