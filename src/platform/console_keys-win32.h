// The key events that type text into the Windows console's input, for the
// console's pre-typed value and the interrupt's wake-up. Windows only: the
// console records are the system's own.
#ifndef RALLYPLAN_PLATFORM_CONSOLE_KEYS_WIN32_H_
#define RALLYPLAN_PLATFORM_CONSOLE_KEYS_WIN32_H_

#include <windows.h>

#include <string>
#include <vector>

// Returns the key-down and key-up record of each character of `text`, in order.
std::vector<INPUT_RECORD> KeyRecords(const std::string& text);

// Writes the key records of `text` into the console's input, so that the next
// read of the console starts with it. Returns false with the system's error
// code in *error when the console does not take them.
bool WriteConsoleKeys(const std::string& text, unsigned long* error);

#endif  // RALLYPLAN_PLATFORM_CONSOLE_KEYS_WIN32_H_
