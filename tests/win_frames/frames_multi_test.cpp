// Frames changed the way the tiler and the all-windows commands change
// them: a maximized frame restored to a size of the caller's, several
// frames of several processes minimized in one multiple positioning, and
// a frame whose client is a frame.
#include "frames.h"

#include <set>

using namespace framestest;

namespace {

class Multi : public FrameTest {};

TEST_F(Multi, RestoreWithASizeTakesThatSize) {
    FramePeer peer;
    ASSERT_TRUE(peer.Start());
    HWND theirs = peer.Std(kStd, "Theirs", 150, 160, 240, 180);
    HWND mine = Std(kStd, "Mine", nullptr, 100, 150, 300, 200);
    for (HWND f : {theirs, mine}) {
        ASSERT_TRUE(WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_MAXIMIZE));
        ASSERT_TRUE(WinQueryWindowULong(f, QWL_STYLE) & WS_MAXIMIZED);
        // Sized with the restore, moved after it: the size asked for, at
        // the restore place until the move.
        ASSERT_TRUE(WinSetWindowPos(f, 0, 30, 40, 500, 300, SWP_SIZE | SWP_RESTORE));
        EXPECT_FALSE(WinQueryWindowULong(f, QWL_STYLE) & WS_MAXIMIZED);
        SWP s = PosOf(f);
        EXPECT_EQ(s.cx, 500);
        EXPECT_EQ(s.cy, 300);
        ASSERT_TRUE(WinSetWindowPos(f, 0, 30, 40, 500, 300, SWP_MOVE));
        EXPECT_EQ(Rect4(PosOf(f)), (std::vector<int>{30, 40, 500, 300}));
    }
    // A restore without a size still takes the restore words.
    ASSERT_TRUE(WinSetWindowPos(mine, 0, 0, 0, 0, 0, SWP_MAXIMIZE));
    ASSERT_TRUE(WinSetWindowPos(mine, 0, 0, 0, 0, 0, SWP_RESTORE));
    EXPECT_EQ(Rect4(PosOf(mine)), (std::vector<int>{30, 40, 500, 300}));
}

TEST_F(Multi, FramesMinimizedTogetherTakeSlotsOfTheirOwn) {
    FramePeer peer;
    ASSERT_TRUE(peer.Start());
    std::vector<HWND> frames = {peer.Std(kStd, "One", 100, 200, 200, 150),
                                Std(kStd, "Two", nullptr, 120, 220, 200, 150),
                                peer.Std(kStd, "Three", 140, 240, 200, 150),
                                Std(kStd, "Four", nullptr, 160, 260, 200, 150)};
    std::vector<SWP> swp(frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        ASSERT_NE(frames[i], 0u);
        swp[i] = SWP{SWP_MINIMIZE, 0, 0, 0, 0, 0, frames[i]};
    }
    ASSERT_TRUE(WinSetMultWindowPos(hab, swp.data(), USHORT(swp.size())));
    std::set<int> xs;
    for (HWND f : frames) {
        EXPECT_TRUE(WinQueryWindowULong(f, QWL_STYLE) & WS_MINIMIZED);
        SWP s = PosOf(f);
        EXPECT_EQ(s.y, 0);
        xs.insert(s.x);
    }
    EXPECT_EQ(xs.size(), frames.size()) << "icons share a slot";
}

TEST_F(Multi, AClientOfTheFrameClass) {
    ULONG fcf = kStd;
    HWND client = 0;
    HWND f = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, WC_FRAME, "Framed", 0, 0, 0, &client);
    ASSERT_NE(f, 0u);
    ASSERT_NE(client, 0u);
    EXPECT_EQ(ClassOf(client), "#1");
    EXPECT_EQ(WinWindowFromID(f, FID_CLIENT), client);
    WinDestroyWindow(f);
}

// A show of every hidden window leaves closed drop-downs, popup menus and
// combo lists closed: only their control brings them up.
TEST_F(Multi, ClosedMenusAndListsStayClosedWhenShownFromOutside) {
    HWND client = 0;
    HWND f = Std(kStd, "Combo", &client);
    ASSERT_NE(f, 0u);
    HWND combo = WinCreateWindow(client, WC_COMBOBOX, "", WS_VISIBLE | CBS_DROPDOWN, 10, 10, 150,
                                 100, client, HWND_TOP, 5, nullptr, nullptr);
    ASSERT_NE(combo, 0u);
    HWND list = 0;
    for (HWND h : ChildrenOfClass(HWND_DESKTOP, "#7"))
        if (WinQueryWindow(h, QW_OWNER, FALSE) == combo)
            list = h;
    ASSERT_NE(list, 0u);
    HWND menu =
        WinCreateWindow(HWND_DESKTOP, WC_MENU, "", 0, 0, 0, 0, 0, f, HWND_TOP, 7, nullptr, nullptr);
    ASSERT_NE(menu, 0u);
    SWP swp[2] = {{SWP_SHOW, 0, 0, 0, 0, 0, list}, {SWP_SHOW, 0, 0, 0, 0, 0, menu}};
    WinSetMultWindowPos(hab, swp, 2);
    EXPECT_FALSE(WinIsWindowVisible(list));
    EXPECT_FALSE(WinIsWindowVisible(menu));
    // The combo box itself still opens its list.
    WinSendMsg(combo, CBM_SHOWLIST, MPFROMSHORT(TRUE), 0);
    EXPECT_TRUE(WinIsWindowVisible(list));
    WinSendMsg(combo, CBM_SHOWLIST, MPFROMSHORT(FALSE), 0);
    EXPECT_FALSE(WinIsWindowVisible(list));
}

} // namespace
