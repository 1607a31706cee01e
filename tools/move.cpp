// The move box: four scroll bars move and size one window, the statics
// follow its place twice a second, the value buttons hold the first place.
#include "tools/tools.h"

#include "app/globals.h"
#include "app/mainbox.h"
#include "app/winlist.h"
#include "winsys/winsys.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

#define ID_MOVE_RESTORE 1
#define ID_MOVE_DONE 2
#define ID_BAR_X 20
#define ID_BAR_Y 21
#define ID_BAR_CX 22
#define ID_BAR_CY 23
#define ID_SHOW_X 24
#define ID_SHOW_Y 25
#define ID_SHOW_CX 26
#define ID_SHOW_CY 27
#define ID_FIRST_Y 28
#define ID_FIRST_X 29
#define ID_FIRST_CY 30
#define ID_FIRST_CX 31
#define MOVE_PERIOD_MS 500
#define MOVE_TITLE_TEXT 54

typedef struct _MOVESTATE {
    HWND target;
    USHORT timerId, reserved;
    PID targetPid; // the target's process, to know the window again
} MoveState;

typedef struct _SCREENMETRICS {
    SHORT cx, cy, cxIcon;
} ScreenMetricsRecord;

ScreenMetricsRecord ScreenMetrics = {0, 0, 0};

MoveState* StateOf(HWND hwnd) {
    return static_cast<MoveState*>(WinQueryWindowPtr(hwnd, QWL_USER));
}

// x, y, cx, cy of the target in its parent.
void PlaceOf(HWND target, SHORT place[4]) {
    GetWindowRectInParent(target, place);
}

BOOL IsFrame(HWND window) {
    CHAR name[16] = "";
    WinQueryClassName(window, sizeof name, name);
    return strcmp(name, "#1") == 0;
}

void SetSliders(HWND hwnd, const SHORT p[4]) {
    const SHORT W = ScreenMetrics.cx, H = ScreenMetrics.cy;
    WinSendDlgItemMsg(hwnd, ID_BAR_X, SBM_SETPOS, MPFROMSHORT(p[0] + W), 0);
    WinSendDlgItemMsg(hwnd, ID_BAR_Y, SBM_SETPOS, MPFROMSHORT(2 * H - p[1]), 0);
    WinSendDlgItemMsg(hwnd, ID_BAR_CX, SBM_SETPOS, MPFROMSHORT(p[2]), 0);
    WinSendDlgItemMsg(hwnd, ID_BAR_CY, SBM_SETPOS, MPFROMSHORT(2 * H - p[3]), 0);
}

void Close(HWND hwnd, MoveState* state) {
    EndToolDialog(hwnd, state ? state->timerId : 0);
}

void Update(HWND hwnd, MoveState* state) {
    if (!state || !ToolTargetIsSame(state->target, state->targetPid)) {
        Close(hwnd, state);
        return;
    }
    SHORT p[4];
    PlaceOf(state->target, p);
    const USHORT shown[4] = {ID_SHOW_X, ID_SHOW_Y, ID_SHOW_CX, ID_SHOW_CY};
    BOOL rewritten = FALSE;
    for (int i = 0; i < 4; ++i) {
        SHORT value = 0;
        if (!WinQueryDlgItemShort(hwnd, shown[i], &value, TRUE) || value != p[i]) {
            WinSetDlgItemShort(hwnd, shown[i], USHORT(p[i]), TRUE);
            rewritten = TRUE;
        }
    }
    if (rewritten)
        SetSliders(hwnd, p);
}

SHORT Clamp(LONG v, LONG low, LONG high) {
    return SHORT(v < low ? low : v > high ? high : v);
}

void Scroll(HWND hwnd, MoveState* state, USHORT bar, USHORT command, SHORT position) {
    HWND target = ToolTargetFromTitle(hwnd);
    if (!state || !target || !ToolTargetIsSame(target, state->targetPid)) {
        Close(hwnd, state);
        return;
    }
    const LONG W = ScreenMetrics.cx, H = ScreenMetrics.cy, I = ScreenMetrics.cxIcon;
    SHORT p[4];
    PlaceOf(target, p);
    LONG x = p[0], y = p[1], cx = p[2], cy = p[3];
    const BOOL minimized = (WinQueryWindowULong(target, QWL_STYLE) & WS_MINIMIZED) != 0;
    switch (bar) {
    case ID_BAR_X:
        switch (command) {
        case SB_LINEUP: x -= 1; break;
        case SB_LINEDOWN: x += 1; break;
        case SB_PAGEUP: x = x - I < -W ? -W : x - I; break;
        case SB_PAGEDOWN: x = x + I > 2 * W ? 2 * W : x + I; break;
        case SB_SLIDERTRACK: x = position - W; break;
        default: return;
        }
        break;
    case ID_BAR_Y:
        switch (command) {
        case SB_LINEUP: y += 1; break;
        case SB_LINEDOWN: y -= 1; break;
        case SB_PAGEUP: y = y + I > 2 * H ? 2 * H : y + I; break;
        case SB_PAGEDOWN: y = y - I < -H ? -H : y - I; break;
        case SB_SLIDERTRACK: y = 2 * H - position; break;
        default: return;
        }
        break;
    case ID_BAR_CX:
        if (minimized)
            return;
        switch (command) {
        case SB_LINEUP: cx -= 1; break;
        case SB_LINEDOWN: cx += 1; break;
        case SB_PAGEUP: cx = cx < I ? 0 : cx - I; break;
        case SB_PAGEDOWN: cx = cx + I > 2 * W ? 2 * W : cx + I; break;
        case SB_SLIDERTRACK: cx = position; break;
        default: return;
        }
        break;
    case ID_BAR_CY:
        if (minimized)
            return;
        switch (command) {
        case SB_LINEUP: cy += 1; break;
        case SB_LINEDOWN: cy -= 1; break;
        case SB_PAGEUP: cy = cy + I > 2 * H ? 2 * H : cy + I; break;
        case SB_PAGEDOWN: cy = cy < I ? 0 : cy - I; break;
        case SB_SLIDERTRACK: cy = 2 * H - position; break;
        default: return;
        }
        break;
    default: return;
    }
    // Positions are 16-bit and sizes never negative.
    x = Clamp(x, -32768, 32767);
    y = Clamp(y, -32768, 32767);
    cx = Clamp(cx, 0, 32767);
    cy = Clamp(cy, 0, 32767);
    WinSetWindowPos(target, 0, SHORT(x), SHORT(y), SHORT(cx), SHORT(cy),
                    SWP_SIZE | SWP_MOVE | SWP_NOADJUST);
    // The restore and icon words keep the new place; only frames have them.
    if (IsFrame(target)) {
        if (minimized) {
            WinSetWindowUShort(target, QWS_XMINIMIZE, USHORT(x));
            WinSetWindowUShort(target, QWS_YMINIMIZE, USHORT(y));
        } else {
            WinSetWindowUShort(target, QWS_XRESTORE, USHORT(x));
            WinSetWindowUShort(target, QWS_YRESTORE, USHORT(y));
            WinSetWindowUShort(target, QWS_CXRESTORE, USHORT(cx));
            WinSetWindowUShort(target, QWS_CYRESTORE, USHORT(cy));
        }
    }
    WinSendMsg(hwnd, WM_TIMER, MPFROMSHORT(state ? state->timerId : 0), 0);
}

// Restore (all four values) or one value button.
void Restore(HWND hwnd, MoveState* state, USHORT button) {
    HWND target = state ? state->target : 0;
    if (!target || !ToolTargetIsSame(target, state->targetPid)) {
        Close(hwnd, state);
        return;
    }
    SHORT first[4] = {0, 0, 0, 0}; // x, y, cx, cy from the buttons
    WinQueryDlgItemShort(hwnd, ID_FIRST_X, &first[0], TRUE);
    WinQueryDlgItemShort(hwnd, ID_FIRST_Y, &first[1], TRUE);
    WinQueryDlgItemShort(hwnd, ID_FIRST_CX, &first[2], TRUE);
    WinQueryDlgItemShort(hwnd, ID_FIRST_CY, &first[3], TRUE);
    SHORT p[4];
    PlaceOf(target, p);
    const BOOL all = button == ID_MOVE_RESTORE;
    if (all)
        memcpy(p, first, sizeof p);
    else if (button == ID_FIRST_X)
        p[0] = first[0];
    else if (button == ID_FIRST_Y)
        p[1] = first[1];
    else if (button == ID_FIRST_CX)
        p[2] = first[2];
    else
        p[3] = first[3];
    const BOOL visible = WinIsWindowVisible(target);
    USHORT sizeFlags = SWP_SIZE | SWP_HIDE, moveFlags = SWP_MOVE | SWP_SHOW | SWP_NOADJUST;
    if (!visible) {
        sizeFlags = all ? SWP_SIZE | SWP_SHOW | SWP_HIDE : SWP_SIZE | SWP_SHOW;
        moveFlags = SWP_MOVE | SWP_HIDE | SWP_NOADJUST;
    }
    WinSetWindowPos(target, 0, 0, 0, p[2], p[3], sizeFlags);
    WinSetWindowPos(target, 0, p[0], p[1], 0, 0, moveFlags);
    WinSendMsg(hwnd, WM_TIMER, MPFROMSHORT(state->timerId), 0);
}

MRESULT InitMove(HWND hwnd) {
    TrimDialogSystemMenu(hwnd);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, ID_MOVE_RESTORE));
    CHAR title[MOVE_TITLE_TEXT + 16] = "";
    if (MakeToolTitle("Move: ", MOVE_TITLE_TEXT, title, sizeof title))
        WinSetWindowText(hwnd, title);
    if (ScreenMetrics.cx == 0)
        ScreenMetrics.cx = SHORT(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
    if (ScreenMetrics.cy == 0)
        ScreenMetrics.cy = SHORT(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
    if (ScreenMetrics.cxIcon == 0)
        ScreenMetrics.cxIcon = SHORT(WinQuerySysValue(HWND_DESKTOP, SV_CXICON));
    const USHORT W = USHORT(ScreenMetrics.cx), H = USHORT(ScreenMetrics.cy);
    SetScrollBarRange(WinWindowFromID(hwnd, ID_BAR_X), MAKEULONG(0, 3 * W));
    SetScrollBarRange(WinWindowFromID(hwnd, ID_BAR_Y), MAKEULONG(0, 3 * H));
    SetScrollBarRange(WinWindowFromID(hwnd, ID_BAR_CX), MAKEULONG(0, 2 * W));
    SetScrollBarRange(WinWindowFromID(hwnd, ID_BAR_CY), MAKEULONG(0, 2 * H));

    HWND target = ToolTargetFromTitle(hwnd);
    MoveState* state = new (std::nothrow) MoveState{};
    PID pid = 0;
    if (!state || !ToolTargetProcess(target, &pid)) {
        // No window to work on: the box ends at once.
        delete state;
        FinishToolDialog(hwnd);
        return MRFROMSHORT(TRUE);
    }
    state->target = target;
    state->targetPid = pid;
    state->timerId = NextToolTimerId++;
    WinSetWindowPtr(hwnd, QWL_USER, state);
    SHORT p[4];
    PlaceOf(target, p);
    WinSetDlgItemShort(hwnd, ID_FIRST_Y, USHORT(p[1]), TRUE);
    WinSetDlgItemShort(hwnd, ID_FIRST_X, USHORT(p[0]), TRUE);
    WinSetDlgItemShort(hwnd, ID_FIRST_CY, USHORT(p[3]), TRUE);
    WinSetDlgItemShort(hwnd, ID_FIRST_CX, USHORT(p[2]), TRUE);
    WinSetWindowPos(target, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
    HWND owner = WinQueryWindow(target, QW_OWNER, FALSE);
    if (owner && owner != WinQueryDesktopWindow(hab, 0))
        WinSetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
    WinSetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
    SetSliders(hwnd, p);
    WinStartTimer(hab, hwnd, state->timerId, MOVE_PERIOD_MS);
    return MRFROMSHORT(TRUE);
}

} // namespace

extern "C" MRESULT MOVEBOX(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    MoveState* state = msg == WM_INITDLG ? nullptr : StateOf(hwnd);
    switch (msg) {
    case WM_INITDLG: return InitMove(hwnd);
    case WM_TIMER: Update(hwnd, state); return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        Scroll(hwnd, state, SHORT1FROMMP(mp1), SHORT2FROMMP(mp2), SHORT(SHORT1FROMMP(mp2)));
        return 0;
    case WM_COMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case ID_MOVE_RESTORE:
        case ID_FIRST_Y:
        case ID_FIRST_X:
        case ID_FIRST_CY:
        case ID_FIRST_CX: Restore(hwnd, state, SHORT1FROMMP(mp1)); return MRFROMSHORT(TRUE);
        case ID_MOVE_DONE: Close(hwnd, state); return MRFROMSHORT(TRUE);
        }
        break;
    case WM_CLOSE: WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(ID_MOVE_DONE), 0); return 0;
    case WM_DESTROY:
        WinSetWindowPtr(hwnd, QWL_USER, nullptr);
        delete state;
        break;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
