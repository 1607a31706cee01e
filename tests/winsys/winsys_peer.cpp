// A pm program whose windows and menus the window-system helpers reach from
// another process. Commands, one a line on stdin, each answered with one
// line on stdout (handles and selectors in hex, TEXT is the rest of the
// line):
//   frame TEXT          -> "hwnd H": a visible frame with title bar and
//                          system menu, titled TEXT
//   window P ID TEXT    -> "hwnd H": a visible child of P
//   destroy H           -> "ok" or "failed"
//   menu                -> "menu M SUB": a drop-down with 10 "~Open",
//                          11 "~Save" (checked), a separator and 12 "~More",
//                          whose submenu SUB holds 121 "Deep"
//   text M ID           -> "text T": the item's text, asked here
//   attr M ID           -> "attr A": the item's attributes, asked here
//   count M             -> "count N"
//   holds SEL           -> "holds N" (the segment's size) or "no"
//   ping                -> "pong"
#include "peer.h"
#include "pm/pm.h"

#include <cstdio>
#include <sstream>
#include <string>

namespace {

HAB hab;
HMQ hmq;

using pmtest::Hex;

MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CLOSE)
        return nullptr; // the peer ends with its input, not with a close
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

std::string Rest(std::istringstream& in) {
    std::string s;
    std::getline(in >> std::ws, s);
    return s;
}

void Add(HWND m, USHORT id, USHORT style, USHORT attr, HWND sub, const char* text) {
    MENUITEM mi{MIT_END, style, attr, id, sub, 0};
    WinSendMsg(m, MM_INSERTITEM, &mi, MPFROMP(text));
}

void Run(const std::string& line) {
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    if (cmd == "frame") {
        std::string title = Rest(in);
        ULONG fcf = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER;
        HWND client = 0;
        HWND f = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &fcf, "PeerClient", title.c_str(), 0,
                                    0, 0, &client);
        WinSetWindowPos(f, HWND_TOP, 50, 50, 300, 200, SWP_MOVE | SWP_SIZE | SWP_SHOW);
        pmtest::PeerAnswer("hwnd " + Hex(f));
    } else if (cmd == "window") {
        unsigned long parent;
        unsigned id;
        in >> std::hex >> parent >> std::dec >> id;
        std::string text = Rest(in);
        HWND h = WinCreateWindow(HWND(parent), "PeerClient", text.c_str(), WS_VISIBLE, 5, 5, 50, 30,
                                 0, HWND_TOP, USHORT(id), nullptr, nullptr);
        pmtest::PeerAnswer("hwnd " + Hex(h));
    } else if (cmd == "destroy") {
        unsigned long h;
        in >> std::hex >> h;
        pmtest::PeerAnswer(WinDestroyWindow(HWND(h)) ? "ok" : "failed");
    } else if (cmd == "menu") {
        HWND menu = WinCreateWindow(HWND_DESKTOP, WC_MENU, "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1,
                                    nullptr, nullptr);
        HWND sub = WinCreateWindow(HWND_DESKTOP, WC_MENU, "", 0, 0, 0, 0, 0, menu, HWND_TOP, 12,
                                   nullptr, nullptr);
        Add(sub, 121, MIS_TEXT, 0, 0, "Deep");
        Add(menu, 10, MIS_TEXT, 0, 0, "~Open");
        Add(menu, 11, MIS_TEXT, MIA_CHECKED, 0, "~Save");
        Add(menu, 0xFFFF, MIS_SEPARATOR, 0, 0, nullptr);
        Add(menu, 12, MIS_TEXT, 0, sub, "~More");
        pmtest::PeerAnswer("menu " + Hex(menu) + " " + Hex(sub));
    } else if (cmd == "text") {
        unsigned long m;
        unsigned id;
        in >> std::hex >> m >> std::dec >> id;
        char t[200] = "";
        WinSendMsg(HWND(m), MM_QUERYITEMTEXT, MPFROM2SHORT(id, sizeof t), t);
        pmtest::PeerAnswer(std::string("text ") + t);
    } else if (cmd == "attr") {
        unsigned long m;
        unsigned id;
        in >> std::hex >> m >> std::dec >> id;
        USHORT a = SHORT1FROMMR(
            WinSendMsg(HWND(m), MM_QUERYITEMATTR, MPFROM2SHORT(id, FALSE), MPFROMSHORT(0xFFFF)));
        pmtest::PeerAnswer("attr " + Hex(a));
    } else if (cmd == "count") {
        unsigned long m;
        in >> std::hex >> m;
        pmtest::PeerAnswer(
            "count " + std::to_string(SHORT1FROMMR(WinSendMsg(HWND(m), MM_QUERYITEMCOUNT, 0, 0))));
    } else if (cmd == "holds") {
        unsigned sel;
        in >> std::hex >> sel;
        ULONG size = 0;
        pmtest::PeerAnswer(DosSizeSeg(SEL(sel), &size) == NO_ERROR ? "holds " + std::to_string(size)
                                                                   : std::string("no"));
    } else {
        pmtest::PeerAnswer("error " + cmd);
    }
}

} // namespace

int main() {
    return pmtest::PeerMain(
        hab, hmq, [] { return WinRegisterClass(hab, "PeerClient", ClientProc, 0, 4) != 0; }, Run);
}
