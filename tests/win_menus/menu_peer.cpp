// A pm program with menus of its own, for the menu tests. Commands, one a
// line on stdin, each answered with one line on stdout:
//   make   -> "menu H SUB PID": a drop-down with the items 10 "~Open",
//             11 "Small ~Font", a separator and 12 "~More" whose submenu
//             SUB holds 121 "Deep ~One"
//   text ID -> "text T": the item's text, asked in this process
//   ping   -> "pong"
#include "peer.h"
#include "pm/pm.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

HAB hab;
HMQ hmq;
HWND menu, sub;

void Answer(const std::string& s) {
    pmtest::PeerAnswer(s);
}

void Add(HWND m, USHORT id, USHORT style, HWND s, const char* text) {
    MENUITEM mi{MIT_END, style, 0, id, s, 0};
    WinSendMsg(m, MM_INSERTITEM, &mi, MPFROMP(text));
}

void Run(const std::string& line) {
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    char buf[128];
    if (cmd == "make") {
        menu = WinCreateWindow(HWND_DESKTOP, WC_MENU, "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr,
                               nullptr);
        sub = WinCreateWindow(HWND_DESKTOP, WC_MENU, "", 0, 0, 0, 0, 0, menu, HWND_TOP, 12, nullptr,
                              nullptr);
        Add(sub, 121, MIS_TEXT, 0, "Deep ~One");
        Add(menu, 10, MIS_TEXT, 0, "~Open");
        Add(menu, 11, MIS_TEXT, 0, "Small ~Font");
        Add(menu, 0xFFFF, MIS_SEPARATOR, 0, nullptr);
        Add(menu, 12, MIS_TEXT, sub, "~More");
        snprintf(buf, sizeof buf, "menu %lx %lx %ld", (unsigned long)menu, (unsigned long)sub,
                 (long)getpid());
        Answer(buf);
    } else if (cmd == "text") {
        unsigned id;
        in >> id;
        char t[100] = "";
        WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(id, sizeof t), t);
        Answer(std::string("text ") + t);
    } else {
        Answer("error " + cmd);
    }
}

} // namespace

int main() {
    return pmtest::PeerMain(
        hab, hmq, [] { return true; }, Run);
}
