// Show, hide, iconize and un-iconize all top-level windows, each in one
// multiple positioning so that all windows change together.
#include "tiler/tiler.h"

#include "tiler/tilerimpl.h"

#include "app/globals.h"
#include "app/message.h"
#include "winsys/winsys.h"

#include <cstdlib>
#include <cstring>

#define SURROGATE_CLASS "PRL_SURROGATE_CLASS"

namespace {

typedef BOOL (*WINDOWFILTER)(HWND window, USHORT flag, HWND except, HWND exceptIcon);

BOOL ClassIs(HWND window, PCSZ name) {
    CHAR className[100] = "";
    return window && WinQueryClassName(window, sizeof className, className) &&
           strcmp(className, name) == 0;
}

BOOL ShowHideFilter(HWND window, USHORT flag, HWND except, HWND exceptIcon) {
    // Panels and docks stay: what the user hides is the windows of work.
    if (window == except || window == exceptIcon || IsDesktopFixture(window))
        return FALSE;
    if (flag == SWP_HIDE)
        return WinIsWindowVisible(window);
    if (WinIsWindowVisible(window) || ClassIs(WinWindowFromID(window, FID_CLIENT), SURROGATE_CLASS))
        return FALSE;
    CHAR text[100] = "";
    QueryWindowTextAny(window, 99, text);
    return strcmp(text, "Invisible Window") != 0 && strcmp(text, "Task List") != 0;
}

BOOL IconizeFilter(HWND window, USHORT flag, HWND except, HWND) {
    if (window == except || !WinIsWindowVisible(window) || !WinWindowFromID(window, FID_MINMAX))
        return FALSE;
    ULONG style = WinQueryWindowULong(window, QWL_STYLE);
    if (flag == SWP_MINIMIZE)
        return !(style & WS_MINIMIZED);
    return (style & WS_MINIMIZED) && !(style & WS_MAXIMIZED);
}

// Fills records (when not null, at most max) with the desktop's children
// that pass the filter; their count.
USHORT FilterDesktop(WINDOWFILTER filter, USHORT flag, HWND except, HWND exceptIcon, PSWP records,
                     USHORT max) {
    USHORT count = 0;
    HENUM henum = WinBeginEnumWindows(HWND_DESKTOP);
    while (HWND window = WinGetNextWindow(henum)) {
        WinLockWindow(window, FALSE);
        if ((records && count >= max) || !filter(window, flag, except, exceptIcon))
            continue;
        if (records) {
            records[count] = SWP{};
            records[count].fs = flag;
            records[count].hwnd = window;
        }
        if (count < 0xFFFF)
            ++count;
    }
    WinEndEnumWindows(henum);
    return count;
}

// Count, collect and apply: the three steps every operation runs.
void ApplyToAll(WINDOWFILTER filter, USHORT flag, HWND except, HWND exceptIcon) {
    USHORT count = FilterDesktop(filter, flag, except, exceptIcon, NULL, 0);
    if (!count)
        return;
    PSWP records = (PSWP)calloc(count, sizeof(SWP));
    if (!records) {
        ShowMessage(0, NULL, MSG_ALL_WINDOWS_MEMORY, MB_MOVEABLE | MB_ICONEXCLAMATION);
        return;
    }
    HPOINTER previous = WinQueryPointer(HWND_DESKTOP);
    WinSetCapture(HWND_DESKTOP, except);
    WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE));
    USHORT filled = FilterDesktop(filter, flag, except, exceptIcon, records, count);
    if (filled)
        WinSetMultWindowPos(hab, records, filled);
    free(records);
    WinSetCapture(HWND_DESKTOP, 0);
    WinSetPointer(HWND_DESKTOP, previous);
}

} // namespace

void ShowHideAll(USHORT flag, HWND except) {
    HWND exceptIcon = 0;
    if (except && (WinQueryWindowULong(except, QWL_STYLE) & WS_MINIMIZED)) {
        HWND next = WinQueryWindow(except, QW_NEXT, FALSE);
        if (ClassIs(next, ICON_TITLE_CLASS))
            exceptIcon = next;
    }
    ApplyToAll(ShowHideFilter, flag, except, exceptIcon);
    if (flag != SWP_HIDE)
        return;
    // What did not go with the others is hidden one by one.
    HENUM henum = WinBeginEnumWindows(HWND_DESKTOP);
    while (HWND window = WinGetNextWindow(henum)) {
        WinLockWindow(window, FALSE);
        if (window != except && window != exceptIcon && WinIsWindowVisible(window) &&
            !IsDesktopFixture(window))
            WinSetWindowPos(window, 0, 0, 0, 0, 0, SWP_HIDE | SWP_NOADJUST);
    }
    WinEndEnumWindows(henum);
}

void IconizeAll(USHORT iconize, HWND except) {
    ApplyToAll(IconizeFilter, iconize ? SWP_MINIMIZE : SWP_RESTORE, except, 0);
}
