// Shared pieces of the button and static tests: a top-level host window
// that owns the controls and records every message with its parameters,
// controls placed in it, real input through XTEST (xdotool) and the
// pixels the controls show.
#pragma once

#include "input.h"
#include "shots.h"

#include <map>
#include <string>
#include <vector>

namespace ctltest {

using namespace inputtest;

inline std::vector<Got> ControlsOf(HWND owner, USHORT code) {
    std::vector<Got> out;
    for (const Got& g : GotOf(owner, WM_CONTROL))
        if (SHORT2FROMMP(MPFROMLONG(g.mp1)) == code)
            out.push_back(g);
    return out;
}

// A control whose messages are recorded (in Gots) before its own procedure
// gets them.
inline std::map<HWND, PFNWP>& Watched() {
    static std::map<HWND, PFNWP> procs;
    return procs;
}
inline MRESULT WatchProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    PFNWP next = nullptr;
    {
        std::lock_guard<std::mutex> g(LogMutex());
        Gots().push_back({hwnd, msg, LONGFROMMP(mp1), LONGFROMMP(mp2)});
        next = Watched()[hwnd];
    }
    return next ? next(hwnd, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}
inline void Watch(HWND hwnd) {
    PFNWP old = WinSubclassWindow(hwnd, WatchProc);
    std::lock_guard<std::mutex> g(LogMutex());
    Watched()[hwnd] = old;
}

class CtlTest : public InputTest {
  protected:
    void SetUp() override {
        InputTest::SetUp();
        host = MakeIn(60, 60, 480, 360);
        ASSERT_NE(host, 0u);
        ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, host));
        ASSERT_TRUE(PumpUntil([&] { return WinQueryFocus(HWND_DESKTOP, FALSE) == host; }));
    }
    // A control in the host, owned by it, below the earlier ones (dialog
    // order).
    HWND Ctl(PCSZ cls, const char* text, ULONG style, int x, int y, int cx, int cy, USHORT id,
             HWND parent = 0) {
        return WinCreateWindow(parent ? parent : host, cls, text, WS_VISIBLE | style, SHORT(x),
                               SHORT(y), SHORT(cx), SHORT(cy), host, HWND_BOTTOM, id, nullptr,
                               nullptr);
    }
    HWND MakeButton(const char* text, ULONG style, USHORT id, int x = 20, int y = 20, int cx = 120,
                    int cy = 30) {
        return Ctl(WC_BUTTON, text, style, x, y, cx, cy, id);
    }
    // Everything queued before now has been handled.
    bool Settle() {
        static ULONG cookie = 0x5E771E;
        ULONG c = ++cookie;
        WinPostMsg(host, WM_USER + 9, MPFROMLONG(c), 0);
        return PumpUntil([&] {
            for (const Got& g : GotOf(host, WM_USER + 9))
                if (g.mp1 == c)
                    return true;
            return false;
        });
    }
    POINTL Middle(HWND hwnd) {
        SWP s{};
        WinQueryWindowPos(hwnd, &s);
        POINTL p{s.cx / 2, s.cy / 2};
        WinMapWindowPoints(hwnd, HWND_DESKTOP, &p, 1);
        return p;
    }
    bool ClickOn(HWND hwnd) {
        POINTL p = Middle(hwnd);
        return MoveTo(int(p.x), int(p.y)) && Xdo({"click", "1"});
    }
    bool Key(const char* k) { return Xdo({"key", k}); }
    // Pumps until the window shows what pred wants.
    bool ShowsUntil(HWND hwnd, const std::function<bool(const Shot&)>& pred) {
        return PumpUntil([&] {
            Shot s = Shot::Of(hwnd);
            return s.Ok() && pred(s);
        });
    }
    USHORT Check(HWND b) { return SHORT1FROMMR(WinSendMsg(b, BM_QUERYCHECK, nullptr, nullptr)); }
    HWND host = 0;
};

} // namespace ctltest
