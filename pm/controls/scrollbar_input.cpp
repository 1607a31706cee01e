// The scroll bar's mouse and keyboard: arrows and shaft scroll by line and
// page, repeating while held; the slider is dragged; arrows and page keys
// scroll while the bar has the focus. Every command goes to the owner.
#include "controls/scrollbar.h"

#include "controls/control.h"

namespace pm::controls::scrollbar {

namespace {

using look::ScrollPart;

constexpr USHORT kRepeatTimer = 1;

bool Enabled(HWND hwnd, const Bar& b) {
    return !(WinQueryWindowULong(hwnd, QWL_STYLE) & WS_DISABLED) && b.last > b.first;
}

int Along(HWND hwnd, look::Point p) {
    return Vertical(hwnd) ? p.y : p.x;
}

USHORT CommandOf(ScrollPart part) {
    switch (part) {
    case ScrollPart::LineUp: return SB_LINEUP;
    case ScrollPart::PageUp: return SB_PAGEUP;
    case ScrollPart::PageDown: return SB_PAGEDOWN;
    case ScrollPart::LineDown: return SB_LINEDOWN;
    default: return 0;
    }
}

bool Captured(HWND hwnd) {
    return WinQueryCapture(HWND_DESKTOP, FALSE) == hwnd;
}

void Press(HWND hwnd, Bar& b, look::Point pt) {
    look::ScrollBarGeometry g = Geometry(hwnd, b);
    ScrollPart part = look::ScrollBarHitTest(g, pt);
    if (part == ScrollPart::None)
        return;
    WinSetCapture(HWND_DESKTOP, hwnd);
    b.mouse = pt;
    if (part == ScrollPart::Slider) {
        b.tracking = true;
        b.grab = Along(hwnd, pt) - g.sliderStart;
        b.trackStart = g.sliderStart;
        b.trackPos = b.pos;
        Repaint(hwnd);
        return;
    }
    b.held = part;
    b.onHeld = true;
    Repaint(hwnd);
    WinStartTimer(0, hwnd, kRepeatTimer,
                  USHORT(WinQuerySysValue(HWND_DESKTOP, SV_FIRSTSCROLLRATE)));
    Notify(hwnd, b.pos, CommandOf(part));
}

void Drag(HWND hwnd, Bar& b, look::Point pt) {
    b.mouse = pt;
    look::ScrollBarGeometry g = Geometry(hwnd, b);
    if (b.tracking) {
        int start = Along(hwnd, pt) - b.grab;
        int lowest = g.shaftStart, highest = g.shaftStart + g.shaftLength - g.sliderLength;
        start = std::max(lowest, std::min(start, highest));
        SHORT pos = SHORT(look::ScrollPosFromSlider(g, LookState(hwnd, b), start));
        bool moved = start != b.trackStart || pos != b.trackPos;
        b.trackStart = start;
        if (pos != b.trackPos) {
            b.trackPos = pos;
            if (AutoTrack(hwnd))
                Notify(hwnd, pos, SB_SLIDERTRACK);
        }
        if (moved)
            Repaint(hwnd);
        return;
    }
    bool on = look::ScrollBarHitTest(g, pt) == b.held;
    if (on != b.onHeld) {
        b.onHeld = on;
        Repaint(hwnd);
    }
}

void Release(HWND hwnd, Bar& b) {
    if (Captured(hwnd))
        WinSetCapture(HWND_DESKTOP, 0);
    WinStopTimer(0, hwnd, kRepeatTimer);
    bool was = b.tracking || b.held != ScrollPart::None;
    bool dropped = b.tracking;
    b.tracking = false;
    b.held = ScrollPart::None;
    b.onHeld = false;
    Repaint(hwnd);
    if (dropped)
        Notify(hwnd, b.trackPos, SB_SLIDERPOSITION);
    if (was)
        Notify(hwnd, b.pos, SB_ENDSCROLL);
}

// The command of a scroll key, or 0.
USHORT KeyCommand(HWND hwnd, USHORT vk) {
    bool vertical = Vertical(hwnd);
    switch (vk) {
    case VK_UP: return vertical ? SB_LINEUP : 0;
    case VK_DOWN: return vertical ? SB_LINEDOWN : 0;
    case VK_LEFT: return vertical ? 0 : SB_LINELEFT;
    case VK_RIGHT: return vertical ? 0 : SB_LINERIGHT;
    case VK_PAGEUP: return SB_PAGEUP;
    case VK_PAGEDOWN: return SB_PAGEDOWN;
    default: return 0;
    }
}

} // namespace

bool InputMessage(HWND hwnd, Bar& b, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* r) {
    *r = MRFROMSHORT(TRUE);
    switch (msg) {
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK: // a quick second click scrolls again
        if (!Enabled(hwnd, b) || Captured(hwnd))
            return true;
        if ((WinQueryWindowULong(hwnd, QWL_STYLE) & WS_TABSTOP) &&
            WinQueryFocus(HWND_DESKTOP, FALSE) != hwnd)
            WinSetFocus(HWND_DESKTOP, hwnd);
        Press(hwnd, b, MousePoint(hwnd, mp1));
        return true;
    case WM_MOUSEMOVE:
        if (!b.tracking && b.held == ScrollPart::None)
            return false;
        Drag(hwnd, b, MousePoint(hwnd, mp1));
        return true;
    case WM_BUTTON1UP:
        if (!b.tracking && b.held == ScrollPart::None)
            return false;
        Release(hwnd, b);
        return true;
    case WM_TIMER: {
        if (SHORT1FROMMP(mp1) != kRepeatTimer)
            return false;
        if (b.held == ScrollPart::None) {
            WinStopTimer(0, hwnd, kRepeatTimer);
            return true;
        }
        WinStartTimer(0, hwnd, kRepeatTimer, USHORT(WinQuerySysValue(HWND_DESKTOP, SV_SCROLLRATE)));
        // Paging stops once the slider has come to the pointer.
        look::ScrollBarGeometry g = Geometry(hwnd, b);
        bool on = look::ScrollBarHitTest(g, b.mouse) == b.held;
        if (on != b.onHeld) {
            b.onHeld = on;
            Repaint(hwnd);
        }
        if (on)
            Notify(hwnd, b.pos, CommandOf(b.held));
        return true;
    }
    case WM_CHAR: {
        USHORT fs = CHARMSG_FS(mp1);
        USHORT cmd = (fs & KC_VIRTUALKEY) ? KeyCommand(hwnd, CHARMSG_VKEY(mp2)) : 0;
        if (!cmd || (fs & (KC_CTRL | KC_ALT)) || !Enabled(hwnd, b))
            return false;
        if (fs & KC_KEYUP) {
            if (b.keyHeld) {
                b.keyHeld = false;
                Notify(hwnd, b.pos, SB_ENDSCROLL);
            }
            return true;
        }
        b.keyHeld = true;
        Notify(hwnd, b.pos, cmd);
        return true;
    }
    default: return false;
    }
}

void CancelInput(HWND hwnd, Bar& b) {
    if (Captured(hwnd))
        WinSetCapture(HWND_DESKTOP, 0);
    WinStopTimer(0, hwnd, kRepeatTimer);
    b.tracking = false;
    b.held = ScrollPart::None;
    b.onHeld = false;
    b.keyHeld = false;
}

} // namespace pm::controls::scrollbar
