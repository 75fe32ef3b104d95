// Tests of the key records that pre-type a value into the Windows console.
#include "platform/console_input.h"

#include <gtest/gtest.h>

TEST(KeyRecords, EachCharacterGivesKeyDownThenKeyUp) {
  // Three characters give six records, as each has a key-down and a key-up record of its own.
  const std::vector<INPUT_RECORD> records = KeyRecords("Hi!");
  ASSERT_EQ(6u, records.size());
  struct {
    char c;
    WORD vk;
    WORD scan;
    DWORD state;
  } const kExpected[] = {
      {'H', 'H', 0x23, SHIFT_PRESSED}, {'i', 'I', 0x17, 0}, {'!', '1', 0x02, SHIFT_PRESSED}};
  // The records of character i stand at 2 * i and 2 * i + 1, so the key-up of 'i' is records[3].
  for (int i = 0; i < 3; ++i) {
    for (int up = 0; up < 2; ++up) {
      const INPUT_RECORD& r = records[2 * i + up];
      EXPECT_EQ(KEY_EVENT, r.EventType);
      EXPECT_EQ(up ? 0 : 1, r.Event.KeyEvent.bKeyDown) << i;
      EXPECT_EQ(1, r.Event.KeyEvent.wRepeatCount);
      EXPECT_EQ(kExpected[i].vk, r.Event.KeyEvent.wVirtualKeyCode) << i;
      EXPECT_EQ(kExpected[i].scan, r.Event.KeyEvent.wVirtualScanCode) << i;
      EXPECT_EQ(kExpected[i].c, r.Event.KeyEvent.uChar.AsciiChar);
      // AsciiChar and UnicodeChar share a union, so comparing all 16 bits also catches a stale
      // upper byte, which the AsciiChar check cannot see.
      EXPECT_EQ(kExpected[i].c, r.Event.KeyEvent.uChar.UnicodeChar) << "upper byte 0";
      EXPECT_EQ(kExpected[i].state, r.Event.KeyEvent.dwControlKeyState) << i;
    }
  }
}

// This holds on a keyboard layout that has no key for the byte 0xE9.
TEST(KeyRecords, ByteWithoutKeyGivesCode255AndShift) {
  const std::vector<INPUT_RECORD> records = KeyRecords("\xE9");
  ASSERT_EQ(2u, records.size());
  for (const INPUT_RECORD& r : records) {
    EXPECT_EQ(255, r.Event.KeyEvent.wVirtualKeyCode);
    EXPECT_EQ(SHIFT_PRESSED, r.Event.KeyEvent.dwControlKeyState);
    EXPECT_EQ('\xE9', r.Event.KeyEvent.uChar.AsciiChar);
    // With a signed char, 0xE9 is -23; widened directly it would become 0xFFE9 and leave 0xFF
    // here.
    EXPECT_EQ(0, r.Event.KeyEvent.uChar.UnicodeChar >> 8);
  }
}

TEST(KeyRecords, CtrlAndAltOfTheKeyAreNeverSet) {
  // Line feed is Ctrl+Enter on the keyboard; only Shift may be passed on.
  const std::vector<INPUT_RECORD> records = KeyRecords("\n");
  EXPECT_EQ(0x0D, records[0].Event.KeyEvent.wVirtualKeyCode);
  EXPECT_EQ(0u, records[0].Event.KeyEvent.dwControlKeyState);
  // Empty text gives no records, not even a lone Enter.
  EXPECT_TRUE(KeyRecords("").empty());
}
