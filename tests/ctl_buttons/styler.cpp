// Changes the style word of a window of another process, as a style editor
// does, and has it repainted: ctl_buttons_styler HWND STYLE (hexadecimal).
#include "pm/pm.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    HAB hab = WinInitialize(0);
    HWND hwnd = HWND(strtoul(argv[1], nullptr, 16));
    ULONG style = ULONG(strtoul(argv[2], nullptr, 16));
    bool ok = WinSetWindowULong(hwnd, QWL_STYLE, style) && WinInvalidateRect(hwnd, nullptr, FALSE);
    WinTerminate(hab);
    return ok ? 0 : 1;
}
