// Text measuring and drawing with the platform's text flags: alignment,
// mnemonics ("~" underlines the next character, "~~" is one tilde), word
// breaks that report how much of the text fitted, line breaks at "\r" and
// "\n". Texts are the platform's byte strings: UTF-8 when they are valid
// UTF-8, otherwise one byte a character (Latin-1). Counts are in bytes of
// the given text.
#pragma once

#include "gpi/look/font.h"
#include "gpi/look/geometry.h"
#include "gpi/look/palette.h"
#include "x11/lazycairo.h"

#include <string>
#include <string_view>

namespace pm::look {

// The platform's text flag values.
inline constexpr unsigned kDtLeft = 0x0000;
inline constexpr unsigned kDtQueryExtent = 0x0002;
inline constexpr unsigned kDtUnderscore = 0x0010;
inline constexpr unsigned kDtStrikeout = 0x0020;
inline constexpr unsigned kDtTextAttrs = 0x0040;
inline constexpr unsigned kDtExternalLeading = 0x0080;
inline constexpr unsigned kDtCenter = 0x0100;
inline constexpr unsigned kDtRight = 0x0200;
inline constexpr unsigned kDtTop = 0x0000;
inline constexpr unsigned kDtVCenter = 0x0400;
inline constexpr unsigned kDtBottom = 0x0800;
inline constexpr unsigned kDtHalftone = 0x1000;
inline constexpr unsigned kDtMnemonic = 0x2000;
inline constexpr unsigned kDtWordBreak = 0x4000;
inline constexpr unsigned kDtEraseRect = 0x8000;

struct TextColors {
    Rgb foreground;
    Rgb background; // for kDtEraseRect
    Rgb halftone;   // the colour of kDtHalftone text
};

// One line of a text as it is drawn.
struct TextLine {
    size_t count = 0;      // bytes of the text this line takes, with the
                           // blanks and the line break that end it
    std::string utf8;      // what is drawn, mnemonic marks removed
    int width = 0;         // pixels of utf8
    int mnemonicX = -1;    // offset of the underlined character, or -1
    int mnemonicWidth = 0; // its width
};

// Lays out the first line of text: up to the first line break, and with
// kDtWordBreak only the whole words that fit in maxWidth (a word longer
// than the line is broken; at least one character is taken).
TextLine LayoutLine(const Font& font, std::string_view text, int maxWidth, unsigned flags);

// Width of one line of text (mnemonic marks removed under kDtMnemonic).
int TextWidth(const Font& font, std::string_view text, unsigned flags = 0);

// Draws the first line of text in r, aligned and clipped, and returns the
// number of bytes it took; the caller of a word-broken text moves down a
// line and goes on with the rest.
int DrawText(cairo_t* cr, const Font& font, std::string_view text, const Rect& r, unsigned flags,
             const TextColors& colors);

// A text of several lines, broken at line breaks and, with kDtWordBreak,
// at words.
struct TextBlock {
    int lines = 0;
    int width = 0;  // the widest line
    int height = 0; // lines * line height
    size_t count = 0;
};
TextBlock MeasureTextBlock(const Font& font, std::string_view text, int maxWidth, unsigned flags);
// Draws as many lines as fit in r (vertical alignment applies to the whole
// block); returns the bytes drawn.
int DrawTextBlock(cairo_t* cr, const Font& font, std::string_view text, const Rect& r,
                  unsigned flags, const TextColors& colors);

// The text with mnemonic marks removed, as UTF-8.
std::string StripMnemonic(std::string_view text);
// The mnemonic character of a text (the byte after a single "~"), upper
// case for letters; 0 when there is none.
char MnemonicKey(std::string_view text);
// The text as UTF-8.
std::string ToUtf8(std::string_view text);

} // namespace pm::look
