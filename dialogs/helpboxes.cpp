// The help and information boxes.
#include "dialogs/helpboxes.h"

#include "app/mainbox.h"

extern "C" MRESULT HELPBOX(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_INITDLG:
        TrimDialogSystemMenu(hwnd);
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, DID_HELP_MORE));
        return MRFROMSHORT(TRUE);
    case WM_COMMAND:
        if (SHORT1FROMMP(mp1) == DID_HELP_MORE)
            WinDlgBox(HWND_DESKTOP, hwnd, STATICBOX, 0, DLG_PARAMETERHELP, nullptr);
        else
            WinDismissDlg(hwnd, 1);
        return MRFROMSHORT(TRUE);
    case WM_CLOSE:
        WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_HELP_DONE), 0);
        return MRFROMSHORT(TRUE);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

extern "C" MRESULT STATICBOX(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_INITDLG:
        // The about box has no system menu.
        if (WinWindowFromID(hwnd, FID_SYSMENU))
            TrimDialogSystemMenu(hwnd);
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, 1));
        return MRFROMSHORT(TRUE);
    case WM_COMMAND: WinDismissDlg(hwnd, 1); return MRFROMSHORT(TRUE);
    case WM_CLOSE: WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(2), 0); return MRFROMSHORT(TRUE);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
