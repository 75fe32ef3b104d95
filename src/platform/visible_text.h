// Text from outside (a file's name, a roster's field, a stored answer, an option's
// value) as a terminal may be given it: its control characters shown, never raw,
// so that no text in a message can clear the screen, set the window's title or
// begin a line of its own.
#ifndef RALLYPLAN_PLATFORM_VISIBLE_TEXT_H_
#define RALLYPLAN_PLATFORM_VISIBLE_TEXT_H_

#include <cstdio>
#include <string>
#include <string_view>

// Returns true when VisibleText(text) is `text` itself: it holds no control
// character but TAB (C0, DEL, or in UTF-8 C1) and no byte outside a UTF-8
// character.
bool IsVisibleAsIs(std::string_view text);

// Returns `text` with its control characters shown as the line editor shows
// them: ^[ for ESC, ^J for a line feed, ^? for DEL, M-^[ for the C1 control
// U+009B; a byte that is no part of a UTF-8 character as cat -v shows it (M-i
// for 0xE9, M-^[ for a lone 0x9B). TAB and every other character stay.
std::string VisibleText(std::string_view text);

// Writes one line of a message on `stream` through WriteText: `line` as
// VisibleText shows it, then a line end. Every message that quotes a name, a
// field or a value from outside is written so, or through a writer that is.
void WriteMessageLine(FILE* stream, std::string_view line);

#endif  // RALLYPLAN_PLATFORM_VISIBLE_TEXT_H_
