// Shared pieces of the control tests: a host window that owns the
// controls and records what they tell it, real input at points of a
// control given in its own pixels (top left origin, as the look lays it
// out), and a pm process of its own (ctl_list_peer).
#pragma once

#include "input.h"
#include "pm/pmctl.h"

#include <functional>
#include <string>
#include <vector>

namespace ctltest {

using namespace inputtest;

// What the host answers to WM_VSCROLL / WM_HSCROLL; null: nothing.
inline std::function<void(HWND host, ULONG msg, MPARAM mp1, MPARAM mp2)>& OnScroll() {
    static std::function<void(HWND, ULONG, MPARAM, MPARAM)> f;
    return f;
}

inline MRESULT HostProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    MRESULT r = InputProc(hwnd, msg, mp1, mp2);
    if ((msg == WM_VSCROLL || msg == WM_HSCROLL) && OnScroll())
        OnScroll()(hwnd, msg, mp1, mp2);
    return r;
}

struct Scroll {
    ULONG msg;
    USHORT id;
    SHORT pos;
    USHORT cmd;
    bool operator==(const Scroll&) const = default;
};

inline std::ostream& operator<<(std::ostream& o, const Scroll& s) {
    return o << (s.msg == WM_VSCROLL ? "V" : "H") << "(id " << s.id << ", pos " << s.pos << ", cmd "
             << s.cmd << ")";
}

struct Notice {
    USHORT id;
    USHORT code;
    HWND from;
    bool operator==(const Notice&) const = default;
};

inline std::ostream& operator<<(std::ostream& o, const Notice& n) {
    return o << "(id " << n.id << ", code " << n.code << ")";
}

class CtlTest : public InputTest {
  protected:
    void SetUp() override {
        InputTest::SetUp();
        OnScroll() = nullptr;
        ASSERT_TRUE(WinRegisterClass(hab, "Host", HostProc, 0, 8));
        host = WinCreateWindow(HWND_DESKTOP, "Host", "host", WS_VISIBLE, 50, 100, 500, 400, 0,
                               HWND_TOP, 1, nullptr, nullptr);
        ASSERT_TRUE(host);
        ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, host));
        ASSERT_TRUE(PumpUntil([&] { return WinQueryFocus(HWND_DESKTOP, FALSE) == host; }));
    }
    void TearDown() override {
        OnScroll() = nullptr;
        InputTest::TearDown();
    }
    HWND Control(PCSZ cls, ULONG style, int x, int y, int cx, int cy, USHORT id,
                 PVOID ctlData = nullptr) {
        return WinCreateWindow(host, cls, "", style | WS_VISIBLE, SHORT(x), SHORT(y), SHORT(cx),
                               SHORT(cy), host, HWND_TOP, id, ctlData, nullptr);
    }
    // A point of a window given in its pixels, in desktop coordinates.
    POINTL Desk(HWND hwnd, int px, int py) {
        SWP swp{};
        WinQueryWindowPos(hwnd, &swp);
        POINTL p{px, swp.cy - 1 - py};
        WinMapWindowPoints(hwnd, HWND_DESKTOP, &p, 1);
        return p;
    }
    bool MoveIn(HWND hwnd, int px, int py) {
        POINTL p = Desk(hwnd, px, py);
        return MoveTo(int(p.x), int(p.y));
    }
    bool ClickIn(HWND hwnd, int px, int py) { return MoveIn(hwnd, px, py) && Xdo({"click", "1"}); }
    bool Key(const std::string& k) { return Xdo({"key", k}); }
    // Everything queued for the host before now has been handled.
    bool Settle() {
        static ULONG cookie = 0;
        ULONG c = ++cookie;
        WinPostMsg(host, WM_USER + 7, MPFROMLONG(c), 0);
        return PumpUntil([&] {
            for (const Got& g : GotOf(host, WM_USER + 7))
                if (g.mp1 == c)
                    return true;
            return false;
        });
    }
    // Serves the queue for a while: to show that something does not happen.
    void PumpFor(std::chrono::milliseconds d) {
        PumpUntil([] { return false; }, d);
    }
    std::vector<Scroll> Scrolls() {
        std::vector<Scroll> v;
        std::lock_guard<std::mutex> g(LogMutex());
        for (const Got& m : Gots())
            if (m.hwnd == host && (m.msg == WM_VSCROLL || m.msg == WM_HSCROLL))
                v.push_back({m.msg, USHORT(m.mp1), SHORT(m.mp2 & 0xFFFF), USHORT(m.mp2 >> 16)});
        return v;
    }
    std::vector<Notice> Notices(USHORT id) {
        std::vector<Notice> v;
        std::lock_guard<std::mutex> g(LogMutex());
        for (const Got& m : Gots())
            if (m.hwnd == host && m.msg == WM_CONTROL && USHORT(m.mp1) == id)
                v.push_back({USHORT(m.mp1), USHORT(m.mp1 >> 16), HWND(m.mp2)});
        return v;
    }
    // The key presses (not releases, not shift keys alone) that reached
    // the host.
    size_t KeysAtHost() {
        size_t n = 0;
        for (const Got& g : GotOf(host, WM_CHAR)) {
            USHORT vk = USHORT(g.mp2 >> 16);
            bool shiftKey = (g.mp1 & KC_VIRTUALKEY) && vk >= VK_SHIFT && vk <= VK_ALTGRAF;
            n += !(g.mp1 & KC_KEYUP) && !shiftKey;
        }
        return n;
    }
    size_t CountOf(USHORT id, USHORT code) {
        size_t n = 0;
        for (const Notice& x : Notices(id))
            n += x.code == code;
        return n;
    }
    void ClearLog() {
        std::lock_guard<std::mutex> g(LogMutex());
        Gots().clear();
    }
    HWND host = 0;
};

class CtlPeer : public LinePeer {
  public:
    CtlPeer() : LinePeer("ctl_list_peer") {}
};

} // namespace ctltest
