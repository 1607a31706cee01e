// Frames as X clients see them: the title bar in the active and inactive
// title colours, following a change of the system colours; the window
// manager's close request.
#include "frames.h"
#include "screenshot.h"
#include "testicon.h"

#include "xpixel.h"
#include <cstdlib>
#include <cstring>

using namespace framestest;

namespace {

using pmtest::RootPixel;

xcb_atom_t Intern(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(r);
    return a;
}

// What a window manager sends when the user closes a window.
bool SendDeleteWindow(HWND hwnd) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = hwnd;
    e.type = Intern(c, "WM_PROTOCOLS");
    e.data.data32[0] = Intern(c, "WM_DELETE_WINDOW");
    e.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, hwnd, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
    return true;
}

// An icon with four zones, columns from the left: 0-7 leave the screen,
// 8-15 invert it, 16-31 are white in the upper half and black below.
using pmtest::IconBytes;
using pmtest::MakeIcon;
const IconBytes kIcon = MakeIcon();
constexpr USHORT kIconId = 21;
// The action bar of the menu screenshot: a drop-down with a checked item,
// a disabled one, separators, accelerator texts, a second column and a
// menu button.
constexpr USHORT kMenuId = 22;
const MENUTEMPLATEITEM kMenu[] = {
    {0, MIS_TEXT | MIS_SUBMENU, 0, 400, "~Display"},
    {1, MIS_TEXT, MIA_CHECKED, 401, "~Tree View\tCtrl+T"},
    {1, MIS_TEXT, 0, 402, "~Flat List"},
    {1, MIS_TEXT, MIA_DISABLED, 403, "~Hidden Windows"},
    {1, MIS_SEPARATOR, 0, 0, nullptr},
    {1, MIS_TEXT, 0, 404, "~Refresh\tF5"},
    {1, MIS_TEXT | MIS_BREAKSEPARATOR, MIA_CHECKED, 405, "~Classes"},
    {1, MIS_TEXT, 0, 406, "~Handles"},
    {1, MIS_TEXT | MIS_BUTTONSEPARATOR, 0, 407, "C~lose"},
    {0, MIS_TEXT, 0, 410, "~Options"},
    {0, MIS_TEXT | MIS_HELP, 0, 411, "~Help"},
    {-1, 0, 0, 0, nullptr},
};
const PMRESOURCE kResources[] = {
    {RT_POINTER, kIconId, kIcon.b, CB_POINTERRESOURCE},
    {RT_MENU, kMenuId, kMenu, sizeof kMenu},
    {0, 0, nullptr, 0},
};

} // namespace

extern "C" __attribute__((visibility("default"))) const PMRESOURCE* PMRESOURCES(void) {
    return kResources;
}

class Paint : public FrameTest {
  protected:
    // The colour a little right of the left end of a frame's title bar,
    // away from the centred text, in the middle row.
    uint32_t TitleColour(HWND f) {
        SWP fp = PosOf(f), b = PosOf(WinWindowFromID(f, FID_TITLEBAR));
        uint32_t px = 0xFFFFFFFF;
        RootPixel(fp.x + b.x + 4, int(Sv(SV_CYSCREEN)) - 1 - (fp.y + b.y + b.cy / 2), px);
        return px;
    }
    bool TitleBecomes(HWND f, LONG colour) {
        return PumpUntil([&] { return TitleColour(f) == uint32_t(colour); });
    }
};

TEST_F(Paint, TitleBarShowsTheActiveAndInactiveTitleColours) {
    HWND f = Std(kStd, "Painted", nullptr, 40, 200, 300, 150);
    ASSERT_NE(f, 0u);
    LONG active = WinQuerySysColor(HWND_DESKTOP, SYSCLR_ACTIVETITLE, 0);
    LONG inactive = WinQuerySysColor(HWND_DESKTOP, SYSCLR_INACTIVETITLE, 0);
    ASSERT_NE(active, inactive);
    EXPECT_TRUE(TitleBecomes(f, active)) << std::hex << TitleColour(f);
    HWND g = Std(kStd, "Other", nullptr, 400, 200, 200, 150);
    ASSERT_NE(g, 0u);
    EXPECT_TRUE(TitleBecomes(g, active)) << std::hex << TitleColour(g);
    EXPECT_TRUE(TitleBecomes(f, inactive)) << std::hex << TitleColour(f);
    // A new active title colour repaints the active frame.
    LONG set[2] = {SYSCLR_ACTIVETITLE, 0x00A03020};
    ASSERT_TRUE(WinSetSysColors(HWND_DESKTOP, 0, LCOLF_INDRGB, 0, 2, set));
    EXPECT_TRUE(TitleBecomes(g, 0x00A03020)) << std::hex << TitleColour(g);
    EXPECT_TRUE(TitleBecomes(f, inactive));
}

TEST_F(Paint, MinimizedFrameShowsItsIcon) {
    ULONG fcf = kStd | FCF_ICON;
    HWND client = 0;
    HWND f = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &fcf, "Client", "Icon", 0, 0, kIconId,
                                &client);
    ASSERT_NE(f, 0u);
    ASSERT_NE(LONGFROMMR(WinSendMsg(f, WM_QUERYICON, nullptr, nullptr)), 0);
    ASSERT_TRUE(WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_MINIMIZE));
    const SWP s = PosOf(f);
    // A pixel of the icon, (col, row) from its top left, on the root.
    auto at = [&](int col, int row) {
        uint32_t px = 0xFFFFFFFF;
        RootPixel(s.x + (s.cx - 32) / 2 + col,
                  int(Sv(SV_CYSCREEN)) - (s.y + s.cy) + (s.cy - 32) / 2 + row, px);
        return px;
    };
    const uint32_t bg = uint32_t(WinQuerySysColor(HWND_DESKTOP, SYSCLR_BACKGROUND, 0));
    const uint32_t inverse = ~bg & 0xFFFFFF;
    ASSERT_NE(bg, inverse);
    EXPECT_TRUE(PumpUntil([&] { return at(20, 8) == 0xFFFFFF; })) << std::hex << at(20, 8);
    EXPECT_EQ(at(28, 24), 0x000000u);
    EXPECT_EQ(at(4, 16), bg);
    EXPECT_EQ(at(12, 16), inverse);
    // Without an icon it draws the miniature window again.
    WinSendMsg(f, WM_SETICON, MPFROMLONG(0), nullptr);
    const uint32_t window = uint32_t(WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOW, 0));
    EXPECT_TRUE(PumpUntil([&] { return at(4, 16) == window; })) << std::hex << at(4, 16);
    EXPECT_NE(at(28, 24), 0x000000u);
}

TEST_F(FrameTest, CloseRequestOfTheWindowManagerReachesTheClient) {
    HWND client = 0;
    HWND f = Std(kStd, "Closing", &client);
    ASSERT_NE(f, 0u);
    ASSERT_TRUE(SendDeleteWindow(f));
    EXPECT_TRUE(PumpUntil([&] {
        std::vector<ULONG> m = MessagesOf(client);
        return std::find(m.begin(), m.end(), ULONG(WM_CLOSE)) != m.end();
    }));
}

TEST_F(Paint, AnOpenDropDownOfAFrameIsDrawnAndSkipsItsMenuButton) {
    ULONG fcf = kStd | FCF_MENU;
    HWND client = 0;
    HWND f = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "Client", "Menus", 0, 0, kMenuId, &client);
    ASSERT_NE(f, 0u);
    ASSERT_TRUE(WinSetWindowPos(f, HWND_TOP, 60, 300, 420, 260,
                                SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE));
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, client));
    HWND bar = WinWindowFromID(f, FID_MENU);
    ASSERT_NE(bar, 0u);
    MENUITEM item{};
    ASSERT_TRUE(WinSendMsg(bar, MM_QUERYITEM, MPFROM2SHORT(400, FALSE), &item));
    HWND display = item.hwndSubMenu;
    ASSERT_NE(display, 0u);
    auto selected = [&] { return SHORT1FROMMR(WinSendMsg(display, MM_QUERYSELITEMID, 0, 0)); };
    ASSERT_TRUE(Xdo({"key", "F10"}));
    ASSERT_TRUE(PumpUntil([&] { return WinQueryFocus(HWND_DESKTOP, FALSE) == bar; }));
    ASSERT_TRUE(Xdo({"key", "Down"}));
    ASSERT_TRUE(PumpUntil([&] { return WinIsWindowVisible(display) != 0; }));
    // Up from the first item wraps to the last one the cursor may reach:
    // past the menu button.
    ASSERT_TRUE(PumpUntil([&] { return selected() == 401; }));
    ASSERT_TRUE(Xdo({"key", "Up"}));
    EXPECT_TRUE(PumpUntil([&] { return selected() == 406; })) << selected();
    ASSERT_TRUE(Xdo({"key", "Down", "Down"}));
    EXPECT_TRUE(PumpUntil([&] { return selected() == 402; })) << selected();
    // The screen with the open drop-down.
    SWP s = PosOf(display);
    LONG h = Sv(SV_CYSCREEN);
    std::string png = TempDir() + "/frame-menu.png";
    if (const char* keep = getenv("PM_FRAME_MENU_SCREENSHOT"))
        png = keep;
    std::string xwd = TempDir() + "/screen.xwd";
    ASSERT_TRUE(
        PumpUntil([&] { return ScreenColours(xwd, s.x, h - s.y - s.cy, s.cx, s.cy) >= 4; }));
    ASSERT_TRUE(SaveScreenPng(xwd, png));
    // The menu button is still chosen by its mnemonic.
    ASSERT_TRUE(Xdo({"key", "l"}));
    EXPECT_TRUE(PumpUntil([&] { return !WinIsWindowVisible(display); }));
}
