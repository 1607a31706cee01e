// pmwin: the inspector of the desktop as pm sees it.
//   pmwin tree   one window a line, indented two blanks per level, topmost
//                first: handle class id style pid x y cx cy visible|hidden "text"
#include "pm/pm.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string Quote(const char* s) {
    std::string out = "\"";
    for (; *s; ++s) {
        if (*s == '"' || *s == '\\')
            out += '\\';
        out += *s;
    }
    return out + "\"";
}

void PrintTree(HWND parent, int depth) {
    HENUM e = WinBeginEnumWindows(parent);
    if (!e)
        return;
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
        ULONG style = WinQueryWindowULong(h, QWL_STYLE);
        USHORT id = WinQueryWindowUShort(h, QWS_ID);
        printf("%*s0x%04X:%04X %s 0x%04X 0x%08lX %lu %d %d %d %d %s %s\n", depth * 2, "",
               unsigned(h >> 16), unsigned(h & 0xFFFF), cls[0] ? cls : "-", unsigned(id),
               (unsigned long)style, (unsigned long)pid, swp.x, swp.y, swp.cx, swp.cy,
               (style & WS_VISIBLE) ? "visible" : "hidden", Quote(text).c_str());
        PrintTree(h, depth + 1);
    }
    WinEndEnumWindows(e);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || strcmp(argv[1], "tree") != 0) {
        fprintf(stderr, "usage: pmwin tree\n");
        return 2;
    }
    HAB hab = WinInitialize(0);
    if (!WinIsWindow(hab, HWND_DESKTOP)) {
        fprintf(stderr, "pmwin: cannot open the display\n");
        return 1;
    }
    PrintTree(HWND_DESKTOP, 0);
    WinTerminate(hab);
    return 0;
}
