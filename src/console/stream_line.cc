// Reading a line of answers from a stream, the same on every platform.
#include "console/stream_line.h"

bool ReadStreamLine(FILE* in, std::string* line) {
  line->clear();
  int c;
  while ((c = getc(in)) != EOF && c != '\n') line->push_back(static_cast<char>(c));
  if (c == EOF && line->empty()) return false;
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return true;
}
