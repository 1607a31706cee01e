// A walk of one kind, repeated, for strace, perf and ltrace to look at
// alone (scale_bench mixes them all in one process).
//   walk_probe serve [WINDOWS]   starts the benchmark desktop, prints the
//                                lines `DISPLAY=...` and `XDG_RUNTIME_DIR=...`
//                                and keeps it up until its stdin closes;
//   walk_probe KIND [REPEATS]    with those set: REPEATS (10) walks of KIND,
//                                floor (bench/floor.h), snapshot (the tree
//                                read by an enumeration, no question asked)
//                                or walk (scale_bench's walk), and their
//                                median in ms on stderr.
// The difference of a run of REPEATS and one of 1 is what the walks cost.
#include "desktop.h"
#include "floor.h"
#include "pm/pm.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

using namespace bench;

int Walk(HWND parent) {
    int n = 0;
    HENUM e = WinBeginEnumWindows(parent);
    if (!e)
        return 0;
    while (HWND h = WinGetNextWindow(e)) {
        WinLockWindow(h, FALSE);
        char cls[100];
        WinQueryClassName(h, sizeof cls, cls);
        char text[101];
        WNDPARAMS wp{};
        wp.fsStatus = WPM_TEXT;
        wp.cchText = 100;
        wp.pszText = text;
        text[0] = '\0';
        WinSendMsg(h, WM_QUERYWINDOWPARAMS, &wp, 0);
        WinQueryWindowULong(h, QWL_STYLE);
        SWP swp;
        WinQueryWindowPos(h, &swp);
        n += 1 + Walk(h);
    }
    WinEndEnumWindows(e);
    return n;
}

void ReadSnapshot() {
    HENUM e = WinBeginEnumWindows(HWND_DESKTOP);
    if (!e)
        return;
    if (HWND h = WinGetNextWindow(e)) {
        WinLockWindow(h, FALSE);
        if (HENUM below = WinBeginEnumWindows(h))
            WinEndEnumWindows(below);
    }
    WinEndEnumWindows(e);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: walk_probe serve [WINDOWS] | walk_probe floor|snapshot|walk "
                        "[REPEATS]\n");
        return 2;
    }
    if (strcmp(argv[1], "serve") == 0) {
        int size = SizeArg(argc, argv, 2);
        if (!size)
            return 2;
        Desktop desktop;
        if (!desktop.Start("walk_probe", size))
            return 1;
        printf("DISPLAY=%s\nXDG_RUNTIME_DIR=%s\n", getenv("DISPLAY"), getenv("XDG_RUNTIME_DIR"));
        fflush(stdout);
        char ch;
        while (read(0, &ch, 1) > 0) {
        }
        return 0;
    }
    int repeats = argc > 2 ? std::max(1, atoi(argv[2])) : 10;
    std::string kind = argv[1];
    std::vector<double> ms;
    if (kind == "floor") {
        for (int i = 0; i < repeats; ++i) {
            FloorCount fc;
            double t = 0;
            if (!FloorWalk(fc, t))
                return 1;
            ms.push_back(t);
        }
    } else if (kind == "snapshot" || kind == "walk") {
        HAB hab = WinInitialize(0);
        HMQ hmq = WinCreateMsgQueue(hab, 0);
        for (int i = 0; i < repeats; ++i) {
            auto t = Clock::now();
            if (kind == "walk")
                Walk(HWND_DESKTOP);
            else
                ReadSnapshot();
            ms.push_back(MsSince(t));
        }
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
    } else {
        fprintf(stderr, "walk_probe: no walk %s\n", argv[1]);
        return 2;
    }
    fprintf(stderr, "%s: median %.2f ms of %d\n", kind.c_str(), Median(ms), repeats);
    return 0;
}
