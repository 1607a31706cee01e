// A pm program that keeps its display busy: two queue threads paint and
// rename their windows and send to each other on every timer tick, a thread
// without a queue posts, asks for texts, shows and hides a window by its
// style and repaints the desktop. It says "running" once both
// windows have painted and "quit" when its message loop has ended; it then
// returns 0, as a program does after WM_QUIT.
#include "pm/pm.h"

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

namespace {

constexpr ULONG kPoke = WM_USER + 1;
std::atomic<HWND> first{0}, second{0};
std::atomic<int> painted{0};
std::atomic<bool> announced{false};

MRESULT BusyProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_PAINT: {
        RECTL r;
        HPS hps = WinBeginPaint(hwnd, 0, &r);
        WinFillRect(hps, &r, CLR_BLUE);
        POINTL at{5, 5};
        GpiCharStringAt(hps, &at, 4, "busy");
        WinEndPaint(hps);
        if (++painted >= 2 && !announced.exchange(true)) {
            printf("running\n");
            fflush(stdout);
        }
        return 0;
    }
    case WM_TIMER: {
        static thread_local int n = 0;
        WinSetWindowText(hwnd, std::to_string(++n).c_str());
        WinInvalidateRect(hwnd, nullptr, FALSE);
        HWND other = hwnd == first ? second.load() : first.load();
        WinSendMsg(other, kPoke, MPFROMLONG(n), 0);
        return 0;
    }
    case kPoke: {
        CHAR text[16];
        WinQueryWindowText(hwnd, sizeof text, text);
        return MRFROMLONG(LONGFROMMP(mp1) + 1);
    }
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

HWND MakeWindow(HAB hab, SHORT x) {
    HWND w = WinCreateWindow(HWND_DESKTOP, "BusyClient", "busy", WS_VISIBLE, x, 10, 120, 60, 0,
                             HWND_TOP, 1, nullptr, nullptr);
    WinStartTimer(hab, w, 1, 5);
    return w;
}

int Loop(HAB hab) {
    QMSG q;
    while (WinGetMsg(hab, &q, 0, 0, 0))
        WinDispatchMsg(hab, &q);
    return 0;
}

} // namespace

int main() {
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    if (!WinRegisterClass(hab, "BusyClient", BusyProc, 0, 0))
        return 2;
    first = MakeWindow(hab, 10);
    std::thread other([] {
        HAB h = WinInitialize(0);
        HMQ q = WinCreateMsgQueue(h, 0);
        second = MakeWindow(h, 200);
        Loop(h);
        WinDestroyWindow(second);
        WinDestroyMsgQueue(q);
        WinTerminate(h);
    });
    std::atomic<bool> done{false};
    std::thread poster([&done] {
        while (!done) {
            CHAR text[16];
            WinPostMsg(first, kPoke, 0, 0);
            WinQueryWindowText(second, sizeof text, text);
            WinQueryWindowTextLength(first);
            // A window shown and hidden by its style, the desktop repainted.
            ULONG style = WinQueryWindowULong(second, QWL_STYLE);
            WinSetWindowULong(second, QWL_STYLE, style ^ WS_VISIBLE);
            WinInvalidateRect(HWND_DESKTOP, nullptr, FALSE);
            std::this_thread::yield();
        }
    });
    Loop(hab);
    done = true;
    poster.join();
    other.join();
    WinDestroyWindow(first);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    printf("quit\n");
    fflush(stdout);
    return 0;
}
