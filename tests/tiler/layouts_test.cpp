// Rows, columns, cascades and rotation on the real windows of other
// processes, read back with pmwin tree and xwininfo.
#include "tilertest.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tilertest {
namespace {

class TableTest : public TilerTest, public ::testing::WithParamInterface<int> {};

TEST_P(TableTest, RowsAndColumnsFollowTheirTables) {
    int n = GetParam();
    ASSERT_TRUE(StartPeer());
    std::vector<HWND> frames = Frames(n, "f");
    ASSERT_EQ(frames.size(), size_t(n));
    ASSERT_TRUE(StartTiler());
    int top = ScreenCy(), height = ScreenCy() - IconStrip();
    Command(32);
    EXPECT_TRUE(WaitPlaces(frames, RowsTable(n, 0, ScreenCx(), top, height)));
    Command(33);
    EXPECT_TRUE(WaitPlaces(frames, ColumnsTable(n, 0, ScreenCx(), top, height)));
}

INSTANTIATE_TEST_SUITE_P(Count, TableTest, ::testing::Range(1, 12));

TEST_F(TilerTest, EveryKindOfWindowTakesItsRow) {
    // A pm frame of another process, a VIO window, the shell's window, an
    // xterm and an xlogo: five windows, by rows 1, 2, 2.
    ASSERT_TRUE(StartPeer());
    Process term, logo, vio, shell;
    HWND xterm = StartClient(term, {"xterm", "-title", "a term"}, "a term");
    HWND xlogo = StartClient(logo, {"xlogo", "-title", "a logo"}, "a logo");
    Process::Options vo;
    vo.env = {"PM_SESSION_TITLE=a vio"};
    ASSERT_TRUE(vio.Start({BinPath("pmvio"), "/bin/sh", "-c", "sleep 600"}, vo));
    HWND vioFrame = 0;
    ASSERT_TRUE(WaitFor([&] { return (vioFrame = FindTop("a vio")) != 0; }, 20s, 10ms));
    ASSERT_TRUE(shell.Start({BinPath("pmshell")}));
    HWND shellFrame = 0;
    ASSERT_TRUE(WaitFor([&] { return (shellFrame = FindTop("Start Programs")) != 0; }, 20s, 10ms));
    std::vector<HWND> mine = Frames(1, "pm");
    ASSERT_EQ(mine.size(), 1u);
    ASSERT_NE(xterm, 0u);
    ASSERT_NE(xlogo, 0u);
    ASSERT_TRUE(StartTiler());

    // The z-order decides the places: read it as the tiler will.
    std::vector<HWND> order;
    for (HWND h : TopWindows())
        if (h == xterm || h == xlogo || h == vioFrame || h == shellFrame || h == mine[0])
            order.push_back(h);
    ASSERT_EQ(order.size(), 5u);
    std::vector<Rect> want = RowsTable(5, 0, ScreenCx(), ScreenCy(), ScreenCy() - IconStrip());
    Command(32);
    ASSERT_TRUE(WaitFor(
        [&] {
            std::map<HWND, TreeEntry> tree = Tree();
            for (size_t i = 0; i < order.size(); ++i) {
                Rect r = tree[order[i]].r;
                // Foreign windows as X itself has them.
                if ((order[i] == xterm || order[i] == xlogo) && !XRect(order[i], r))
                    return false;
                if (!(r == want[i]))
                    return false;
            }
            return true;
        },
        15s, 50ms));
}

TEST_F(TilerTest, OnlySizeableVisibleNormalWindowsMove) {
    ASSERT_TRUE(StartPeer());
    std::vector<HWND> moving = Frames(1, "moving");
    std::vector<HWND> minimized = Frames(1, "minimized");
    std::vector<HWND> hidden = Frames(1, "hidden");
    // Title bar, system menu and a dialog border: no sizing border.
    std::vector<HWND> dialog = Frames(1, "dialog", "103");
    std::vector<HWND> maximized = Frames(1, "maximized");
    ASSERT_TRUE(Peer("minimize", minimized[0]));
    ASSERT_TRUE(Peer("hide", hidden[0]));
    ASSERT_TRUE(Peer("maximize", maximized[0]));
    ASSERT_TRUE(StartTiler());
    std::map<HWND, TreeEntry> before = Tree();

    // Two windows take part, the maximized one on top: restored and sized.
    Command(32);
    std::vector<Rect> want = RowsTable(2, 0, ScreenCx(), ScreenCy(), ScreenCy() - IconStrip());
    std::map<HWND, TreeEntry> after;
    ASSERT_TRUE(WaitPlaces({maximized[0], moving[0]}, want, &after));
    EXPECT_FALSE(after[maximized[0]].style & WS_MAXIMIZED);
    for (HWND h : {main_, minimized[0], hidden[0], dialog[0]})
        EXPECT_EQ(after[h].r, before[h].r) << after[h].text;
    EXPECT_TRUE(after[minimized[0]].style & WS_MINIMIZED);
    EXPECT_FALSE(after[hidden[0]].visible);
}

TEST_F(TilerTest, AltTilesTheChildrenOfTheActiveFramesClient) {
    ASSERT_TRUE(StartPeer());
    std::vector<HWND> outer = Frames(1, "outer");
    ASSERT_EQ(outer.size(), 1u);
    std::vector<HWND> inner = Children(outer[0], 3, "inner");
    ASSERT_EQ(inner.size(), 3u);
    std::vector<HWND> other = Frames(1, "other");
    ASSERT_TRUE(StartTiler());
    ASSERT_TRUE(Peer("activate", outer[0]));
    ASSERT_TRUE(WaitFor([&] { return WinQueryActiveWindow(HWND_DESKTOP, FALSE) == outer[0]; }, 5s));
    std::map<HWND, TreeEntry> before = Tree();

    // Alt is held while the command runs.
    ASSERT_TRUE(Xdo({"keydown", "alt+ctrl+shift"}));
    ASSERT_TRUE(Xdo({"key", "x"}));
    HWND client = WinWindowFromID(outer[0], FID_CLIENT);
    SWP c = PosOf(client);
    int border = int(WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER));
    int width = c.x + c.cx - border, top = c.y + c.cy - border;
    bool placed = WaitPlaces(inner, RowsTable(3, 0, width, top, top));
    Xdo({"keyup", "alt+ctrl+shift"});
    EXPECT_TRUE(placed);
    std::map<HWND, TreeEntry> after = Tree();
    // The top-level windows stay where they were.
    for (HWND h : {outer[0], other[0], main_})
        EXPECT_EQ(after[h].r, before[h].r);
}

// Rotating three windows: each takes the next one's place, the third the
// first's, and the third comes forward as the active window decides.
class RotateTest : public TilerTest {
  protected:
    void SetUp() override {
        TilerTest::SetUp();
        ASSERT_TRUE(StartPeer());
        w = Frames(3, "r");
        ASSERT_EQ(w.size(), 3u);
        ASSERT_TRUE(StartTiler());
        ASSERT_TRUE(
            WaitFor([&] { return WinQueryActiveWindow(HWND_DESKTOP, FALSE) == main_; }, 5s));
        std::map<HWND, TreeEntry> t = Tree();
        for (HWND h : w)
            before.push_back(t[h].r);
    }
    // The windows in z-order at the command: places go round in it.
    void Rotate(std::vector<int> z = {0, 1, 2}) {
        Command(36);
        std::vector<HWND> order;
        std::vector<Rect> want;
        for (size_t k = 0; k < 3; ++k) {
            order.push_back(w[size_t(z[k])]);
            want.push_back(before[size_t(z[(k + 1) % 3])]);
        }
        ASSERT_TRUE(WaitPlaces(order, want));
    }
    // The z-order of the three windows and the main window, topmost first.
    std::vector<HWND> Order() {
        std::vector<HWND> v;
        for (HWND h : TopWindows())
            if (h == main_ || std::find(w.begin(), w.end(), h) != w.end())
                v.push_back(h);
        return v;
    }
    std::vector<HWND> w;
    std::vector<Rect> before;
};

TEST_F(RotateTest, BehindTheActiveMainWindow) {
    Rotate();
    EXPECT_TRUE(WaitFor([&] { return Order() == std::vector<HWND>{main_, w[2], w[0], w[1]}; }, 5s));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP, FALSE), main_);
}

TEST_F(RotateTest, ToTheTopAndActiveWhenASizeableWindowIsActiveOnTop) {
    ASSERT_TRUE(Peer("activate", w[1]));
    ASSERT_TRUE(WaitFor([&] { return WinQueryActiveWindow(HWND_DESKTOP, FALSE) == w[1]; }, 5s));
    // Activated, the second window is on top: the z-order is 2, 1, 3.
    Rotate({1, 0, 2});
    EXPECT_TRUE(WaitFor([&] { return WinQueryActiveWindow(HWND_DESKTOP, FALSE) == w[2]; }, 5s));
    EXPECT_EQ(Order().front(), w[2]);
}

TEST_F(RotateTest, ToTheTopInactiveWhenTheActiveWindowIsNotOnTop) {
    ASSERT_TRUE(Peer("activate", w[1]));
    ASSERT_TRUE(WaitFor([&] { return WinQueryActiveWindow(HWND_DESKTOP, FALSE) == w[1]; }, 5s));
    ASSERT_TRUE(Peer("top", w[0]));
    ASSERT_TRUE(WaitFor([&] { return Order().front() == w[0]; }, 5s));
    Rotate();
    EXPECT_TRUE(WaitFor([&] { return Order().front() == w[2]; }, 5s));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP, FALSE), w[1]);
}

// 40 windows: the minimum width, and a turn at the bottom to the other side.
TEST_F(TilerTest, ACascadeTurnsAtTheBottomAndKeepsItsMinimumWidth) {
    ASSERT_TRUE(StartPeer());
    std::vector<HWND> w = Frames(40, "c");
    ASSERT_EQ(w.size(), 40u);
    ASSERT_TRUE(StartTiler());
    int step = 4 + 20, cx = 6 * 20 + 20 / 4 + 2 * 4, cy = 4 + step;
    int top = ScreenCy(), bottom = ScreenCy() - (ScreenCy() - IconStrip());
    Command(34);
    // From the bottom of the z-order: 29 windows to the right and down
    // until the next would fall below the area, then from the top right
    // to the left.
    std::vector<Rect> want(40);
    for (int k = 0; k < 40; ++k) {
        int i = 39 - k;
        if (k < 29)
            want[size_t(i)] = {k * step, top - cy - k * step, cx, cy};
        else
            want[size_t(i)] = {ScreenCx() - cx - (k - 29) * step, top - cy - (k - 29) * step, cx,
                               cy};
    }
    ASSERT_EQ(want[11].y, bottom);
    ASSERT_TRUE(WaitPlaces(w, want));

    // Right to left: the mirror image.
    Command(35);
    for (int k = 0; k < 40; ++k) {
        int i = 39 - k;
        if (k < 29)
            want[size_t(i)] = {ScreenCx() - cx - k * step, top - cy - k * step, cx, cy};
        else
            want[size_t(i)] = {(k - 29) * step, top - cy - (k - 29) * step, cx, cy};
    }
    EXPECT_TRUE(WaitPlaces(w, want));
}

TEST_F(TilerTest, ACascadeOfFewWindowsFillsTheArea) {
    ASSERT_TRUE(StartPeer());
    std::vector<HWND> w = Frames(4, "c");
    ASSERT_TRUE(StartTiler());
    int step = 24, height = ScreenCy() - IconStrip();
    int cx = ScreenCx() + step - 4 * step, cy = height + step - 4 * step;
    Command(34);
    // The topmost window last, at the bottom right of the area.
    EXPECT_TRUE(WaitPlaces(w, {{3 * step, IconStrip(), cx, cy},
                               {2 * step, IconStrip() + step, cx, cy},
                               {step, IconStrip() + 2 * step, cx, cy},
                               {0, IconStrip() + 3 * step, cx, cy}}));
}

// More windows than a layout holds: the 60 topmost take part, each layout
// stays within its tables and the area, the others stay where they are.
TEST_F(TilerTest, OneHundredFiftyWindowsStayWithinTheTables) {
    ASSERT_TRUE(StartPeer());
    std::vector<HWND> w = Frames(150, "m");
    ASSERT_EQ(w.size(), 150u);
    ASSERT_TRUE(StartTiler());
    std::map<HWND, TreeEntry> before = Tree();
    std::vector<HWND> first(w.begin(), w.begin() + 60);
    int top = ScreenCy(), height = ScreenCy() - IconStrip();
    auto restStay = [&] {
        std::map<HWND, TreeEntry> t = Tree();
        for (size_t i = 60; i < w.size(); ++i)
            EXPECT_EQ(t[w[i]].r, before[w[i]].r) << i;
    };

    Command(32);
    std::vector<Rect> rows = RowsTable(60, 0, ScreenCx(), top, height);
    EXPECT_TRUE(WaitPlaces(first, rows));
    EXPECT_EQ(rows.back().y, top - 20 * (height / 20));
    restStay();

    Command(33);
    EXPECT_TRUE(WaitPlaces(first, ColumnsTable(60, 0, ScreenCx(), top, height)));
    restStay();

    for (USHORT cascade : {34, 35}) {
        Command(cascade);
        std::map<HWND, TreeEntry> t;
        ASSERT_TRUE(WaitFor(
            [&] {
                t = Tree();
                return t[first[0]].r.cx == 133 && t[first[59]].r.cx == 133;
            },
            15s, 20ms));
        for (HWND h : first) {
            const Rect& r = t[h].r;
            EXPECT_GE(r.x, 0);
            EXPECT_LE(r.x + r.cx, ScreenCx());
            EXPECT_GE(r.y, top - height);
            EXPECT_LE(r.y + r.cy, top);
        }
        restStay();
    }

    // The rotation moves the 60 places round by one.
    std::map<HWND, TreeEntry> t = Tree();
    std::vector<Rect> next;
    for (size_t i = 0; i < 60; ++i)
        next.push_back(t[first[(i + 1) % 60]].r);
    Command(36);
    EXPECT_TRUE(WaitPlaces(first, next));
    restStay();
}

} // namespace
} // namespace tilertest

namespace tilertest {
namespace {

// The hot keys, typed while another program has the focus.
struct HotKeyCase {
    const char* keys;
    int layout; // 0 rows, 1 columns, 2 cascade right, 3 cascade left
};
std::ostream& operator<<(std::ostream& o, const HotKeyCase& c) {
    return o << c.keys;
}

class HotKeyTest : public TilerTest, public ::testing::WithParamInterface<HotKeyCase> {};

TEST_P(HotKeyTest, TheHotKeyArrangesTheDesktop) {
    ASSERT_TRUE(StartPeer());
    std::vector<HWND> w = Frames(3, "k");
    ASSERT_EQ(w.size(), 3u);
    ASSERT_TRUE(StartTiler());
    ASSERT_TRUE(Peer("activate", w[0]));
    ASSERT_TRUE(WaitFor(
        [&] {
            HWND f = HWND(XInputFocus());
            return f == w[0] || WinIsChild(f, w[0]);
        },
        5s));
    int top = ScreenCy(), height = ScreenCy() - IconStrip(), step = 24;
    int cx = ScreenCx() + step - 3 * step, cy = height + step - 3 * step;
    std::vector<Rect> want;
    switch (GetParam().layout) {
    case 0: want = RowsTable(3, 0, ScreenCx(), top, height); break;
    case 1: want = ColumnsTable(3, 0, ScreenCx(), top, height); break;
    case 2:
        want = {{2 * step, IconStrip(), cx, cy},
                {step, top - cy - step, cx, cy},
                {0, top - cy, cx, cy}};
        break;
    default:
        want = {{ScreenCx() - cx - 2 * step, IconStrip(), cx, cy},
                {ScreenCx() - cx - step, top - cy - step, cx, cy},
                {ScreenCx() - cx, top - cy, cx, cy}};
        break;
    }
    ASSERT_TRUE(Key(GetParam().keys));
    EXPECT_TRUE(WaitPlaces(w, want));
}

INSTANTIATE_TEST_SUITE_P(Keys, HotKeyTest,
                         ::testing::Values(HotKeyCase{"ctrl+shift+x", 0},
                                           HotKeyCase{"ctrl+shift+y", 1},
                                           HotKeyCase{"ctrl+shift+period", 2},
                                           HotKeyCase{"ctrl+shift+comma", 3}),
                         [](const auto& p) { return "Key" + std::to_string(p.index); });

TEST_F(TilerTest, TheRotationHotKeyMovesThePlacesRound) {
    ASSERT_TRUE(StartPeer());
    std::vector<HWND> w = Frames(2, "k");
    ASSERT_EQ(w.size(), 2u);
    ASSERT_TRUE(StartTiler());
    std::map<HWND, TreeEntry> t = Tree();
    Rect a = t[w[0]].r, b = t[w[1]].r;
    ASSERT_TRUE(Peer("activate", w[0]));
    ASSERT_TRUE(WaitFor(
        [&] {
            HWND f = HWND(XInputFocus());
            return f == w[0] || WinIsChild(f, w[0]);
        },
        5s));
    ASSERT_TRUE(Key("ctrl+shift+r"));
    EXPECT_TRUE(WaitPlaces(w, {b, a}));
}

} // namespace
} // namespace tilertest
