// A process with one frame window that says "null" for every WM_NULL its
// frame gets. It prints "ready" and the frame's handle first.
#include "peer.h"
#include "pm/pm.h"

#include <cstdio>

namespace {

PFNWP oldFrameProc = nullptr;

MRESULT FrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_NULL) {
        printf("null\n");
        fflush(stdout);
    }
    return oldFrameProc(hwnd, msg, mp1, mp2);
}

} // namespace

int main() {
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    ULONG fcf = FCF_TITLEBAR | FCF_BORDER;
    HWND frame =
        WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &fcf, nullptr, "Peer Frame", 0, 0, 0, nullptr);
    if (!frame)
        return 1;
    WinSetWindowPos(frame, 0, 500, 300, 200, 100, SWP_MOVE | SWP_SIZE | SWP_SHOW);
    oldFrameProc = WinSubclassWindow(frame, FrameProc);
    printf("ready %lx\n", (unsigned long)frame);
    fflush(stdout);
    return pmtest::ServeUntilQuit(hab, hmq);
}
