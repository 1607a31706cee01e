// Inside the message box: its buttons and its layout.
#pragma once

#include "gpi/look/geometry.h"
#include "gpi/look/icons.h"
#include "pm/pmdlg.h"

#include <optional>
#include <string>
#include <vector>

namespace pm::dlg::msgbox {

struct Button {
    const char* text;
    USHORT id;
};

// The buttons of a style, left to right (Help last with MB_HELP).
std::vector<Button> ButtonsOf(USHORT flStyle);
// The index of the default button (MB_DEFBUTTON1..3, kept within range).
size_t DefaultIndexOf(USHORT flStyle, size_t count);
// The icon of a style; none for MB_NOICON.
std::optional<look::MessageIcon> IconOf(USHORT flStyle);

// Where everything goes, in pixels of the frame with the origin at its top
// left (y down).
struct Layout {
    int cx = 0, cy = 0;
    look::Rect body; // the window with the icon and the text
    look::Rect icon; // within body
    look::Rect text; // within body
    std::vector<look::Rect> buttons;
};

// Lays out a box for the text and buttons on a screen this wide.
Layout LayoutBox(const std::string& text, const std::string& caption,
                 const std::vector<Button>& buttons, bool hasIcon, int screenCx);

// The text flags the body draws the text with.
inline constexpr unsigned kTextFlags = 0x4000; // word break

} // namespace pm::dlg::msgbox
