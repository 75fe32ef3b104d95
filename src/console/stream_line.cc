// Reading a line of answers from a stream, the same on every platform.
#include "console/stream_line.h"

bool ReadStreamLine(FILE* in, size_t limit, std::string* line) {
  line->clear();
  bool read_any = false;
  bool dropped = false;
  int c;
  while ((c = getc(in)) != EOF && c != '\n') {
    read_any = true;
    if (line->size() < limit) {
      line->push_back(static_cast<char>(c));
    } else {
      dropped = true;
    }
  }
  if (c == EOF && !read_any) return false;
  // The CR of a CR LF, unless it was dropped with the rest of a long line.
  if (!dropped && !line->empty() && line->back() == '\r') line->pop_back();
  return true;
}
