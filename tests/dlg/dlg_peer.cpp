// A pm program with a window that counts the clicks it gets, for the
// message box tests; it obeys commands, one a line on stdin:
//   window X Y CX CY  -> "hwnd H" (a visible top-level window)
//   show X Y CX CY    -> "hwnd H" (one shown, raised and activated by
//                        WinSetWindowPos, as a program shows its frame)
//   clicks            -> "clicks N" (presses of button 1 that reached it,
//                        double clicks too)
#include "peer.h"

#include <atomic>
#include <sstream>

namespace {

std::atomic<int> clicks{0};

MRESULT CountProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_BUTTON1DOWN || msg == WM_BUTTON1DBLCLK)
        ++clicks;
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

} // namespace

int main() {
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    if (!hmq || !WinRegisterClass(hab, "Counter", CountProc, 0, 0))
        return 1;
    return pmtest::RunPeerLoop(hab, hmq, [](const std::string& line) {
        std::istringstream in(line);
        std::string cmd;
        in >> cmd;
        if (cmd == "window") {
            int x, y, cx, cy;
            in >> x >> y >> cx >> cy;
            HWND h =
                WinCreateWindow(HWND_DESKTOP, "Counter", "counter", WS_VISIBLE, SHORT(x), SHORT(y),
                                SHORT(cx), SHORT(cy), 0, HWND_TOP, 1, nullptr, nullptr);
            char b[32];
            snprintf(b, sizeof b, "hwnd %lx", static_cast<unsigned long>(h));
            pmtest::PeerAnswer(b);
        } else if (cmd == "show") {
            int x, y, cx, cy;
            in >> x >> y >> cx >> cy;
            HWND h = WinCreateWindow(HWND_DESKTOP, "Counter", "shown", 0, 0, 0, 0, 0, 0, HWND_TOP,
                                     2, nullptr, nullptr);
            WinSetWindowPos(h, HWND_TOP, SHORT(x), SHORT(y), SHORT(cx), SHORT(cy),
                            SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
            char b[32];
            snprintf(b, sizeof b, "hwnd %lx", static_cast<unsigned long>(h));
            pmtest::PeerAnswer(b);
        } else if (cmd == "clicks") {
            pmtest::PeerAnswer("clicks " + std::to_string(clicks.load()));
        } else {
            pmtest::PeerAnswer("error " + cmd);
        }
    });
}
