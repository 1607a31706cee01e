// The program with a main dialog procedure that does what its first
// messages need and writes every message of interest to stdout, one line
// each, so that tests can follow a real run.
#include "app/globals.h"
#include "app/hookcalls.h"
#include "app/mainbox.h"
#include "app/startup.h"
#include "resources/resources.h"

#include <cstdarg>
#include <cstdio>

namespace {

void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Say(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    vprintf(format, ap);
    va_end(ap);
    printf("\n");
    fflush(stdout);
}

MRESULT TestMainBox(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_INITDLG: Say("initdlg %lx", (unsigned long)hwnd); return MainInitDialog(hwnd, mp2);
    case WMU_STARTUP: {
        SWP swp;
        WinQueryWindowPos(hwnd, &swp);
        Say("startup %d %d %d %d", swp.x, swp.y, swp.cx, swp.cy);
        MRESULT r = MainStartup(hwnd, mp1);
        WinQueryWindowPos(hwnd, &swp);
        Say("shown %d %d %d %d %s", swp.x, swp.y, swp.cx, swp.cy,
            WinIsWindowVisible(hwnd) ? "visible" : "hidden");
        return r;
    }
    case WMU_PARAMETERS: {
        SEL sel = HIUSHORT(LONGFROMMP(mp1));
        ULONG size = 0;
        if (DosSizeSeg(sel, &size) == NO_ERROR)
            Say("parameters %lu %s", (unsigned long)size, (const char*)MAKEP(sel, 0));
        else
            Say("parameters none");
        return MainParameters(hwnd, mp1);
    }
    case WMU_HOOKINPUT:
        AcknowledgeHookInput();
        Say("hookinput %x %x", SHORT1FROMMP(mp1), (unsigned)LONGFROMMP(mp2));
        return MRFROMSHORT(1);
    case WM_COMMAND:
        Say("command %u", SHORT1FROMMP(mp1));
        if (SHORT1FROMMP(mp1) == DID_CANCEL) {
            ReleaseInputHook();
            WinPostMsg(hwnd, WM_CLOSE, 0, 0);
        }
        return MRFROMSHORT(TRUE);
    case WM_HELP: Say("help"); return MRFROMSHORT(TRUE);
    case WM_CLOSE: Say("close"); return MainClose(hwnd);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

} // namespace

int main(int argc, char* argv[]) {
    // The program's resources are in this executable.
    (void)PMRESOURCES();
    int rc = RunParlan(argc, argv, TestMainBox);
    Say("exit %d", rc);
    return rc;
}
