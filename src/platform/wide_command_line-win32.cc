// The wide command line, split as the C runtime splits the narrow one.
#include "platform/wide_command_line.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/utf16.h"

bool ReadWideCommandLine(Utf8Arguments* arguments) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return false;
  for (int i = 0; i < count; ++i) arguments->texts.push_back(Utf8(wide[i]));
  LocalFree(wide);
  for (std::string& text : arguments->texts) arguments->argv.push_back(&text[0]);
  arguments->argv.push_back(nullptr);
  return true;
}
