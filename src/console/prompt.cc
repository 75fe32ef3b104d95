// The pre-typed console prompt.
#include "console/prompt.h"

#include "console/answer_text.h"

namespace {

constexpr char kBlanks[] = " \t\n";
constexpr char kSeparator[] = " - - - - - - - - - - - - - - - - -";
constexpr char kTypeAheadFailed[] = "WriteConsoleInput failed (";
constexpr char kInputEndedNotice[] =
    " Input has ended: every remaining question keeps its stored value.";

bool g_input_ended = false;
std::string* g_capture = nullptr;

// Everything the console shows goes through here.
void Show(const std::string& text, bool flush) {
  if (g_capture) {
    *g_capture += text;
    return;
  }
  fputs(text.c_str(), stdout);
  if (flush) fflush(stdout);
}

}  // namespace

void TrimBlanks(std::string* text) {
  const size_t first = text->find_first_not_of(kBlanks);
  if (first == std::string::npos) {
    text->clear();
    return;
  }
  text->erase(text->find_last_not_of(kBlanks) + 1);
  text->erase(0, first);
}

bool AskLine(const std::string& question, std::string* value) {
  const std::string prompt = question + kPromptMark;
  if (g_input_ended) {
    PrintLine(prompt + *value);
  } else {
    Show(prompt, true);
    const std::string shown = Utf8ToConsole(*value);
    // A failed pre-typing is reported; the question goes on without it.
    unsigned long error = 0;
    if (!TypeAhead(shown, &error)) {
      Show(kTypeAheadFailed + std::to_string(error) + ")\n", true);
    }
    std::string line;
    if (ReadConsoleLine(prompt, &line)) {
      // Enter on the value as it was pre-typed keeps it exactly, with the
      // characters the console's character set could not show.
      *value = line == shown ? CleanAnswer(LimitAnswer(*value, kAnswerLimit))
                             : CleanAnswer(ConsoleToUtf8(LimitAnswer(line, kAnswerLimit)));
    } else {
      // Nothing stored may be lost because the input ran out: keep the value.
      g_input_ended = true;
      PrintLine(kInputEndedNotice);
    }
  }
  TrimBlanks(value);
  return !value->empty();
}

bool InputEnded() { return g_input_ended; }

void UseAnswerInput(FILE* in) {
  SetConsoleInput(in);
  g_input_ended = false;
}

void UseConsoleOutput(std::string* capture) { g_capture = capture; }

void PrintLine(const std::string& line) {
  // Once input has ended nobody answers, so there is no one to flush each line
  // for; a terminal still gets every line, its output being line-buffered.
  Show(line + "\n", !g_input_ended);
}

void PrintSeparator() { PrintLine(kSeparator); }
