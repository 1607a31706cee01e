// Runs the picture window code in a process of its own:
//   bitmap_peer read PATH   prints "code N" (ReadBitmapFile) and the size
//                           of the bitmap read, then ends
//   bitmap_peer show PATH   prints "window" or "none" (CreateBitmapWindow);
//                           with a window it runs its message loop until
//                           it is killed
#include "hidemode/bitmap.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    if (!hmq)
        return 3;
    std::string path = argv[2];
    std::vector<char> text(path.begin(), path.end());
    text.push_back('\0');
    if (!std::strcmp(argv[1], "read")) {
        HDC hdc = 0;
        HPS hps = 0;
        HBITMAP hbm = 0;
        USHORT rc = ReadBitmapFile(text.data(), 0, &hdc, &hps, &hbm);
        BITMAPINFOHEADER h{};
        if (rc == 0 && !GpiQueryBitmapParameters(hbm, &h))
            rc = 99;
        std::printf("code %u %ux%u \"%s\"\n", rc, h.cx, h.cy, text.data());
        if (rc == 0 && (!hdc || !hps || !hbm))
            std::printf("handles missing\n");
        if (rc != 0 && (hdc || hps || hbm))
            std::printf("handles left\n");
        ReleaseBitmap(&hdc, &hps, &hbm);
        std::fflush(stdout);
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
        return 0;
    }
    HWND hwnd = CreateBitmapWindow(text.data());
    // The windows of this process on the desktop: the picture window or none.
    int windows = 0;
    HENUM e = WinBeginEnumWindows(HWND_DESKTOP);
    while (HWND h = WinGetNextWindow(e)) {
        WinLockWindow(h, FALSE);
        PID pid = 0;
        TID tid = 0;
        if (WinQueryWindowProcess(h, &pid, &tid) && pid == PID(getpid()))
            ++windows;
    }
    WinEndEnumWindows(e);
    std::printf("%s %d\n", hwnd ? "window" : "none", windows);
    std::fflush(stdout);
    if (hwnd) {
        QMSG qmsg;
        while (WinGetMsg(hab, &qmsg, 0, 0, 0))
            WinDispatchMsg(hab, &qmsg);
    }
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}
