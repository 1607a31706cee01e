// Shared pieces of the menu tests: a fixture with a queue and a recording
// owner window, and short forms of the menu messages.
#pragma once

#include "input.h"

#include <string>

namespace menutest {

using namespace inputtest;

inline SHORT Insert(HWND menu, SHORT pos, USHORT id, USHORT style, USHORT attr = 0, HWND sub = 0,
                    const char* text = nullptr) {
    MENUITEM mi{pos, style, attr, id, sub, 0};
    return SHORT(SHORT1FROMMR(WinSendMsg(menu, MM_INSERTITEM, &mi, MPFROMP(text))));
}

inline std::string ItemText(HWND menu, USHORT id, USHORT max = 100) {
    char buf[256] = "?";
    USHORT n = SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(id, max), buf));
    return std::string(buf, n);
}

inline USHORT Short(MRESULT r) {
    return SHORT1FROMMR(r);
}

class MenuTest : public InputTest {
  protected:
    // A drop-down menu (hidden, a top-level window) owned by owner.
    HWND MakeDropDown(HWND owner, USHORT id = 0) {
        return WinCreateWindow(HWND_DESKTOP, WC_MENU, "", 0, 0, 0, 0, 0, owner, HWND_TOP, id,
                               nullptr, nullptr);
    }
    HWND MakeBar(HWND host, int x, int y, int cx, int cy) {
        return WinCreateWindow(host, WC_MENU, "", WS_VISIBLE | MS_ACTIONBAR, SHORT(x), SHORT(y),
                               SHORT(cx), SHORT(cy), host, HWND_TOP, 0x8005, nullptr, nullptr);
    }
};

} // namespace menutest
