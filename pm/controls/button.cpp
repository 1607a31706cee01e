// The button control "#3": its procedure, its messages and its input. The
// mouse presses it (button 1 down captures the mouse and shows it pressed,
// moving out releases it, up inside clicks), so does the space bar; Enter
// belongs to the dialog and goes on to the owner.
#include "controls/button.h"

#include "controls/builtin.h"
#include "controls/control.h"
#include "controls/records.h"
#include "kernel/apiscope.h"

namespace pm::controls::button {

namespace {

WindowRecords<State>& States() {
    static WindowRecords<State>& states = *new WindowRecords<State>;
    return states;
}

bool Disabled(HWND hwnd) {
    return (WinQueryWindowULong(hwnd, QWL_STYLE) & WS_DISABLED) != 0;
}

bool Inside(HWND hwnd, MPARAM mp1) {
    RECTL r{};
    WinQueryWindowRect(hwnd, &r);
    SHORT x = SHORT(SHORT1FROMMP(mp1)), y = SHORT(SHORT2FROMMP(mp1));
    return x >= r.xLeft && x < r.xRight && y >= r.yBottom && y < r.yTop;
}

void Repaint(HWND hwnd) {
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

// Ends a press of the mouse or the space bar without a click.
void CancelPress(HWND hwnd) {
    bool hadCapture = false;
    {
        State* s = Find(hwnd);
        if (!s)
            return;
        hadCapture = s->tracking;
        s->tracking = false;
        s->spaceDown = false;
    }
    if (hadCapture && WinQueryCapture(HWND_DESKTOP, FALSE) == hwnd)
        WinSetCapture(HWND_DESKTOP, 0);
    SetHilite(hwnd, false);
}

// Button 1 goes down: take the focus (unless the style says not to) and
// the mouse, and show the button pressed.
void Press(HWND hwnd) {
    if (!(WinQueryWindowULong(hwnd, QWL_STYLE) & BS_NOPOINTERFOCUS))
        WinSetFocus(HWND_DESKTOP, hwnd);
    if (!WinSetCapture(HWND_DESKTOP, hwnd))
        return;
    {
        if (State* s = Find(hwnd))
            s->tracking = true;
    }
    SetHilite(hwnd, true);
}

void Release(HWND hwnd, MPARAM mp1) {
    bool was = false;
    {
        if (State* s = Find(hwnd)) {
            was = s->tracking;
            s->tracking = false;
        }
    }
    if (!was)
        return;
    if (WinQueryCapture(HWND_DESKTOP, FALSE) == hwnd)
        WinSetCapture(HWND_DESKTOP, 0);
    SetHilite(hwnd, false);
    if (Inside(hwnd, mp1) && !Disabled(hwnd))
        Click(hwnd, true);
}

// The space bar presses (down) and clicks (up); true when it was the space
// bar.
bool SpaceKey(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    USHORT fs = CHARMSG_FS(mp1);
    if (!(fs & KC_VIRTUALKEY) || CHARMSG_VKEY(mp2) != VK_SPACE || (fs & (KC_ALT | KC_CTRL)))
        return false;
    bool click = false;
    {
        State* s = Find(hwnd);
        if (!s)
            return false;
        if (fs & KC_KEYUP) {
            click = s->spaceDown;
            s->spaceDown = false;
        } else {
            s->spaceDown = true;
        }
    }
    if (fs & KC_KEYUP) {
        if (click) {
            SetHilite(hwnd, false);
            Click(hwnd, false);
        }
    } else {
        SetHilite(hwnd, true);
    }
    return true;
}

MRESULT DlgCode(HWND hwnd) {
    ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
    ULONG kind = KindOf(style);
    if (kind == BS_PUSHBUTTON)
        return MRFROMSHORT(DLGC_BUTTON | DLGC_PUSHBUTTON |
                           ((style & BS_DEFAULT) ? DLGC_DEFAULT : 0));
    if (IsRadio(kind))
        return MRFROMSHORT(DLGC_BUTTON | DLGC_RADIOBUTTON);
    if (IsCheck(kind))
        return MRFROMSHORT(DLGC_BUTTON | DLGC_CHECKBOX);
    return MRFROMSHORT(DLGC_BUTTON);
}

MRESULT ButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    pm::ApiScope scope;
    switch (msg) {
    case WM_CREATE: {
        States().Add(hwnd);
        return nullptr;
    }
    case WM_DESTROY: {
        if (WinQueryCapture(HWND_DESKTOP, FALSE) == hwnd)
            WinSetCapture(HWND_DESKTOP, 0);
        States().Remove(hwnd);
        return nullptr;
    }
    case WM_PAINT: Paint(hwnd); return nullptr;
    case WM_BUTTON1DOWN:
        if (!Disabled(hwnd))
            Press(hwnd);
        return MRFROMSHORT(TRUE);
    case WM_BUTTON1DBLCLK: {
        if (Disabled(hwnd))
            return MRFROMSHORT(TRUE);
        ULONG kind = KindNow(hwnd);
        if (IsRadio(kind) || IsCheck(kind))
            NotifyOwner(hwnd, BN_DBLCLICKED, MPFROMHWND(hwnd));
        else
            Press(hwnd); // the second press of a push button is a press again
        return MRFROMSHORT(TRUE);
    }
    case WM_MOUSEMOVE:
        if (Query(hwnd).tracking)
            SetHilite(hwnd, Inside(hwnd, mp1));
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_BUTTON1UP: Release(hwnd, mp1); return MRFROMSHORT(TRUE);
    case WM_CHAR:
        if (!Disabled(hwnd) && SpaceKey(hwnd, mp1, mp2))
            return MRFROMSHORT(TRUE);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_SETFOCUS:
        if (!SHORT1FROMMP(mp2))
            CancelPress(hwnd);
        Repaint(hwnd);
        return nullptr;
    case WM_ENABLE:
        if (!SHORT1FROMMP(mp1))
            CancelPress(hwnd);
        Repaint(hwnd);
        return nullptr;
    case WM_SETWINDOWPARAMS: {
        MRESULT r = WinDefWindowProc(hwnd, msg, mp1, mp2);
        Repaint(hwnd);
        return r;
    }
    case WM_QUERYDLGCODE: return DlgCode(hwnd);
    case WM_MATCHMNEMONIC: return MRFROMSHORT(TextMatchesMnemonic(hwnd, mp1) ? TRUE : FALSE);
    case BM_SETCHECK: return MRFROMSHORT(SetCheck(hwnd, SHORT1FROMMP(mp1)));
    case BM_QUERYCHECK: return MRFROMSHORT(Query(hwnd).check);
    case BM_SETHILITE: {
        bool was = Query(hwnd).hilite;
        SetHilite(hwnd, SHORT1FROMMP(mp1) != 0);
        return MRFROMSHORT(was ? TRUE : FALSE);
    }
    case BM_QUERYHILITE: return MRFROMSHORT(Query(hwnd).hilite ? TRUE : FALSE);
    case BM_CLICK:
        if (Disabled(hwnd))
            return nullptr;
        Click(hwnd, false);
        return nullptr;
    case BM_SETDEFAULT: {
        ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
        ULONG now = SHORT1FROMMP(mp1) ? (style | BS_DEFAULT) : (style & ~ULONG(BS_DEFAULT));
        if (now != style && !WinSetWindowULong(hwnd, QWL_STYLE, now))
            return MRFROMSHORT(FALSE);
        Repaint(hwnd);
        return MRFROMSHORT(TRUE);
    }
    case BM_QUERYCHECKINDEX: return MRFROMSHORT(USHORT(CheckIndex(hwnd)));
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

PM_BUILTIN_CLASS(3, ButtonProc, 8, CS_SYNCPAINT);

} // namespace

State* Find(HWND hwnd) {
    return States().Find(hwnd);
}

State Query(HWND hwnd) {
    State* s = Find(hwnd);
    return s ? *s : State{};
}

USHORT SetCheck(HWND hwnd, USHORT check) {
    ULONG kind = KindNow(hwnd);
    bool threeState = kind == BS_3STATE || kind == BS_AUTO3STATE;
    USHORT now = threeState ? std::min<USHORT>(check, 2) : (check ? 1 : 0);
    USHORT was = 0;
    {
        State* s = Find(hwnd);
        if (!s)
            return 0;
        was = s->check;
        s->check = now;
    }
    if (was != now)
        Repaint(hwnd);
    return was;
}

void SetHilite(HWND hwnd, bool on) {
    bool changed = false;
    {
        if (State* s = Find(hwnd)) {
            changed = s->hilite != on;
            s->hilite = on;
        }
    }
    if (changed)
        Repaint(hwnd);
}

} // namespace pm::controls::button
