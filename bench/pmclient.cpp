// A pm program for the walk benchmark: TOPS top-level windows, each with
// three children with two children each, all with texts; prints "ready"
// and serves its message loop until its stdin closes. A second argument
// "sizeable" gives the frames sizing borders (the tiling benchmark).
#include "pm/pm.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

int main(int argc, char** argv) {
    int tops = argc > 1 ? atoi(argv[1]) : 25;
    ULONG style = WS_VISIBLE | (argc > 2 && std::string(argv[2]) == "sizeable" ? FS_SIZEBORDER : 0);
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    if (!hmq)
        return 1;
    WinRegisterClass(hab, "BenchClient", WinDefWindowProc, 0, 4);
    for (int t = 0; t < tops; ++t) {
        std::string title = "pm " + std::to_string(getpid()) + " " + std::to_string(t);
        HWND top = WinCreateWindow(HWND_DESKTOP, WC_FRAME, title.c_str(), style, SHORT(300 + t * 6),
                                   SHORT(100 + t * 4), 220, 160, 0, HWND_TOP, 1, nullptr, nullptr);
        for (int k = 0; k < 3; ++k) {
            HWND kid = WinCreateWindow(top, "BenchClient", ("child " + std::to_string(k)).c_str(),
                                       WS_VISIBLE, SHORT(5 + k * 70), 5, 65, 120, 0, HWND_TOP,
                                       USHORT(10 + k), nullptr, nullptr);
            for (int g = 0; g < 2; ++g)
                WinCreateWindow(kid, WC_STATIC, ("grandchild " + std::to_string(g)).c_str(),
                                WS_VISIBLE, 2, SHORT(2 + g * 50), 40, 40, 0, HWND_TOP,
                                USHORT(100 + g), nullptr, nullptr);
        }
    }
    std::thread([hmq] {
        char buf[64];
        while (read(0, buf, sizeof buf) > 0) {
        }
        WinPostQueueMsg(hmq, WM_QUIT, 0, 0);
    }).detach();
    printf("ready\n");
    fflush(stdout);
    QMSG q;
    while (WinGetMsg(hab, &q, 0, 0, 0))
        WinDispatchMsg(hab, &q);
    WinDestroyMsgQueue(hmq);
    return 0;
}
