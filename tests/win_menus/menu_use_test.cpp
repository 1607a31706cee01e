// Menus in use with real input: an action bar in a host window, its
// drop-downs opened and chosen with the keyboard and the mouse, and what
// the owner is told.
#include "menutest.h"
#include "screenshot.h"

#include "gpi/look/menu.h"

#include <cstring>
#include <set>

using namespace menutest;

namespace {

HWND theBar = 0;

// A host as a frame would be: F10 and Alt alone go to its action bar.
// What the host posts itself when it learns that the menu ended.
constexpr ULONG kAfterMenuEnd = WM_USER + 9;

MRESULT HostProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CHAR && PmMenuTranslateChar(theBar, mp1, mp2))
        return MRFROMSHORT(TRUE);
    if (msg == WM_MENUEND)
        WinPostMsg(hwnd, kAfterMenuEnd, 0, 0);
    return InputProc(hwnd, msg, mp1, mp2);
}

struct ItemDef {
    USHORT id;
    USHORT style, attr;
    const char* text;
};
const ItemDef kBar[] = {
    {1, MIS_TEXT, 0, "~File"}, {2, MIS_TEXT, 0, "~Edit"}, {3, MIS_TEXT, 0, "~Quit"}};
const ItemDef kFile[] = {{101, MIS_TEXT, 0, "~Open...\tCtrl+O"},
                         {102, MIS_TEXT, MIA_CHECKED, "~Save"},
                         {0xFFFF, MIS_SEPARATOR, 0, nullptr},
                         {103, MIS_TEXT, MIA_DISABLED, "~Print"}};
const ItemDef kEdit[] = {{201, MIS_TEXT, 0, "~Copy"},
                         {202, MIS_TEXT, 0, "~Paste"},
                         {203, MIS_TEXT, MIA_NODISMISS, "~Keep open"}};

std::vector<pm::look::MenuItem> LookItems(const ItemDef* s, size_t n) {
    std::vector<pm::look::MenuItem> v;
    for (size_t i = 0; i < n; ++i) {
        pm::look::MenuItem it;
        it.text = s[i].text ? s[i].text : "";
        it.separator = (s[i].style & MIS_SEPARATOR) != 0;
        v.push_back(it);
    }
    return v;
}

class MenuUse : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        ASSERT_TRUE(WinRegisterClass(hab, "MHost", HostProc, 0, 8));
        host = WinCreateWindow(HWND_DESKTOP, "MHost", "host", WS_VISIBLE, 50, 200, 400, 200, 0,
                               HWND_TOP, 1, nullptr, nullptr);
        ASSERT_TRUE(host);
        bar = MakeBar(host, 0, 200 - kBarHeight, 400, kBarHeight);
        theBar = bar;
        file = MakeDropDown(bar, 1);
        edit = MakeDropDown(bar, 2);
        ASSERT_TRUE(bar && file && edit);
        for (const ItemDef& s : kFile)
            Insert(file, MIT_END, s.id, s.style, s.attr, 0, s.text);
        for (const ItemDef& s : kEdit)
            Insert(edit, MIT_END, s.id, s.style, s.attr, 0, s.text);
        Insert(bar, MIT_END, 1, MIS_TEXT, 0, file, kBar[0].text);
        Insert(bar, MIT_END, 2, MIS_TEXT, 0, edit, kBar[1].text);
        Insert(bar, MIT_END, 3, MIS_TEXT, 0, 0, kBar[2].text);
        ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, host));
        ASSERT_TRUE(PumpUntil([&] { return WinQueryFocus(HWND_DESKTOP, FALSE) == host; }));
    }
    bool Key(const char* k) { return Xdo({"key", k}); }
    bool Selected(HWND m, USHORT id) { return Short(WinSendMsg(m, MM_QUERYSELITEMID, 0, 0)) == id; }
    std::vector<Got> Commands() { return GotOf(host, WM_COMMAND); }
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
    // An item of a shown menu as the menu lays it out, in desktop
    // coordinates.
    RECTL ItemRect(HWND m, const ItemDef* s, size_t n, size_t index, bool isBar) {
        const pm::look::Font& font = pm::look::Font::System();
        pm::look::Metrics met = pm::look::SystemMetrics(font);
        std::vector<pm::look::MenuItem> items = LookItems(s, n);
        SWP swp{};
        WinQueryWindowPos(m, &swp);
        pm::look::MenuLayout l = isBar ? pm::look::LayoutMenuBar(items, swp.cx, font, met)
                                       : pm::look::LayoutDropDown(items, font, met);
        const pm::look::Rect& r = l.items.at(index);
        POINTL p[2] = {{r.x, swp.cy - r.Bottom()}, {r.Right(), swp.cy - r.y}};
        WinMapWindowPoints(m, HWND_DESKTOP, p, 2);
        return RECTL{p[0].x, p[0].y, p[1].x, p[1].y};
    }
    POINTL ItemMiddle(HWND m, const ItemDef* s, size_t n, size_t index, bool isBar) {
        RECTL r = ItemRect(m, s, n, index, isBar);
        return POINTL{(r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2};
    }
    bool ClickAt(POINTL p) { return MoveTo(int(p.x), int(p.y)) && Xdo({"click", "1"}); }

    static constexpr int kBarHeight = 22;
    HWND host = 0, bar = 0, file = 0, edit = 0;
};

} // namespace

TEST_F(MenuUse, KeyboardF10RightDownEnterChoosesFromTheSecondDropDown) {
    ASSERT_TRUE(Key("F10"));
    ASSERT_TRUE(PumpUntil([&] { return WinQueryFocus(HWND_DESKTOP, FALSE) == bar; }));
    EXPECT_TRUE(Selected(bar, 1)) << "menu mode starts on the first item";
    ASSERT_TRUE(Key("Right"));
    ASSERT_TRUE(PumpUntil([&] { return Selected(bar, 2); }));
    EXPECT_FALSE(WinIsWindowVisible(edit));
    ASSERT_TRUE(Key("Down"));
    ASSERT_TRUE(PumpUntil([&] { return WinIsWindowVisible(edit) != 0; }));
    EXPECT_TRUE(Selected(edit, 201));
    SWP es{};
    WinQueryWindowPos(edit, &es);
    RECTL item = ItemRect(bar, kBar, 3, 1, true);
    EXPECT_EQ(es.y + es.cy, item.yBottom) << "the drop-down hangs below its item";
    EXPECT_EQ(es.x, item.xLeft);
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(PumpUntil([&] { return !Commands().empty(); }));
    Got c = Commands()[0];
    EXPECT_EQ(USHORT(c.mp1), 201);
    EXPECT_EQ(USHORT(c.mp2), CMDSRC_MENU);
    EXPECT_EQ(USHORT(c.mp2 >> 16), FALSE) << "not by the mouse";
    EXPECT_FALSE(WinIsWindowVisible(edit));
    EXPECT_FALSE(GotOf(host, WM_MENUEND).empty());
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), host) << "the focus goes back";
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Commands().size(), 1u);
}

TEST_F(MenuUse, MnemonicsOpenAndChoose) {
    ASSERT_TRUE(Key("F10"));
    ASSERT_TRUE(PumpUntil([&] { return WinQueryFocus(HWND_DESKTOP, FALSE) == bar; }));
    ASSERT_TRUE(Key("f"));
    ASSERT_TRUE(PumpUntil([&] { return WinIsWindowVisible(file) != 0; }));
    ASSERT_TRUE(Key("s"));
    ASSERT_TRUE(PumpUntil([&] { return !Commands().empty(); }));
    EXPECT_EQ(USHORT(Commands()[0].mp1), 102);
}

TEST_F(MenuUse, EscapeLeavesAndDisabledItemsAreNotChosen) {
    ASSERT_TRUE(Key("F10"));
    ASSERT_TRUE(PumpUntil([&] { return WinQueryFocus(HWND_DESKTOP, FALSE) == bar; }));
    ASSERT_TRUE(Key("Down"));
    ASSERT_TRUE(PumpUntil([&] { return WinIsWindowVisible(file) != 0; }));
    ASSERT_TRUE(Key("Up")); // past the separator to the disabled item
    ASSERT_TRUE(PumpUntil([&] { return Selected(file, 103); }));
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(Key("Escape"));
    ASSERT_TRUE(PumpUntil([&] { return !WinIsWindowVisible(file); }));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), bar) << "still in menu mode on the bar";
    ASSERT_TRUE(Key("Escape"));
    ASSERT_TRUE(PumpUntil([&] { return WinQueryFocus(HWND_DESKTOP, FALSE) == host; }));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Commands().empty());
    bool none = false;
    for (const Got& g : GotOf(host, WM_MENUSELECT))
        none = none || USHORT(g.mp1) == 0xFFFF;
    EXPECT_TRUE(none) << "leaving tells the owner that no item was chosen";
    std::vector<Got> ends = GotOf(host, WM_MENUEND);
    ASSERT_FALSE(ends.empty());
    EXPECT_EQ(HWND(ends.back().mp2), bar);
}

TEST_F(MenuUse, MouseClicksOpenTheDropDownAndChooseAnItem) {
    ASSERT_TRUE(ClickAt(ItemMiddle(bar, kBar, 3, 1, true)));
    ASSERT_TRUE(PumpUntil([&] { return WinIsWindowVisible(edit) != 0; }));
    EXPECT_FALSE(WinIsWindowVisible(file));
    // A no-dismiss item keeps the menu open.
    ASSERT_TRUE(ClickAt(ItemMiddle(edit, kEdit, 3, 2, false)));
    ASSERT_TRUE(PumpUntil([&] { return !Commands().empty(); }));
    EXPECT_EQ(USHORT(Commands()[0].mp1), 203);
    EXPECT_TRUE(WinIsWindowVisible(edit));
    ASSERT_TRUE(ClickAt(ItemMiddle(edit, kEdit, 3, 1, false)));
    ASSERT_TRUE(PumpUntil([&] { return Commands().size() == 2; }));
    Got c = Commands()[1];
    EXPECT_EQ(USHORT(c.mp1), 202);
    EXPECT_EQ(USHORT(c.mp2), CMDSRC_MENU);
    EXPECT_EQ(USHORT(c.mp2 >> 16), TRUE) << "by the mouse";
    EXPECT_FALSE(WinIsWindowVisible(edit));
    // A bar item without a drop-down is chosen at once.
    ASSERT_TRUE(ClickAt(ItemMiddle(bar, kBar, 3, 2, true)));
    ASSERT_TRUE(PumpUntil([&] { return Commands().size() == 3; }));
    EXPECT_EQ(USHORT(Commands()[2].mp1), 3);
}

TEST_F(MenuUse, AClickOutsideClosesTheMenu) {
    ASSERT_TRUE(ClickAt(ItemMiddle(bar, kBar, 3, 0, true)));
    ASSERT_TRUE(PumpUntil([&] { return WinIsWindowVisible(file) != 0; }));
    ASSERT_TRUE(ClickAt(POINTL{600, 50}));
    ASSERT_TRUE(PumpUntil([&] { return !WinIsWindowVisible(file); }));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP, FALSE), 0u);
}

TEST_F(MenuUse, AnOpenDropDownIsDrawn) {
    ASSERT_TRUE(Key("F10"));
    ASSERT_TRUE(PumpUntil([&] { return WinQueryFocus(HWND_DESKTOP, FALSE) == bar; }));
    ASSERT_TRUE(Key("Down"));
    ASSERT_TRUE(PumpUntil([&] { return WinIsWindowVisible(file) != 0; }));
    ASSERT_TRUE(Key("Down"));
    ASSERT_TRUE(PumpUntil([&] { return Selected(file, 102); }));
    SWP s{};
    WinQueryWindowPos(file, &s);
    LONG h = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    std::string png = TempDir() + "/dropdown.png";
    if (const char* keep = getenv("PM_MENU_SCREENSHOT"))
        png = keep;
    std::string xwd = TempDir() + "/screen.xwd";
    // The whole screen once painting has been done.
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(PumpUntil([&] {
        // Face, text, highlight, greyed text, lines: many colours, not a blank.
        return ScreenColours(xwd, s.x, h - s.y - s.cy, s.cx, s.cy) >= 4;
    }));
    ASSERT_TRUE(SaveScreenPng(xwd, png));
    std::string size;
    ASSERT_EQ(RunCommand({"stat", "-c", "%s", png}, &size), 0);
    EXPECT_GT(atol(size.c_str()), 1000);
}

TEST_F(MenuUse, StartAndEndMenuModeByMessage) {
    WinPostMsg(bar, MM_STARTMENUMODE, MPFROMSHORT(TRUE), MPFROMSHORT(FALSE));
    ASSERT_TRUE(PumpUntil([&] { return WinIsWindowVisible(file) != 0; }));
    EXPECT_TRUE(Selected(bar, 1));
    EXPECT_EQ(Short(WinSendMsg(bar, MM_QUERYSELITEMID, MPFROM2SHORT(0, TRUE), 0)), 101)
        << "the selection inside the open drop-down";
    WinSendMsg(bar, MM_ENDMENUMODE, MPFROMSHORT(TRUE), 0);
    EXPECT_FALSE(WinIsWindowVisible(file));
    ASSERT_TRUE(Settle());
    std::vector<Got> ends = GotOf(host, WM_MENUEND);
    ASSERT_FALSE(ends.empty());
    EXPECT_EQ(HWND(ends.back().mp2), bar);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(MenuUse, APopupMenuOpensOnItsItemAndIsChosenFrom) {
    HWND popup = MakeDropDown(0, 9);
    ASSERT_TRUE(popup);
    for (const ItemDef& s : kEdit)
        Insert(popup, MIT_END, s.id, s.style, 0, 0, s.text);
    ASSERT_TRUE(WinPopupMenu(HWND_DESKTOP, host, popup, 300, 120, 202,
                             PU_POSITIONONITEM | PU_SELECTITEM | PU_KEYBOARD | PU_MOUSEBUTTON1));
    ASSERT_TRUE(PumpUntil([&] { return WinIsWindowVisible(popup) != 0; }));
    EXPECT_TRUE(Selected(popup, 202));
    RECTL r = ItemRect(popup, kEdit, 3, 1, false);
    EXPECT_TRUE(r.xLeft <= 300 && 300 < r.xRight && r.yBottom <= 120 && 120 < r.yTop)
        << "the item lies under the point";
    ASSERT_TRUE(PumpUntil([&] { return WinQueryFocus(HWND_DESKTOP, FALSE) == popup; }));
    ASSERT_TRUE(Key("Down"));
    ASSERT_TRUE(PumpUntil([&] { return Selected(popup, 203); }));
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(PumpUntil([&] { return !Commands().empty(); }));
    EXPECT_EQ(USHORT(Commands()[0].mp1), 203);
    EXPECT_FALSE(WinIsWindowVisible(popup));
}

TEST_F(MenuUse, SystemCommandAndHelpItemsSendTheirOwnMessages) {
    struct Case {
        USHORT style;
        const char* key;
        ULONG msg;
    } cases[] = {{MIS_TEXT, "a", WM_COMMAND},
                 {MIS_TEXT | MIS_SYSCOMMAND, "b", WM_SYSCOMMAND},
                 {MIS_TEXT | MIS_HELP, "g", WM_HELP}};
    HWND popup = MakeDropDown(0, 9);
    Insert(popup, MIT_END, 0x8001, cases[0].style, 0, 0, "~Alpha");
    Insert(popup, MIT_END, 0x8002, cases[1].style, 0, 0, "~Beta");
    Insert(popup, MIT_END, 0x8003, cases[2].style, 0, 0, "~Gamma");
    for (USHORT i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(WinPopupMenu(HWND_DESKTOP, host, popup, 100, 100, 0, PU_KEYBOARD));
        ASSERT_TRUE(PumpUntil([&] { return WinQueryFocus(HWND_DESKTOP, FALSE) == popup; }));
        ASSERT_TRUE(Key(c.key));
        ASSERT_TRUE(PumpUntil([&] { return !WinIsWindowVisible(popup); }));
        ASSERT_TRUE(Settle());
        std::vector<Got> got = GotOf(host, c.msg);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(USHORT(got[0].mp1), 0x8001 + i);
        EXPECT_EQ(got[0].mp2, MAKEULONG(CMDSRC_MENU, FALSE));
        std::lock_guard<std::mutex> g(LogMutex());
        Gots().clear();
    }
}

TEST_F(MenuUse, ClosedDropDownsLieBelowEveryOtherWindowOfTheDesktop) {
    // The desktop's children from the bottom up: the two drop-downs first.
    auto bottomTwo = [&] {
        HWND b = WinQueryWindow(HWND_DESKTOP, QW_BOTTOM, FALSE);
        HWND above = b ? WinQueryWindow(b, QW_PREV, FALSE) : 0;
        return std::set<HWND>{b, above};
    };
    const std::set<HWND> dropDowns{file, edit};
    EXPECT_EQ(bottomTwo(), dropDowns);
    ASSERT_TRUE(ClickAt(ItemMiddle(bar, kBar, 3, 0, true)));
    ASSERT_TRUE(PumpUntil([&] { return WinIsWindowVisible(file) != 0; }));
    // Open, it is on top of the host.
    EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP, FALSE), file);
    ASSERT_TRUE(Key("Escape"));
    ASSERT_TRUE(Key("Escape"));
    ASSERT_TRUE(PumpUntil([&] { return !WinIsWindowVisible(file); }));
    EXPECT_EQ(bottomTwo(), dropDowns);
    EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP, FALSE), host);
}

// A bar whose host is hidden (a popup whose frame never shows): its
// drop-down opens by message and takes the keys, the chosen command is
// queued before what the owner posts when it learns of the end of the
// menu, and one Escape or a click beside it ends the mode.
TEST_F(MenuUse, ABarInAHiddenWindowWorksThroughItsDropDown) {
    WinShowWindow(host, FALSE);
    ASSERT_TRUE(PumpUntil([&] { return !WinIsWindowVisible(host); }));
    WinPostMsg(bar, MM_STARTMENUMODE, MPFROMSHORT(TRUE), MPFROMSHORT(FALSE));
    ASSERT_TRUE(PumpUntil([&] { return WinIsWindowVisible(file) && HWND(XInputFocus()) == file; }));
    ASSERT_TRUE(Key("Down"));
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(PumpUntil([&] { return !GotOf(host, WM_MENUEND).empty(); }));
    ASSERT_TRUE(Settle());
    int command = -1, end = -1, i = 0;
    {
        std::lock_guard<std::mutex> g(LogMutex());
        for (const Got& m : Gots()) {
            if (m.hwnd == host && m.msg == WM_COMMAND && command < 0)
                command = i;
            if (m.hwnd == host && m.msg == kAfterMenuEnd && end < 0)
                end = i;
            ++i;
        }
    }
    ASSERT_GE(command, 0);
    EXPECT_EQ(Commands().front().mp1 & 0xFFFF, 102u);
    EXPECT_LT(command, end) << "the command comes before what the end of the menu posts";

    WinPostMsg(bar, MM_STARTMENUMODE, MPFROMSHORT(TRUE), MPFROMSHORT(FALSE));
    ASSERT_TRUE(PumpUntil([&] { return WinIsWindowVisible(file) && HWND(XInputFocus()) == file; }));
    size_t ends = GotOf(host, WM_MENUEND).size();
    ASSERT_TRUE(Key("Escape"));
    EXPECT_TRUE(PumpUntil([&] { return GotOf(host, WM_MENUEND).size() > ends; }));
    EXPECT_FALSE(WinIsWindowVisible(file));
    EXPECT_EQ(Commands().size(), 1u);

    // A click beside it ends the mode too: the drop-down holds the mouse.
    WinPostMsg(bar, MM_STARTMENUMODE, MPFROMSHORT(TRUE), MPFROMSHORT(FALSE));
    ASSERT_TRUE(PumpUntil([&] { return WinIsWindowVisible(file) && HWND(XInputFocus()) == file; }));
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP, FALSE), file);
    ends = GotOf(host, WM_MENUEND).size();
    ASSERT_TRUE(MoveTo(900, 700) && Xdo({"click", "1"}));
    EXPECT_TRUE(PumpUntil([&] { return GotOf(host, WM_MENUEND).size() > ends; }));
    EXPECT_FALSE(WinIsWindowVisible(file));
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP, FALSE), 0u);
    EXPECT_EQ(Commands().size(), 1u);
}
