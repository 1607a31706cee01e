// The list box: a border, items one font line high from the top index on,
// the selected ones inverted, a dotted rectangle on the cursor item while
// the box has the focus, and a vertical scroll bar at the right.
#pragma once

#include "gpi/look/font.h"
#include "gpi/look/geometry.h"
#include "gpi/look/metrics.h"
#include "gpi/look/palette.h"
#include "gpi/look/scrollbar.h"
#include "x11/lazycairo.h"

#include <span>
#include <string_view>

namespace pm::look {

struct ListBoxItem {
    std::string_view text;
    bool selected = false;
};

struct ListBoxState {
    std::span<const ListBoxItem> items;
    int top = 0;     // the first item shown
    int cursor = -1; // the item with the focus rectangle
    bool focused = false;
    bool disabled = false;
    bool scrollBar = true;
    // The scroll bar is a window of its own: its place is kept free but
    // not drawn here.
    bool scrollBarWindow = false;
    int itemHeight = 0;                    // 0: one line of the font
    ScrollPart pressed = ScrollPart::None; // a part of the scroll bar held down
};

struct ListBoxLayout {
    Rect itemArea;  // where items go
    Rect scrollBar; // empty without one
    int itemHeight = 0;
    int visibleItems = 0; // whole items that fit
};

int ListBoxItemHeight(const Font& font);
// itemHeight 0: one line of the font.
ListBoxLayout LayoutListBox(const Rect& r, bool scrollBar, const Font& font, const Metrics& m,
                            int itemHeight = 0);
// The rectangle of item `index` for a top index, possibly outside the area.
Rect ListBoxItemRect(const ListBoxLayout& l, int top, int index);
// The item under a point, or -1 (outside the items or past the last one).
int ListBoxHitTest(const ListBoxLayout& l, int top, int count, Point pt);
// The state of the list box's scroll bar.
ScrollBarState ListBoxScrollState(const ListBoxLayout& l, const ListBoxState& s);
void DrawListBox(cairo_t* cr, const Rect& r, const ListBoxState& s, const Palette& p,
                 const Font& font, const Metrics& m);

} // namespace pm::look
