// DeroDize's hook-up points to other subsystems: the start of the DeroDize
// program (through the launcher) and the notice of a missing lock.
#include "app/globals.h"
#include "hidemode/hidemode.h"
#include "launcher/launcher.h"

#include <cstring>

USHORT StartHideModeProgram(PSZ program, PSZ parameters, PPID pidStarted) {
    // The launcher's search and start; with a process word the session is
    // a child, which DosStopSession ends with DeroDize.
    CHAR result[130];
    USHORT extensionAdded = 0;
    return StartProgram(result, program, parameters, nullptr, sizeof result, &extensionAdded,
                        pidStarted);
}

namespace {
HWND lockNotice = 0;
#define NOTICE_CX 460
#define NOTICE_CY 90
} // namespace

void ShowLockNotice(USHORT show) {
    if (!show) {
        if (lockNotice)
            WinDestroyWindow(lockNotice);
        lockNotice = 0;
        return;
    }
    if (lockNotice && WinIsWindow(hab, lockNotice))
        return;
    SHORT cx = (SHORT)WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    SHORT cy = (SHORT)WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    lockNotice = WinCreateWindow(HWND_DESKTOP, WC_STATIC, LOCK_NOTICE_TEXT,
                                 WS_VISIBLE | SS_TEXT | DT_CENTER | DT_VCENTER | DT_WORDBREAK,
                                 (SHORT)((cx - NOTICE_CX) / 2), (SHORT)((cy - NOTICE_CY) / 2),
                                 NOTICE_CX, NOTICE_CY, 0, HWND_TOP, 0, nullptr, nullptr);
}
