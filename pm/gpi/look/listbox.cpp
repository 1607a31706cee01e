#include "gpi/look/listbox.h"

#include "gpi/look/paint.h"
#include "gpi/look/text.h"

namespace pm::look {

int ListBoxItemHeight(const Font& font) {
    return font.Metrics().height;
}

ListBoxLayout LayoutListBox(const Rect& r, bool scrollBar, const Font& font, const Metrics& m,
                            int itemHeight) {
    ListBoxLayout l;
    Rect inside = r.Inset(1);
    l.itemHeight = std::max(1, itemHeight > 0 ? itemHeight : ListBoxItemHeight(font));
    if (scrollBar) {
        // The bar's outline falls on the box's own border.
        int w = std::min(m.scrollBarWidth, inside.cx);
        l.scrollBar = Rect{r.Right() - w, r.y, w, r.cy};
        inside.cx = std::max(0, inside.cx - w + 1);
    }
    l.itemArea = inside;
    l.visibleItems = inside.cy / l.itemHeight;
    return l;
}

Rect ListBoxItemRect(const ListBoxLayout& l, int top, int index) {
    return Rect{l.itemArea.x, l.itemArea.y + (index - top) * l.itemHeight, l.itemArea.cx,
                l.itemHeight};
}

int ListBoxHitTest(const ListBoxLayout& l, int top, int count, Point pt) {
    if (!l.itemArea.Contains(pt))
        return -1;
    int index = top + (pt.y - l.itemArea.y) / l.itemHeight;
    return index >= 0 && index < count ? index : -1;
}

ScrollBarState ListBoxScrollState(const ListBoxLayout& l, const ListBoxState& s) {
    ScrollBarState sb;
    sb.vertical = true;
    sb.min = 0;
    sb.max = std::max(0, int(s.items.size()) - l.visibleItems);
    sb.pos = std::max(0, std::min(s.top, sb.max));
    sb.visible = std::max(1, l.visibleItems);
    sb.pressed = s.pressed;
    sb.disabled = s.disabled;
    return sb;
}

void DrawListBox(cairo_t* cr, const Rect& r, const ListBoxState& s, const Palette& p,
                 const Font& font, const Metrics& m) {
    ListBoxLayout l = LayoutListBox(r, s.scrollBar, font, m, s.itemHeight);
    FrameRect(cr, r, p.windowFrame);
    FillRect(cr, l.itemArea, p.window);
    {
        ClipScope clip(cr, l.itemArea);
        int count = int(s.items.size());
        for (int i = std::max(0, s.top); i < count && i < s.top + l.visibleItems + 1; ++i) {
            Rect ir = ListBoxItemRect(l, s.top, i);
            const ListBoxItem& it = s.items[size_t(i)];
            Rgb bg = p.window, fg = s.disabled ? p.disabledText : p.windowText;
            if (it.selected) {
                bg = p.highlightBackground;
                fg = s.disabled ? p.disabledText : p.highlightText;
                FillRect(cr, ir, bg);
            }
            DrawText(cr, font, it.text, ir.Inset(2, 0), kDtLeft | kDtVCenter,
                     TextColors{fg, bg, fg});
            if (s.focused && i == s.cursor)
                DottedRect(cr, ir, it.selected ? p.highlightText : p.windowText);
        }
    }
    if (s.scrollBar && !s.scrollBarWindow && !l.scrollBar.Empty())
        DrawScrollBar(cr, l.scrollBar, ListBoxScrollState(l, s), p, m);
}

} // namespace pm::look
