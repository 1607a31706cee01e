// Shared pieces of the input tests: a window class that records every
// message with its parameters, real input through xdotool (XTEST), and a
// pm process of its own (input_peer).
#pragma once

#include "../win_core/wintest.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace inputtest {

using namespace wintest;

// A hook procedure as WinSetHook takes it.
inline PFN AsPfn(PFNINPUTHOOK f) {
    return reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(f));
}

struct Got {
    HWND hwnd;
    ULONG msg;
    ULONG mp1, mp2;
};

inline std::vector<Got>& Gots() {
    static std::vector<Got> v;
    return v;
}

inline MRESULT InputProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    {
        std::lock_guard<std::mutex> g(LogMutex());
        Gots().push_back({hwnd, msg, LONGFROMMP(mp1), LONGFROMMP(mp2)});
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

inline std::vector<Got> GotOf(HWND hwnd, ULONG msg) {
    std::lock_guard<std::mutex> g(LogMutex());
    std::vector<Got> out;
    for (const Got& m : Gots())
        if (m.hwnd == hwnd && m.msg == msg)
            out.push_back(m);
    return out;
}

// Real input through the XTEST extension.
inline bool Xdo(std::vector<std::string> args, std::string* out = nullptr) {
    args.insert(args.begin(), "xdotool");
    return RunCommand(args, out) == 0;
}

class InputTest : public WinTest {
  protected:
    void SetUp() override {
        WinTest::SetUp();
        {
            std::lock_guard<std::mutex> g(LogMutex());
            Gots().clear();
        }
        ASSERT_TRUE(WinRegisterClass(hab, "In", InputProc, 0, 8));
    }
    HWND MakeIn(int x, int y, int cx, int cy) {
        return WinCreateWindow(HWND_DESKTOP, "In", "in", WS_VISIBLE, SHORT(x), SHORT(y), SHORT(cx),
                               SHORT(cy), 0, HWND_TOP, 1, nullptr, nullptr);
    }
    // Moves the pointer to a desktop point in pm coordinates.
    bool MoveTo(int x, int y) {
        LONG h = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
        return Xdo({"mousemove", std::to_string(x), std::to_string(h - 1 - y)});
    }
};

class InPeer : public LinePeer {
  public:
    InPeer() : LinePeer("input_peer") {}
};

} // namespace inputtest
