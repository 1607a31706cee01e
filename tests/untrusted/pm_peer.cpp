// A pm program for the tests of untrusted input. Two frames: "Victim A"
// with a list box (whose scroll bar is a child window), and "Victim B",
// whose WM_CLOSE is answered on stdout ("closed B") instead of ending the
// program, so that a test knows when its close request was handled.
// Commands, one answer line each:
//   pid | tid | frame | scrollbar   ids (handles in hex)
//   sysvalue N                     WinQuerySysValue(HWND_DESKTOP, N)
//   setsysvalue N V                WinSetSysValue, then the value read back
//   repaint                        frame A sized and painted afresh
//   entry                          an entry field in frame B, focused (its
//                                  cursor blinks at SV_CURSORRATE)
//   ping                           pong
#include "peer.h"
#include "pm/pm.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

HWND frameA = 0, frameB = 0, listA = 0;
PFNWP frameProc = nullptr;

MRESULT FrameB(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CLOSE) {
        pmtest::PeerAnswer("closed B");
        return 0;
    }
    return frameProc(hwnd, msg, mp1, mp2);
}

std::string Hex(unsigned long v) {
    char buf[32];
    snprintf(buf, sizeof buf, "0x%lx", v);
    return buf;
}

void Run(const std::string& line) {
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    if (cmd == "pid") {
        pmtest::PeerAnswer(std::to_string(getpid()));
    } else if (cmd == "tid") {
        pmtest::PeerAnswer(std::to_string(syscall(SYS_gettid)));
    } else if (cmd == "frame") {
        pmtest::PeerAnswer(Hex(frameA));
    } else if (cmd == "frameb") {
        pmtest::PeerAnswer(Hex(frameB));
    } else if (cmd == "scrollbar") {
        pmtest::PeerAnswer(Hex(WinQueryWindow(listA, QW_TOP, FALSE)));
    } else if (cmd == "sysvalue") {
        int n = 0;
        in >> n;
        pmtest::PeerAnswer(std::to_string(WinQuerySysValue(HWND_DESKTOP, SHORT(n))));
    } else if (cmd == "setsysvalue") {
        int n = 0;
        long v = 0;
        in >> n >> v;
        WinSetSysValue(HWND_DESKTOP, SHORT(n), LONG(v));
        pmtest::PeerAnswer(std::to_string(WinQuerySysValue(HWND_DESKTOP, SHORT(n))));
    } else if (cmd == "repaint") {
        // Frame A laid out and painted afresh, with the system values of now.
        SWP swp;
        WinQueryWindowPos(frameA, &swp);
        WinSetWindowPos(frameA, 0, 0, 0, SHORT(swp.cx + 1), swp.cy, SWP_SIZE);
        WinInvalidateRect(frameA, nullptr, TRUE);
        WinUpdateWindow(frameA);
        pmtest::PeerAnswer("painted");
    } else if (cmd == "entry") {
        HWND e = WinCreateWindow(frameB, WC_ENTRYFIELD, "text", WS_VISIBLE | ES_AUTOSCROLL, 10, 10,
                                 150, 20, frameB, HWND_TOP, 1, nullptr, nullptr);
        WinSetFocus(HWND_DESKTOP, e);
        pmtest::PeerAnswer(WinQueryFocus(HWND_DESKTOP, FALSE) == e ? "focused" : "not focused");
    } else {
        pmtest::PeerAnswer("error");
    }
}

} // namespace

int main() {
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    if (!hmq)
        return 3;
    ULONG fl = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER;
    frameA =
        WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &fl, nullptr, "Victim A", 0, 0, 0, nullptr);
    listA = WinCreateWindow(frameA, WC_LISTBOX, "", WS_VISIBLE, 10, 10, 150, 100, frameA, HWND_TOP,
                            FID_CLIENT, nullptr, nullptr);
    WinSetWindowPos(frameA, HWND_TOP, 20, 20, 300, 200, SWP_MOVE | SWP_SIZE | SWP_SHOW);
    fl = FCF_TITLEBAR | FCF_SYSMENU;
    frameB =
        WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &fl, nullptr, "Victim B", 0, 0, 0, nullptr);
    WinSetWindowPos(frameB, HWND_TOP, 350, 20, 200, 100, SWP_MOVE | SWP_SIZE | SWP_SHOW);
    frameProc = WinSubclassWindow(frameB, FrameB);
    int rc = pmtest::RunPeerLoop(hab, hmq, Run);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return rc;
}
