// The pre-typed console prompt.
#include "console/prompt.h"

#include <algorithm>
#include <initializer_list>

#include "console/answer_text.h"

namespace {

constexpr char kBlanks[] = " \t\n";
constexpr char kSeparator[] = " - - - - - - - - - - - - - - - - -";
constexpr char kTypeAheadFailed[] = "WriteConsoleInput failed (";
constexpr char kInputEndedNotice[] =
    " Input has ended: every remaining question keeps its stored value.";
constexpr char kCutReport[] = " The answer was cut to its first ";
constexpr char kCutReportEnd[] = " characters.";
// Bytes of a UTF-8 character after its first: read beyond the limit, they show
// whether the cut falls inside a character.
constexpr size_t kLongestCharacterRest = 3;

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

// Returns `text` with its control characters shown, never raw: the text itself
// when it has none, otherwise its visible form, kept until the next call.
std::string_view Visible(std::string_view text) {
  if (!HasControlCharacters(text)) return text;
  static std::string visible;
  visible = VisibleText(text);
  return visible;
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
    Show({question, kPromptMark, Visible(*value), "\n"});
  } else {
    std::string prompt(question);
    prompt += kPromptMark;
    Show({prompt});
    Flush();
    // The stored value in the console's character set, its control characters shown.
    const std::string shown =
        Utf8ToConsole(HasControlCharacters(*value) ? VisibleText(*value) : *value);
    // A failed pre-typing is reported; the question goes on without it.
    unsigned long error = 0;
    const bool typed_ahead = TypeAhead(shown, &error);
    if (!typed_ahead) {
      Show({kTypeAheadFailed, std::to_string(error), ")\n"});
      Flush();
    }
    // Only what is typed beyond the pre-typed value is limited.
    const size_t limit = typed_ahead ? std::max(kAnswerLimit, shown.size()) : kAnswerLimit;
    std::string line;
    if (ReadConsoleLine(prompt, limit + kLongestCharacterRest, &line)) {
      if (line == shown) {
        // Enter on the value as it was pre-typed keeps it exactly, whatever its
        // length, with the characters the console could not show.
        *value = CleanAnswer(*value);
      } else {
        const std::string kept = LimitAnswer(line, limit);
        *value = CleanAnswer(ConsoleToUtf8(kept));
        if (kept.size() < line.size()) {
          Show({kCutReport, std::to_string(CharacterCount(*value)), kCutReportEnd, "\n"});
          Flush();
        }
      }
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
  Show({Visible(line), "\n"});
  // Once input has ended nobody answers, so there is no one to flush each line
  // for; a terminal still gets every line, its output being line-buffered.
  if (!g_input_ended) Flush();
}

void PrintSeparator() { PrintLine(kSeparator); }
