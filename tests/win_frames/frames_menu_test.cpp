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
