// The window list's refresh benchmark. Builds the walk benchmark's desktop
// of about 1000 windows on a private Xvfb (half foreign windows of a plain X
// client, half pm windows of two other pm processes, nested three deep),
// then times RefreshList filling the main dialog's list box with every
// window (window texts, the whole tree) against `xwininfo -root -tree` on
// the same display, and prints the ratio. Exit status 1 above 2.0.
// Usage: refresh_bench [ROUNDS [WINDOWS]] (15 rounds, 1000 windows).
#include "app/globals.h"
#include "app/mainbox.h"
#include "app/options.h"
#include "app/winlist.h"
#include "desktop.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace bench;

// A dialog with the main window's list box.
const DLGTITEM benchItems[] = {
    {WC_FRAME, "Parlanizer", WS_VISIBLE, 10, 10, 290, 108, DLG_MAIN,
     FCF_TITLEBAR | FCF_SYSMENU | FCF_BORDER, nullptr},
    {WC_LISTBOX, nullptr, WS_VISIBLE | WS_TABSTOP, 3, 3, 284, 90, ID_LISTBOX, 0, nullptr},
};
const DLGTEMPLATE benchTemplate = {2, benchItems};

} // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? atoi(argv[1]) : 15;
    int size = SizeArg(argc, argv, 2);
    if (rounds < 1 || !size) {
        fprintf(stderr, "usage: refresh_bench [ROUNDS [WINDOWS (1000 or more)]]\n");
        return 2;
    }
    Desktop desktop;
    if (!desktop.Start("refresh_bench", size))
        return 1;

    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 100);
    DosSemSet((HSEM)&delaySemaphore);
    DefaultOptions(&Options);
    Options.listMode = 21;
    appliedOptions = Options;
    hwndMain = WinCreateDlg(HWND_DESKTOP, HWND_DESKTOP, WinDefDlgProc, &benchTemplate, nullptr);
    if (!hwndMain) {
        fprintf(stderr, "refresh_bench: no dialog\n");
        return 1;
    }
    HWND list = WinWindowFromID(hwndMain, ID_LISTBOX);
    RefreshList(hwndMain, 0, 1);

    std::vector<double> refreshes, tops, xwins;
    for (int i = 0; i < rounds; ++i) {
        Options.listMode = 21;
        auto start = Clock::now();
        RefreshList(hwndMain, 0, 1);
        refreshes.push_back(MsSince(start));
        Options.listMode = 23;
        start = Clock::now();
        RefreshList(hwndMain, 0, 1);
        tops.push_back(MsSince(start));
        xwins.push_back(TimeProcess({"xwininfo", "-root", "-tree"}));
    }
    Options.listMode = 21;
    RefreshList(hwndMain, 0, 1);
    SHORT entries = SHORT(SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, 0, 0)));
    double r = Median(refreshes), t = Median(tops), xw = Median(xwins);
    printf("list entries (window texts, whole tree): %d\n", entries);
    printf("refresh, whole tree (median of %d):     %.2f ms\n", rounds, r);
    printf("refresh, top-level windows:             %.2f ms\n", t);
    printf("xwininfo -root -tree (process):         %.2f ms\n", xw);
    printf("ratio refresh / xwininfo: %.2f\n", r / xw);

    WinDestroyWindow(hwndMain);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return r / xw <= 2.0 ? 0 : 1;
}
