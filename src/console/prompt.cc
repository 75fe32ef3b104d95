// The pre-typed console prompt.
#include "console/prompt.h"

#include <initializer_list>

#include "console/answer_text.h"

namespace {

constexpr char kBlanks[] = " \t\n";
constexpr char kSeparator[] = " - - - - - - - - - - - - - - - - -";
constexpr char kTypeAheadFailed[] = "WriteConsoleInput failed (";
constexpr char kInputEndedNotice[] =
    " Input has ended: every remaining question keeps its stored value.";

bool g_input_ended = false;
std::string* g_capture = nullptr;

// Everything the console shows goes through here, each line or prompt in one
// write, put together in a buffer that is kept from one call to the next.
void Show(std::initializer_list<std::string_view> pieces) {
  static std::string buffer;
  std::string& out = g_capture ? *g_capture : buffer;
  for (std::string_view piece : pieces) out.append(piece);
  if (g_capture) return;
  fwrite(buffer.data(), 1, buffer.size(), stdout);
  buffer.clear();
}

void Flush() {
  if (!g_capture) fflush(stdout);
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

bool AskLine(std::string_view question, std::string* value) {
  if (g_input_ended) {
    Show({question, kPromptMark, *value, "\n"});
  } else {
    std::string prompt(question);
    prompt += kPromptMark;
    Show({prompt});
    Flush();
    const std::string shown = Utf8ToConsole(*value);
    // A failed pre-typing is reported; the question goes on without it.
    unsigned long error = 0;
    if (!TypeAhead(shown, &error)) {
      Show({kTypeAheadFailed, std::to_string(error), ")\n"});
      Flush();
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

void PrintLine(std::string_view line) {
  Show({line, "\n"});
  // Once input has ended nobody answers, so there is no one to flush each line
  // for; a terminal still gets every line, its output being line-buffered.
  if (!g_input_ended) Flush();
}

void PrintSeparator() { PrintLine(kSeparator); }
