// Blanking and restoring the desktop: every top-level window and the task
// list hidden in one multiple positioning, the background turned black,
// and all of it put back; a record in the profile of what was changed, so
// that the next start puts it back when the program was killed meanwhile.
#include "app/globals.h"
#include "app/options.h"
#include "hidemode/hidemode.h"
#include "winsys/winsys.h"

#include <cstring>
#include <vector>

namespace {

// The list of one DeroDize period: one record per top-level window; x is
// 1 when the window was hidden already, 0 when it was visible.
SEL hiddenListSel = 0;
PSWP HiddenWindowList = nullptr;
USHORT hiddenCount = 0;

// Guards the list between the DeroDize thread and the main thread's
// SetRestoredVisibility; never held across a window call, which may send
// to the main thread.
ULONG listSem = 0;

HWND taskListWindow = 0;
USHORT taskListRestoreFlags = 0;
HWND reactivateWindow = 0;
LONG savedBackground = 0; // 0: nothing saved

// The record in the profile: a header, then one entry per window.
#define RECORD_MAGIC 0x315A5244UL // "DRZ1"
#define RECORD_HEADER_SIZE 16
#define RECORD_ENTRY_SIZE 6
#define RECORD_MAX_ENTRIES ((0xFFFF - RECORD_HEADER_SIZE) / RECORD_ENTRY_SIZE)

void PutULong(UCHAR* p, ULONG v) {
    for (int i = 0; i < 4; i++)
        p[i] = (UCHAR)(v >> (8 * i));
}
ULONG GetULong(const UCHAR* p) {
    return (ULONG)p[0] | (ULONG)p[1] << 8 | (ULONG)p[2] << 16 | (ULONG)p[3] << 24;
}

void SetBackground(LONG rgb) {
    LONG table[2] = {SYSCLR_BACKGROUND, rgb};
    WinSetSysColors(HWND_DESKTOP, 0, LCOLF_INDRGB, SYSCLR_BACKGROUND, 2, table);
}

// Writes what the blanking is about to change: the windows that were
// visible, the task list's restore flags and the colour to put back.
void WriteRecord(LONG background) {
    USHORT count = hiddenCount < RECORD_MAX_ENTRIES ? hiddenCount : (USHORT)RECORD_MAX_ENTRIES;
    std::vector<UCHAR> data(RECORD_HEADER_SIZE + (size_t)count * RECORD_ENTRY_SIZE, 0);
    PutULong(&data[0], RECORD_MAGIC);
    PutULong(&data[4], (ULONG)background);
    PutULong(&data[8], taskListWindow);
    data[12] = (UCHAR)taskListRestoreFlags;
    data[13] = (UCHAR)(taskListRestoreFlags >> 8);
    data[14] = (UCHAR)count;
    data[15] = (UCHAR)(count >> 8);
    for (USHORT i = 0; i < count; i++) {
        UCHAR* e = &data[RECORD_HEADER_SIZE + (size_t)i * RECORD_ENTRY_SIZE];
        PutULong(e, HiddenWindowList[i].hwnd);
        e[4] = (UCHAR)HiddenWindowList[i].x;
        e[5] = 0;
    }
    WinWriteProfileData(0, (PSZ)OPTIONS_APP, (PSZ)HIDEMODE_RECORD_KEY, data.data(),
                        (USHORT)data.size());
}

void DeleteRecord(void) {
    WinWriteProfileData(0, (PSZ)OPTIONS_APP, (PSZ)HIDEMODE_RECORD_KEY, nullptr, 0);
}

USHORT CountTopWindows(void) {
    USHORT count = 0;
    HENUM henum = WinBeginEnumWindows(HWND_DESKTOP);
    while (HWND hwnd = WinGetNextWindow(henum)) {
        WinLockWindow(hwnd, FALSE);
        if (count < 0xFFFF)
            count++;
    }
    WinEndEnumWindows(henum);
    return count;
}

void FindTaskList(void) {
    // Found once; again only when the one found has gone.
    if (taskListWindow && WinIsWindow(0, taskListWindow))
        return;
    taskListWindow = FindWindowByClassText(HWND_DESKTOP, WC_FRAME, "Task Manager", FALSE);
    if (!taskListWindow)
        taskListWindow = FindWindowByClassText(HWND_DESKTOP, WC_FRAME, "Task List", FALSE);
}

} // namespace

HWND BlankScreen(void) {
    hiddenCount = 0;
    HWND result = 0;
    FindTaskList();
    if (taskListWindow) {
        ULONG style = WinQueryWindowULong(taskListWindow, QWL_STYLE);
        taskListRestoreFlags = (style & WS_MINIMIZED) ? SWP_MINIMIZE : SWP_RESTORE;
        taskListRestoreFlags |=
            WinIsWindowVisible(taskListWindow) ? SWP_SHOW : (SWP_HIDE | SWP_DEACTIVATE);
    }

    WinSetActiveWindow(HWND_DESKTOP, WinQueryFocus(HWND_DESKTOP, FALSE));
    WinSetActiveWindow(HWND_DESKTOP, WinQueryActiveWindow(HWND_DESKTOP, FALSE));
    reactivateWindow = WinQueryActiveWindow(HWND_DESKTOP, FALSE);

    BOOL blackout = (Options.hideModeFlags & HM_BLACKOUT) != 0;
    USHORT hideFlags =
        blackout ? (SWP_HIDE | SWP_NOADJUST | SWP_DEACTIVATE) : (SWP_HIDE | SWP_DEACTIVATE);
    LONG background = blackout ? WinQuerySysColor(HWND_DESKTOP, SYSCLR_BACKGROUND, 0) : 0;
    if (background < 0)
        background = 0;

    USHORT count = CountTopWindows();
    if (count != 0) {
        ULONG bytes = (ULONG)count * sizeof(SWP);
        if (bytes > 0xFFFF ||
            DosAllocSeg((USHORT)bytes, &hiddenListSel, SEG_NONSHARED) != NO_ERROR) {
            hiddenListSel = 0;
            WinAlarm(HWND_DESKTOP, WA_WARNING);
            WinAlarm(HWND_DESKTOP, WA_WARNING);
            WinAlarm(HWND_DESKTOP, WA_WARNING);
        } else {
            PSWP list = (PSWP)MAKEP(hiddenListSel, 0);
            USHORT filled = 0;
            HENUM henum = WinBeginEnumWindows(HWND_DESKTOP);
            while (HWND hwnd = WinGetNextWindow(henum)) {
                WinLockWindow(hwnd, FALSE);
                if (filled >= count)
                    continue;
                SWP* swp = &list[filled++];
                memset(swp, 0, sizeof *swp);
                swp->fs = hideFlags;
                swp->x = WinIsWindowVisible(hwnd) ? 0 : 1;
                swp->hwnd = hwnd;
            }
            WinEndEnumWindows(henum);
            DosSemRequest((HSEM)&listSem, SEM_INDEFINITE_WAIT);
            HiddenWindowList = list;
            hiddenCount = filled;
            DosSemClear((HSEM)&listSem);
            // Written before anything changes: a kill from here on leaves
            // enough behind to put it back.
            WriteRecord(background);
            if (hiddenCount)
                WinSetMultWindowPos(0, HiddenWindowList, hiddenCount);
            henum = WinBeginEnumWindows(HWND_DESKTOP);
            while (HWND hwnd = WinGetNextWindow(henum)) {
                WinLockWindow(hwnd, FALSE);
                if (WinIsWindowVisible(hwnd))
                    WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_HIDE);
            }
            WinEndEnumWindows(henum);
            result = taskListWindow;
        }
    }

    if (blackout) {
        savedBackground = background;
        if (savedBackground != 0) {
            if (!hiddenListSel)
                WriteRecord(background);
            SetBackground(0);
        }
    }
    return result;
}

void RestoreScreen(void) {
    if ((Options.hideModeFlags & HM_BLACKOUT) && savedBackground != 0)
        SetBackground(savedBackground);
    savedBackground = 0;

    if (hiddenListSel) {
        // From here on the list is this thread's alone.
        DosSemRequest((HSEM)&listSem, SEM_INDEFINITE_WAIT);
        USHORT count = hiddenCount;
        hiddenCount = 0;
        DosSemClear((HSEM)&listSem);
        USHORT kept = 0;
        for (USHORT i = 0; i < count; i++) {
            SWP swp = HiddenWindowList[i];
            if (swp.x == 0)
                swp.fs = SWP_SHOW;
            if (WinIsWindow(0, swp.hwnd))
                HiddenWindowList[kept++] = swp;
        }
        if (kept && !WinSetMultWindowPos(0, HiddenWindowList, kept))
            for (USHORT i = 0; i < kept; i++)
                WinSetWindowPos(HiddenWindowList[i].hwnd, 0, 0, 0, 0, 0, SWP_SHOW);
        // Showing one window can bring up another (an owner its owned
        // windows): what was hidden before stays hidden.
        for (USHORT i = 0; i < kept; i++)
            if (HiddenWindowList[i].x == 1 && WinIsWindowVisible(HiddenWindowList[i].hwnd))
                WinSetWindowPos(HiddenWindowList[i].hwnd, 0, 0, 0, 0, 0, SWP_HIDE);
        DosFreeSeg(hiddenListSel);
        hiddenListSel = 0;
        HiddenWindowList = nullptr;
    }
    hiddenCount = 0;

    if (taskListWindow)
        WinSetWindowPos(taskListWindow, 0, 0, 0, 0, 0, taskListRestoreFlags);
    WinSetActiveWindow(HWND_DESKTOP, reactivateWindow);
    if (reactivateWindow)
        WinInvalidateRect(reactivateWindow, nullptr, TRUE);
    DeleteRecord();
    hideModeActive = 0;
}

BOOL SetRestoredVisibility(HWND hwnd, BOOL visible) {
    BOOL found = FALSE;
    DosSemRequest((HSEM)&listSem, SEM_INDEFINITE_WAIT);
    for (USHORT i = 0; i < hiddenCount; i++)
        if (HiddenWindowList[i].hwnd == hwnd) {
            HiddenWindowList[i].x = visible ? 0 : 1;
            found = TRUE;
        }
    DosSemClear((HSEM)&listSem);
    return found;
}

USHORT RecoverBlankedScreen(void) {
    USHORT cb = 0;
    if (!WinQueryProfileSize(0, (PSZ)OPTIONS_APP, (PSZ)HIDEMODE_RECORD_KEY, &cb))
        return 0;
    std::vector<UCHAR> data(cb ? cb : 1);
    USHORT got = cb;
    BOOL read =
        WinQueryProfileData(0, (PSZ)OPTIONS_APP, (PSZ)HIDEMODE_RECORD_KEY, data.data(), &got);
    DeleteRecord();
    // The file is checked like any other input: magic, sizes, counts.
    if (!read || got < RECORD_HEADER_SIZE || GetULong(&data[0]) != RECORD_MAGIC)
        return 1;
    USHORT count = (USHORT)(data[14] | data[15] << 8);
    if ((ULONG)RECORD_HEADER_SIZE + (ULONG)count * RECORD_ENTRY_SIZE != got)
        return 1;
    std::vector<SWP> show;
    for (USHORT i = 0; i < count; i++) {
        const UCHAR* e = &data[RECORD_HEADER_SIZE + (size_t)i * RECORD_ENTRY_SIZE];
        HWND hwnd = GetULong(e);
        // Only windows that were visible, still exist and are still hidden.
        if (e[4] != 0 || !hwnd || !WinIsWindow(0, hwnd) || WinIsWindowVisible(hwnd))
            continue;
        SWP swp;
        memset(&swp, 0, sizeof swp);
        swp.fs = SWP_SHOW;
        swp.hwnd = hwnd;
        show.push_back(swp);
    }
    if (!show.empty() && !WinSetMultWindowPos(0, show.data(), (USHORT)show.size()))
        for (const SWP& swp : show)
            WinSetWindowPos(swp.hwnd, 0, 0, 0, 0, 0, SWP_SHOW);
    HWND taskList = GetULong(&data[8]);
    USHORT flags = (USHORT)(data[12] | data[13] << 8);
    const USHORT allowed = SWP_MINIMIZE | SWP_RESTORE | SWP_SHOW | SWP_HIDE | SWP_DEACTIVATE;
    if (taskList && WinIsWindow(0, taskList) && (flags & ~allowed) == 0 &&
        WinQueryWindow(taskList, QW_PARENT, FALSE) == HWND_DESKTOP)
        WinSetWindowPos(taskList, 0, 0, 0, 0, 0, flags);
    LONG background = (LONG)GetULong(&data[4]);
    // Put back only over the black of the blanking, and only a colour.
    if (background > 0 && background <= 0xFFFFFF &&
        WinQuerySysColor(HWND_DESKTOP, SYSCLR_BACKGROUND, 0) == 0)
        SetBackground(background);
    return 1;
}
