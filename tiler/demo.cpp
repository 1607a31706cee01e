// The tiler demo: the user's windows minimized, windows of its own made and
// arranged by every layout in turn until a key is pressed, then everything
// put back.
#include "tiler/tiler.h"

#include "app/globals.h"

#include <cstring>

#define DEMO_FRAME_FLAGS 0x043B // title bar, system menu, sizing border, min/max, shell position
#define DEMO_CHILD_FLAGS 0x040B // the same without the min/max buttons
#define DEMO_STEP_MS 3000
#define DEMO_ROTATE_MS 1500
#define DEMO_ROTATIONS 5
// Messages a round may take before it looks at the time again.
#define DEMO_PEEK_LIMIT 1000

namespace {

typedef struct _USERWINDOW {
    HWND hwnd;
    USHORT restoreFlag; // SWP_MAXIMIZE or SWP_RESTORE
} UserWindow;

// Takes one message matching the filter; a WM_QUIT taken on the way is put
// back for the message loop and ends the demo like a key.
BOOL TakeMessage(QMSG* qmsg, HWND window, ULONG first, ULONG last, BOOL* pressed) {
    if (!WinPeekMsg(hab, qmsg, window, first, last, PM_REMOVE))
        return FALSE;
    if (qmsg->msg == WM_QUIT) {
        WinPostQueueMsg(hmq, WM_QUIT, qmsg->mp1, qmsg->mp2);
        *pressed = TRUE;
        return FALSE;
    }
    return TRUE;
}

// One look at the queue: the window's messages are taken and dropped; a
// key typed into any window of the program counts, wherever a window
// manager put the focus; windows that need painting are painted.
BOOL LookAtQueue(HWND window) {
    BOOL pressed = FALSE;
    QMSG qmsg;
    for (int n = 0; n < DEMO_PEEK_LIMIT && TakeMessage(&qmsg, window, 0, 0, &pressed); ++n) {
        if (qmsg.msg == WM_CHAR || qmsg.msg == WM_SETFOCUS)
            pressed = TRUE;
        else if (qmsg.msg == WM_PAINT)
            WinDispatchMsg(hab, &qmsg); // a window stays to be painted until it is
    }
    for (int n = 0;
         !pressed && n < DEMO_PEEK_LIMIT && TakeMessage(&qmsg, 0, WM_CHAR, WM_CHAR, &pressed); ++n)
        pressed = TRUE;
    for (int n = 0;
         !pressed && n < DEMO_PEEK_LIMIT && TakeMessage(&qmsg, 0, WM_PAINT, WM_PAINT, &pressed);
         ++n)
        WinDispatchMsg(hab, &qmsg);
    return pressed;
}

// Minimizes the user's visible windows that can be minimized, each
// recorded with the flag that brings it back; at most `max`.
USHORT MinimizeUserWindows(UserWindow* users, USHORT max) {
    USHORT count = 0;
    HENUM henum = WinBeginEnumWindows(HWND_DESKTOP);
    while (HWND window = WinGetNextWindow(henum)) {
        WinLockWindow(window, FALSE);
        if (count >= max)
            continue;
        ULONG style = WinQueryWindowULong(window, QWL_STYLE);
        if (!WinIsWindowVisible(window) || (style & WS_MINIMIZED) ||
            !WinWindowFromID(window, FID_MINMAX))
            continue;
        users[count].hwnd = window;
        users[count].restoreFlag = (style & WS_MAXIMIZED) ? SWP_MAXIMIZE : SWP_RESTORE;
        ++count;
        WinSetWindowPos(window, 0, 0, 0, 0, 0, SWP_MINIMIZE);
    }
    WinEndEnumWindows(henum);
    return count;
}

// The last demo window moves to index 0, the others up one place.
void RotateArray(HWND* windows, USHORT count) {
    HWND last = windows[count - 1];
    memmove(windows + 1, windows, (count - 1) * sizeof windows[0]);
    windows[0] = last;
}

// The steps of the demo, over and over, until a key is pressed.
void RunDemoSteps(HWND active, HWND* windows, HWND parent, USHORT count, HWND excluded,
                  USHORT sound) {
    for (;;) {
        if (DemoKeyPressed(active, DEMO_STEP_MS))
            return;
        SetDemoTitles(windows, count, "Tile By Rows: ", 0);
        if (DemoKeyPressed(active, 0))
            return;
        TileByRows(windows, parent, UCHAR(count), sound);
        if (DemoKeyPressed(active, DEMO_STEP_MS))
            return;
        SetDemoTitles(windows, count, "Tile By Columns: ", 0);
        if (DemoKeyPressed(active, 0))
            return;
        TileByColumns(windows, parent, UCHAR(count), sound);
        if (DemoKeyPressed(active, DEMO_STEP_MS))
            return;
        SetDemoTitles(windows, count, "Cascade Left To Right: ", 0);
        if (DemoKeyPressed(active, 0))
            return;
        CascadeWindows(windows, parent, UCHAR(count), CASCADE_TO_RIGHT, sound);
        if (DemoKeyPressed(active, DEMO_STEP_MS))
            return;
        SetDemoTitles(windows, count, "Cascade Right To Left: ", 0);
        if (DemoKeyPressed(active, 0))
            return;
        CascadeWindows(windows, parent, UCHAR(count), CASCADE_TO_LEFT, sound);
        if (DemoKeyPressed(active, DEMO_STEP_MS))
            return;
        SetDemoTitles(windows, count, "Rotate Windows: ", 0);
        if (DemoKeyPressed(active, 0))
            return;
        USHORT rotations = count < DEMO_ROTATIONS ? count : DEMO_ROTATIONS;
        for (USHORT r = 0; r < rotations; ++r) {
            RotateWindows(windows, excluded, UCHAR(count), sound);
            if (DemoKeyPressed(active, DEMO_ROTATE_MS))
                return;
            RotateArray(windows, count);
        }
    }
}

} // namespace

BOOL DemoKeyPressed(HWND window, ULONG milliseconds) {
    if (milliseconds < 5)
        milliseconds = 5;
    for (int round = 0; round < 5; ++round) {
        if (LookAtQueue(window))
            return TRUE;
        // Messages sent by other programs are answered meanwhile.
        WinMsgSemWait((HSEM)&delaySemaphore, LONG(milliseconds / 5));
    }
    return FALSE;
}

void AppendNumber(PSZ text, USHORT number) {
    CHAR digits[6];
    int n = 0;
    do {
        digits[n++] = CHAR('0' + number % 10);
        number = USHORT(number / 10);
    } while (number);
    text += strlen(text);
    while (n)
        *text++ = digits[--n];
    *text = '\0';
}

void SetDemoTitles(HWND* windows, USHORT count, PCSZ prefix, USHORT number) {
    for (int i = count - 1; i >= 0; --i) {
        CHAR title[64];
        strncpy(title, prefix, 40);
        title[40] = '\0';
        strcat(title, "WINDOW ");
        AppendNumber(title, number ? number : USHORT(i + 1));
        WinSetWindowText(windows[i], title);
    }
}

USHORT RunTilerDemo(HWND excluded, USHORT withinParent, SHORT count, USHORT sound) {
    if (count < 2)
        count = DEMO_DEFAULT_WINDOWS;
    if (count > MAX_DEMO_WINDOWS)
        count = MAX_DEMO_WINDOWS;
    USHORT result = 0;
    HWND active = WinQueryActiveWindow(HWND_DESKTOP, FALSE);
    // Keys are looked for in this program's queue: when another program's
    // window is active, in the main window's part of it.
    if (!WinQueryAnchorBlock(active) && hwndMain)
        active = hwndMain;
    WinSetCapture(HWND_DESKTOP, active);
    HPOINTER previousPointer = WinQueryPointer(HWND_DESKTOP);
    WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE));
    DemoKeyPressed(active, 0);

    static UserWindow users[DEMO_MAX_USER_WINDOWS];
    USHORT userCount = MinimizeUserWindows(users, DEMO_MAX_USER_WINDOWS);

    HWND parentFrame = 0, parent = HWND_DESKTOP;
    ULONG frameStyle = 0, frameFlags = DEMO_FRAME_FLAGS;
    if (withinParent) {
        ULONG flags = DEMO_FRAME_FLAGS;
        HWND client = 0;
        parentFrame = WinCreateStdWindow(HWND_DESKTOP, WS_CLIPCHILDREN, &flags, WC_FRAME,
                                         "Parent Window", 0, 0, 0, &client);
        if (parentFrame && client) {
            WinSetWindowPos(parentFrame, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER | SWP_SHOW);
            parent = client;
        } else {
            result = 2;
        }
        frameStyle = WS_PARENTCLIP;
        frameFlags = DEMO_CHILD_FLAGS;
    }

    HWND windows[MAX_DEMO_WINDOWS];
    USHORT created = 0;
    for (int i = count - 1; i >= 0 && result == 0; --i) {
        ULONG flags = frameFlags;
        HWND client = 0;
        HWND window =
            WinCreateStdWindow(parent, frameStyle, &flags, WC_FRAME, "", 0, 0, 0, &client);
        if (!window) {
            result = 2;
            break;
        }
        ++created;
        windows[i] = window;
        SetDemoTitles(windows + i, 1, "Creating... ", USHORT(i + 1));
        WinSetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER | SWP_SHOW);
    }

    if (result == 0) {
        WinSetFocus(HWND_DESKTOP, active);
        RunDemoSteps(active, windows, parent, USHORT(count), excluded, sound);
    }

    for (int i = count - 1; i >= count - created; --i)
        WinDestroyWindow(windows[i]);
    if (parentFrame)
        WinDestroyWindow(parentFrame);
    for (int i = userCount - 1; i >= 0; --i)
        WinSetWindowPos(users[i].hwnd, 0, 0, 0, 0, 0, users[i].restoreFlag);

    WinSetCapture(HWND_DESKTOP, 0);
    WinSetPointer(HWND_DESKTOP, previousPointer);
    WinSetFocus(HWND_DESKTOP, active);
    return result;
}
