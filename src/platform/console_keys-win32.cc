// The key events that type text into the Windows console's input: the
// pre-typed value, and the Enter that wakes a read when the session ends.
#include "platform/console_keys-win32.h"

#include "platform/utf16.h"

namespace {

// Returns a key event of the character `c`, pressed when `down`.
INPUT_RECORD KeyRecord(wchar_t c, bool down) {
  INPUT_RECORD record = {};
  record.EventType = KEY_EVENT;
  KEY_EVENT_RECORD& key = record.Event.KeyEvent;
  key.bKeyDown = down;
  key.wRepeatCount = 1;
  key.uChar.UnicodeChar = c;
  // A character that no key of the keyboard gives (most of the world's, for
  // any one layout) goes in by itself, without a key.
  const SHORT scan = VkKeyScanW(c);
  if (scan != -1) {
    key.wVirtualKeyCode = static_cast<WORD>(scan & 0xFF);
    key.wVirtualScanCode = static_cast<WORD>(MapVirtualKeyW(key.wVirtualKeyCode, MAPVK_VK_TO_VSC));
    // Only Shift of the high byte counts; Ctrl and Alt are never set.
    key.dwControlKeyState = (scan & 0x0100) ? SHIFT_PRESSED : 0;
  }
  return record;
}

}  // namespace

std::vector<INPUT_RECORD> KeyRecords(const std::string& text) {
  std::vector<INPUT_RECORD> records;
  const std::wstring wide = Utf16(text);
  records.reserve(2 * wide.size());
  // A character beyond the first 65536 goes in as its two surrogates, as the
  // console keeps it.
  for (wchar_t c : wide) {
    records.push_back(KeyRecord(c, true));
    records.push_back(KeyRecord(c, false));
  }
  return records;
}

bool WriteConsoleKeys(const std::string& text, unsigned long* error) {
  const std::vector<INPUT_RECORD> records = KeyRecords(text);
  DWORD written = 0;
  if (WriteConsoleInputW(GetStdHandle(STD_INPUT_HANDLE), records.data(),
                         static_cast<DWORD>(records.size()), &written)) {
    return true;
  }
  *error = GetLastError();
  return false;
}
