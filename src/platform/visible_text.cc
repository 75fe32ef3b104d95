// Control characters shown, never raw.
#include "platform/visible_text.h"

#include "platform/console_output.h"
#include "platform/utf8.h"

namespace {

// Finds the characters a terminal could act on and rewrites them in caret and meta notation,
// copying the rest. The test and the rewriting walk the text by the same rules, ASCII through
// IsShownAsIs and longer sequences through DecodeUtf8, so a change to one needs the same change in
// the other.
bool IsShownAsIs(unsigned char c) { return (c >= 0x20 && c != 0x7F) || c == '\t'; }

// Appends the line editor's form of the 7-bit character `c`: ^X for a control.
void AppendCaret(unsigned char c, std::string* shown) {
  if (IsShownAsIs(c)) {
    shown->push_back(static_cast<char>(c));
  } else {
    shown->push_back('^');
    // Flipping this bit turns ESC, 0x1B, into '[' and DEL, 0x7F, into '?'.
    shown->push_back(static_cast<char>(c ^ 0x40));
  }
}

}  // namespace

bool IsVisibleAsIs(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if (!IsShownAsIs(c)) return false;
      ++i;
      continue;
    }
    char32_t code;
    const size_t length = DecodeUtf8(text, i, &code);
    // A decoded sequence here is at least U+0080, so the bound catches just the C1 controls.
    if (length == 0 || code <= 0x9F) return false;
    i += length;
  }
  return true;
}

std::string VisibleText(std::string_view text) {
  std::string shown;
  shown.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    char32_t code = c;
    const size_t length = c < 0x80 ? 1 : DecodeUtf8(text, i, &code);
    if (length == 0 || (code >= 0x80 && code <= 0x9F)) {
      // A C1 control, or a byte that is no character: its meta form.
      shown += "M-";
      AppendCaret(static_cast<unsigned char>(length == 0 ? c & 0x7F : code & 0x7F), &shown);
      // After a bad byte only that byte is skipped, so a valid character right behind it is still
      // found.
      i += length == 0 ? 1 : length;
      continue;
    }
    if (length == 1) {
      AppendCaret(c, &shown);
    } else {
      shown.append(text.substr(i, length));
    }
    i += length;
  }
  return shown;
}

void WriteMessageLine(FILE* stream, std::string_view line) {
  std::string text = IsVisibleAsIs(line) ? std::string(line) : VisibleText(line);
  // Added after the rewriting, which would turn it into ^J.
  text += '\n';
  WriteText(stream, text);
}
