// The "Tiler Demo" dialog (dialog 2): the number of windows, child or
// top-level windows, and sound; and the main window's command around it.
#include "tiler/tiler.h"

#include "app/globals.h"
#include "app/mainbox.h"
#include "app/message.h"

namespace {

DemoParams* demoParams = nullptr; // the caller's, while the dialog runs

void ToggleCheck(HWND dialog, USHORT id) {
    USHORT checked = SHORT1FROMMR(WinSendDlgItemMsg(dialog, id, BM_QUERYCHECK, 0, 0));
    WinSendDlgItemMsg(dialog, id, BM_SETCHECK, MPFROMSHORT(checked ? 0 : 1), 0);
}

// The DeroDize thread must not blank the desktop while the demo runs.
void SuspendHideMode(void) {
    if (idleTimeoutMs && hideModeThreadId && !hideModeUnavailable)
        DosSuspendThread(hideModeThreadId);
}

void ResumeHideMode(void) {
    if (idleTimeoutMs && hideModeThreadId && !hideModeUnavailable)
        DosResumeThread(hideModeThreadId);
}

} // namespace

extern "C" MRESULT DEMOBOX(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_INITDLG: {
        TrimDialogSystemMenu(hwnd);
        // The template places the box a little below the screen's bottom
        // edge, where its buttons would be cut off: it comes up on it.
        SWP swp;
        if (WinQueryWindowPos(hwnd, &swp) && swp.y < 0)
            WinSetWindowPos(hwnd, 0, swp.x, 0, 0, 0, SWP_MOVE);
        demoParams = static_cast<DemoParams*>(PVOIDFROMMP(mp2));
        WinSendDlgItemMsg(hwnd, ID_DEMO_SOUND, BM_SETCHECK, MPFROMSHORT(1), 0);
        WinSendDlgItemMsg(hwnd, ID_DEMO_COUNT, EM_SETTEXTLIMIT, MPFROMSHORT(2), 0);
        WinSendDlgItemMsg(hwnd, ID_DEMO_COUNT, EM_SETSEL, MPFROM2SHORT(0, 1), 0);
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, ID_DEMO_COUNT));
        return MRFROMSHORT(TRUE);
    }

    case WM_CONTROL:
        if (SHORT1FROMMP(mp1) == ID_DEMO_CHILDREN || SHORT1FROMMP(mp1) == ID_DEMO_SOUND) {
            ToggleCheck(hwnd, SHORT1FROMMP(mp1));
            return 0;
        }
        break;

    case WM_CLOSE: WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_CANCEL), 0); return 0;

    case WM_COMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case DID_OK: {
            CHAR text[10] = "";
            WinQueryDlgItemText(hwnd, ID_DEMO_COUNT, sizeof text, text);
            USHORT error = 0;
            SHORT count = ParseDecimal(text, &error);
            if (error || count > MAX_DEMO_WINDOWS)
                count = DEMO_DEFAULT_WINDOWS;
            // Counts below 2 run with the default number of windows; a
            // negative one goes on as 1, so that no result reads as the
            // dialog's failure (DID_ERROR).
            if (count < 0)
                count = 1;
            if (demoParams) {
                demoParams->children =
                    SHORT1FROMMR(WinSendDlgItemMsg(hwnd, ID_DEMO_CHILDREN, BM_QUERYCHECK, 0, 0))
                        ? 1
                        : 0;
                demoParams->sound =
                    SHORT1FROMMR(WinSendDlgItemMsg(hwnd, ID_DEMO_SOUND, BM_QUERYCHECK, 0, 0)) ? 1
                                                                                              : 0;
            }
            WinDismissDlg(hwnd, USHORT(count));
            return 0;
        }
        case DID_CANCEL: WinDismissDlg(hwnd, 0); return 0;
        }
        return 0;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

void TilerDemoCommand(HWND hwnd) {
    HWND focus = WinQueryFocus(HWND_DESKTOP, FALSE);
    DemoParams params = {0, 1};
    USHORT count = WinDlgBox(HWND_DESKTOP, hwnd, DEMOBOX, 0, DLG_DEMO, &params);
    if (count && count != DID_ERROR) {
        SuspendHideMode();
        USHORT result = TileWindows(params.children ? 0 : HWND_DESKTOP, HWND_DESKTOP, TILER_DEMO,
                                    params.sound, SHORT(count));
        if (result == 2)
            ShowMessage(hwnd, NULL, MSG_DEMO_WINDOWS_FAILED,
                        MB_OK | MB_ICONEXCLAMATION | MB_MOVEABLE);
        ResumeHideMode();
    }
    if (focus)
        WinSetFocus(HWND_DESKTOP, focus);
}
