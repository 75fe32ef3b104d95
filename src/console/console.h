// The console the questions are asked on: where the answers come from and where
// the dialogue is shown. The program's is standard input and output; the tests
// put one of their own in its place.
#ifndef RALLYPLAN_CONSOLE_CONSOLE_H_
#define RALLYPLAN_CONSOLE_CONSOLE_H_

#include <cstdio>
#include <string>
#include <string_view>

class Console {
 public:
  virtual ~Console() = default;

  // Returns true when the answers are typed at a terminal (on Windows, a
  // console), where a line is pre-typed and edited.
  virtual bool IsTerminal() = 0;

  // Types `text`, in the terminal's character set, into the next line read.
  // Returns false with the system's error code in *error when it cannot, as
  // always when the input is not a terminal.
  virtual bool TypeAhead(const std::string& text, unsigned long* error) = 0;

  // Reads one line, without its line end, into *line; `shown_prompt` is already
  // shown in front of it. Bytes past the first `keep` may be dropped as they
  // come. Returns false when input ended (or failed) before any character of
  // the line; *ends_input true when the key that ends input ended this line,
  // which is then the answer.
  virtual bool ReadLine(const std::string& shown_prompt, size_t keep, std::string* line,
                        bool* ends_input) = 0;

  // Shows `text`; Flush puts everything shown so far on the screen.
  virtual void Write(std::string_view text) = 0;
  virtual void Flush() = 0;

  // Set by the questions once this console's input has ended, and cleared when
  // it is read again.
  bool input_ended = false;
};

// Standard input and output: the terminal's line editor, or lines of a pipe.
class StandardConsole : public Console {
 public:
  // Answers from `in`, which only standard input can make a terminal; the
  // fuzzers and the benchmark answer from a stream of their own.
  explicit StandardConsole(FILE* in = stdin) : in_(in) {}

  bool IsTerminal() override;
  bool TypeAhead(const std::string& text, unsigned long* error) override;
  bool ReadLine(const std::string& shown_prompt, size_t keep, std::string* line,
                bool* ends_input) override;
  void Write(std::string_view text) override;
  void Flush() override;

 private:
  FILE* in_;
  // Whether in_ is a terminal: 1 or 0, -1 until asked. Asked once, since every
  // question needs it several times and a piped run of thousands of questions
  // spent most of its system time asking.
  int is_terminal_ = -1;
};

// The console of a walk that only works out again what the stored values give:
// its input has ended before the first question, so every question keeps its
// stored value, and it shows nothing, neither the questions nor the reports.
class QuietConsole : public Console {
 public:
  QuietConsole() { input_ended = true; }

  bool IsTerminal() override { return false; }
  bool TypeAhead(const std::string&, unsigned long* error) override;
  bool ReadLine(const std::string&, size_t, std::string*, bool* ends_input) override;
  void Write(std::string_view) override {}
  void Flush() override {}
};

// Returns the console the questions are asked on.
Console& CurrentConsole();

// Asks the questions on `console` from now on, or on standard input and output
// again when it is null.
void UseConsole(Console* console);

// Asks the questions on `console` while it lives, then on the console in use
// before it again.
class ConsoleInUse {
 public:
  explicit ConsoleInUse(Console* console) : before_(&CurrentConsole()) { UseConsole(console); }
  ~ConsoleInUse() { UseConsole(before_); }
  ConsoleInUse(const ConsoleInUse&) = delete;
  ConsoleInUse& operator=(const ConsoleInUse&) = delete;

 private:
  Console* before_;
};

#endif  // RALLYPLAN_CONSOLE_CONSOLE_H_
