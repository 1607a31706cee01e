// The entry field: one line of text shown from its first visible
// character, the selection inverted, a cursor bar; read-only fields have no
// cursor, unreadable fields show asterisks. Positions are byte offsets of
// the text.
#pragma once

#include "gpi/look/font.h"
#include "gpi/look/geometry.h"
#include "gpi/look/palette.h"
#include "x11/lazycairo.h"

#include <string_view>

namespace pm::look {

struct EntryState {
    std::string_view text;
    int firstVisible = 0; // the first character shown
    int selStart = 0;     // the selection [selStart, selEnd)
    int selEnd = 0;
    int cursor = 0;       // the cursor stands before this character
    bool focused = false; // selection and cursor show only with the focus
    bool cursorOn = true; // the blink phase
    bool margin = false;  // a sunken border around the text
    bool readOnly = false;
    bool unreadable = false;
    bool disabled = false;
    int textOffset = 0; // pixels the text stands right of the text area's
                        // left edge (centred and right-aligned fields)
};

enum class EntryAlign { Left, Center, Right };

// Where the text goes inside the field.
Rect EntryTextRect(const Rect& r, bool margin);
// x (relative to the text rectangle) of the gap before character `index`,
// counted from the first visible character; negative for earlier ones.
int EntryCharX(const EntryState& s, int index, const Font& font);
// The gap nearest to x (relative to the text rectangle): what a click there
// puts the cursor before.
int EntryHitTest(const EntryState& s, int x, const Font& font);
// The first visible character that keeps the cursor inside a text area of
// the given width, starting from the current one.
int EntryScrollToCursor(const EntryState& s, int width, const Font& font);
// The textOffset that aligns a text that fits in the width; 0 for a left
// field or a text that is scrolled or wider than the area.
int EntryAlignOffset(const EntryState& s, int width, const Font& font, EntryAlign align);
void DrawEntryField(cairo_t* cr, const Rect& r, const EntryState& s, const Palette& p,
                    const Font& font);

} // namespace pm::look
