// The hook library DORADOVE. Its input hook runs on the main thread of the
// program, from the message loop, and sees every key, button and motion of
// the display. Every input is reported to the main window as WMU_HOOKINPUT
// (keys and button presses each, other input as activity), paced against
// ACKNOWLEDGERECEIPT so that the main window's queue never fills up; the
// Ctrl+Shift hot keys are global key grabs and reach the main window as
// its commands.
#include "app/hooklib/hooklib.h"
#include "app/ids.h"

#include <cstring>

#define EXPORT extern "C" __attribute__((visibility("default")))

// WM_CHAR's mp1 as the hook sees it: flags, repeat count, scan code.
#define CHARMSG_SCAN(mp1) ((UCHAR)(LONGFROMMP(mp1) >> 24))

// Reports posted and not yet acknowledged: key and button reports go out
// while fewer than MAX_PENDING_REPORTS wait, mere activity (motion, button
// releases) only while none waits. A main window that stops acknowledging
// (or never does) is written off after STALE_REPORT_MS.
#define MAX_PENDING_REPORTS 32
#define STALE_REPORT_MS 1000

typedef struct _HOTKEYLETTER {
    CHAR letter;
    USHORT command;
    BOOL withAlt; // also taken with Alt held (tiling inside the active window)
} HOTKEYLETTER;

static const HOTKEYLETTER hotKeyLetters[] = {
    {'P', ID_LAST_RESTORED, FALSE},  {'L', ID_GROUP_POPUP, FALSE},   {'X', ID_TILE_BY_ROWS, TRUE},
    {'Y', ID_TILE_BY_COLUMNS, TRUE}, {'R', ID_ROTATE, TRUE},         {'N', ID_HIDEMODE_NOW, FALSE},
    {'W', ID_EXPLORE, FALSE},        {'E', ID_EXECUTE, FALSE},       {'H', ID_HIDE_ALL, FALSE},
    {'S', ID_SHOW_ALL, FALSE},       {'I', ID_ICONIZE_ALL, FALSE},   {'U', ID_UNICONIZE_ALL, FALSE},
    {'T', ID_TOGGLE_MAIN, FALSE},    {'J', ID_NEXT_OF_CLASS, FALSE}, {'M', ID_USERBUTTON, FALSE},
};

// PC scan codes of the keys whose shifted character depends on the layout.
#define SCAN_DIGIT_1 0x02
#define SCAN_DIGIT_0 0x0B
#define SCAN_COMMA 0x33
#define SCAN_PERIOD 0x34

// ---- State of the library, all on the main thread ----

static HWND hwndNotify = 0; // the main window, from INITPROC
static USHORT pendingReports = 0;
static ULONG pendingSince = 0; // time of the oldest unacknowledged report

// Icons that stay where the user put them.
#define STAYPUT_ICONS 64
#define STAYPUT_TIMER 1
#define STAYPUT_TIMER_MS 250
#define STAYPUT_CLASS "DoradoveStayPut"

typedef struct _ICONPLACE {
    HWND hwnd;
    SHORT x, y;
} ICONPLACE;

static BOOL stayPutOn = FALSE;
static HWND hwndStayPut = 0; // object window that carries the timer
static ICONPLACE iconPlaces[STAYPUT_ICONS];
static USHORT iconPlaceCount = 0;
static HWND iconHeld = 0; // icon the user pressed button 1 on
// Button 1 is down, as the hook saw it anywhere on the display (the key
// state of this process knows only of presses on its own windows).
static BOOL button1Down = FALSE;
static SHORT heldX = 0, heldY = 0; // its place at the last look
static BOOL heldSeen = FALSE;

// ---- Hot keys ----

// The command of a Ctrl+Shift key press; WM_HELP in *msg for F1.
static USHORT HotKeyCommand(USHORT fs, USHORT chr, USHORT vk, UCHAR scan, PULONG msg) {
    *msg = WM_COMMAND;
    BOOL alt = (fs & KC_ALT) != 0;
    if ((fs & KC_VIRTUALKEY) && vk == VK_F1) {
        *msg = WM_HELP;
        return alt ? 0 : 1;
    }
    CHAR c = (CHAR)(chr < 0x80 ? chr : 0);
    if (c >= 'a' && c <= 'z')
        c = (CHAR)(c - 'a' + 'A');
    USHORT command = 0;
    BOOL tiling = FALSE;
    for (const HOTKEYLETTER& k : hotKeyLetters)
        if (c && c == k.letter) {
            command = k.command;
            tiling = k.withAlt;
        }
    if (!command) {
        // The cascades are the keys of ">" and "<", the groups the digit
        // row, whatever character Shift gives them in this layout.
        if (c == '>' || scan == SCAN_PERIOD)
            command = ID_CASCADE_TO_RIGHT, tiling = TRUE;
        else if (c == '<' || scan == SCAN_COMMA)
            command = ID_CASCADE_TO_LEFT, tiling = TRUE;
        else if (c >= '0' && c <= '9')
            command = (USHORT)(ID_GROUP_0 + (c - '0'));
        else if (scan >= SCAN_DIGIT_1 && scan < SCAN_DIGIT_0)
            command = (USHORT)(ID_GROUP_0 + (scan - SCAN_DIGIT_1 + 1));
        else if (scan == SCAN_DIGIT_0)
            command = ID_GROUP_0;
    }
    if (alt && !tiling)
        return 0;
    return command;
}

// Takes every hot key as a global key grab of the main thread.
static void SetHotKeys(HAB habLib) {
    const USHORT cs = KC_CTRL | KC_SHIFT;
    for (const HOTKEYLETTER& k : hotKeyLetters) {
        PmSetHotKey(habLib, cs, 0, (USHORT)k.letter, TRUE);
        if (k.withAlt)
            PmSetHotKey(habLib, cs | KC_ALT, 0, (USHORT)k.letter, TRUE);
    }
    for (CHAR d = '0'; d <= '9'; ++d)
        PmSetHotKey(habLib, cs, 0, (USHORT)d, TRUE);
    // ">" and "<" are Shift with "." and ","; some keyboards have a key of
    // their own for "<" as well. A key the layout lacks is skipped.
    static const CHAR cascades[] = {'.', ',', '<'};
    for (CHAR c : cascades) {
        PmSetHotKey(habLib, cs, 0, (USHORT)c, TRUE);
        PmSetHotKey(habLib, cs | KC_ALT, 0, (USHORT)c, TRUE);
    }
    PmSetHotKey(habLib, cs, VK_F1, 0, TRUE);
}

// ---- Reports ----

static void Report(ULONG msg, MPARAM mp2, BOOL activityOnly, ULONG time) {
    if (pendingReports && time - pendingSince > STALE_REPORT_MS)
        pendingReports = 0;
    if (activityOnly ? pendingReports != 0 : pendingReports >= MAX_PENDING_REPORTS)
        return;
    if (!WinPostMsg(hwndNotify, WMU_HOOKINPUT, MPFROMSHORT(msg), mp2))
        return;
    if (pendingReports++ == 0)
        pendingSince = time;
}

// ---- Icons that stay put ----

static BOOL IsMinimizedFrame(HWND hwnd) {
    CHAR cls[8] = "";
    if (!hwnd || !WinQueryClassName(hwnd, sizeof cls, cls) || strcmp(cls, "#1") != 0)
        return FALSE;
    return (WinQueryWindowULong(hwnd, QWL_STYLE) & WS_MINIMIZED) != 0;
}

static void RememberIconPlace(HWND hwnd, SHORT x, SHORT y) {
    USHORT i;
    for (i = 0; i < iconPlaceCount; i++)
        if (iconPlaces[i].hwnd == hwnd)
            break;
    if (i == iconPlaceCount) {
        if (iconPlaceCount == STAYPUT_ICONS) {
            // Full: the oldest place goes.
            memmove(iconPlaces, iconPlaces + 1, sizeof iconPlaces[0] * (STAYPUT_ICONS - 1));
            i = STAYPUT_ICONS - 1;
        } else {
            iconPlaceCount++;
        }
    }
    iconPlaces[i].hwnd = hwnd;
    iconPlaces[i].x = x;
    iconPlaces[i].y = y;
    // The frame minimizes to its place the next time as well.
    WinSetWindowUShort(hwnd, QWS_XMINIMIZE, (USHORT)x);
    WinSetWindowUShort(hwnd, QWS_YMINIMIZE, (USHORT)y);
}

// One look at the icons: the one the user let go of keeps its new place,
// every other remembered icon that was moved goes back to its place.
static void KeepIconsInPlace(void) {
    SWP swp;
    if (iconHeld && !button1Down) {
        if (!IsMinimizedFrame(iconHeld) || !WinQueryWindowPos(iconHeld, &swp)) {
            iconHeld = 0;
        } else if (heldSeen && swp.x == heldX && swp.y == heldY) {
            // Still since the last look: the owner has finished moving it.
            RememberIconPlace(iconHeld, swp.x, swp.y);
            iconHeld = 0;
        } else {
            heldX = swp.x;
            heldY = swp.y;
            heldSeen = TRUE;
        }
    }
    for (USHORT i = 0; i < iconPlaceCount;) {
        ICONPLACE* p = &iconPlaces[i];
        if (!WinIsWindow(0, p->hwnd)) {
            memmove(p, p + 1, sizeof *p * (iconPlaceCount - i - 1));
            iconPlaceCount--;
            continue;
        }
        if (p->hwnd != iconHeld && IsMinimizedFrame(p->hwnd) && WinIsWindowVisible(p->hwnd) &&
            WinQueryWindowPos(p->hwnd, &swp) && (swp.x != p->x || swp.y != p->y))
            WinSetWindowPos(p->hwnd, 0, p->x, p->y, 0, 0, SWP_MOVE | SWP_NOADJUST);
        i++;
    }
}

static MRESULT StayPutProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_TIMER && SHORT1FROMMP(mp1) == STAYPUT_TIMER) {
        if (stayPutOn)
            KeepIconsInPlace();
        return 0;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

static void StartStayPutTimer(void) {
    if (hwndStayPut)
        WinStartTimer(WinQueryAnchorBlock(hwndStayPut), hwndStayPut, STAYPUT_TIMER,
                      STAYPUT_TIMER_MS);
}

// The timer's window goes before the library's code does.
__attribute__((destructor)) static void UnloadLibrary(void) {
    if (hwndStayPut)
        WinDestroyWindow(hwndStayPut);
    hwndStayPut = 0;
}

// ---- Entry points ----

EXPORT USHORT GETVERSIONPROC(void) {
    return HOOK_LIBRARY_VERSION;
}

EXPORT void INITPROC(HWND hwndMain) {
    hwndNotify = hwndMain;
    pendingReports = 0;
    HAB habLib = WinQueryAnchorBlock(hwndMain);
    SetHotKeys(habLib);
    if (!hwndStayPut && WinRegisterClass(habLib, STAYPUT_CLASS, StayPutProc, 0, 0))
        hwndStayPut = WinCreateWindow(HWND_OBJECT, STAYPUT_CLASS, "", 0, 0, 0, 0, 0, 0, HWND_TOP, 0,
                                      nullptr, nullptr);
    if (stayPutOn)
        StartStayPutTimer();
}

EXPORT BOOL HOOKPROC(HAB, PQMSG pqmsg, USHORT) {
    if (!hwndNotify || !pqmsg)
        return FALSE;
    ULONG msg = pqmsg->msg;
    switch (msg) {
    case WM_CHAR: {
        USHORT fs = CHARMSG_FS(pqmsg->mp1);
        USHORT chr = CHARMSG_CHR(pqmsg->mp2);
        Report(WM_CHAR, MPFROM2SHORT(LOBYTE(chr), fs), FALSE, pqmsg->time);
        if ((fs & KC_KEYUP) || (fs & (KC_CTRL | KC_SHIFT)) != (KC_CTRL | KC_SHIFT))
            return FALSE;
        ULONG hotMsg = 0;
        USHORT command =
            HotKeyCommand(fs, chr, CHARMSG_VKEY(pqmsg->mp2), CHARMSG_SCAN(pqmsg->mp1), &hotMsg);
        if (!command)
            return FALSE;
        if (hotMsg == WM_HELP)
            WinPostMsg(hwndNotify, WM_HELP, 0, 0);
        else
            WinPostMsg(hwndNotify, WM_COMMAND, MPFROMSHORT(command), 0);
        return TRUE;
    }
    case WM_BUTTON1DOWN:
    case WM_BUTTON2DOWN:
    case WM_BUTTON3DOWN:
        Report(msg, MPFROM2SHORT(0, SHORT2FROMMP(pqmsg->mp2)), FALSE, pqmsg->time);
        if (msg == WM_BUTTON1DOWN) {
            button1Down = TRUE;
            if (!pqmsg->hwnd) {
                // Button 1 on the bare desktop: the window-group popup.
                WinPostMsg(hwndNotify, WM_COMMAND, MPFROMSHORT(ID_GROUP_POPUP), 0);
            } else if (stayPutOn) {
                // The icon pressed is at the press's point, or, when its
                // program has already dragged it along, under the pointer.
                HWND icon = pqmsg->hwnd;
                POINTL now;
                if (!IsMinimizedFrame(icon) && WinQueryPointerPos(HWND_DESKTOP, &now))
                    icon = WinWindowFromPoint(HWND_DESKTOP, &now, FALSE, FALSE);
                if (IsMinimizedFrame(icon)) {
                    iconHeld = icon;
                    heldSeen = FALSE;
                }
            }
        }
        return FALSE;
    case WM_BUTTON1UP:
        button1Down = FALSE;
        Report(msg, 0, TRUE, pqmsg->time);
        return FALSE;
    default: Report(msg, 0, TRUE, pqmsg->time); return FALSE;
    }
}

EXPORT void ACKNOWLEDGERECEIPT(void) {
    if (pendingReports)
        pendingReports--;
}

EXPORT void STARTSTAYPUT(void) {
    stayPutOn = TRUE;
    StartStayPutTimer();
}

EXPORT void STOPSTAYPUT(USHORT forHookRelease) {
    stayPutOn = FALSE;
    iconHeld = 0;
    if (hwndStayPut)
        WinStopTimer(WinQueryAnchorBlock(hwndStayPut), hwndStayPut, STAYPUT_TIMER);
    // Turned off: the places are forgotten. Around a release of the hook
    // they are kept for when it is set again.
    if (!forHookRelease)
        iconPlaceCount = 0;
}

EXPORT void OWNINGPROGNAMEFROMHWND(HWND hwnd, USHORT cbBuffer, PCH buffer) {
    if (!buffer || !cbBuffer)
        return;
    buffer[0] = '\0';
    PID pid = 0;
    TID tid = 0;
    if (!WinQueryWindowProcess(hwnd, &pid, &tid) ||
        PmQueryProcessProgram(pid, cbBuffer, buffer) == ERROR_INVALID_PROCID)
        buffer[0] = '\0';
}
