// The main window's commands (WM_COMMAND): those carried out here, and the
// dispatch to the subsystem that owns each of the others.
#include "app/globals.h"
#include "app/hookcalls.h"
#include "app/mainbox.h"
#include "app/message.h"
#include "app/options.h"
#include "app/winlist.h"
#include "dialogs/helpboxes.h"
#include "dialogs/prefboxes.h"
#include "groups/groupnames.h"
#include "hidemode/prefs.h"
#include "launcher/launcher.h"
#include "tiler/tiler.h"
#include "tools/tools.h"
#include "winsys/winsys.h"

#include <cstring>

namespace {

void Delay(LONG ms) {
    WinMsgSemWait((HSEM)&delaySemaphore, ms);
}

// The icon title of a minimized window: the next window in z-order, when
// it is one.
HWND IconTitleOf(HWND window) {
    if (!(WinQueryWindowULong(window, QWL_STYLE) & WS_MINIMIZED))
        return 0;
    HWND next = WinQueryWindow(window, QW_NEXT, FALSE);
    CHAR className[100] = "";
    if (next && WinQueryClassName(next, sizeof className, className) &&
        strcmp(className, ICON_TITLE_CLASS) == 0)
        return next;
    return 0;
}

void KillSelectedWindow(HWND hwnd) {
    HWND window = GetSelectedWindow();
    if (!window)
        return;
    HWND list = WinWindowFromID(hwnd, ID_LISTBOX);
    SHORT sel = (SHORT)SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0));
    CHAR start[3] = "";
    WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(sel, sizeof start), start);
    if (start[0] == '-') {
        HWND parent = WinQueryWindow(window, QW_PARENT, FALSE);
        USHORT answer = WinMessageBox(HWND_DESKTOP, hwnd,
                                      "Warning:  Killing this child window will likely result in "
                                      "its parent getting killed as well!!\nProceed?",
                                      "Parlan - Warning!", 0xFFFF,
                                      MB_MOVEABLE | MB_DEFBUTTON2 | MB_ICONEXCLAMATION | MB_YESNO);
        if (answer != MBID_YES)
            return;
        WinPostMsg(window, WM_CLOSE, 0, 0);
        WinInvalidateRect(parent, NULL, TRUE);
        WinUpdateWindow(parent);
        for (int i = 0; i < 4; ++i)
            Delay(50);
    } else {
        WinPostMsg(window, WM_QUIT, 0, 0);
        for (int i = 0; i < 4; ++i)
            Delay(50);
        if (WinIsWindow(hab, window)) {
            PID pid = 0;
            TID tid = 0;
            // The server takes the ended process's windows away a moment
            // later; the refresh below must not list them again.
            if (WinQueryWindowProcess(window, &pid, &tid) && pid &&
                DosKillProcess(DKP_PROCESS, pid) == NO_ERROR)
                for (int i = 0; i < 20 && WinIsWindow(hab, window); ++i)
                    Delay(50);
        }
    }
    WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(ID_REFRESH), 0);
}

void ShowSelectedWindow(void) {
    HWND window = GetSelectedWindow();
    if (!window)
        return;
    WinSetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_SHOW);
    WinSetWindowPos(window, 0, 0, 0, 0, 0, SWP_SHOW | SWP_NOADJUST);
    WinSetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
    WinUpdateWindow(window);
    WinSetWindowPos(hwndMain, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
}

void HideSelectedWindow(void) {
    HWND window = GetSelectedWindow();
    if (!window)
        return;
    WinSetWindowPos(window, 0, 0, 0, 0, 0, SWP_DEACTIVATE);
    HWND iconTitle = IconTitleOf(window);
    WinSetWindowPos(window, 0, 0, 0, 0, 0, SWP_HIDE | SWP_NOADJUST);
    if (iconTitle)
        WinSetWindowPos(iconTitle, 0, 0, 0, 0, 0, SWP_HIDE | SWP_NOADJUST);
}

// 0 when the focus is neither on the Flash button nor on the list: the
// command then goes to default processing.
USHORT FlashSelectedWindow(HWND hwnd) {
    HWND focus = WinQueryFocus(HWND_DESKTOP, FALSE);
    if (focus != WinWindowFromID(hwnd, ID_FLASH) && focus != WinWindowFromID(hwnd, ID_LISTBOX))
        return 0;
    HWND window = GetSelectedWindow();
    if (!window)
        return 1;
    USHORT first = SWP_SHOW, then = SWP_HIDE;
    if (WinIsWindowVisible(window)) {
        first = SWP_HIDE;
        then = SWP_SHOW;
    }
    HWND above = WinQueryWindow(window, QW_PREVTOP, FALSE);
    WinSetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
    HWND iconTitle = IconTitleOf(window);
    WinSetWindowPos(window, 0, 0, 0, 0, 0, first | SWP_NOADJUST);
    if (first == SWP_HIDE && iconTitle)
        WinSetWindowPos(iconTitle, 0, 0, 0, 0, 0, SWP_HIDE | SWP_NOADJUST);
    Delay(300);
    if (above)
        WinSetWindowPos(window, above, 0, 0, 0, 0, SWP_ZORDER);
    WinSetWindowPos(window, 0, 0, 0, 0, 0, then | SWP_NOADJUST);
    if (then == SWP_HIDE && iconTitle)
        WinSetWindowPos(iconTitle, 0, 0, 0, 0, 0, SWP_HIDE | SWP_NOADJUST);
    if (window == hwnd)
        WinSetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
    return 1;
}

void UserButtonCommand(HWND hwnd) {
    if (!WinIsWindowEnabled(WinWindowFromID(hwnd, ID_USERBUTTON))) {
        WinAlarm(HWND_DESKTOP, WA_WARNING);
        return;
    }
    if (HWND window = GetSelectedWindow())
        CallUserExtension(window);
}

void EndProgram(HWND hwnd) {
    ReleaseInputHook();
    WinPostMsg(hwnd, WM_CLOSE, 0, 0);
}

void ToggleMainWindow(HWND hwnd) {
    if (WinIsWindowVisible(hwnd)) {
        WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_HIDE | SWP_DEACTIVATE);
        return;
    }
    if (!(WinQueryWindowULong(hwnd, QWL_STYLE) & WS_MINIMIZED))
        WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(ID_REFRESH), 0);
    WinSetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER | SWP_SHOW | SWP_ACTIVATE);
}

// Activates the last visible window after the active one, in walk order,
// of the active window's class (of its client's class for a frame with a
// client); it takes over a maximized state, and an icon swaps places.
void JumpToNextOfClass(void) {
    HWND active = WinQueryActiveWindow(HWND_DESKTOP, FALSE);
    if (!active) {
        WinAlarm(HWND_DESKTOP, WA_WARNING);
        return;
    }
    CHAR className[100] = "";
    WinQueryClassName(active, sizeof className, className);
    BOOL clients = FALSE;
    if (strcmp(className, "#1") == 0) {
        if (HWND client = WinWindowFromID(active, FID_CLIENT)) {
            active = client;
            WinQueryClassName(active, sizeof className, className);
            clients = TRUE;
        }
    }
    HWND target = 0;
    for (HWND found = FindWindowByClassText(active, className, NULL, FALSE); found;
         found = FindWindowByClassText(found, className, NULL, FALSE)) {
        HWND judged = clients ? WinQueryWindow(found, QW_PARENT, FALSE) : found;
        if (WinIsWindowVisible(judged))
            target = found;
    }
    if (!target) {
        WinAlarm(HWND_DESKTOP, WA_WARNING);
        return;
    }
    if (clients) {
        active = WinQueryWindow(active, QW_PARENT, FALSE);
        target = WinQueryWindow(target, QW_PARENT, FALSE);
    }
    USHORT targetFlags = SWP_ZORDER | SWP_ACTIVATE;
    USHORT activeFlags = SWP_ZORDER;
    SHORT x = 0, y = 0;
    if (WinQueryWindowULong(active, QWL_STYLE) & WS_MAXIMIZED) {
        targetFlags |= SWP_MAXIMIZE;
        activeFlags |= SWP_RESTORE;
    }
    if (WinQueryWindowULong(target, QWL_STYLE) & WS_MINIMIZED) {
        if (!(targetFlags & SWP_MAXIMIZE))
            targetFlags |= SWP_RESTORE;
        activeFlags |= SWP_MOVE | SWP_NOADJUST;
        SHORT rect[4];
        GetWindowRectInParent(target, rect);
        x = rect[0];
        y = rect[1];
        WinSetWindowPos(active, 0, 0, 0, 0, 0, SWP_MINIMIZE);
    }
    WinSetWindowPos(active, HWND_TOP, x, y, 0, 0, activeFlags);
    WinSetWindowPos(target, HWND_TOP, 0, 0, 0, 0, targetFlags);
}

// A modal box of the program's own, owned by the main window; the focus
// goes back to where it was.
void ModalBox(HWND hwnd, PFNWP proc, USHORT id) {
    HWND focus = WinQueryFocus(HWND_DESKTOP, FALSE);
    WinDlgBox(HWND_DESKTOP, hwnd, proc, 0, id, nullptr);
    WinSetFocus(HWND_DESKTOP, focus);
}

void ChangeOption(USHORT* field, USHORT value) {
    *field = value;
    ApplyOptions(OPTIONS_APP, OPTIONS_KEY, &Options, 0);
}

} // namespace

USHORT MainCommand(HWND hwnd, USHORT command) {
    switch (command) {
    case DID_CANCEL: EndProgram(hwnd); return 1;
    case ID_KILL: KillSelectedWindow(hwnd); return 1;
    case ID_MOVE:
        if (GetSelectedWindow())
            WinLoadDlg(HWND_DESKTOP, hwnd, MOVEBOX, 0, DLG_MOVE, nullptr);
        return 1;
    case ID_SHOW: ShowSelectedWindow(); return 1;
    case ID_STYLE:
        if (GetSelectedWindow())
            WinLoadDlg(HWND_DESKTOP, hwnd, STYLEBOX, 0, DLG_STYLE, nullptr);
        return 1;
    case ID_HIDE: HideSelectedWindow(); return 1;
    case ID_REFRESH: RefreshList(hwnd, 0, 1); return 1;
    case ID_USERBUTTON: UserButtonCommand(hwnd); return 1;
    case ID_FLASH: return FlashSelectedWindow(hwnd);
    case ID_LIST_WINDOWTEXT:
    case ID_LIST_CLASSNAME:
    case ID_LIST_TOPLEVEL: ChangeOption(&Options.listMode, command); return 1;
    case ID_SORT_BY_HANDLE:
        ChangeOption(&Options.sortByHandle, Options.sortByHandle ? 0 : 1);
        return 1;
    case ID_EXCLUDE_ICON_TITLES:
        ChangeOption(&Options.excludeIconTitles, Options.excludeIconTitles ? 0 : 1);
        return 1;
    case ID_ABOUT: ModalBox(hwnd, STATICBOX, DLG_ABOUT); return 1;
    case ID_SAVE_SCREEN: GroupCommand(hwnd, command); return 1;
    case ID_BE_VERBOSE: ChangeOption(&Options.beVerbose, Options.beVerbose ? 0 : 1); return 1;
    case ID_LAST_RESTORED:
    case ID_GROUP_POPUP: GroupCommand(hwnd, command); return 1;
    case ID_TILE_BY_ROWS:
    case ID_TILE_BY_COLUMNS:
    case ID_CASCADE_TO_RIGHT:
    case ID_CASCADE_TO_LEFT:
    case ID_ROTATE: {
        // The desktop's windows, or with Alt down the active window's
        // children.
        HWND parent = HWND_DESKTOP;
        if (WinGetKeyState(HWND_DESKTOP, VK_ALT) < 0)
            parent = WinQueryActiveWindow(HWND_DESKTOP, FALSE);
        TileWindows(parent, hwnd, TileOperation(command - ID_TILE_BY_ROWS),
                    (Options.soundFlags & SND_REPOSITION) ? 1 : 0, 0);
        return 1;
    }
    case ID_DEMO: TilerDemoCommand(hwnd); return 1;
    case ID_HIDEMODE_NOW:
        if (!hideModeUnavailable) {
            hideModeNowRequested = 1;
            DosSemClear((HSEM)&semHideModeWake);
        }
        return 1;
    case ID_EXPLORE: {
        // An explore box that is still open comes to the front.
        CHAR text[101] = "";
        if (exploreBox && WinIsWindow(hab, exploreBox) &&
            QueryWindowTextAny(exploreBox, 100, text) &&
            strcmp(text, "Explore Windows With Mouse") == 0)
            WinSetWindowPos(exploreBox, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER | SWP_SHOW | SWP_ACTIVATE);
        else
            exploreBox =
                WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, EXPLOREBOX, 0, DLG_EXPLORE, &hwndMain);
        return 1;
    }
    case ID_EXECUTE:
        if (executeBoxOpen) {
            WinAlarm(HWND_DESKTOP, WA_WARNING);
        } else {
            executeBoxOpen = 1;
            ModalBox(hwnd, EXECUTEBOX, DLG_EXECUTE);
            executeBoxOpen = 0;
        }
        return 1;
    case ID_HIDE_ALL: ShowHideAll(SWP_HIDE, hwnd); return 1;
    case ID_SHOW_ALL: ShowHideAll(SWP_SHOW, hwnd); return 1;
    case ID_ICONIZE_ALL: IconizeAll(1, hwnd); return 1;
    case ID_UNICONIZE_ALL: IconizeAll(0, hwnd); return 1;
    case ID_ICONS_STAY: ChangeOption(&Options.iconsStay, Options.iconsStay ? 0 : 1); return 1;
    case ID_NO_ACTION: return 1;
    case ID_SOUND_PREFERENCES: ModalBox(hwnd, SOUNDBOX, DLG_SOUND); return 1;
    case ID_HIDEMODE_PREFERENCES: ModalBox(hwnd, HIDEMODEBOX, DLG_HIDEMODE); return 1;
    case ID_REPOS_PREFERENCES: ModalBox(hwnd, REPOSOPTIONSBOX, DLG_REPOSOPTIONS); return 1;
    case ID_TOGGLE_MAIN: ToggleMainWindow(hwnd); return 1;
    case ID_NEXT_OF_CLASS: JumpToNextOfClass(); return 1;
    default:
        if (command >= ID_GROUP_0 && command <= ID_GROUP_9) {
            GroupCommand(hwnd, command);
            return 1;
        }
        return 0;
    }
}
