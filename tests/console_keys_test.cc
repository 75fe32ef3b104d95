// Tests of the key records that pre-type a value into the Windows console.
#include <gtest/gtest.h>

#include "platform/console_keys-win32.h"

TEST(KeyRecords, EachCharacterGivesKeyDownThenKeyUp) {
  const std::vector<INPUT_RECORD> records = KeyRecords("Hi!");
  ASSERT_EQ(6u, records.size());
  struct {
    char c;
    WORD vk;
    WORD scan;
    DWORD state;
  } const kExpected[] = {
      {'H', 'H', 0x23, SHIFT_PRESSED}, {'i', 'I', 0x17, 0}, {'!', '1', 0x02, SHIFT_PRESSED}};
  for (int i = 0; i < 3; ++i) {
    for (int up = 0; up < 2; ++up) {
      const INPUT_RECORD& r = records[2 * i + up];
      EXPECT_EQ(KEY_EVENT, r.EventType);
      EXPECT_EQ(up ? 0 : 1, r.Event.KeyEvent.bKeyDown) << i;
      EXPECT_EQ(1, r.Event.KeyEvent.wRepeatCount);
      EXPECT_EQ(kExpected[i].vk, r.Event.KeyEvent.wVirtualKeyCode) << i;
      EXPECT_EQ(kExpected[i].scan, r.Event.KeyEvent.wVirtualScanCode) << i;
      EXPECT_EQ(kExpected[i].c, r.Event.KeyEvent.uChar.UnicodeChar) << i;
      EXPECT_EQ(kExpected[i].state, r.Event.KeyEvent.dwControlKeyState) << i;
    }
  }
}

TEST(KeyRecords, TextGoesInAsItsUtf16WhateverTheCodePage) {
  // The stored text is UTF-8; the console takes its UTF-16 units, a character
  // beyond the first 65536 as its two surrogates.
  struct {
    const char* utf8;
    std::wstring utf16;
  } const kCases[] = {
      {"Z\xC3\xBCrich", L"Z\u00FCrich"},
      {"\xC5\xA0umava \xE2\x82\xAC"
       "5",
       L"\u0160umava \u20AC5"},
      {"\xD0\xA0\xD0\xB0\xD0\xBB\xD0\xBB\xD0\xB8", L"\u0420\u0430\u043B\u043B\u0438"},
      {"a\xC2\xA0"
       "b",
       L"a\u00A0b"},
      {"\xE6\x9E\x97\xE9\x81\x93", L"\u6797\u9053"},
      {"\xF0\x9F\x8F\x8D", L"\xD83C\xDFCD"},
  };
  for (const auto& c : kCases) {
    const std::vector<INPUT_RECORD> records = KeyRecords(c.utf8);
    ASSERT_EQ(2 * c.utf16.size(), records.size()) << c.utf8;
    for (size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(c.utf16[i / 2], records[i].Event.KeyEvent.uChar.UnicodeChar) << c.utf8 << " " << i;
      EXPECT_EQ(i % 2 == 0, records[i].Event.KeyEvent.bKeyDown != 0) << c.utf8 << " " << i;
    }
  }
}

TEST(KeyRecords, ACharacterThatNoKeyGivesGoesInWithoutAKey) {
  // No layout of the test machine has Cyrillic or CJK keys: no key, no Shift.
  for (const char* text : {"\xD0\xA0", "\xE6\x9E\x97"}) {
    for (const INPUT_RECORD& r : KeyRecords(text)) {
      EXPECT_EQ(0, r.Event.KeyEvent.wVirtualKeyCode) << text;
      EXPECT_EQ(0, r.Event.KeyEvent.wVirtualScanCode) << text;
      EXPECT_EQ(0u, r.Event.KeyEvent.dwControlKeyState) << text;
    }
  }
}

TEST(KeyRecords, CtrlAndAltOfTheKeyAreNeverSet) {
  // Line feed is Ctrl+Enter on the keyboard; only Shift may be passed on.
  const std::vector<INPUT_RECORD> records = KeyRecords("\n");
  EXPECT_EQ(0x0D, records[0].Event.KeyEvent.wVirtualKeyCode);
  EXPECT_EQ(0u, records[0].Event.KeyEvent.dwControlKeyState);
  EXPECT_TRUE(KeyRecords("").empty());
}
