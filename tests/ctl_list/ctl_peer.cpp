// A pm program for the control tests, in a process of its own. Commands,
// one a line on stdin, each answered with one line on stdout:
//   style H OR ANDNOT  -> "style S" (sets QWL_STYLE to (S | OR) & ~ANDNOT,
//                         all hexadecimal, and answers the new style)
//   send H MSG MP1 MP2 -> "result R" (WinSendMsg, all hexadecimal)
//   ping               -> "pong"
#include "peer.h"
#include "pm/pm.h"

#include <cstdio>
#include <sstream>
#include <string>

namespace {

void Run(const std::string& line) {
    std::istringstream in(line);
    std::string cmd;
    in >> cmd >> std::hex;
    char buf[64];
    if (cmd == "style") {
        unsigned long h = 0, on = 0, off = 0;
        in >> h >> on >> off;
        ULONG s = WinQueryWindowULong(HWND(h), QWL_STYLE);
        WinSetWindowULong(HWND(h), QWL_STYLE, (s | ULONG(on)) & ~ULONG(off));
        snprintf(buf, sizeof buf, "style %lx",
                 (unsigned long)WinQueryWindowULong(HWND(h), QWL_STYLE));
        pmtest::PeerAnswer(buf);
    } else if (cmd == "send") {
        unsigned long h = 0, msg = 0, mp1 = 0, mp2 = 0;
        in >> h >> msg >> mp1 >> mp2;
        MRESULT r = WinSendMsg(HWND(h), ULONG(msg), MPFROMLONG(mp1), MPFROMLONG(mp2));
        snprintf(buf, sizeof buf, "result %lx", (unsigned long)LONGFROMMR(r));
        pmtest::PeerAnswer(buf);
    } else {
        pmtest::PeerAnswer("error");
    }
}

} // namespace

int main() {
    HAB hab;
    HMQ hmq;
    return pmtest::PeerMain(
        hab, hmq, [] { return true; }, Run);
}
