// Says which of the libraries that pm loads at their first use are loaded:
// at the start, after a walk of the desktop, after a painted frame.
#include "pm/pm.h"

#include <chrono>
#include <cstdio>
#include <dlfcn.h>
#include <string>

namespace {

std::string Loaded() {
    std::string out;
    for (const char* soname :
         {"libcairo.so.2", "libfontconfig.so.1", "libasound.so.2", "libdbus-1.so.3"}) {
        if (void* h = dlopen(soname, RTLD_LAZY | RTLD_NOLOAD)) {
            dlclose(h);
            out += std::string(" ") + soname;
        }
    }
    return out;
}

int Walk(HWND parent) {
    int n = 0;
    HENUM e = WinBeginEnumWindows(parent);
    while (HWND h = e ? WinGetNextWindow(e) : 0) {
        char text[64];
        WinQueryWindowText(h, sizeof text, text);
        n += 1 + Walk(h);
    }
    if (e)
        WinEndEnumWindows(e);
    return n;
}

} // namespace

int main() {
    printf("start:%s\n", Loaded().c_str());
    HAB hab = WinInitialize(0);
    int windows = Walk(HWND_DESKTOP);
    printf("walked %d:%s\n", windows, Loaded().c_str());
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    ULONG flags = FCF_TITLEBAR | FCF_SIZEBORDER;
    HWND client = 0;
    HWND frame =
        WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, nullptr, "Painted", 0, 0, 0, &client);
    // Until the frame has painted (cairo is there), at most ten seconds.
    WinStartTimer(hab, frame, 1, 10);
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    QMSG qmsg;
    while (Loaded().find("cairo") == std::string::npos && std::chrono::steady_clock::now() < end &&
           WinGetMsg(hab, &qmsg, 0, 0, 0))
        WinDispatchMsg(hab, &qmsg);
    printf("painted:%s\n", Loaded().c_str());
    WinDestroyWindow(frame);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return frame ? 0 : 1;
}
