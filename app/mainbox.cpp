// The main window's procedure MAINBOX: the program's central dispatcher for
// menu commands, buttons, hot keys and its private messages; and the two
// services every dialog of the program uses.
#include "app/mainbox.h"
#include "dialogs/helpboxes.h"

#include "app/globals.h"
#include "app/message.h"
#include "app/winlist.h"
#include "hidemode/bitmap.h"
#include "winsys/winsys.h"

#include <cstring>

HWND GetSelectedWindow(void) {
    HWND list = WinWindowFromID(hwndMain, ID_LISTBOX);
    SHORT sel = (SHORT)SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0));
    HWND window = 0;
    if (sel >= 0)
        window = (HWND)LONGFROMMR(WinSendMsg(list, LM_QUERYITEMHANDLE, MPFROMSHORT(sel), 0));
    if (!window || !WinIsWindow(hab, window)) {
        ShowMessage(0, NULL, MSG_WINDOW_GONE, STYLE_ERROR);
        return 0;
    }
    return window;
}

void TrimDialogSystemMenu(HWND dialog) {
    HWND sysMenu = WinWindowFromID(dialog, FID_SYSMENU);
    HWND dropDown = QueryMenuItemSubmenu(sysMenu, 0, ITEM_BY_POSITION);
    if (!dropDown)
        return;
    DeleteMenuItem(dropDown, SC_RESTORE, ITEM_BY_ID);
    DeleteMenuItem(dropDown, SC_SIZE, ITEM_BY_ID);
    DeleteMenuItem(dropDown, SC_MINIMIZE, ITEM_BY_ID);
    DeleteMenuItem(dropDown, SC_MAXIMIZE, ITEM_BY_ID);
    SetMenuItemText(dropDown, SC_CLOSE, "~Cancel\tAlt+F4", ITEM_BY_ID);
}

void FinishToolDialog(HWND dialog) {
    WinDismissDlg(dialog, 0);
    WinPostMsg(hwndMain, WMU_TOOLDONE, MPFROMHWND(dialog), 0);
}

namespace {

// Minimizing hides the list box, restoring shows it and refreshes it; an
// icon title that comes up with a hidden minimized main window is hidden.
void AdjustMainWindowPos(HWND hwnd, PSWP swp) {
    HWND list = WinWindowFromID(hwnd, ID_LISTBOX);
    if (swp->fs & SWP_RESTORE) {
        WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(ID_REFRESH), 0);
        WinShowWindow(list, TRUE);
    } else if (swp->fs & SWP_MINIMIZE) {
        WinShowWindow(list, FALSE);
    }
    if ((swp->fs & SWP_HIDE) && (WinQueryWindowULong(hwnd, QWL_STYLE) & WS_MINIMIZED) &&
        WinIsWindowVisible(hwnd)) {
        HWND next = WinQueryWindow(hwnd, QW_NEXT, FALSE);
        CHAR className[100] = "";
        if (next && WinQueryClassName(next, sizeof className, className) &&
            strcmp(className, ICON_TITLE_CLASS) == 0)
            WinPostMsg(hwnd, WMU_HIDEICONTITLE, MPFROMHWND(next), 0);
    }
}

} // namespace

extern "C" MRESULT MAINBOX(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_INITDLG: return MainInitDialog(hwnd, mp2);

    case WM_COMMAND:
        if (MainCommand(hwnd, SHORT1FROMMP(mp1)))
            return MRFROMSHORT(TRUE);
        break;

    case WM_CONTROL:
        // Enter or a double click in the list flashes the selected window.
        if (SHORT1FROMMP(mp1) == ID_LISTBOX && SHORT2FROMMP(mp1) == LN_ENTER &&
            MainCommand(hwnd, ID_FLASH))
            return MRFROMSHORT(TRUE);
        break;

    case WM_HELP:
        if (helpBoxOpen) {
            WinAlarm(HWND_DESKTOP, WA_WARNING);
        } else {
            helpBoxOpen = 1;
            HWND focus = WinQueryFocus(HWND_DESKTOP, FALSE);
            WinDlgBox(HWND_DESKTOP, hwnd, HELPBOX, 0, DLG_KEYHELP, nullptr);
            WinSetFocus(HWND_DESKTOP, focus);
            helpBoxOpen = 0;
        }
        return MRFROMSHORT(TRUE);

    case WM_CHAR: {
        // Escape must not end the main dialog.
        USHORT fs = CHARMSG_FS(mp1);
        if ((fs & KC_VIRTUALKEY) && !(fs & KC_KEYUP) && CHARMSG_VKEY(mp2) == VK_ESC)
            return MRFROMSHORT(0);
        break;
    }

    case WM_ACTIVATE:
        if (hideModeActive)
            return MRFROMSHORT(TRUE);
        break;

    case WM_ADJUSTWINDOWPOS:
        if (mp1)
            AdjustMainWindowPos(hwnd, static_cast<PSWP>(mp1));
        break;

    case WM_MOUSEMOVE:
        // The wait pointer of a long operation stays while it holds the mouse.
        if (WinQueryPointer(HWND_DESKTOP) != WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE) &&
            WinQueryCapture(HWND_DESKTOP, FALSE) == hwnd)
            return MRFROMSHORT(0);
        break;

    case WM_CLOSE: return MainClose(hwnd);

    case WMU_HOOKINPUT:
        // Reports of the input hook go to DeroDize's input handling, built
        // with its subsystem.
        break;

    case WMU_STARTUP: return MainStartup(hwnd, mp1);
    case WMU_PARAMETERS: return MainParameters(hwnd, mp1);

    case WMU_TOOLDONE: {
        HWND dialog = HWNDFROMMP(mp1);
        if (dialog && dialog == saveScreenBox) {
            HWND saveMenu =
                QueryMenuItemSubmenu(WinWindowFromID(hwnd, FID_MENU), MENU_SAVESCREEN, ITEM_BY_ID);
            SetMenuItemAttr(saveMenu, ID_SAVE_SCREEN, MAKEULONG(MIA_DISABLED, 0), ITEM_BY_ID);
        }
        WinDestroyWindow(dialog);
        return MRFROMSHORT(TRUE);
    }

    case WMU_HIDEICONTITLE:
        WinSetWindowPos(HWNDFROMMP(mp1), 0, 0, 0, 0, 0, SWP_HIDE | SWP_NOADJUST);
        return MRFROMSHORT(TRUE);

    case WMU_BITMAPWINDOW:
        if (LONGFROMMP(mp1) == 1) {
            // A second request replaces the window rather than losing it.
            if (hwndBitmapWindow)
                WinDestroyWindow(hwndBitmapWindow);
            hwndBitmapWindow = CreateBitmapWindow(bitmapPath);
        } else {
            if (hwndBitmapWindow)
                WinDestroyWindow(hwndBitmapWindow);
            hwndBitmapWindow = 0;
        }
        return MRFROMSHORT(TRUE);

    case WMU_HIGHLIGHT: {
        USHORT number = HighlightWindow(HWNDFROMMP(mp1));
        if (number)
            ShowMessage(HWNDFROMMP(mp2), NULL, number, STYLE_ERROR);
        return MRFROMSHORT(TRUE);
    }

    default: break;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
