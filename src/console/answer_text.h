// Makes a typed answer safe to store: valid UTF-8 with only the characters XML
// allows, within the answer's limit.
#ifndef RALLYPLAN_CONSOLE_ANSWER_TEXT_H_
#define RALLYPLAN_CONSOLE_ANSWER_TEXT_H_

#include <string>
#include <string_view>

// Returns the answer as valid UTF-8: valid sequences stay as they are, every other
// byte is taken as a Windows-1252 character. Characters XML 1.0 does not allow
// (controls other than TAB, U+FFFE, U+FFFF) are dropped.
std::string CleanAnswer(const std::string& bytes);

// The longest answer typed, in bytes; the rest of a longer line is dropped, with
// a report. A value pre-typed into the line may be longer: Enter keeps it whole.
constexpr size_t kAnswerLimit = 100;

// Returns the longest answer a line may give that `pre_typed` bytes were typed
// into: kAnswerLimit, or the pre-typed value's length when that is longer.
size_t AnswerLimit(size_t pre_typed);

// Returns how many bytes of a line LimitAnswer needs to cut it at `limit`: the
// reader may drop the rest of the line as it comes.
size_t BytesToLimit(size_t limit);

// Returns at most `limit` bytes of `line`, without a UTF-8 character cut in two.
std::string LimitAnswer(const std::string& line, size_t limit);

// Returns how many bytes at the start of `bytes` are valid UTF-8: all of them
// when the whole text is.
size_t ValidUtf8Length(const std::string& bytes);

// Returns the number of characters of UTF-8 `text`.
size_t CharacterCount(const std::string& text);

#endif  // RALLYPLAN_CONSOLE_ANSWER_TEXT_H_
