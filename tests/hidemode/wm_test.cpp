// DeroDize under a real window manager: the managed windows of foreign
// clients and of another pm process hide and come back, the background is
// black meanwhile, and the password's lock holds.
#include "hidemode_fixture.h"
#include "wm.h"

#include <cstring>

namespace hidemodetest {

TEST_F(HideModeTest, UnderOpenbox) {
    WindowManager wm;
    ASSERT_TRUE(wm.Start("openbox"));
    options.hideModeFlags = HM_BLACKOUT;
    strcpy(options.hideModePassword, "AB");
    SetBackground(0x336699);
    ASSERT_TRUE(WriteProfile());
    ASSERT_TRUE(StartHost());
    Process logo;
    HWND shown = StartClient(logo, {"xlogo", "-title", "Shown Logo"}, "Shown Logo");
    RunCommand({BinPath("pmwin"), "tree"});
    ASSERT_TRUE(shown);
    HWND peer1 = 0, peer2 = 0;
    ASSERT_TRUE(StartPeerFrames(peer1, peer2));
    ASSERT_TRUE(WaitAllVisible({peer1, peer2}));

    Command(38);
    ASSERT_TRUE(WaitAllHidden({main_, shown, peer1, peer2}));
    EXPECT_TRUE(WaitFor([&] { return VisibleTops().empty(); }));
    EXPECT_TRUE(WaitFor([&] { return Background() == 0; }));
    // Wrong, then right.
    ASSERT_TRUE(Xdo({"key", "q", "Return"}));
    EXPECT_TRUE(Stays([&] { return !WinIsWindowVisible(main_); }, 1s));
    ASSERT_TRUE(Xdo({"key", "a", "b", "Return"}));
    EXPECT_TRUE(WaitAllVisible({main_, shown, peer1, peer2}));
    EXPECT_TRUE(WaitFor([&] { return Background() == 0x336699; }));
}

} // namespace hidemodetest
