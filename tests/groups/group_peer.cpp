// A pm process with frames for the window-group tests, driven by lines:
//     frame CLASS X Y CX CY TITLE  a standard frame with a client of CLASS
//     bare X Y CX CY TITLE         a frame without a client
//     title HWND TITLE             a new title for a frame
//     many N CLASS TITLE           N frames of a class, all titled TITLE
// Each answers the frame's handle (0x...) or "ok"; "error" when it failed.
#include "peer.h"

#include <cstdlib>
#include <set>
#include <sstream>

namespace {

const ULONG kFrameFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX;

std::string Rest(std::istringstream& in) {
    std::string rest;
    std::getline(in, rest);
    if (!rest.empty() && rest[0] == ' ')
        rest.erase(0, 1);
    return rest;
}

std::string Hex(HWND h) {
    char b[16];
    snprintf(b, sizeof b, "0x%lX", (unsigned long)h);
    return b;
}

} // namespace

int main() {
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    if (!hmq)
        return 1;
    std::set<std::string> classes;
    return pmtest::RunPeerLoop(hab, hmq, [&](const std::string& line) {
        std::istringstream in(line);
        std::string cmd;
        in >> cmd;
        if (cmd == "frame" || cmd == "bare") {
            std::string cls;
            if (cmd == "frame")
                in >> cls;
            int x = 0, y = 0, cx = 0, cy = 0;
            in >> x >> y >> cx >> cy;
            std::string title = Rest(in);
            if (!cls.empty() && !classes.count(cls)) {
                WinRegisterClass(hab, cls.c_str(), WinDefWindowProc, CS_SIZEREDRAW, 0);
                classes.insert(cls);
            }
            ULONG fcf = kFrameFlags;
            HWND client = 0;
            HWND frame =
                WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, cls.empty() ? nullptr : cls.c_str(),
                                   title.c_str(), 0, 0, 0, cls.empty() ? nullptr : &client);
            if (!frame) {
                pmtest::PeerAnswer("error");
                return;
            }
            WinSetWindowPos(frame, HWND_TOP, SHORT(x), SHORT(y), SHORT(cx), SHORT(cy),
                            SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER);
            pmtest::PeerAnswer(Hex(frame));
        } else if (cmd == "many") {
            int n = 0;
            std::string cls;
            in >> n >> cls;
            std::string title = Rest(in);
            WinRegisterClass(hab, cls.c_str(), WinDefWindowProc, 0, 0);
            int made = 0;
            for (int i = 0; i < n; ++i) {
                ULONG fcf = FCF_TITLEBAR;
                HWND client = 0;
                HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, cls.c_str(), title.c_str(),
                                                0, 0, 0, &client);
                if (frame && WinSetWindowPos(frame, HWND_TOP, SHORT(i), SHORT(i), 120, 60,
                                             SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER))
                    ++made;
            }
            pmtest::PeerAnswer(std::to_string(made));
        } else if (cmd == "title") {
            std::string h;
            in >> h;
            HWND frame = HWND(strtoul(h.c_str(), nullptr, 0));
            pmtest::PeerAnswer(WinSetWindowText(frame, Rest(in).c_str()) ? "ok" : "error");
        } else {
            pmtest::PeerAnswer("error");
        }
    });
}
