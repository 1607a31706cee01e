// The program's window walk benchmark. On a private Xvfb it builds the same
// desktop as walk_bench (about 1000 windows: half foreign windows of a plain
// X client, half pm windows of two other pm processes, nested three deep),
// then times a full EnumWindowTree whose callback reads every window's text
// with QueryWindowTextAny (as the window list fills itself), against
// `xwininfo -root -tree` on the same display, and prints the ratio.
// Usage: winsys_bench [ROUNDS [WINDOWS]] (15 rounds, 1000 windows). Exit code 1 when the desktop
// could not be built or the walk missed windows.
#include "desktop.h"
#include "winsys.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace bench;

struct Tally {
    int windows = 0;
    int withText = 0;
    long textBytes = 0;
};

USHORT CountText(HWND hwnd, SHORT, PVOID context) {
    Tally* t = static_cast<Tally*>(context);
    char text[101];
    USHORT n = QueryWindowTextAny(hwnd, 100, text);
    ++t->windows;
    if (n) {
        ++t->withText;
        t->textBytes += n;
    }
    return 1;
}

USHORT CountOnly(HWND, SHORT, PVOID context) {
    ++static_cast<Tally*>(context)->windows;
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    int size = SizeArg(argc, argv, 2);
    if (!size) {
        fprintf(stderr, "usage: winsys_bench [ROUNDS [WINDOWS (1000 or more)]]\n");
        return 2;
    }
    Desktop desktop;
    if (!desktop.Start("winsys_bench", size))
        return 1;

    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    Tally warm;
    EnumWindowTree(HWND_DESKTOP, HWND_DESKTOP, CountText, &warm);

    std::vector<double> walks, bare, xwins;
    Tally tally;
    for (int i = 0; i < rounds; ++i) {
        tally = Tally{};
        auto start = Clock::now();
        EnumWindowTree(HWND_DESKTOP, HWND_DESKTOP, CountText, &tally);
        walks.push_back(MsSince(start));
        Tally counted;
        start = Clock::now();
        EnumWindowTree(HWND_DESKTOP, HWND_DESKTOP, CountOnly, &counted);
        bare.push_back(MsSince(start));
        xwins.push_back(TimeProcess({"xwininfo", "-root", "-tree"}));
    }
    double w = Median(walks), b = Median(bare), xw = Median(xwins);
    printf("windows walked: %d (with a text: %d, %ld characters)\n", tally.windows, tally.withText,
           tally.textBytes);
    printf("EnumWindowTree + QueryWindowTextAny (median of %d): %.2f ms\n", rounds, w);
    printf("EnumWindowTree alone (median of %d):                %.2f ms\n", rounds, b);
    printf("xwininfo -root -tree (process, median of %d):   %.2f ms\n", rounds, xw);
    printf("ratio walk / xwininfo: %.2f\n", w / xw);

    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    // 50 foreign and 50 pm top-level windows, each with 9 descendants.
    return tally.windows >= 1000 && tally.withText >= 1000 ? 0 : 1;
}
