// Shared pieces of the list box tests: a box on the host and where its
// items lie, found with the drawing library as the box lays itself out.
#pragma once

#include "ctltest.h"

#include "gpi/look/listbox.h"

#include <string>
#include <vector>

namespace ctltest {

constexpr USHORT kListId = 12;

inline SHORT Ret(MRESULT r) {
    return SHORT(SHORT1FROMMR(r));
}

class ListTest : public CtlTest {
  protected:
    HWND MakeList(ULONG style = 0, int cx = 200, int cy = 150) {
        list = Control(WC_LISTBOX, style | WS_TABSTOP, 20, 20, cx, cy, kListId);
        return list;
    }
    SHORT Add(const std::string& text, SHORT where = LIT_END) {
        return Ret(
            WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(USHORT(where)), MPFROMP(text.c_str())));
    }
    void AddNumbered(int n, const char* prefix = "item ") {
        for (int i = 0; i < n; ++i)
            Add(prefix + std::to_string(i));
    }
    std::string Text(SHORT i, USHORT max = 100) {
        char buf[256] = "?";
        SHORT n = Ret(WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(USHORT(i), max), buf));
        return std::string(buf, size_t(std::max<SHORT>(n, 0)));
    }
    std::vector<std::string> Texts() {
        std::vector<std::string> v;
        SHORT n = Ret(WinSendMsg(list, LM_QUERYITEMCOUNT, 0, 0));
        for (SHORT i = 0; i < n; ++i)
            v.push_back(Text(i));
        return v;
    }
    SHORT Selection(SHORT after = LIT_FIRST) {
        return Ret(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(USHORT(after)), 0));
    }
    std::vector<SHORT> Selections() {
        std::vector<SHORT> v;
        for (SHORT i = Selection(); i != LIT_NONE; i = Selection(i))
            v.push_back(i);
        return v;
    }
    SHORT Top() { return Ret(WinSendMsg(list, LM_QUERYTOPINDEX, 0, 0)); }
    pm::look::ListBoxLayout Lay() {
        SWP swp{};
        WinQueryWindowPos(list, &swp);
        const pm::look::Font& f = pm::look::Font::System();
        return pm::look::LayoutListBox(pm::look::Rect{0, 0, swp.cx, swp.cy}, true, f,
                                       pm::look::SystemMetrics(f));
    }
    // The middle of item i's row, with the present top index.
    pm::look::Point ItemPoint(int i) {
        pm::look::Rect r = pm::look::ListBoxItemRect(Lay(), Top(), i);
        return {r.x + r.cx / 2, r.y + r.cy / 2};
    }
    bool ClickItem(int i) {
        pm::look::Point p = ItemPoint(i);
        return ClickIn(list, p.x, p.y);
    }
    HWND Bar() { return WinQueryWindow(list, QW_TOP, FALSE); }
    SHORT BarPos() { return Ret(WinSendMsg(Bar(), SBM_QUERYPOS, 0, 0)); }
    SHORT BarLast() { return SHORT(LONGFROMMR(WinSendMsg(Bar(), SBM_QUERYRANGE, 0, 0)) >> 16); }
    HWND list = 0;
};

} // namespace ctltest
