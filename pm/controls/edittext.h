// What the entry field and the multi-line editor share: the clipboard's
// text and the key classes of WM_CHAR.
#pragma once

#include "pm/pm.h"

#include <string>

namespace pm::controls {

// Puts text on the clipboard; false when it could not.
bool CopyToClipboard(const std::string& text);
// The clipboard's text; false when it holds none.
bool PasteFromClipboard(std::string& text);

// A typed character to insert: KC_CHAR, printable, no Ctrl or Alt.
bool IsTypedChar(USHORT fs, USHORT chr);

// Byte texts: UTF-8 from the clipboard becomes one byte a character where
// Latin-1 has the character ('?' where not); other texts stay as they are.
std::string OneBytePerChar(const std::string& text);

} // namespace pm::controls
