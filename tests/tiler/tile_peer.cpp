// A pm program with frames for the tiler to arrange. Commands, one a line
// on stdin, each answered with one line (handles in hex):
//   frames N PREFIX [FCF]  -> "hwnd H1 ... HN": N visible frames titled
//                             PREFIX1 ... PREFIXN, the first topmost; FCF
//                             (hex) replaces title bar, system menu,
//                             sizing border and min/max buttons
//   children H N PREFIX    -> "hwnd ...": the same inside H's client
//   surrogate TITLE        -> "hwnd H": a hidden frame whose client is of
//                             class PRL_SURROGATE_CLASS
//   hidden TITLE           -> "hwnd H": a hidden frame titled TITLE (which
//                             may be empty)
//   minimize|maximize|restore|hide|show|activate|top H -> "ok"
//   ping                   -> "pong"
#include "peer.h"
#include "pm/pm.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

HAB hab;

using pmtest::Hex;

MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CLOSE)
        return nullptr; // the peer ends with its input
    if (msg == WM_PAINT) {
        RECTL r;
        HPS ps = WinBeginPaint(hwnd, 0, &r);
        WinFillRect(ps, &r, CLR_PALEGRAY);
        WinEndPaint(ps);
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

std::string Frames(HWND parent, int n, const std::string& prefix, ULONG fcf, PCSZ cls) {
    std::vector<HWND> made(size_t(n), 0);
    // The last one first, so that the first ends up on top.
    for (int i = n - 1; i >= 0; --i) {
        ULONG flags = fcf;
        HWND client = 0;
        std::string title = prefix + std::to_string(i + 1);
        HWND f = WinCreateStdWindow(parent, 0, &flags, cls, title.c_str(), 0, 0, 0, &client);
        if (!f)
            return "failed";
        WinSetWindowPos(f, HWND_TOP, SHORT(20 + 7 * (i % 40)), SHORT(100 + 5 * (i % 40)), 300, 200,
                        SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER);
        made[size_t(i)] = f;
    }
    std::string out = "hwnd";
    for (HWND f : made)
        out += " " + Hex(f);
    return out;
}

std::string Run(const std::string& line) {
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    const ULONG standard = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX;
    if (cmd == "frames") {
        int n = 0;
        std::string prefix, fcf;
        in >> n >> prefix >> fcf;
        return Frames(HWND_DESKTOP, n, prefix,
                      fcf.empty() ? standard : std::stoul(fcf, nullptr, 16), "TilePeerClient");
    }
    if (cmd == "children") {
        unsigned long h = 0;
        int n = 0;
        std::string prefix;
        in >> std::hex >> h >> std::dec >> n >> prefix;
        HWND client = WinWindowFromID(HWND(h), FID_CLIENT);
        return client ? Frames(client, n, prefix, FCF_TITLEBAR | FCF_SIZEBORDER, "TilePeerClient")
                      : "failed";
    }
    if (cmd == "surrogate" || cmd == "hidden") {
        std::string title;
        std::getline(in >> std::ws, title);
        PCSZ cls = cmd == "surrogate" ? "PRL_SURROGATE_CLASS" : "TilePeerClient";
        ULONG flags = standard;
        HWND client = 0;
        HWND f = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, cls, title.c_str(), 0, 0, 0, &client);
        if (f)
            WinSetWindowPos(f, HWND_TOP, 200, 200, 300, 200, SWP_MOVE | SWP_SIZE);
        return f ? "hwnd " + Hex(f) : "failed";
    }
    unsigned long h = 0;
    in >> std::hex >> h;
    HWND w = HWND(h);
    USHORT fs = cmd == "minimize"   ? SWP_MINIMIZE
                : cmd == "maximize" ? SWP_MAXIMIZE
                : cmd == "restore"  ? SWP_RESTORE
                : cmd == "hide"     ? SWP_HIDE
                : cmd == "show"     ? SWP_SHOW
                : cmd == "activate" ? SWP_ACTIVATE | SWP_ZORDER
                : cmd == "top"      ? SWP_ZORDER
                                    : 0;
    if (!fs)
        return "unknown";
    return WinSetWindowPos(w, HWND_TOP, 0, 0, 0, 0, fs) ? "ok" : "failed";
}

} // namespace

int main() {
    hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    if (!hmq)
        return 1;
    WinRegisterClass(hab, "TilePeerClient", ClientProc, CS_SIZEREDRAW, 0);
    WinRegisterClass(hab, "PRL_SURROGATE_CLASS", ClientProc, CS_SIZEREDRAW, 0);
    return pmtest::RunPeerLoop(hab, hmq,
                               [](const std::string& line) { pmtest::PeerAnswer(Run(line)); });
}
