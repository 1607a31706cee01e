// A pm program for the input tests, in a process of its own. Commands, one
// a line on stdin, each answered with one line on stdout:
//   create X Y CX CY   -> "hwnd H" (a visible top-level window)
//   active             -> "active H" (WinQueryActiveWindow)
//   setactive H        -> "ok"
//   color INDEX        -> "color RRGGBB" (WinQuerySysColor)
//   got H MSG          -> "got N" (how often H received MSG)
//   hook               -> "ok" (an input hook that counts what it sees)
//   hooked             -> "hooked N"
//   ping               -> "pong"
#include "peer.h"
#include "pm/pm.h"

#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace {

HAB hab;
HMQ hmq;
std::map<std::pair<HWND, ULONG>, int> counts;
int hooked = 0;

MRESULT PeerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    ++counts[{hwnd, msg}];
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

BOOL CountHook(HAB, PQMSG, USHORT) {
    ++hooked;
    return FALSE;
}

PFN AsPfn(PFNINPUTHOOK f) {
    return reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(f));
}

void Answer(const std::string& s) {
    pmtest::PeerAnswer(s);
}

void Run(const std::string& line) {
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    char buf[64];
    if (cmd == "create") {
        int x, y, cx, cy;
        in >> x >> y >> cx >> cy;
        HWND h = WinCreateWindow(HWND_DESKTOP, "InPeer", "peer", WS_VISIBLE, SHORT(x), SHORT(y),
                                 SHORT(cx), SHORT(cy), 0, HWND_TOP, 1, nullptr, nullptr);
        snprintf(buf, sizeof buf, "hwnd %lx", (unsigned long)h);
        Answer(buf);
    } else if (cmd == "active") {
        snprintf(buf, sizeof buf, "active %lx",
                 (unsigned long)WinQueryActiveWindow(HWND_DESKTOP, FALSE));
        Answer(buf);
    } else if (cmd == "setactive") {
        unsigned long h;
        in >> std::hex >> h;
        Answer(WinSetActiveWindow(HWND_DESKTOP, HWND(h)) ? "ok" : "failed");
    } else if (cmd == "color") {
        long idx;
        in >> idx;
        snprintf(buf, sizeof buf, "color %06lx",
                 (unsigned long)WinQuerySysColor(HWND_DESKTOP, LONG(idx), 0));
        Answer(buf);
    } else if (cmd == "got") {
        unsigned long h, msg;
        in >> std::hex >> h >> msg;
        Answer("got " + std::to_string(counts[{HWND(h), ULONG(msg)}]));
    } else if (cmd == "hook") {
        Answer(WinSetHook(hab, 0, HK_INPUT, AsPfn(CountHook), 0) ? "ok" : "failed");
    } else if (cmd == "hooked") {
        Answer("hooked " + std::to_string(hooked));
    } else {
        Answer("error " + cmd);
    }
}

} // namespace

int main() {
    return pmtest::PeerMain(
        hab, hmq, [] { return WinRegisterClass(hab, "InPeer", PeerProc, 0, 4) != 0; }, Run);
}
