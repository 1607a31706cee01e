// A frame with its action bar used from the keyboard: a key the client does
// not take goes on to the frame, F10 takes it into the action bar, and the
// chosen command reaches the client.
#include "frames.h"

using namespace framestest;

namespace {

USHORT lastCommand = 0;
USHORT lastSource = 0;

MRESULT CommandClient(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_COMMAND) {
        lastCommand = SHORT1FROMMP(mp1);
        lastSource = SHORT1FROMMP(mp2);
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

} // namespace

TEST_F(FrameTest, F10InTheClientChoosesFromTheActionBarAndTheClientGetsTheCommand) {
    ASSERT_TRUE(WinRegisterClass(hab, "CommandClient", CommandClient, 0, 8));
    ULONG fcf = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_BORDER;
    HWND client = 0;
    HWND f =
        WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "CommandClient", "Commands", 0, 0, 0, &client);
    ASSERT_TRUE(f && client);
    HWND bar = WinWindowFromID(f, FID_MENU);
    ASSERT_NE(bar, 0u);
    MENUITEM first{MIT_END, MIS_TEXT, 0, 301, 0, 0};
    MENUITEM second{MIT_END, MIS_TEXT, 0, 302, 0, 0};
    char t1[] = "~Run", t2[] = "~Stop";
    ASSERT_EQ(SHORT1FROMMR(WinSendMsg(bar, MM_INSERTITEM, &first, t1)), 0);
    ASSERT_EQ(SHORT1FROMMR(WinSendMsg(bar, MM_INSERTITEM, &second, t2)), 1);
    ASSERT_TRUE(WinSetWindowPos(f, HWND_TOP, 100, 200, 300, 200,
                                SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE));
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, client));
    ASSERT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), client);
    ASSERT_TRUE(Xdo({"key", "F10"}));
    ASSERT_TRUE(PumpUntil([&] { return WinQueryFocus(HWND_DESKTOP, FALSE) == bar; }));
    ASSERT_TRUE(Xdo({"key", "Right"}));
    ASSERT_TRUE(Xdo({"key", "Return"}));
    ASSERT_TRUE(PumpUntil([&] { return lastCommand != 0; }));
    EXPECT_EQ(lastCommand, 302);
    EXPECT_EQ(lastSource, CMDSRC_MENU);
}

namespace {

std::vector<USHORT> sysCommands;
PFNWP frameProc = nullptr;

MRESULT RecordSysCommands(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_SYSCOMMAND)
        sysCommands.push_back(SHORT1FROMMP(mp1));
    return frameProc(hwnd, msg, mp1, mp2);
}

} // namespace

TEST_F(FrameTest, AClickOnTheSystemMenuIconDropsItsMenuBelowTheIconOnTheDesktop) {
    // Far enough from the desktop's origin that frame and desktop
    // coordinates differ.
    HWND client = 0;
    HWND f = Std(kStd, "System", &client, 116, 150, 300, 200);
    ASSERT_TRUE(f && client);
    sysCommands.clear();
    frameProc = WinSubclassWindow(f, RecordSysCommands);
    ASSERT_NE(frameProc, nullptr);
    HWND sys = WinWindowFromID(f, FID_SYSMENU);
    MENUITEM mi{};
    ASSERT_TRUE(SHORT1FROMMR(WinSendMsg(sys, MM_QUERYITEM, MPFROM2SHORT(SC_SYSMENU, FALSE), &mi)));
    HWND drop = mi.hwndSubMenu;
    ASSERT_NE(drop, 0u);
    Pump();
    SWP icon = PosOf(sys);
    ASSERT_TRUE(MoveTo(116 + icon.x + icon.cx / 2, 150 + icon.y + icon.cy / 2));
    ASSERT_TRUE(Xdo({"click", "1"}));
    ASSERT_TRUE(PumpUntil([&] { return WinIsWindowVisible(drop) != FALSE; }));
    SWP d = PosOf(drop);
    EXPECT_EQ(Rect4(PosOf(sys)), Rect4(icon)) << "the icon stays as it was";
    EXPECT_EQ(d.x, 116 + icon.x) << "left edge under the icon's";
    EXPECT_EQ(d.y + d.cy, 150 + icon.y) << "top at the icon's bottom";
    // The release of that click chose nothing: the drop-down stays open
    // until Escape, which comes after the release, closes it; a second one
    // ends the menu mode.
    ASSERT_TRUE(Xdo({"key", "Escape"}));
    ASSERT_TRUE(PumpUntil([&] { return !WinIsWindowVisible(drop); }));
    ASSERT_TRUE(Xdo({"key", "Escape"}));
    ASSERT_TRUE(PumpUntil([&] { return WinQueryCapture(HWND_DESKTOP, FALSE) != sys; }));
    EXPECT_EQ(sysCommands, std::vector<USHORT>{});
    WinSubclassWindow(f, frameProc);
}
