// Reading a line of answers from a stream, the same on every platform.
#ifndef RALLYPLAN_CONSOLE_STREAM_LINE_H_
#define RALLYPLAN_CONSOLE_STREAM_LINE_H_

#include <cstdio>
#include <string>

// Reads one line of `in` as standard input in text mode gives it: without its
// line end, a CR LF counting as one. Keeps at most `limit` bytes of the line;
// the rest of it is read and dropped as it comes, so that a line without end
// takes no more memory. Returns false when input ended (or failed) before any
// character of the line. Both platforms read piped answers so.
bool ReadStreamLine(FILE* in, size_t limit, std::string* line);

#endif  // RALLYPLAN_CONSOLE_STREAM_LINE_H_
