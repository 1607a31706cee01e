// The desktop walk benchmark. Builds a desktop of about 1000 windows on a
// private Xvfb (half of them foreign windows of a plain X client, half pm
// windows of two other pm processes, nested three deep), then times a full
// walk that reads class, text (WM_QUERYWINDOWPARAMS), style and rectangle
// of every window against `xwininfo -root -tree`, and prints the ratio.
// WALK_BENCH_NO_TEXT=1 leaves out the text queries, to see what they cost.
// Usage: walk_bench [ROUNDS [WINDOWS]] (15 rounds, 1000 windows).
#include "desktop.h"
#include "pm/pm.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace bench;

struct WalkCount {
    int windows = 0;
    int pmTexts = 0;
    long textBytes = 0;
};

void Walk(HWND parent, WalkCount& count) {
    HENUM e = WinBeginEnumWindows(parent);
    if (!e)
        return;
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
        if (!getenv("WALK_BENCH_NO_TEXT"))
            WinSendMsg(h, WM_QUERYWINDOWPARAMS, &wp, 0);
        ULONG style = WinQueryWindowULong(h, QWL_STYLE);
        RECTL r;
        WinQueryWindowRect(h, &r);
        SWP swp;
        WinQueryWindowPos(h, &swp);
        ++count.windows;
        count.textBytes += long(strlen(text)) + long(style & 1) + r.xRight * 0;
        if (cls[0] == '#' || strcmp(cls, "BenchClient") == 0)
            ++count.pmTexts;
        Walk(h, count);
    }
    WinEndEnumWindows(e);
}

} // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? atoi(argv[1]) : 15;
    int size = SizeArg(argc, argv, 2);
    if (rounds < 1 || !size) {
        fprintf(stderr, "usage: walk_bench [ROUNDS [WINDOWS (1000 or more)]]\n");
        return 2;
    }
    Desktop desktop;
    if (!desktop.Start("walk_bench", size))
        return 1;

    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    WalkCount warm;
    Walk(HWND_DESKTOP, warm);

    std::vector<double> walks, xwins, pmwins;
    WalkCount count;
    for (int i = 0; i < rounds; ++i) {
        count = WalkCount{};
        auto start = Clock::now();
        Walk(HWND_DESKTOP, count);
        walks.push_back(MsSince(start));
        xwins.push_back(TimeProcess({"xwininfo", "-root", "-tree"}));
        pmwins.push_back(TimeProcess({Dir() + "/pmwin", "tree"}));
    }
    double w = Median(walks), xw = Median(xwins), pw = Median(pmwins);
    printf("windows walked: %d (pm windows answering text queries: %d)\n", count.windows,
           count.pmTexts);
    printf("walk (in process, median of %d): %.2f ms\n", rounds, w);
    printf("xwininfo -root -tree (process):  %.2f ms\n", xw);
    printf("pmwin tree (process):            %.2f ms\n", pw);
    printf("ratio walk / xwininfo: %.2f\n", w / xw);
    printf("ratio pmwin tree / xwininfo: %.2f\n", pw / xw);

    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return w / xw <= 2.0 ? 0 : 1;
}
