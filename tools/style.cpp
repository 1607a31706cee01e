// The style box: the style word of one window as named boxes, relabelled
// for the kind of window; every change is written to the window at once.
#include "tools/style_kinds.h"
#include "tools/tools.h"

#include "app/globals.h"
#include "app/mainbox.h"
#include "app/winlist.h"
#include "winsys/winsys.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

#define ID_STYLE_DONE 2
#define ID_STYLE_VALUE 47
#define ID_STYLE_KIND 48
#define ID_STYLE_RESTORE 49
#define STYLE_PERIOD_MS 500
#define STYLE_TITLE_TEXT 99
#define SIZE_BORDER_BIT 0x800UL
#define STATIC_TEXT_TYPES_END 2 // SS_TEXT and SS_GROUPBOX let the DT_ boxes work

typedef struct _STYLESTATE {
    HWND target;
    USHORT timerId, reserved;
    ULONG initialStyle;
    ULONG shownStyle;
    PID targetPid; // the target's process, to know the window again
} StyleState;

StyleState* StateOf(HWND hwnd) {
    return static_cast<StyleState*>(WinQueryWindowPtr(hwnd, QWL_USER));
}

USHORT KindOf(HWND target) {
    QMSG unused;
    return KindFromDlgCode(ULONG(LONGFROMMR(WinSendMsg(target, WM_QUERYDLGCODE, &unused, 0))));
}

void Check(HWND hwnd, USHORT id, BOOL on) {
    WinSendDlgItemMsg(hwnd, id, BM_SETCHECK, MPFROMSHORT(on ? 1 : 0), 0);
}

// Which box of an alignment group stands for the style.
BOOL AlignmentChecked(USHORT kind, const LowBox* box, ULONG style) {
    if (kind == KIND_ENTRYFIELD) {
        ULONG current = (style & 0x2) ? 0x2 : (style & 0x1) ? 0x1 : 0x0;
        return box->bit == current;
    }
    if (box->role == ROLE_HALIGN) {
        ULONG current = (style & 0x200) ? 0x200 : (style & 0x100) ? 0x100 : 0x0;
        return box->bit == current;
    }
    ULONG current = (style & 0x800) ? 0x800 : (style & 0x400) ? 0x400 : 0x0;
    return box->bit == current;
}

void ShowStyle(HWND hwnd, StyleState* state) {
    if (!state || !ToolTargetIsSame(state->target, state->targetPid)) {
        EndToolDialog(hwnd, state ? state->timerId : 0);
        return;
    }
    ULONG style = WinQueryWindowULong(state->target, QWL_STYLE);
    if (style == state->shownStyle)
        return;
    state->shownStyle = style;
    USHORT kind = KindOf(state->target);
    CHAR text[32];
    sprintf(text, "0x%08lX", (unsigned long)style);
    WinSetDlgItemText(hwnd, ID_STYLE_VALUE, text);

    ULONG low = style;
    if (TypeButtonCount(kind)) {
        ULONG mask = TypeMask(kind);
        ULONG value = style & mask;
        if (value <= 11) {
            USHORT selected = TypeButtonOf(kind, value);
            for (USHORT b = FIRST_TYPE_BUTTON; b <= LAST_TYPE_BUTTON; ++b)
                Check(hwnd, b, b == selected);
            low &= ~mask;
        }
        if (kind == KIND_STATIC) {
            // The DT_ boxes work for text and group boxes only.
            BOOL textType = value >= 1 && value <= STATIC_TEXT_TYPES_END;
            if (WinIsWindowEnabled(WinWindowFromID(hwnd, 15)) != textType)
                for (USHORT b = FIRST_LOW_BOX; b <= LAST_LOW_BOX; ++b)
                    WinEnableWindow(WinWindowFromID(hwnd, b), textType);
        }
    }
    for (USHORT b = FIRST_LOW_BOX; b <= LAST_LOW_BOX; ++b) {
        const LowBox* box = LowBoxOf(kind, b);
        if (box->role == ROLE_BIT)
            Check(hwnd, b, (low & box->bit) != 0);
        else if (box->role != ROLE_HIDDEN)
            Check(hwnd, b, AlignmentChecked(kind, box, style));
    }
    for (USHORT b = FIRST_GENERAL_BOX; b <= LAST_GENERAL_BOX; ++b)
        Check(hwnd, b, (style & GeneralBitOf(b)) != 0);
}

// Writes a style to the target, out of sight, and lets a frame lay out its
// border again.
void ApplyStyle(HWND target, ULONG style) {
    SHORT rect[4];
    GetWindowRectInParent(target, rect);
    ULONG old = WinQueryWindowULong(target, QWL_STYLE);
    WinSetWindowPos(target, 0, 10000, 10000, 0, 0, SWP_MOVE | SWP_NOADJUST);
    WinSetWindowULong(target, QWL_STYLE, style);
    if (!(old & SIZE_BORDER_BIT) && (style & SIZE_BORDER_BIT))
        WinSendMsg(target, WM_SETBORDERSIZE,
                   MPFROMSHORT(WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER)),
                   MPFROMSHORT(WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER)));
    if ((old ^ style) & SIZE_BORDER_BIT)
        WinSendMsg(target, WM_UPDATEFRAME, MPFROMLONG(FCF_SIZEBORDER), 0);
    WinSetWindowPos(target, 0, rect[0], rect[1], 0, 0, SWP_MOVE | SWP_NOADJUST);
}

void Change(HWND hwnd, StyleState* state, USHORT box) {
    if (!state || WinQueryActiveWindow(HWND_DESKTOP, FALSE) != hwnd ||
        !ToolTargetIsSame(state->target, state->targetPid))
        return;
    USHORT kind = KindOf(state->target);
    ULONG style = WinQueryWindowULong(state->target, QWL_STYLE);
    ULONG changed = style;
    if (box >= FIRST_GENERAL_BOX && box <= LAST_GENERAL_BOX) {
        changed ^= GeneralBitOf(box);
    } else if (box >= FIRST_TYPE_BUTTON && box <= LAST_TYPE_BUTTON) {
        if (box - FIRST_TYPE_BUTTON >= TypeButtonCount(kind))
            return;
        changed = (style & ~TypeMask(kind)) | TypeValueOf(kind, box);
    } else if (const LowBox* low = LowBoxOf(kind, box)) {
        switch (low->role) {
        case ROLE_BIT: changed ^= low->bit; break;
        case ROLE_HALIGN:
            changed = (style & ~(kind == KIND_ENTRYFIELD ? 0x3UL : 0x300UL)) | low->bit;
            break;
        case ROLE_VALIGN: changed = (style & ~0xC00UL) | low->bit; break;
        default: return;
        }
    } else {
        return;
    }
    if (changed == style)
        return;
    ApplyStyle(state->target, changed);
    WinSendMsg(hwnd, WM_TIMER, MPFROMSHORT(state->timerId), 0);
}

// Relabels, hides and regroups the boxes for the kind of the target.
void PrepareBoxes(HWND hwnd, USHORT kind) {
    SWP places[LOW_BOX_COUNT];
    for (USHORT b = FIRST_LOW_BOX; b <= LAST_LOW_BOX; ++b)
        WinQueryWindowPos(WinWindowFromID(hwnd, b), &places[b - FIRST_LOW_BOX]);
    USHORT next = 0;
    for (USHORT b = FIRST_LOW_BOX; b <= LAST_LOW_BOX; ++b) {
        HWND item = WinWindowFromID(hwnd, b);
        const LowBox* box = LowBoxOf(kind, b);
        if (box->role == ROLE_HIDDEN) {
            WinShowWindow(item, FALSE);
            continue;
        }
        WinSetWindowText(item, box->label);
        ULONG style = WinQueryWindowULong(item, QWL_STYLE);
        if (box->role != ROLE_BIT)
            style = (style & ~BS_PRIMARYSTYLES) | BS_RADIOBUTTON;
        if ((kind == KIND_ENTRYFIELD && b == 13) || (kind == KIND_BUTTON && b == 18))
            style |= WS_TABSTOP | WS_GROUP;
        WinSetWindowULong(item, QWL_STYLE, style | WS_VISIBLE);
        // The column closes up over the hidden boxes.
        const SWP& place = places[next++];
        WinSetWindowPos(item, 0, place.x, place.y, 0, 0, SWP_MOVE);
        WinShowWindow(item, TRUE);
    }
    USHORT types = TypeButtonCount(kind);
    for (USHORT i = 0; i < types; ++i) {
        HWND radio = WinWindowFromID(hwnd, USHORT(FIRST_TYPE_BUTTON + i));
        WinSetWindowText(radio, TypeButtonLabel(kind, i));
        WinShowWindow(radio, TRUE);
    }
    if (kind == KIND_STATIC) {
        // The SS_ radio buttons get a column of their own on the left.
        SWP radio, dialog;
        WinQueryWindowPos(WinWindowFromID(hwnd, FIRST_TYPE_BUTTON), &radio);
        WinQueryWindowPos(hwnd, &dialog);
        SHORT shift = radio.cx;
        SHORT x = SHORT(dialog.x - shift < 0 ? 0 : dialog.x - shift);
        WinSetWindowPos(hwnd, 0, x, dialog.y, SHORT(dialog.cx + shift), dialog.cy,
                        SWP_MOVE | SWP_SIZE);
        for (USHORT b = FIRST_LOW_BOX; b <= LAST_GENERAL_BOX; ++b) {
            HWND item = WinWindowFromID(hwnd, b);
            SWP p;
            WinQueryWindowPos(item, &p);
            WinSetWindowPos(item, 0, SHORT(p.x + shift), p.y, 0, 0, SWP_MOVE);
        }
    }
    if (PCSZ name = KindName(kind)) {
        CHAR line[64];
        snprintf(line, sizeof line, "This window type is: %s", name);
        WinSetDlgItemText(hwnd, ID_STYLE_KIND, line);
    }
}

MRESULT InitStyle(HWND hwnd) {
    TrimDialogSystemMenu(hwnd);
    CHAR title[STYLE_TITLE_TEXT + 16] = "";
    if (MakeToolTitle("Style: ", STYLE_TITLE_TEXT, title, sizeof title))
        WinSetWindowText(hwnd, title);
    HWND target = ToolTargetFromTitle(hwnd);
    StyleState* state = new (std::nothrow) StyleState{};
    PID pid = 0;
    if (!state || !ToolTargetProcess(target, &pid)) {
        delete state;
        FinishToolDialog(hwnd);
        return MRFROMSHORT(TRUE);
    }
    ULONG style = WinQueryWindowULong(target, QWL_STYLE);
    CHAR text[40];
    sprintf(text, "~Restore to Orig.: 0x%08lX", (unsigned long)style);
    WinSetDlgItemText(hwnd, ID_STYLE_RESTORE, text);
    WinSetWindowPos(target, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
    state->target = target;
    state->targetPid = pid;
    state->timerId = NextToolTimerId++;
    state->initialStyle = style;
    state->shownStyle = ~style;
    WinSetWindowPtr(hwnd, QWL_USER, state);
    USHORT kind = KindOf(target);
    PrepareBoxes(hwnd, kind);
    WinSendMsg(hwnd, WM_TIMER, MPFROMSHORT(state->timerId), 0);
    HWND owner = WinQueryWindow(target, QW_OWNER, FALSE);
    if (owner && owner != WinQueryDesktopWindow(hab, 0))
        WinSetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
    WinSetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
    WinStartTimer(hab, hwnd, state->timerId, STYLE_PERIOD_MS);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, ID_STYLE_RESTORE));
    return MRFROMSHORT(TRUE);
}

} // namespace

extern "C" MRESULT STYLEBOX(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    StyleState* state = msg == WM_INITDLG ? nullptr : StateOf(hwnd);
    switch (msg) {
    case WM_INITDLG: return InitStyle(hwnd);
    case WM_TIMER: ShowStyle(hwnd, state); return 0;
    case WM_CONTROL: Change(hwnd, state, SHORT1FROMMP(mp1)); return 0;
    case WM_COMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case ID_STYLE_RESTORE:
            if (state && ToolTargetIsSame(state->target, state->targetPid))
                ApplyStyle(state->target, state->initialStyle);
            WinSendMsg(hwnd, WM_TIMER, MPFROMSHORT(state ? state->timerId : 0), 0);
            return MRFROMSHORT(TRUE);
        case ID_STYLE_DONE:
            EndToolDialog(hwnd, state ? state->timerId : 0);
            return MRFROMSHORT(TRUE);
        }
        break;
    case WM_CLOSE: WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(ID_STYLE_DONE), 0); return 0;
    case WM_DESTROY:
        WinSetWindowPtr(hwnd, QWL_USER, nullptr);
        delete state;
        break;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
