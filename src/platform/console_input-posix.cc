// The console input on POSIX: the pre-typed text becomes the starting text of the
// GNU readline line editor, on a terminal only.
#include "platform/console_input.h"

#include <iconv.h>
#include <langinfo.h>
#include <poll.h>
#include <readline/readline.h>
#include <signal.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include "platform/interrupt.h"

const char kEndOfInputHelp[] =
    "Ctrl-D keeps the value shown and every remaining one, and saves. Ctrl-C\n"
    "abandons the run and leaves the file as it was.\n";

namespace {

// The code Windows gives for a handle that is not a console (ERROR_INVALID_HANDLE),
// shown in the failure line of a piped run.
constexpr unsigned long kNotAConsole = 6;

// The key that ends input on a terminal.
constexpr int kEndOfInputKey = 4;  // Ctrl-D

// The line editor's state while it reads, which its hooks take no argument for.
std::string g_typed_ahead;
// What the line being read was pre-typed with.
std::string g_pre_typed;
bool g_ends_after_line = false;

int InsertTypedAhead() {
  g_pre_typed.swap(g_typed_ahead);
  g_typed_ahead.clear();
  rl_insert_text(g_pre_typed.c_str());
  return 0;
}

// Reads one key for the line editor. The signals that end the session are let
// in only while it waits, so that one that comes just before the wait still
// wakes it; the line editor's own handler for them passes them on to ours.
// Returns the key, or an input error once the session has ended.
int ReadKey(FILE* in) {
  const int fd = fileno(in);
  sigset_t session_end, before;
  sigemptyset(&session_end);
  sigaddset(&session_end, SIGHUP);
  sigaddset(&session_end, SIGTERM);
  for (;;) {
    sigprocmask(SIG_BLOCK, &session_end, &before);
    if (EndOfInputRequested()) {
      sigprocmask(SIG_SETMASK, &before, nullptr);
      // An error, not an end of input: the line is given up even when not empty.
      return RL_ISSTATE(RL_STATE_READCMD) ? READERR : EOF;
    }
    pollfd ready = {fd, POLLIN, 0};
    const int n = ppoll(&ready, 1, nullptr, &before);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (n < 0) {
      if (errno != EINTR) return EOF;
      // Ctrl-C, a resized window, or the line editor's catch of a session end.
      rl_check_signals();
      continue;
    }
    unsigned char key;
    const ssize_t got = read(fd, &key, 1);
    if (got == 1) return key;
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    return EOF;
  }
}

// Ctrl-D on a line that shows a value: the line as shown is the answer, and
// input ends after it.
int KeepLineAndEndInput(int count, int key) {
  g_ends_after_line = true;
  return rl_newline(count, key);
}

// Reads a key with ReadKey. Readline takes Ctrl-D on an empty line for the end
// of input before any key binding is looked at, and leaves the line empty on
// screen although the stored value is kept. So the stored value is put back and
// shown first, and the line is ended as Ctrl-D ends a line that shows a value.
int ReadEditorKey(FILE* in) {
  const int key = ReadKey(in);
  const bool command_key = RL_ISSTATE(RL_STATE_READCMD) &&
                           !RL_ISSTATE(RL_STATE_METANEXT | RL_STATE_MOREINPUT | RL_STATE_MULTIKEY |
                                       RL_STATE_NUMERICARG | RL_STATE_ISEARCH | RL_STATE_NSEARCH);
  if (key != kEndOfInputKey || rl_end != 0 || !command_key) return key;
  rl_insert_text(g_pre_typed.c_str());
  rl_redisplay();
  g_ends_after_line = true;
  return '\n';
}

void SetUpReadline() {
  static bool done = false;
  if (done) return;
  done = true;
  rl_readline_name = "rallyplan";
  // Answers are plain text: TAB is typed, not a file name completion.
  rl_bind_key('\t', rl_insert);
  rl_bind_key(kEndOfInputKey, KeepLineAndEndInput);
  // Pass bytes of other character sets through instead of showing escapes.
  rl_variable_bind("input-meta", "on");
  rl_variable_bind("output-meta", "on");
  rl_variable_bind("convert-meta", "off");
  rl_getc_function = ReadEditorKey;
}

// Returns the character set of the terminal's locale, as the environment names
// it; the C library is in that locale only while it is read, once.
const char* TerminalCodeset() {
  static const std::string codeset = [] {
    setlocale(LC_CTYPE, "");
    std::string name = nl_langinfo(CODESET);
    setlocale(LC_CTYPE, "C");
    return name;
  }();
  return codeset.c_str();
}

bool IsUtf8OrAscii(const char* codeset) {
  return strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0 ||
         strcasecmp(codeset, "ANSI_X3.4-1968") == 0 || strcasecmp(codeset, "ASCII") == 0;
}

// Returns the text converted with iconv, or the text unchanged when the
// conversion is not needed or fails part way.
std::string Convert(const std::string& text, const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return text;
  std::string out(text.size() * 4 + 16, '\0');
  char* in_p = const_cast<char*>(text.data());
  size_t in_left = text.size();
  char* out_p = &out[0];
  size_t out_left = out.size();
  const size_t r = iconv(cd, &in_p, &in_left, &out_p, &out_left);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1)) return text;
  out.resize(out.size() - out_left);
  return out;
}

}  // namespace

bool IsTerminalInput(FILE* in) {
  const int fd = fileno(in);
  return fd >= 0 && isatty(fd);
}

bool TypeAheadOnTerminal(bool terminal, const std::string& text, unsigned long* error) {
  if (!terminal) {
    *error = kNotAConsole;
    return false;
  }
  g_typed_ahead += text;
  return true;
}

bool ReadTerminalLine(FILE* in, const std::string& shown_prompt, std::string* line,
                      bool* ends_input) {
  SetUpReadline();
  rl_instream = in;
  rl_outstream = stdout;
  rl_startup_hook = InsertTypedAhead;
  rl_already_prompted = 1;
  g_ends_after_line = false;
  // The line editor works in the terminal's character set, and makes it the
  // C library's while it reads; afterwards the library is back in "C".
  setlocale(LC_CTYPE, "");
  char* read = readline(shown_prompt.c_str());
  setlocale(LC_CTYPE, "C");
  g_typed_ahead.clear();
  g_pre_typed.clear();
  *ends_input = g_ends_after_line;
  if (!read) {
    // The terminal itself ended input: end the question's line on screen.
    fputs("\n", stdout);
    fflush(stdout);
    return false;
  }
  line->assign(read);
  free(read);
  return true;
}

std::string ConsoleToUtf8(const std::string& text) {
  const char* codeset = TerminalCodeset();
  if (IsUtf8OrAscii(codeset)) return text;
  return Convert(text, "UTF-8", codeset);
}

std::string Utf8ToConsole(const std::string& text) {
  const char* codeset = TerminalCodeset();
  if (IsUtf8OrAscii(codeset)) return text;
  return Convert(text, (std::string(codeset) + "//TRANSLIT").c_str(), "UTF-8");
}
