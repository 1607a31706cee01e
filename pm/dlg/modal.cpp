// Modal dialogs: WinProcessDlg's message loop with the owner disabled,
// WinDismissDlg and WinDlgBox.
#include "dlg/dlg.h"

#include "kernel/apiscope.h"
#include "win/input.h"

namespace pm::dlg {

namespace {

bool Dismissed(HWND dlg) {
    DialogInfo info;
    if (Recall(dlg, info))
        return info.dismissed;
    return (WinQueryWindowUShort(dlg, QWS_FLAGS) & kFlagDismissed) != 0;
}

// The window a modal dialog disables: its owner, or the top-level window
// the owner lies in.
HWND OwnerToDisable(HWND dlg) {
    HWND owner = WinQueryWindow(dlg, QW_OWNER, FALSE);
    if (!owner || owner == HWND_DESKTOP || owner == HWND_OBJECT)
        return 0;
    return win::TopLevelOf(owner);
}

} // namespace

} // namespace pm::dlg

using namespace pm::dlg;

USHORT WinProcessDlg(HWND hwndDlg) try {
    pm::ApiScope scope;
    if (!hwndDlg || !WinIsWindow(0, hwndDlg)) {
        pm::win::SetError(ERROR_INVALID_HANDLE);
        return DID_ERROR;
    }
    Update(hwndDlg, [](DialogInfo& i) {
        i.dismissed = false;
        ++i.modalDepth;
    });
    WinSetWindowUShort(hwndDlg, QWS_FLAGS,
                       USHORT(WinQueryWindowUShort(hwndDlg, QWS_FLAGS) & ~kFlagDismissed));
    // The manager hears that the dialog is modal before it shows.
    pm::win::SetDialogKind(hwndDlg, true);
    HWND owner = OwnerToDisable(hwndDlg);
    bool disabled = owner && owner != hwndDlg && WinIsWindowEnabled(owner);
    if (disabled)
        WinEnableWindow(owner, FALSE);
    if (!WinIsWindowVisible(hwndDlg))
        WinSetWindowPos(hwndDlg, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
    else if (WinQueryActiveWindow(HWND_DESKTOP, FALSE) != hwndDlg)
        WinSetActiveWindow(HWND_DESKTOP, hwndDlg);
    QMSG q{};
    bool quit = false;
    while (!Dismissed(hwndDlg) && WinIsWindow(0, hwndDlg)) {
        if (!WinGetMsg(0, &q, 0, 0, 0)) {
            quit = true;
            break;
        }
        WinDispatchMsg(0, &q);
    }
    USHORT result = 0;
    DialogInfo info;
    if (Recall(hwndDlg, info))
        result = info.result;
    else if (WinIsWindow(0, hwndDlg))
        result = WinQueryWindowUShort(hwndDlg, QWS_RESULT);
    Update(hwndDlg, [](DialogInfo& i) { --i.modalDepth; });
    if (disabled && WinIsWindow(0, owner)) {
        WinEnableWindow(owner, TRUE);
        if (WinIsWindowVisible(owner))
            WinSetActiveWindow(HWND_DESKTOP, owner);
    }
    // The loop that called us ends too.
    if (quit)
        WinPostMsg(0, WM_QUIT, q.mp1, q.mp2);
    return result;
}
PM_API_CATCH(DID_ERROR)

BOOL WinDismissDlg(HWND hwndDlg, USHORT usResult) try {
    pm::ApiScope scope;
    if (!hwndDlg || !WinIsWindow(0, hwndDlg)) {
        pm::win::SetError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    int depth = 0;
    Update(hwndDlg, [&](DialogInfo& i) {
        i.dismissed = true;
        i.result = usResult;
        depth = i.modalDepth;
    });
    WinSetWindowUShort(hwndDlg, QWS_RESULT, usResult);
    WinSetWindowUShort(hwndDlg, QWS_FLAGS,
                       USHORT(WinQueryWindowUShort(hwndDlg, QWS_FLAGS) | kFlagDismissed));
    WinShowWindow(hwndDlg, FALSE);
    // A loop waiting for messages (after a send from another thread) wakes.
    if (depth > 0)
        WinPostMsg(hwndDlg, WM_NULL, nullptr, nullptr);
    return TRUE;
}
PM_API_CATCH(FALSE)

USHORT WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, USHORT idDlg,
                 PVOID pCreateParams) try {
    pm::ApiScope scope;
    HWND dlg = WinLoadDlg(hwndParent, hwndOwner, pfnDlgProc, hmod, idDlg, pCreateParams);
    if (!dlg)
        return DID_ERROR;
    USHORT result = WinProcessDlg(dlg);
    WinDestroyWindow(dlg);
    Forget(dlg);
    return result;
}
PM_API_CATCH(DID_ERROR)
