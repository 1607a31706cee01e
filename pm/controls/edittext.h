// What the entry field and the multi-line editor share: the clipboard's
// text and the key classes of WM_CHAR.
#pragma once

#include "pm/pm.h"

#include <string>
#include <utility>

namespace pm::controls {

// Puts text on the clipboard; false when it could not.
bool CopyToClipboard(const std::string& text);
// The clipboard's text; false when it holds none.
bool PasteFromClipboard(std::string& text);

// A typed character to insert: KC_CHAR, printable, no Ctrl or Alt.
bool IsTypedChar(USHORT fs, USHORT chr);

// The letter of a Ctrl+letter character ('x' for Ctrl+X, whether the
// character came as the letter or as its control code), else 0.
char ClipboardLetter(USHORT chr);

// The word around the gap at `at`: a run of characters other than blanks
// and line ends, [first, second); an empty range at `at` between blanks.
std::pair<int, int> WordAt(const std::string& text, int at);

// Ctrl+Left and Ctrl+Right: the start of the word before pos, and the start
// of the word after it.
int WordLeft(const std::string& text, int pos);
int WordRight(const std::string& text, int pos);

} // namespace pm::controls
