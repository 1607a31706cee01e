// A pm process with standard frames whose clients share one class, for the
// main window's jump to the next window of a class:
//     class_frames CLASS TITLE...
// makes one frame a title (the first one topmost), prints "ready" and the
// frame handles on one line, and serves its loop until stdin closes.
#include "peer.h"
#include "pm/pm.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    if (!hmq)
        return 1;
    WinRegisterClass(hab, argv[1], WinDefWindowProc, CS_SIZEREDRAW, 0);
    std::vector<HWND> frames;
    // The last one first, so that the first title ends up on top.
    for (int i = argc - 1; i >= 2; --i) {
        ULONG fcf = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX;
        HWND client = 0;
        HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, argv[1], argv[i], 0, 0, 0, &client);
        if (!frame)
            return 1;
        WinSetWindowPos(frame, HWND_TOP, SHORT(400 + 30 * i), SHORT(200 + 20 * i), 300, 200,
                        SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER);
        frames.insert(frames.begin(), frame);
    }
    pmtest::QuitWhenInputEnds(hmq);
    std::string line = "ready";
    for (HWND f : frames) {
        char h[16];
        snprintf(h, sizeof h, " 0x%lX", (unsigned long)f);
        line += h;
    }
    printf("%s\n", line.c_str());
    fflush(stdout);
    return pmtest::ServeUntilQuit(hab, hmq);
}
