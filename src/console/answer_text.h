// Makes a typed answer safe to store: valid UTF-8 with only the characters XML allows.
#ifndef RALLYPLAN_CONSOLE_ANSWER_TEXT_H_
#define RALLYPLAN_CONSOLE_ANSWER_TEXT_H_

#include <string>

// Returns the answer as valid UTF-8: valid sequences stay as they are, every other
// byte is taken as a Windows-1252 character. Characters XML 1.0 does not allow
// (controls other than TAB, U+FFFE, U+FFFF) are dropped.
std::string CleanAnswer(const std::string& bytes);

// Returns at most `limit` bytes of `line`, without a UTF-8 character cut in two.
std::string LimitAnswer(const std::string& line, size_t limit);

#endif  // RALLYPLAN_CONSOLE_ANSWER_TEXT_H_
