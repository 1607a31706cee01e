// The menu bar and the drop-down menu. The layout functions give the item
// rectangles the draw functions use, so the menu control hit-tests and
// highlights with the same geometry.
#pragma once

#include "gpi/look/font.h"
#include "gpi/look/frame.h"
#include "gpi/look/geometry.h"
#include "gpi/look/metrics.h"
#include "gpi/look/palette.h"
#include "x11/lazycairo.h"

#include <span>
#include <string_view>
#include <vector>

namespace pm::look {

struct MenuItem {
    std::string_view text; // "~" marks the mnemonic, "\t" the accelerator text
    bool separator = false;
    bool checked = false;
    bool disabled = false;
    bool highlighted = false;
    bool framed = false;
    bool submenu = false; // opens a drop-down of its own
    bool help = false;    // menu bar: placed at the right end
    // A menu button: after a separator line, never reached with the cursor
    // keys.
    bool buttonSeparator = false;
    // Starts a new column of a drop-down (a new row of a menu bar), with a
    // line between the columns when breakSeparator.
    bool breakBefore = false;
    bool breakSeparator = false;
};

struct MenuLayout {
    std::vector<Rect> items; // one per item, relative to the menu's origin
    Size size;               // the whole menu, with its border or line
};

// The menu bar in a window `width` pixels wide: items left to right,
// wrapping to further rows when they do not fit; help items at the right
// end of their row.
MenuLayout LayoutMenuBar(std::span<const MenuItem> items, int width, const Font& font,
                         const Metrics& m);
void DrawMenuBar(cairo_t* cr, const Rect& r, std::span<const MenuItem> items, const Palette& p,
                 const Font& font, const Metrics& m);

// A drop-down menu: its size and item rectangles, check marks on the left,
// the accelerator text right-aligned, submenu arrows on the right.
MenuLayout LayoutDropDown(std::span<const MenuItem> items, const Font& font, const Metrics& m);
// Draws the menu with its top left corner at origin.
void DrawDropDown(cairo_t* cr, Point origin, std::span<const MenuItem> items, const Palette& p,
                  const Font& font, const Metrics& m);

// The item under a point (relative to the menu's origin), or -1.
// Separators are never hit.
int MenuHitTest(const MenuLayout& layout, std::span<const MenuItem> items, Point pt);

// A check mark in r.
void DrawCheckMark(cairo_t* cr, const Rect& r, Rgb c);

} // namespace pm::look
