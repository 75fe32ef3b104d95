// Stand-in for the Windows console input on POSIX: key events written to the console
// become the starting text of the GNU readline line editor, on a terminal only.
#include "platform/console_input.h"

#include <iconv.h>
#include <langinfo.h>
#include <readline/readline.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "console/stream_line.h"

namespace {

FILE* g_input = stdin;
DWORD g_last_error = 0;
std::string g_typed_ahead;

bool InputIsTerminal() {
  const int fd = fileno(g_input);
  return fd >= 0 && isatty(fd);
}

int InsertTypedAhead() {
  rl_insert_text(g_typed_ahead.c_str());
  g_typed_ahead.clear();
  return 0;
}

void SetUpReadline() {
  static bool done = false;
  if (done) return;
  done = true;
  rl_readline_name = "rallyplan";
  // Answers are plain text: TAB is typed, not a file name completion.
  rl_bind_key('\t', rl_insert);
  // Pass bytes of other character sets through instead of showing escapes.
  rl_variable_bind("input-meta", "on");
  rl_variable_bind("output-meta", "on");
  rl_variable_bind("convert-meta", "off");
}

// The key of a US keyboard for each printable character, shifted or not.
struct Key {
  char plain;
  char shifted;
  WORD vk;
  UINT scan;
};
constexpr Key kPunctuationKeys[] = {
    {'`', '~', 0xC0, 0x29},  {'-', '_', 0xBD, 0x0C},  {'=', '+', 0xBB, 0x0D},
    {'[', '{', 0xDB, 0x1A},  {']', '}', 0xDD, 0x1B},  {'\\', '|', 0xDC, 0x2B},
    {';', ':', 0xBA, 0x27},  {'\'', '"', 0xDE, 0x28}, {',', '<', 0xBC, 0x33},
    {'.', '>', 0xBE, 0x34},  {'/', '?', 0xBF, 0x35},
};
constexpr char kShiftedDigits[] = ")!@#$%^&*(";
// Scan codes of the letter keys A to Z.
constexpr UINT kLetterScans[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

constexpr SHORT kShift = 0x0100;
constexpr SHORT kCtrl = 0x0200;

bool IsUtf8OrAscii(const char* codeset) {
  return strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0 ||
         strcasecmp(codeset, "ANSI_X3.4-1968") == 0 ||
         strcasecmp(codeset, "ASCII") == 0;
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

HANDLE GetStdHandle(DWORD std_handle) {
  return std_handle == STD_INPUT_HANDLE ? static_cast<HANDLE>(&g_input) : nullptr;
}

SHORT VkKeyScanA(CHAR ch) {
  const unsigned char c = static_cast<unsigned char>(ch);
  if (c >= 'a' && c <= 'z') return static_cast<SHORT>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return static_cast<SHORT>(kShift | c);
  if (c >= '0' && c <= '9') return static_cast<SHORT>(c);
  if (c == ' ') return 0x20;
  if (c == '\t') return 0x09;
  if (c == '\r') return 0x0D;
  if (c == '\b') return 0x08;
  if (c == '\n') return static_cast<SHORT>(kCtrl | 0x0D);
  if (c == 0x1B) return static_cast<SHORT>(kCtrl | 0xDB);
  if (c >= 1 && c <= 26) return static_cast<SHORT>(kCtrl | (c - 1 + 'A'));
  for (int d = 0; d < 10; ++d) {
    if (kShiftedDigits[d] == ch) return static_cast<SHORT>(kShift | ('0' + d));
  }
  for (const Key& key : kPunctuationKeys) {
    if (key.plain == ch) return static_cast<SHORT>(key.vk);
    if (key.shifted == ch) return static_cast<SHORT>(kShift | key.vk);
  }
  return -1;
}

UINT MapVirtualKeyA(UINT code, UINT map_type) {
  if (map_type != 0) return 0;
  if (code >= 'A' && code <= 'Z') return kLetterScans[code - 'A'];
  if (code >= '1' && code <= '9') return code - '1' + 0x02;
  if (code == '0') return 0x0B;
  switch (code) {
    case 0x08: return 0x0E;
    case 0x09: return 0x0F;
    case 0x0D: return 0x1C;
    case 0x1B: return 0x01;
    case 0x20: return 0x39;
  }
  for (const Key& key : kPunctuationKeys) {
    if (key.vk == code) return key.scan;
  }
  return 0;
}

BOOL WriteConsoleInputA(HANDLE input, const INPUT_RECORD* buffer, DWORD length,
                        DWORD* written) {
  if (input != static_cast<HANDLE>(&g_input) || !InputIsTerminal()) {
    g_last_error = ERROR_INVALID_HANDLE;
    return 0;
  }
  for (DWORD i = 0; i < length; ++i) {
    const INPUT_RECORD& record = buffer[i];
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) {
      g_typed_ahead += record.Event.KeyEvent.uChar.AsciiChar;
    }
  }
  if (written) *written = length;
  return 1;
}

DWORD GetLastError() { return g_last_error; }

bool ReadConsoleLine(const std::string& shown_prompt, std::string* line) {
  if (InputIsTerminal()) {
    SetUpReadline();
    rl_instream = g_input;
    rl_outstream = stdout;
    rl_startup_hook = InsertTypedAhead;
    rl_already_prompted = 1;
    char* read = readline(shown_prompt.c_str());
    g_typed_ahead.clear();
    if (!read) {
      // Ctrl-D on an empty line: end the question's line on screen.
      fputs("\n", stdout);
      fflush(stdout);
      return false;
    }
    line->assign(read);
    free(read);
    return true;
  }
  return ReadStreamLine(g_input, line);
}

void SetConsoleInput(FILE* in) {
  g_input = in;
  g_typed_ahead.clear();
}

std::string ConsoleToUtf8(const std::string& text) {
  const char* codeset = nl_langinfo(CODESET);
  if (!InputIsTerminal() || IsUtf8OrAscii(codeset)) return text;
  return Convert(text, "UTF-8", codeset);
}

std::string Utf8ToConsole(const std::string& text) {
  const char* codeset = nl_langinfo(CODESET);
  if (!InputIsTerminal() || IsUtf8OrAscii(codeset)) return text;
  return Convert(text, (std::string(codeset) + "//TRANSLIT").c_str(), "UTF-8");
}
