// pmshell: the desktop's shell. "Start Programs" lists the program groups
// kept in the profile and starts their programs; "Task List" (Ctrl+Esc, or
// Task List in any system menu) shows the switch list and switches to an
// entry.
#include "shell.h"

HAB hab = 0;

namespace {

constexpr ULONG kShowTaskList = WM_USER + 1;
HWND starter = 0;

// Ctrl+Esc reaches this hook and no window.
BOOL InputHook(HAB, PQMSG q, USHORT) {
    if (q->msg == WM_CHAR) {
        USHORT fs = SHORT1FROMMP(q->mp1);
        if ((fs & KC_VIRTUALKEY) && (fs & KC_CTRL) && !(fs & KC_KEYUP) &&
            SHORT2FROMMP(q->mp2) == VK_ESC) {
            WinPostMsg(WinWindowFromID(starter, FID_CLIENT), kShowTaskList, 0, 0);
            return TRUE;
        }
    }
    return FALSE;
}

PFN HookPfn() {
    return reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(&InputHook));
}

} // namespace

int main() {
    hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    if (!hmq)
        return 1;
    if (!CreateTaskList() || !(starter = CreateStarter(LoadGroups())))
        return 1;
    WinSetHook(hab, 0, HK_INPUT, HookPfn(), 0);
    PmSetHotKey(hab, KC_CTRL, VK_ESC, 0, TRUE);
    QMSG q;
    while (WinGetMsg(hab, &q, 0, 0, 0)) {
        if (q.msg == kShowTaskList) {
            ShowTaskList();
            continue;
        }
        WinDispatchMsg(hab, &q);
    }
    WinReleaseHook(hab, 0, HK_INPUT, HookPfn(), 0);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}
