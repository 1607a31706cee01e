// A pm program with an entry field, in a process of its own, for the
// clipboard tests. Commands, one a line on stdin, each answered with one
// line on stdout:
//   set TEXT   -> "ok" (the field's text; the rest of the line)
//   copy A B   -> "copied 1|0" (selects [A, B) and sends EM_COPY)
//   paste      -> "text T" (selects all, sends EM_PASTE, answers the text)
//   text       -> "text T"
#include "peer.h"
#include "pm/pm.h"

#include <sstream>
#include <string>

namespace {

HWND field = 0;

std::string Text() {
    char buf[256] = "";
    WinQueryWindowText(field, sizeof buf, buf);
    return buf;
}

void Run(const std::string& line) {
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    if (cmd == "set") {
        std::string rest = line.size() > 4 ? line.substr(4) : std::string();
        WinSetWindowText(field, rest.c_str());
        pmtest::PeerAnswer("ok");
    } else if (cmd == "copy") {
        int a = 0, b = 0;
        in >> a >> b;
        WinSendMsg(field, EM_SETSEL, MPFROM2SHORT(a, b), 0);
        bool ok = SHORT1FROMMR(WinSendMsg(field, EM_COPY, 0, 0)) != 0;
        pmtest::PeerAnswer(ok ? "copied 1" : "copied 0");
    } else if (cmd == "paste") {
        WinSendMsg(field, EM_SETSEL, MPFROM2SHORT(0, 0x7FFF), 0);
        WinSendMsg(field, EM_PASTE, 0, 0);
        pmtest::PeerAnswer("text " + Text());
    } else if (cmd == "text") {
        pmtest::PeerAnswer("text " + Text());
    } else {
        pmtest::PeerAnswer("error");
    }
}

} // namespace

int main() {
    HAB hab;
    HMQ hmq;
    return pmtest::PeerMain(
        hab, hmq,
        [] {
            field = WinCreateWindow(HWND_DESKTOP, WC_ENTRYFIELD, "", WS_VISIBLE | ES_MARGIN, 10, 10,
                                    200, 24, 0, HWND_TOP, 1, nullptr, nullptr);
            return field != 0;
        },
        Run);
}
