// Standard input and output as the console, and the console in use.
#include "console/console.h"

#include "console/stream_line.h"
#include "platform/console_input.h"
#include "platform/console_output.h"

namespace {

// The one mutable global of the console: which console the questions go to.
Console* g_console = nullptr;

}  // namespace

bool StandardConsole::IsTerminal() {
  if (is_terminal_ < 0) is_terminal_ = IsTerminalInput(in_);
  return is_terminal_ == 1;
}

bool StandardConsole::TypeAhead(const std::string& text, unsigned long* error) {
  return TypeAheadOnTerminal(IsTerminal(), text, error);
}

bool StandardConsole::ReadLine(const std::string& shown_prompt, size_t keep, std::string* line,
                               bool* ends_input) {
  *ends_input = false;
  if (IsTerminal()) return ReadTerminalLine(in_, shown_prompt, line, ends_input);
  return ReadStreamLine(in_, keep, line);
}

void StandardConsole::Write(std::string_view text) { WriteText(stdout, text); }

void StandardConsole::Flush() { fflush(stdout); }

bool QuietConsole::TypeAhead(const std::string&, unsigned long* error) {
  *error = 0;
  return false;
}

bool QuietConsole::ReadLine(const std::string&, size_t, std::string*, bool* ends_input) {
  *ends_input = true;
  return false;
}

Console& CurrentConsole() {
  static StandardConsole standard;
  return g_console ? *g_console : standard;
}

void UseConsole(Console* console) { g_console = console; }
