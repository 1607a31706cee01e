// A pm program with standard frames of its own, for the frame tests; it
// obeys commands, one a line on stdin, answering one line on stdout.
//   std FCF TITLE X Y CX CY  -> "hwnd H" (a visible frame with a client)
//   words H X Y CX CY        writes the restore words of H -> "ok"
//   swp H FS                 WinSetWindowPos(H, 0, 0, 0, 0, 0, FS), FS in hex -> "ok"
//   ping                     -> "pong"
#include "peer.h"
#include "pm/pm.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace {

HAB hab;
HMQ hmq;

void Answer(const std::string& s) {
    pmtest::PeerAnswer(s);
}

using pmtest::Hex;

MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CLOSE)
        return nullptr; // the peer ends with its input, not with a close
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void Run(const std::string& line) {
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    if (cmd == "std") {
        unsigned long fcf;
        std::string title;
        int x, y, cx, cy;
        in >> std::hex >> fcf >> std::dec >> title >> x >> y >> cx >> cy;
        ULONG fl = fcf;
        HWND client = 0;
        HWND f =
            WinCreateStdWindow(HWND_DESKTOP, 0, &fl, "PeerClient", title.c_str(), 0, 0, 0, &client);
        WinSetWindowPos(f, HWND_TOP, SHORT(x), SHORT(y), SHORT(cx), SHORT(cy),
                        SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
        Answer("hwnd " + Hex(f));
    } else if (cmd == "words") {
        unsigned long h;
        int x, y, cx, cy;
        in >> std::hex >> h >> std::dec >> x >> y >> cx >> cy;
        WinSetWindowUShort(HWND(h), QWS_XRESTORE, USHORT(x));
        WinSetWindowUShort(HWND(h), QWS_YRESTORE, USHORT(y));
        WinSetWindowUShort(HWND(h), QWS_CXRESTORE, USHORT(cx));
        WinSetWindowUShort(HWND(h), QWS_CYRESTORE, USHORT(cy));
        Answer("ok");
    } else if (cmd == "swp") {
        unsigned long h, fs;
        in >> std::hex >> h >> fs;
        Answer(WinSetWindowPos(HWND(h), 0, 0, 0, 0, 0, USHORT(fs)) ? "ok" : "failed");
    } else {
        Answer("error " + cmd);
    }
}

} // namespace

int main() {
    return pmtest::PeerMain(
        hab, hmq, [] { return WinRegisterClass(hab, "PeerClient", ClientProc, 0, 4) != 0; }, Run);
}
