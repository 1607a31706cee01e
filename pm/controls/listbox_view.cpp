// The list box on the screen: its layout, scrolling, the scroll bar child
// that follows it, the selection as the owner hears of it, and painting.
// Only the items on view are handed to the look, so painting costs the
// same for five items or five thousand.
#include "controls/control.h"
#include "controls/listbox.h"
#include "win/internal.h"

namespace pm::controls::listbox {

namespace {

look::Rect WindowRect(HWND hwnd) {
    RECTL r{};
    WinQueryWindowRect(hwnd, &r);
    return look::Rect{0, 0, int(r.xRight), int(r.yTop)};
}

const look::Metrics& Met() {
    static const look::Metrics m = look::SystemMetrics(look::Font::System());
    return m;
}

void Tell(HWND hwnd, USHORT code) {
    NotifyOwner(hwnd, code, MPFROMHWND(hwnd));
}

} // namespace

look::ListBoxLayout Layout(HWND hwnd, const List& l) {
    return look::LayoutListBox(WindowRect(hwnd), true, look::Font::System(), Met(), l.itemHeight);
}

int PageItems(HWND hwnd, const List& l) {
    return std::max(1, Layout(hwnd, l).visibleItems);
}

void SetTop(HWND hwnd, List& l, int top) {
    int maxTop = std::max(0, l.Count() - PageItems(hwnd, l));
    top = std::max(0, std::min(top, maxTop));
    if (top == l.top)
        return;
    l.top = top;
    Repaint(hwnd);
    SyncBar(hwnd, l);
    Tell(hwnd, LN_SCROLL);
}

void ShowItem(HWND hwnd, List& l, int i) {
    int page = PageItems(hwnd, l);
    if (i < l.top)
        SetTop(hwnd, l, i);
    else if (i >= l.top + page)
        SetTop(hwnd, l, i - page + 1);
}

void SyncBar(HWND hwnd, List& l) {
    if (!l.bar)
        return;
    int page = PageItems(hwnd, l);
    int last = std::max(0, l.Count() - page);
    if (last != l.barLast || l.top != l.barPos) {
        l.barLast = last;
        l.barPos = l.top;
        WinSendMsg(l.bar, SBM_SETSCROLLBAR, MPFROMSHORT(USHORT(l.top)), MPFROM2SHORT(0, last));
    }
    if (page != l.barVisible || l.Count() != l.barTotal) {
        l.barVisible = page;
        l.barTotal = l.Count();
        WinSendMsg(l.bar, SBM_SETTHUMBSIZE, MPFROM2SHORT(USHORT(page), USHORT(l.Count())), 0);
    }
}

void PlaceBar(HWND hwnd, List& l) {
    if (!l.bar)
        return;
    look::Rect r = WindowRect(hwnd);
    look::Rect b = Layout(hwnd, l).scrollBar;
    WinSetWindowPos(l.bar, 0, SHORT(b.x), SHORT(r.cy - b.Bottom()), SHORT(b.cx), SHORT(b.cy),
                    SWP_MOVE | SWP_SIZE);
}

bool Select(HWND hwnd, List& l, int i, bool on) {
    if (!l.Valid(i))
        return false;
    bool changed = false;
    if (l.multiple) {
        Item& it = l.items[size_t(i)];
        changed = it.selected != on;
        it.selected = on;
    } else if (on && l.sel != i) {
        l.sel = i;
        changed = true;
    } else if (!on && l.sel == i) {
        l.sel = -1;
        changed = true;
    }
    if (changed) {
        Repaint(hwnd);
        Tell(hwnd, LN_SELECT);
    }
    return changed;
}

void SelectNone(HWND hwnd, List& l) {
    bool changed = l.sel >= 0;
    l.sel = -1;
    for (Item& it : l.items)
        if (it.selected) {
            it.selected = false;
            changed = true;
        }
    if (changed) {
        Repaint(hwnd);
        Tell(hwnd, LN_SELECT);
    }
}

void Repaint(HWND hwnd) {
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

bool PaintingOff(HWND hwnd) {
    std::shared_ptr<pm::win::Window> w = pm::win::FindLocal(hwnd);
    if (!w)
        return false;
    pm::MutexLock g(pm::win::RegistryMutex());
    return w->updateDisabled;
}

void Paint(HWND hwnd, const List& l) {
    int page = PageItems(hwnd, l);
    std::vector<look::ListBoxItem> shown;
    for (int i = l.top; i < l.Count() && i <= l.top + page; ++i)
        shown.push_back(look::ListBoxItem{l.items[size_t(i)].text, l.Selected(i)});
    look::ListBoxState s;
    s.items = shown;
    s.top = 0;
    s.cursor = l.cursor >= 0 ? l.cursor - l.top : -1;
    s.focused = l.focused;
    s.disabled = (WinQueryWindowULong(hwnd, QWL_STYLE) & WS_DISABLED) != 0;
    s.scrollBar = true;
    s.scrollBarWindow = true;
    s.itemHeight = l.itemHeight;
    look::Palette p = SystemPalette();
    PaintWindow(hwnd, [&](cairo_t* cr, int cx, int cy) {
        look::DrawListBox(cr, look::Rect{0, 0, cx, cy}, s, p, look::Font::System(), Met());
    });
}

} // namespace pm::controls::listbox
