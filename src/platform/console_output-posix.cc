// Output on POSIX: the terminal takes UTF-8 bytes as they are.
#include "platform/console_output.h"

void WriteText(FILE* stream, std::string_view text) { fwrite(text.data(), 1, text.size(), stream); }
