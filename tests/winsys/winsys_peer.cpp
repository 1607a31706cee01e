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
//   churn P             -> "ok": from now on, every millisecond, a
//                          top-level window "churn N" with two children
//                          and a child "churn kid N" of P come, and those
//                          of the tick before go
//   calm                -> "calm N": the churn stops after N rounds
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

// The churn: what its last round made, and how many rounds it had.
HWND churnParent = 0, churnTop = 0, churnKid = 0, churnTimer = 0;
unsigned long churnRounds = 0;

void ChurnRound() {
    if (churnTop)
        WinDestroyWindow(churnTop);
    if (churnKid)
        WinDestroyWindow(churnKid);
    std::string n = std::to_string(++churnRounds);
    churnTop =
        WinCreateWindow(HWND_DESKTOP, "PeerClient", ("churn " + n).c_str(), WS_VISIBLE,
                        SHORT(20 + churnRounds % 50), 20, 60, 40, 0, HWND_TOP, 1, nullptr, nullptr);
    for (USHORT id = 1; id <= 2; ++id)
        WinCreateWindow(churnTop, "PeerClient", ("churn child " + n).c_str(), WS_VISIBLE, 2, 2, 10,
                        10, 0, HWND_TOP, id, nullptr, nullptr);
    churnKid = WinCreateWindow(churnParent, "PeerClient", ("churn kid " + n).c_str(), WS_VISIBLE, 1,
                               1, 10, 10, 0, HWND_TOP, 99, nullptr, nullptr);
}

MRESULT ChurnProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_TIMER) {
        ChurnRound();
        return nullptr;
    }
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
    } else if (cmd == "churn") {
        unsigned long parent;
        in >> std::hex >> parent;
        churnParent = HWND(parent);
        if (!churnTimer)
            churnTimer = WinCreateWindow(HWND_OBJECT, "PeerChurn", "", 0, 0, 0, 0, 0, 0, HWND_TOP,
                                         1, nullptr, nullptr);
        ChurnRound();
        pmtest::PeerAnswer(WinStartTimer(hab, churnTimer, 1, 1) ? "ok" : "failed");
    } else if (cmd == "calm") {
        WinStopTimer(hab, churnTimer, 1);
        pmtest::PeerAnswer("calm " + std::to_string(churnRounds));
    } else {
        pmtest::PeerAnswer("error " + cmd);
    }
}

} // namespace

int main() {
    return pmtest::PeerMain(
        hab, hmq,
        [] {
            return WinRegisterClass(hab, "PeerClient", ClientProc, 0, 4) &&
                   WinRegisterClass(hab, "PeerChurn", ChurnProc, 0, 0);
        },
        Run);
}
