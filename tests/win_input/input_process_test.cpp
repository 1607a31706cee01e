// Desktop-wide input state seen from two processes: the active window, the
// system colours with the root background, and an idle hooked process.
#include "input.h"

#include "xpixel.h"
#include <fstream>
#include <thread>

using namespace inputtest;

namespace {

using pmtest::RootPixel;

class TwoProcesses : public InputTest {
  protected:
    void SetUp() override {
        InputTest::SetUp();
        ASSERT_TRUE(peer.Start());
    }
    HWND PeerWindow(int x, int y) {
        unsigned long h = 0;
        std::string a =
            peer.Ask("create " + std::to_string(x) + " " + std::to_string(y) + " 80 80");
        return sscanf(a.c_str(), "hwnd %lx", &h) == 1 ? HWND(h) : 0;
    }
    InPeer peer;
};

} // namespace

TEST_F(TwoProcesses, ActiveWindowIsOneForTheDesktop) {
    HWND mine = MakeIn(0, 0, 80, 80);
    HWND theirs = PeerWindow(200, 0);
    ASSERT_TRUE(mine && theirs);
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, mine));
    EXPECT_EQ(peer.Ask("active"), "active " + Hex(mine));
    EXPECT_EQ(peer.Ask("setactive " + Hex(theirs)), "ok");
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP, FALSE), theirs);
    // The window that lost the activation heard of it.
    ASSERT_TRUE(PumpUntil([&] {
        for (const Got& g : GotOf(mine, WM_ACTIVATE))
            if (USHORT(g.mp1) == FALSE)
                return true;
        return false;
    }));
    EXPECT_EQ(peer.Ask("got " + Hex(theirs) + " " + Hex(WM_ACTIVATE)), "got 1");
}

TEST_F(TwoProcesses, SystemColoursAreSharedAndPaintTheRoot) {
    HWND mine = MakeIn(0, 0, 80, 80);
    HWND theirs = PeerWindow(200, 0);
    ASSERT_TRUE(mine && theirs);
    LONG table[] = {SYSCLR_BACKGROUND, 0x123456, SYSCLR_WINDOWTEXT, 0x00FF00};
    ASSERT_TRUE(WinSetSysColors(HWND_DESKTOP, 0, LCOLF_INDRGB, 0, 4, table));
    EXPECT_EQ(WinQuerySysColor(HWND_DESKTOP, SYSCLR_BACKGROUND, 0), 0x123456);
    EXPECT_EQ(peer.Ask("color -24"), "color 123456");
    EXPECT_EQ(peer.Ask("color -17"), "color 00ff00");
    uint32_t px = 0;
    ASSERT_TRUE(RootPixel(500, 400, px));
    EXPECT_EQ(px, 0x123456u);
    ASSERT_TRUE(PumpUntil([&] { return !GotOf(mine, WM_SYSCOLORCHANGE).empty(); }));
    EXPECT_TRUE(PumpUntil(
        [&] { return peer.Ask("got " + Hex(theirs) + " " + Hex(WM_SYSCOLORCHANGE)) == "got 1"; }));
    // A bad index changes nothing.
    LONG bad[] = {SYSCLR_BACKGROUND, 0, -5, 0};
    EXPECT_FALSE(WinSetSysColors(HWND_DESKTOP, 0, LCOLF_INDRGB, 0, 4, bad));
    EXPECT_EQ(WinQuerySysColor(HWND_DESKTOP, SYSCLR_BACKGROUND, 0), 0x123456);
    // Consecutive values from a first index.
    LONG consec[] = {0x010203, 0x040506};
    ASSERT_TRUE(WinSetSysColors(HWND_DESKTOP, 0, LCOLF_CONSECRGB, SYSCLR_SCROLLBAR, 2, consec));
    EXPECT_EQ(peer.Ask("color -25"), "color 010203");
    EXPECT_EQ(peer.Ask("color -24"), "color 040506");
    ASSERT_TRUE(RootPixel(10, 10, px));
    EXPECT_EQ(px, 0x040506u);
}

TEST_F(TwoProcesses, HookedProcessSeesInputAndUsesNoCpuWhileIdle) {
    ASSERT_EQ(peer.Ask("hook"), "ok");
    ASSERT_TRUE(Xdo({"key", "a"}));
    ASSERT_TRUE(WaitFor([&] { return peer.Ask("hooked") != "hooked 0"; }));
    EXPECT_EQ(peer.Ask("ping"), "pong");
    long used = IdleTicks(peer.p.Pid());
    ASSERT_GE(used, 0);
    EXPECT_LE(used, 1) << "ticks used while idle";
}

TEST_F(TwoProcesses, FirstQueueOfTheDesktopPaintsTheRootWithTheDefaultBackground) {
    // The server's own root pattern is gone once a pm queue exists; a second
    // process's queue finds the colours and leaves them as they are.
    LONG background = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BACKGROUND, 0);
    uint32_t px = 0;
    ASSERT_TRUE(RootPixel(300, 300, px));
    EXPECT_EQ(px, uint32_t(background));
    ASSERT_TRUE(RootPixel(301, 300, px));
    EXPECT_EQ(px, uint32_t(background));
    ASSERT_NE(PeerWindow(200, 0), HWND(0));
    char expected[32];
    snprintf(expected, sizeof expected, "color %06x", unsigned(background));
    EXPECT_EQ(peer.Ask("color -24"), expected);
    ASSERT_TRUE(RootPixel(300, 300, px));
    EXPECT_EQ(px, uint32_t(background));
}
