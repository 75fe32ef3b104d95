// Tests of the conformance check run beside the caller: the same answers as the
// check in place, over the bytes as they were when it started.
#include "document/xml_check.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Compares the check that is started and finished in two steps with the one done in place, which
// serves as the reference. Between the two steps the caller may change its string, and the answer
// must still be about the old bytes. Each started check is finished once.
void ExpectSameFault(const XmlFault& expected, const XmlFault& actual, const std::string& what) {
  EXPECT_EQ(expected.line, actual.line) << what;
  EXPECT_EQ(expected.column, actual.column) << what;
  EXPECT_EQ(expected.message, actual.message) << what;
}

}  // namespace

TEST(WellFormedCheck, AnswersAsTheCheckInPlace) {
  const char* const kDocuments[] = {
      "<event><header><title>T</title></header></event>",
      "<?xml version=\"1.0\"?>\n<event>\n  <a>\n  </b>\n</event>",
      "<event>&undeclared;</event>",
      "<event><a>&#0;</a></event>",
      "<event>",
      "",
  };
  for (const char* text : kDocuments) {
    const std::string bytes = text;
    XmlFault in_place;
    const bool expected = CheckWellFormed(bytes, &in_place);
    XmlFault beside;
    EXPECT_EQ(expected, FinishWellFormedCheck(StartWellFormedCheck(bytes), &beside)) << text;
    // Only a refused text has a fault to compare.
    if (!expected) ExpectSameFault(in_place, beside, text);
  }
}

TEST(WellFormedCheck, ReadsTheBytesAsTheyWereWhenItStarted) {
  std::string bytes = "<event><a>1</a></event>";
  WellFormedCheck* check = StartWellFormedCheck(bytes);
  // Overwrites the text, then lets go of its memory, so a check still reading the caller's string
  // would meet other bytes.
  bytes.assign(1000, '<');
  bytes.clear();
  bytes.shrink_to_fit();
  XmlFault fault;
  EXPECT_TRUE(FinishWellFormedCheck(check, &fault)) << fault.message;

  bytes = "<event><a>1</b></event>";
  check = StartWellFormedCheck(bytes);
  // The reverse case: a late read would find this text well-formed.
  bytes = "<event><a>1</a></event>";
  EXPECT_FALSE(FinishWellFormedCheck(check, &fault));
  EXPECT_EQ(1, fault.line);
}
