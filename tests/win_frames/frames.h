// Shared pieces of the frame tests: a fixture with a client class that
// records its messages, helpers to read frames, real input through XTEST
// (xdotool) and a pm process with frames of its own (frames_peer).
#pragma once

#include "wininfo.h"
#include "wintest.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace framestest {

using namespace wintest;

inline std::vector<int> Rect4(const SWP& s) {
    return {s.x, s.y, s.cx, s.cy};
}

// The ids of the children of a window.
inline std::set<USHORT> ChildIds(HWND parent) {
    std::set<USHORT> ids;
    HENUM e = WinBeginEnumWindows(parent);
    while (HWND w = WinGetNextWindow(e)) {
        WinLockWindow(w, FALSE);
        ids.insert(WinQueryWindowUShort(w, QWS_ID));
    }
    WinEndEnumWindows(e);
    return ids;
}

// The windows of a class among the children of a window.
inline std::vector<HWND> ChildrenOfClass(HWND parent, const std::string& cls) {
    std::vector<HWND> out;
    HENUM e = WinBeginEnumWindows(parent);
    while (HWND w = WinGetNextWindow(e)) {
        WinLockWindow(w, FALSE);
        if (ClassOf(w) == cls)
            out.push_back(w);
    }
    WinEndEnumWindows(e);
    return out;
}

class FrameTest : public WinTest {
  protected:
    void SetUp() override {
        WinTest::SetUp();
        ASSERT_TRUE(WinRegisterClass(hab, "Client", RecordProc, 0, 8));
    }
    HWND Std(ULONG fcf, const char* title = "Frame", HWND* client = nullptr, int x = 100,
             int y = 150, int cx = 300, int cy = 200) {
        HWND c = 0;
        HWND f = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "Client", title, 0, 0, 0, &c);
        if (f)
            WinSetWindowPos(f, HWND_TOP, SHORT(x), SHORT(y), SHORT(cx), SHORT(cy),
                            SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
        if (client)
            *client = c;
        return f;
    }
    LONG Sv(SHORT i) { return WinQuerySysValue(HWND_DESKTOP, i); }
    // A desktop point in pm coordinates to X's, for xdotool.
    std::string XY(LONG y) { return std::to_string(Sv(SV_CYSCREEN) - 1 - y); }
    bool MoveTo(LONG x, LONG y) { return Xdo({"mousemove", std::to_string(x), XY(y)}); }
};

// A pm process of its own (frames_peer).
class FramePeer : public LinePeer {
  public:
    FramePeer() : LinePeer("frames_peer") {}
    HWND Std(ULONG fcf, const std::string& title, int x, int y, int cx, int cy) {
        std::string a =
            Ask("std " + Hex(fcf) + " " + title + " " + std::to_string(x) + " " +
                std::to_string(y) + " " + std::to_string(cx) + " " + std::to_string(cy));
        unsigned long h = 0;
        return sscanf(a.c_str(), "hwnd %lx", &h) == 1 ? HWND(h) : 0;
    }
};

constexpr ULONG kStd = FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_MAXBUTTON | FCF_SIZEBORDER;

} // namespace framestest
