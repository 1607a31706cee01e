// pmwin: the inspector of the desktop as pm sees it.
//   pmwin tree   one window a line, indented two blanks per level, topmost
//                first: handle class id style pid x y cx cy visible|hidden "text"
#include "pm/pm.h"
#include "treeline.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The whole tree goes to `out`, written at the end in one go: no write
// per line while the walk waits for the server. False when the windows of
// parent cannot be enumerated (of the desktop: there is no display).
bool PrintTree(HWND parent, int depth, std::string& out) {
    HENUM e = WinBeginEnumWindows(parent);
    if (!e)
        return false;
    while (HWND h = WinGetNextWindow(e)) {
        WinLockWindow(h, FALSE);
        char cls[256] = "";
        WinQueryClassName(h, sizeof cls, cls);
        char text[1024] = "";
        WinQueryWindowText(h, sizeof text, text);
        SWP swp{};
        WinQueryWindowPos(h, &swp);
        PID pid = 0;
        TID tid = 0;
        WinQueryWindowProcess(h, &pid, &tid);
        TREELINE l{};
        l.depth = depth;
        l.hwnd = h;
        l.cls = cls;
        l.id = WinQueryWindowUShort(h, QWS_ID);
        l.style = WinQueryWindowULong(h, QWL_STYLE);
        l.pid = pid;
        l.x = swp.x;
        l.y = swp.y;
        l.cx = swp.cx;
        l.cy = swp.cy;
        l.text = text;
        AppendTreeLine(out, l);
        PrintTree(h, depth + 1, out);
    }
    WinEndEnumWindows(e);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || strcmp(argv[1], "tree") != 0) {
        fprintf(stderr, "usage: pmwin tree\n");
        return 2;
    }
    HAB hab = WinInitialize(0);
    std::string out;
    // All of the tree is printed: read in one go, not the first level and
    // then the rest when the walk goes below it.
    PmSetEnumScope(ENS_TREE, nullptr);
    bool shown = PrintTree(HWND_DESKTOP, 0, out);
    WinTerminate(hab);
    if (!shown) {
        fprintf(stderr, "pmwin: cannot open the display\n");
        return 1;
    }
    if (fwrite(out.data(), 1, out.size(), stdout) != out.size() || fflush(stdout) != 0) {
        fprintf(stderr, "pmwin: cannot write the tree: %s\n", strerror(errno));
        return 1;
    }
    return 0;
}
