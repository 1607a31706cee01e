// The list box's keyboard and mouse, and the commands of its scroll bar.
// Keys it does not use go on to its owner, as every control's do.
#include "controls/control.h"
#include "controls/listbox.h"

namespace pm::controls::listbox {

namespace {

void Tell(HWND hwnd, USHORT code) {
    NotifyOwner(hwnd, code, MPFROMHWND(hwnd));
}

// Puts the cursor on item i and shows it; a single selection goes with it.
void MoveCursor(HWND hwnd, List& l, int i) {
    if (l.Count() == 0)
        return;
    i = std::max(0, std::min(i, l.Count() - 1));
    if (i != l.cursor) {
        l.cursor = i;
        Repaint(hwnd);
    }
    ShowItem(hwnd, l, i);
    if (!l.multiple)
        Select(hwnd, l, i, true);
}

unsigned char Fold(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// The next item after the cursor whose text starts with c, round the end.
int NextStartingWith(const List& l, unsigned char c) {
    int n = l.Count();
    for (int k = 1; k <= n; ++k) {
        int i = ((l.cursor < 0 ? -1 : l.cursor) + k) % n;
        const std::string& t = l.items[size_t(i)].text;
        if (!t.empty() && Fold(static_cast<unsigned char>(t[0])) == Fold(c))
            return i;
    }
    return -1;
}

bool Key(HWND hwnd, List& l, MPARAM mp1, MPARAM mp2) {
    USHORT fs = CHARMSG_FS(mp1);
    if (fs & KC_KEYUP)
        return false;
    int page = PageItems(hwnd, l);
    int at = l.cursor < 0 ? (l.sel >= 0 ? l.sel : l.top - 1) : l.cursor;
    // Without a selection the first arrow selects the cursor's item.
    int step = !l.multiple && l.sel < 0 && l.Valid(l.cursor) ? 0 : 1;
    // Home and End take the cursor to the first and last item with Ctrl
    // as well.
    if ((fs & KC_VIRTUALKEY) && !(fs & KC_ALT)) {
        switch (CHARMSG_VKEY(mp2)) {
        case VK_HOME: MoveCursor(hwnd, l, 0); return true;
        case VK_END: MoveCursor(hwnd, l, l.Count() - 1); return true;
        default: break;
        }
    }
    if ((fs & KC_VIRTUALKEY) && !(fs & (KC_ALT | KC_CTRL))) {
        switch (CHARMSG_VKEY(mp2)) {
        case VK_UP: MoveCursor(hwnd, l, at < 0 ? 0 : at - step); return true;
        case VK_DOWN: MoveCursor(hwnd, l, at + step); return true;
        case VK_PAGEUP: MoveCursor(hwnd, l, at - std::max(1, page - 1)); return true;
        case VK_PAGEDOWN: MoveCursor(hwnd, l, std::max(at, 0) + std::max(1, page - 1)); return true;
        case VK_ENTER:
        case VK_NEWLINE: Tell(hwnd, LN_ENTER); return true;
        case VK_SPACE:
            if (l.Valid(l.cursor)) {
                if (l.multiple)
                    Select(hwnd, l, l.cursor, !l.Selected(l.cursor));
                else
                    Select(hwnd, l, l.cursor, true);
            }
            return true;
        default: break;
        }
    }
    if ((fs & KC_CHAR) && !(fs & (KC_ALT | KC_CTRL))) {
        USHORT ch = CHARMSG_CHR(mp2);
        if (ch > ' ' && ch < 0x100) {
            int i = NextStartingWith(l, static_cast<unsigned char>(ch));
            if (i >= 0)
                MoveCursor(hwnd, l, i);
            return true;
        }
    }
    return false;
}

// The item under a point; above or below the items, the one beyond the
// first or last shown, so that a drag there scrolls.
int ItemAt(HWND hwnd, const List& l, look::Point pt, bool beyond) {
    look::ListBoxLayout lay = Layout(hwnd, l);
    if (beyond) {
        if (pt.y < lay.itemArea.y)
            return std::max(0, l.top - 1);
        if (pt.y >= lay.itemArea.y + lay.visibleItems * lay.itemHeight)
            return std::min(l.Count() - 1, l.top + std::max(1, lay.visibleItems));
        pt.x = lay.itemArea.x;
    }
    return look::ListBoxHitTest(lay, l.top, l.Count(), pt);
}

void TakeFocus(HWND hwnd) {
    if (WinQueryFocus(HWND_DESKTOP, FALSE) != hwnd)
        WinSetFocus(HWND_DESKTOP, hwnd);
}

void Press(HWND hwnd, List& l, look::Point pt, bool dbl) {
    if (l.clickFocus)
        TakeFocus(hwnd);
    int i = ItemAt(hwnd, l, pt, false);
    if (i < 0)
        return;
    l.cursor = i;
    Repaint(hwnd);
    ShowItem(hwnd, l, i);
    if (l.multiple) {
        // The second click of a double click leaves the item as the first
        // one made it.
        if (!dbl)
            Select(hwnd, l, i, !l.Selected(i));
        l.dragState = l.Selected(i);
    } else {
        Select(hwnd, l, i, true);
    }
    if (dbl) {
        Tell(hwnd, LN_ENTER);
        return;
    }
    l.dragging = true;
    WinSetCapture(HWND_DESKTOP, hwnd);
}

void Drag(HWND hwnd, List& l, look::Point pt) {
    int i = ItemAt(hwnd, l, pt, true);
    if (i < 0)
        return;
    if (i != l.cursor) {
        l.cursor = i;
        Repaint(hwnd);
    }
    ShowItem(hwnd, l, i);
    Select(hwnd, l, i, l.multiple ? l.dragState : true);
}

void Scroll(HWND hwnd, List& l, MPARAM mp2) {
    int page = PageItems(hwnd, l);
    switch (SHORT2FROMMP(mp2)) {
    case SB_LINEUP: SetTop(hwnd, l, l.top - 1); break;
    case SB_LINEDOWN: SetTop(hwnd, l, l.top + 1); break;
    case SB_PAGEUP: SetTop(hwnd, l, l.top - page); break;
    case SB_PAGEDOWN: SetTop(hwnd, l, l.top + page); break;
    case SB_SLIDERTRACK:
    case SB_SLIDERPOSITION: SetTop(hwnd, l, SHORT(SHORT1FROMMP(mp2))); break;
    default: return;
    }
    // The bar shows where the list is, also when it did not move.
    l.barPos = -1;
    SyncBar(hwnd, l);
}

} // namespace

bool InputMessage(HWND hwnd, List& l, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* r) {
    *r = MRFROMSHORT(TRUE);
    bool enabled = !(WinQueryWindowULong(hwnd, QWL_STYLE) & WS_DISABLED);
    switch (msg) {
    case WM_CHAR:
        if (!enabled || !Key(hwnd, l, mp1, mp2))
            return false;
        return true;
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
        if (enabled)
            Press(hwnd, l, MousePoint(hwnd, mp1), msg == WM_BUTTON1DBLCLK);
        return true;
    case WM_MOUSEMOVE:
        if (!l.dragging)
            return false;
        Drag(hwnd, l, MousePoint(hwnd, mp1));
        return true;
    case WM_BUTTON1UP:
        if (!l.dragging)
            return false;
        l.dragging = false;
        if (WinQueryCapture(HWND_DESKTOP, FALSE) == hwnd)
            WinSetCapture(HWND_DESKTOP, 0);
        return true;
    case WM_VSCROLL:
        if (SHORT1FROMMP(mp1) != kBarId)
            return false;
        Scroll(hwnd, l, mp2);
        *r = nullptr;
        return true;
    case WM_SETFOCUS: {
        bool on = SHORT1FROMMP(mp2) != 0;
        l.focused = on;
        if (on && l.cursor < 0 && l.Count())
            l.cursor = l.sel >= 0 ? l.sel : l.top;
        Repaint(hwnd);
        Tell(hwnd, on ? LN_SETFOCUS : LN_KILLFOCUS);
        *r = nullptr;
        return true;
    }
    default: return false;
    }
}

} // namespace pm::controls::listbox
