// A pm program for the window tests: it owns windows in a process of its own
// and obeys commands, one a line on stdin, answering one line on stdout.
//   create PARENT CLASS TITLE X Y CX CY   -> "hwnd H" (PARENT 0 = desktop)
//   vetohide 0|1        WM_ADJUSTWINDOWPOS removes SWP_HIDE
//   send H MSG MP1      -> "result R"
//   sendloop H N        N sends of WM_USER+1 to H -> "sum S"
//   hang MS             stops serving messages for MS milliseconds -> "woke"
//   word H INDEX        -> "word V" (WinQueryWindowUShort)
//   log H               -> "log M1 M2 ..." (messages H received)
//   ping                -> "pong"
//   settext H TEXT      WinSetWindowText (TEXT - for none) -> "ok"
//   subclass H          H's text queries are answered "sub:" and its text -> "ok"
//   unsubclass H        back to the procedure before -> "ok"
//   destroy H           -> "ok" or "failed"
// Messages: WM_USER+1 returns mp1 + 1; WM_USER+2 sends WM_USER+1 with 41 to
// the window mp1 and returns the answer.
#include "peer.h"
#include "pm/pm.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

HAB hab;
HMQ hmq;
bool vetoHide = false;
std::map<HWND, std::vector<ULONG>> logs;

MRESULT PeerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    logs[hwnd].push_back(msg);
    switch (msg) {
    case WM_ADJUSTWINDOWPOS:
        if (vetoHide)
            static_cast<PSWP>(mp1)->fs &= ~SWP_HIDE;
        return 0;
    case WM_USER + 1: return MRFROMLONG(LONGFROMMP(mp1) + 1);
    case WM_USER + 2: return WinSendMsg(HWNDFROMMP(mp1), WM_USER + 1, MPFROMLONG(41), 0);
    case WM_CLOSE: return 0; // stays
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

std::map<HWND, PFNWP> beforeSubclass;

MRESULT SubclassProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    logs[hwnd].push_back(msg);
    PFNWP before = beforeSubclass[hwnd];
    if (msg == WM_QUERYWINDOWPARAMS) {
        auto* wp = static_cast<WNDPARAMS*>(mp1);
        char own[200] = "";
        WNDPARAMS q{};
        q.fsStatus = WPM_TEXT;
        q.cchText = sizeof own - 1;
        q.pszText = own;
        before(hwnd, WM_QUERYWINDOWPARAMS, &q, nullptr);
        std::string text = std::string("sub:") + own;
        if (wp && (wp->fsStatus & WPM_TEXT) && wp->pszText) {
            size_t n = std::min<size_t>(text.size(), wp->cchText);
            memcpy(wp->pszText, text.data(), n);
            wp->pszText[n] = '\0';
            wp->cchText = USHORT(n);
        }
        return MRFROMSHORT(TRUE);
    }
    return before(hwnd, msg, mp1, mp2);
}

void Answer(const std::string& s) {
    pmtest::PeerAnswer(s);
}

void Run(const std::string& line) {
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    if (cmd == "create") {
        unsigned long parent;
        std::string cls, title;
        int x, y, cx, cy;
        in >> std::hex >> parent >> std::dec >> cls >> title >> x >> y >> cx >> cy;
        if (title == "-")
            title.clear();
        PCSZ c = cls == "frame" ? WC_FRAME : cls.c_str();
        HWND h = WinCreateWindow(parent ? HWND(parent) : HWND_DESKTOP, c, title.c_str(), WS_VISIBLE,
                                 SHORT(x), SHORT(y), SHORT(cx), SHORT(cy), 0, HWND_TOP, 7, nullptr,
                                 nullptr);
        if (cls == "frame")
            WinSubclassWindow(h, PeerProc);
        char buf[64];
        snprintf(buf, sizeof buf, "hwnd %lx", (unsigned long)h);
        Answer(buf);
    } else if (cmd == "vetohide") {
        int v;
        in >> v;
        vetoHide = v != 0;
        Answer("ok");
    } else if (cmd == "send") {
        unsigned long h, msg, mp1;
        in >> std::hex >> h >> msg >> mp1;
        MRESULT r = WinSendMsg(HWND(h), ULONG(msg), MPFROMLONG(mp1), 0);
        Answer("result " + std::to_string(LONGFROMMR(r)));
    } else if (cmd == "sendloop") {
        unsigned long h;
        int n;
        in >> std::hex >> h >> std::dec >> n;
        unsigned long sum = 0;
        for (int i = 0; i < n; ++i)
            sum += LONGFROMMR(WinSendMsg(HWND(h), WM_USER + 1, MPFROMLONG(i), 0));
        Answer("sum " + std::to_string(sum));
    } else if (cmd == "hang") {
        int ms;
        in >> ms;
        Answer("hanging");
        usleep(useconds_t(ms) * 1000);
        Answer("woke");
    } else if (cmd == "word") {
        unsigned long h;
        int index;
        in >> std::hex >> h >> std::dec >> index;
        Answer("word " + std::to_string(WinQueryWindowUShort(HWND(h), SHORT(index))));
    } else if (cmd == "log") {
        unsigned long h;
        in >> std::hex >> h;
        std::string s = "log";
        for (ULONG m : logs[HWND(h)])
            s += " " + std::to_string(m);
        Answer(s);
    } else if (cmd == "settext") {
        unsigned long h;
        std::string text;
        in >> std::hex >> h >> text;
        if (text == "-")
            text.clear();
        Answer(WinSetWindowText(HWND(h), text.c_str()) ? "ok" : "failed");
    } else if (cmd == "subclass") {
        unsigned long h;
        in >> std::hex >> h;
        beforeSubclass[HWND(h)] = WinSubclassWindow(HWND(h), SubclassProc);
        Answer(beforeSubclass[HWND(h)] ? "ok" : "failed");
    } else if (cmd == "unsubclass") {
        unsigned long h;
        in >> std::hex >> h;
        Answer(WinSubclassWindow(HWND(h), beforeSubclass[HWND(h)]) ? "ok" : "failed");
    } else if (cmd == "destroy") {
        unsigned long h;
        in >> std::hex >> h;
        Answer(WinDestroyWindow(HWND(h)) ? "ok" : "failed");
    } else {
        Answer("error " + cmd);
    }
}

} // namespace

int main() {
    return pmtest::PeerMain(
        hab, hmq,
        [] {
            return WinRegisterClass(hab, "Peer", PeerProc, 0, 4) &&
                   WinRegisterClass(hab, "Plain", WinDefWindowProc, 0, 4);
        },
        Run);
}
