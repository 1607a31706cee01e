// The combo box's field and list, subclassed: the field passes the keys
// that work on the list to it and drops or closes the list; the dropped
// list holds the mouse, so that a click on an item chooses it and a click
// anywhere else closes it.
#include "controls/combo.h"

#include "controls/control.h"

namespace pm::controls::combo {

namespace {

bool DropKind(const Combo& c) {
    return c.kind != look::ComboKind::Simple;
}

// Keys of the field for the list; the rest stay with the field.
bool ForList(const Combo& c, USHORT fs, USHORT vk) {
    if (!(fs & KC_VIRTUALKEY))
        return c.kind == look::ComboKind::DropDownList && (fs & KC_CHAR);
    switch (vk) {
    case VK_UP:
    case VK_DOWN:
    case VK_PAGEUP:
    case VK_PAGEDOWN: return true;
    case VK_HOME:
    case VK_END: return c.kind == look::ComboKind::DropDownList;
    default: return false;
    }
}

bool FieldKey(HWND combo, Combo& c, MPARAM mp1, MPARAM mp2) {
    USHORT fs = CHARMSG_FS(mp1), vk = CHARMSG_VKEY(mp2);
    if (fs & KC_KEYUP)
        return false;
    if (fs & KC_VIRTUALKEY) {
        if (DropKind(c) && ((vk == VK_DOWN && (fs & KC_ALT)) || vk == VK_F4)) {
            ShowList(combo, c, !c.dropped);
            return true;
        }
        if (vk == VK_ESC && c.dropped) {
            ShowList(combo, c, false);
            return true;
        }
        if (vk == VK_ENTER || vk == VK_NEWLINE) {
            if (c.dropped)
                ShowList(combo, c, false);
            NotifyOwner(combo, CBN_ENTER, MPFROMHWND(combo));
            return true;
        }
    }
    if (fs & (KC_ALT | KC_CTRL) || !ForList(c, fs, vk))
        return false;
    WinSendMsg(c.list, WM_CHAR, mp1, mp2);
    return true;
}

bool Inside(HWND hwnd, MPARAM mp1, SWP* at = nullptr) {
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    SHORT x = SHORT(SHORT1FROMMP(mp1)), y = SHORT(SHORT2FROMMP(mp1));
    if (at)
        *at = swp;
    return x >= 0 && y >= 0 && x < swp.cx && y < swp.cy;
}

} // namespace

MRESULT FieldProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    HWND combo = ComboOf(hwnd);
    Combo* c = combo ? Find(combo) : nullptr;
    if (!c || !c->fieldProc)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    PFNWP next = c->fieldProc;
    switch (msg) {
    case WM_CHAR:
        if (FieldKey(combo, *c, mp1, mp2))
            return MRFROMSHORT(TRUE);
        break;
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
        // The field of a drop-down list only shows the choice: a click on
        // it drops the list.
        if (c->kind == look::ComboKind::DropDownList) {
            if (WinQueryFocus(HWND_DESKTOP, FALSE) != hwnd)
                WinSetFocus(HWND_DESKTOP, hwnd);
            ShowList(combo, *c, !c->dropped);
            return MRFROMSHORT(TRUE);
        }
        break;
    default: break;
    }
    return next(hwnd, msg, mp1, mp2);
}

MRESULT ListProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    HWND combo = ComboOf(hwnd);
    Combo* c = combo ? Find(combo) : nullptr;
    if (!c || !c->listProc)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    PFNWP next = c->listProc;
    if (msg == WM_ADJUSTWINDOWPOS && c->kind != look::ComboKind::Simple) {
        KeepClosedPopupHidden(static_cast<PSWP>(mp1));
        return next(hwnd, msg, mp1, mp2);
    }
    if (!c->dropped)
        return next(hwnd, msg, mp1, mp2);
    switch (msg) {
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK: {
        if (!Inside(hwnd, mp1)) {
            ShowList(combo, *c, false);
            return MRFROMSHORT(TRUE);
        }
        // The scroll bar takes the mouse for its press; the list takes it
        // back when the bar is done.
        HWND bar = WinQueryWindow(hwnd, QW_TOP, FALSE);
        POINTL p{SHORT(SHORT1FROMMP(mp1)), SHORT(SHORT2FROMMP(mp1))};
        WinMapWindowPoints(hwnd, bar, &p, 1);
        if (bar && Inside(bar, MPFROM2SHORT(USHORT(p.x), USHORT(p.y)))) {
            WinSetCapture(HWND_DESKTOP, 0);
            return WinSendMsg(bar, msg, MPFROM2SHORT(USHORT(p.x), USHORT(p.y)), mp2);
        }
        c->listPressed = true;
        return next(hwnd, msg, mp1, mp2);
    }
    case WM_BUTTON1UP: {
        MRESULT r = next(hwnd, msg, mp1, mp2);
        if (c->listPressed) {
            // A choice: the item under the pointer is selected and in the
            // field already.
            c->listPressed = false;
            ShowList(combo, *c, false);
        } else if (WinQueryCapture(HWND_DESKTOP, FALSE) != hwnd) {
            WinSetCapture(HWND_DESKTOP, hwnd);
        }
        return r;
    }
    case WM_VSCROLL: {
        MRESULT r = next(hwnd, msg, mp1, mp2);
        if (SHORT2FROMMP(mp2) == SB_ENDSCROLL && WinQueryCapture(HWND_DESKTOP, FALSE) == 0)
            WinSetCapture(HWND_DESKTOP, hwnd);
        return r;
    }
    default: return next(hwnd, msg, mp1, mp2);
    }
}

} // namespace pm::controls::combo
