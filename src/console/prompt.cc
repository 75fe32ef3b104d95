// The pre-typed console prompt.
#include "console/prompt.h"

#include <cstring>
#include <initializer_list>

#include "console/answer_text.h"
#include "console/console.h"
#include "platform/console_input.h"
#include "platform/interrupt.h"
#include "platform/visible_text.h"

namespace {

constexpr char kBlanks[] = " \t\n";
constexpr char kSeparator[] = " - - - - - - - - - - - - - - - - -";
constexpr char kTypeAheadFailed[] = "WriteConsoleInput failed (";
constexpr char kInputEndedNotice[] =
    " Input has ended: every remaining question keeps its stored value.";
constexpr char kCutReport[] = " The answer was cut to its first ";
constexpr char kCutReportEnd[] = " characters.";
// Longer lines than this are put together on the heap.
constexpr size_t kShortLine = 256;

// One of kBlanks. No CR reaches an answer: a line's CR LF is read as its end,
// and a document's line ends are LF by the time a value is stored.
bool IsAnswerBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Puts the pieces together: in `buffer` when they fit, otherwise in *spill.
std::string_view Joined(std::initializer_list<std::string_view> pieces, char* buffer,
                        size_t capacity, std::string* spill) {
  size_t size = 0;
  for (std::string_view piece : pieces) size += piece.size();
  if (size > capacity) {
    for (std::string_view piece : pieces) spill->append(piece);
    return *spill;
  }
  char* end = buffer;
  for (std::string_view piece : pieces) {
    memcpy(end, piece.data(), piece.size());
    end += piece.size();
  }
  return std::string_view(buffer, size);
}

// Everything the console shows goes through here, each line or prompt in one
// write, put together on the stack when it is short.
void Show(std::initializer_list<std::string_view> pieces) {
  char buffer[kShortLine];
  std::string spill;
  CurrentConsole().Write(Joined(pieces, buffer, sizeof buffer, &spill));
}

void Flush() { CurrentConsole().Flush(); }

// Input has ended: every question from now on keeps its stored value.
void EndInput(Console* console) {
  console->input_ended = true;
  PrintLine(kInputEndedNotice);
}

// Asks `question` with *value pre-typed and reads the answer into it.
void ReadAnswer(Console* console, std::string_view question, std::string* value) {
  std::string prompt(question);
  prompt += kPromptMark;
  Show({prompt});
  Flush();
  // The stored value in the terminal's character set, its control characters shown.
  const bool terminal = console->IsTerminal();
  const std::string visible = IsVisibleAsIs(*value) ? *value : VisibleText(*value);
  const std::string shown = terminal ? Utf8ToConsole(visible) : visible;
  // A failed pre-typing is reported; the question goes on without it.
  unsigned long error = 0;
  const bool typed_ahead = console->TypeAhead(shown, &error);
  if (!typed_ahead) {
    Show({kTypeAheadFailed, std::to_string(error), ")\n"});
    Flush();
  }
  // Only what is typed beyond the pre-typed value is limited.
  const size_t limit = AnswerLimit(typed_ahead ? shown.size() : 0);
  std::string line;
  bool ends_input = false;
  if (!console->ReadLine(prompt, BytesToLimit(limit), &line, &ends_input)) {
    // Nothing stored may be lost because the input ran out: keep the value.
    EndInput(console);
    return;
  }
  if (line == shown) {
    // Enter on the value as it was pre-typed keeps it exactly, whatever its
    // length, with the characters the console could not show.
    *value = CleanAnswer(*value);
  } else {
    const std::string kept = LimitAnswer(line, limit);
    *value = CleanAnswer(terminal ? ConsoleToUtf8(kept) : kept);
    if (kept.size() < line.size()) {
      Show({kCutReport, std::to_string(CharacterCount(*value)), kCutReportEnd, "\n"});
      Flush();
    }
  }
  if (ends_input) EndInput(console);
}

// Returns `text` with its control characters shown, never raw: the text itself
// when it has none, otherwise its visible form, put in *visible.
std::string_view Visible(std::string_view text, std::string* visible) {
  if (IsVisibleAsIs(text)) return text;
  *visible = VisibleText(text);
  return *visible;
}

}  // namespace

void TrimBlanks(std::string* text) {
  // Most values have nothing to trim.
  if (text->empty() || (!IsAnswerBlank(text->front()) && !IsAnswerBlank(text->back()))) return;
  const size_t first = text->find_first_not_of(kBlanks);
  if (first == std::string::npos) {
    text->clear();
    return;
  }
  text->erase(text->find_last_not_of(kBlanks) + 1);
  text->erase(0, first);
}

bool AskLine(std::string_view question, std::string* value) {
  Console& console = CurrentConsole();
  // The session ended (a hang-up, a shutdown) between two questions.
  if (!console.input_ended && EndOfInputRequested()) EndInput(&console);
  if (!console.input_ended) {
    ReadAnswer(&console, question, value);
  } else {
    // Once input has ended the kept value is shown after its question.
    std::string visible;
    Show({question, kPromptMark, Visible(*value, &visible), "\n"});
  }
  TrimBlanks(value);
  return !value->empty();
}

bool InputEnded() { return CurrentConsole().input_ended; }

bool InputIsConsole() { return CurrentConsole().IsTerminal(); }

void ResumeConsoleInput() {
  Console& console = CurrentConsole();
  if (!console.IsTerminal()) return;
  console.input_ended = false;
  // The console's end of input (Ctrl-Z on Windows) stays on the stream until cleared.
  clearerr(stdin);
}

void PrintLine(std::string_view line) {
  std::string visible;
  Show({Visible(line, &visible), "\n"});
  // Once input has ended nobody answers, so there is no one to flush each line
  // for; a terminal still gets every line, its output being line-buffered.
  if (!CurrentConsole().input_ended) Flush();
}

void PrintLine(std::initializer_list<std::string_view> pieces) {
  // Joined first, so that its control characters show as in one line.
  char buffer[kShortLine];
  std::string spill;
  PrintLine(Joined(pieces, buffer, sizeof buffer, &spill));
}

void PrintError(std::string_view line) {
  fflush(stdout);
  WriteMessageLine(stderr, line);
}

void PrintSeparator() { PrintLine(kSeparator); }
