// Calls one entry point with an input too large for the memory the process
// may still use (its address space is limited just before the call) and
// prints what the call returned: "rc R err E" (E: WinGetLastError).
//   guard_child CASE     CASE: settext, createwindow, searchpath, charstring,
//                              msgbox
#include "pm/pm.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr size_t kBig = size_t(256) << 20;

// Leaves the process 64 MB of address space beyond what it uses now.
bool LimitAddressSpace() {
    FILE* f = fopen("/proc/self/statm", "r");
    if (!f)
        return false;
    unsigned long pages = 0;
    bool ok = fscanf(f, "%lu", &pages) == 1;
    fclose(f);
    if (!ok)
        return false;
    rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(64) << 20);
    rlimit r{limit, limit};
    return setrlimit(RLIMIT_AS, &r) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    std::string what = argv[1];
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    if (!WinRegisterClass(hab, "GuardClient", WinDefWindowProc, 0, 0))
        return 2;
    HWND hwnd = WinCreateWindow(HWND_DESKTOP, "GuardClient", "small", 0, 0, 0, 50, 50, 0, HWND_TOP,
                                1, nullptr, nullptr);
    HPS hps = WinGetPS(hwnd);
    if (!hwnd || !hps)
        return 2;
    // The text is as long as the limit leaves room for once, not twice.
    char* big = new char[kBig + 1];
    memset(big, 'a', kBig);
    big[kBig] = '\0';
    CHAR found[64];
    if (!LimitAddressSpace())
        return 2;

    long rc = -1;
    if (what == "settext")
        rc = WinSetWindowText(hwnd, big);
    else if (what == "createwindow")
        rc = long(WinCreateWindow(HWND_DESKTOP, "GuardClient", big, 0, 0, 0, 50, 50, 0, HWND_TOP, 2,
                                  nullptr, nullptr));
    else if (what == "searchpath")
        rc = DosSearchPath(0, big, "X", reinterpret_cast<PBYTE>(found), sizeof found);
    else if (what == "charstring") {
        POINTL at{0, 0};
        rc = GpiCharStringAt(hps, &at, LONG(kBig), big);
    } else if (what == "msgbox")
        rc = WinMessageBox(HWND_DESKTOP, 0, big, "Guard", 0, MB_OK);
    else
        return 2;
    printf("rc %ld err %lu\n", rc, static_cast<unsigned long>(WinGetLastError(hab) & 0xFFFF));
    fflush(stdout);
    WinReleasePS(hps);
    WinDestroyWindow(hwnd);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}
