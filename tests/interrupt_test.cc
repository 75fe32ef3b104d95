// Tests of the end of a run that Ctrl-C abandons.
#include "platform/interrupt.h"

#include <gtest/gtest.h>

#include <csignal>

#ifndef _WIN32
TEST(AbandonRunDeathTest, EndsAsCtrlCDoesWhateverTheHandler) {
  EXPECT_EXIT(AbandonRun(), testing::KilledBySignal(SIGINT), "");
  // A handler left in place (the line editor's, or none at all) changes nothing.
  EXPECT_EXIT(
      {
        signal(SIGINT, SIG_IGN);
        AbandonRun();
      },
      testing::KilledBySignal(SIGINT), "");
}
#else
TEST(AbandonRunDeathTest, EndsWithTheStatusOfCtrlC) {
  // STATUS_CONTROL_C_EXIT, as the system's own handling of Ctrl-C ends a program.
  EXPECT_EXIT(AbandonRun(), testing::ExitedWithCode(static_cast<int>(0xC000013A)), "");
}
#endif
