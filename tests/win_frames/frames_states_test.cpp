// Minimized, maximized and restored frames, of this process and of another
// one: the styles, the restore and icon words, the icon area and the icon
// title right below a minimized frame.
#include "frames.h"

using namespace framestest;

namespace {

bool Minimized(HWND f) {
    return (WinQueryWindowULong(f, QWL_STYLE) & WS_MINIMIZED) != 0;
}

std::vector<int> RestoreWords(HWND f) {
    return {SHORT(WinQueryWindowUShort(f, QWS_XRESTORE)),
            SHORT(WinQueryWindowUShort(f, QWS_YRESTORE)),
            SHORT(WinQueryWindowUShort(f, QWS_CXRESTORE)),
            SHORT(WinQueryWindowUShort(f, QWS_CYRESTORE))};
}

} // namespace

class States : public FrameTest {
  protected:
    // The icon area: the strip below the full-screen area.
    bool InIconArea(const SWP& s) {
        return s.x >= 0 && s.y >= 0 && s.x + s.cx <= Sv(SV_CXSCREEN) &&
               s.y + s.cy <= Sv(SV_CYSCREEN) - Sv(SV_CYFULLSCREEN);
    }
};

TEST_F(States, MinimizeMovesTheFrameToTheIconAreaWithItsTitleBelowIt) {
    HWND client = 0;
    HWND f = Std(kStd, "Iconic", &client, 120, 200, 320, 240);
    ASSERT_NE(f, 0u);
    ASSERT_TRUE(WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_MINIMIZE));
    EXPECT_TRUE(Minimized(f));
    SWP s = PosOf(f);
    EXPECT_EQ(s.cx, Sv(SV_CXICON));
    EXPECT_EQ(s.cy, Sv(SV_CYICON));
    EXPECT_TRUE(InIconArea(s)) << s.x << "," << s.y;
    EXPECT_TRUE(s.fs & SWP_MINIMIZE);
    EXPECT_EQ(RestoreWords(f), (std::vector<int>{120, 200, 320, 240}));
    EXPECT_EQ(SHORT(WinQueryWindowUShort(f, QWS_XMINIMIZE)), s.x);
    EXPECT_EQ(SHORT(WinQueryWindowUShort(f, QWS_YMINIMIZE)), s.y);
    // The icon title is the next window in z-order, with the frame's title.
    HWND t = WinQueryWindow(f, QW_NEXT, FALSE);
    ASSERT_NE(t, 0u);
    EXPECT_EQ(ClassOf(t), "#32765");
    EXPECT_EQ(TextOf(t), "Iconic");
    EXPECT_TRUE(WinIsWindowVisible(t));
    EXPECT_FALSE(WinIsWindowVisible(client)) << "the controls are hidden while minimized";
    // It hides and shows with the frame.
    ASSERT_TRUE(WinShowWindow(f, FALSE));
    EXPECT_FALSE(WinIsWindowVisible(t));
    ASSERT_TRUE(WinShowWindow(f, TRUE));
    EXPECT_TRUE(WinIsWindowVisible(t));
    EXPECT_EQ(WinQueryWindow(f, QW_NEXT, FALSE), t);

    // A second minimized frame takes another slot.
    HWND g = Std(kStd, "Other");
    ASSERT_TRUE(WinSetWindowPos(g, 0, 0, 0, 0, 0, SWP_MINIMIZE));
    SWP sg = PosOf(g);
    EXPECT_TRUE(InIconArea(sg));
    EXPECT_GE(std::abs(sg.x - s.x), Sv(SV_CXICON));

    // Restore: back to the restore words, title gone, controls back.
    ASSERT_TRUE(WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_RESTORE));
    EXPECT_FALSE(Minimized(f));
    EXPECT_EQ(Rect4(PosOf(f)), (std::vector<int>{120, 200, 320, 240}));
    EXPECT_FALSE(WinIsWindow(hab, t));
    EXPECT_NE(ClassOf(WinQueryWindow(f, QW_NEXT, FALSE)), "#32765");
    EXPECT_TRUE(WinIsWindowVisible(client));
    EXPECT_EQ(ChildrenOfClass(HWND_DESKTOP, "#32765").size(), 1u) << "only g's is left";
    // Minimized again, it goes back to its own place.
    ASSERT_TRUE(WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_MINIMIZE));
    EXPECT_EQ(PosOf(f).x, s.x);
}

TEST_F(States, RestoreUsesTheWordsAnyoneWrote) {
    HWND f = Std(kStd, "Words", nullptr, 10, 100, 200, 150);
    ASSERT_TRUE(WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_MINIMIZE));
    FramePeer peer;
    ASSERT_TRUE(peer.Start());
    // Another process writes the place to come back to.
    ASSERT_EQ(peer.Ask("words " + Hex(f) + " 300 250 180 120"), "ok");
    // The restore reads them whether or not this queue has seen the change.
    ASSERT_TRUE(WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_RESTORE));
    EXPECT_EQ(Rect4(PosOf(f)), (std::vector<int>{300, 250, 180, 120}));
    EXPECT_TRUE(PumpUntil([&] { return RestoreWords(f) == std::vector<int>{300, 250, 180, 120}; }));
}

TEST_F(States, MaximizeFillsTheDesktopWithTheBorderOutside) {
    HWND client = 0;
    HWND f = Std(kStd, "Max", &client, 60, 90, 250, 170);
    ASSERT_TRUE(WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_MAXIMIZE));
    ULONG style = WinQueryWindowULong(f, QWL_STYLE);
    EXPECT_TRUE(style & WS_MAXIMIZED);
    EXPECT_FALSE(style & WS_MINIMIZED);
    int b = int(Sv(SV_CXSIZEBORDER));
    int strip = int(Sv(SV_CYSCREEN) - Sv(SV_CYFULLSCREEN));
    EXPECT_EQ(Rect4(PosOf(f)), (std::vector<int>{-b, strip - b, int(Sv(SV_CXFULLSCREEN)) + 2 * b,
                                                 int(Sv(SV_CYFULLSCREEN)) + 2 * b}));
    EXPECT_EQ(RestoreWords(f), (std::vector<int>{60, 90, 250, 170}));
    EXPECT_EQ(PosOf(client).cx, Sv(SV_CXFULLSCREEN));
    const SWP maxPos = PosOf(f);
    // Minimizing a maximized frame keeps the normal place for the restore.
    ASSERT_TRUE(WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_MINIMIZE));
    EXPECT_EQ(RestoreWords(f), (std::vector<int>{60, 90, 250, 170}));
    EXPECT_FALSE(WinQueryWindowULong(f, QWL_STYLE) & WS_MAXIMIZED);
    // The first restore brings it back maximized ...
    ASSERT_TRUE(WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_RESTORE));
    style = WinQueryWindowULong(f, QWL_STYLE);
    EXPECT_TRUE(style & WS_MAXIMIZED);
    EXPECT_FALSE(style & WS_MINIMIZED);
    EXPECT_EQ(Rect4(PosOf(f)), Rect4(maxPos));
    EXPECT_TRUE(WinIsWindowVisible(client));
    EXPECT_TRUE(ChildrenOfClass(HWND_DESKTOP, "#32765").empty());
    // ... the second to the restore words.
    ASSERT_TRUE(WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_RESTORE));
    EXPECT_EQ(Rect4(PosOf(f)), (std::vector<int>{60, 90, 250, 170}));
    EXPECT_FALSE(WinQueryWindowULong(f, QWL_STYLE) & (WS_MINIMIZED | WS_MAXIMIZED));
    // Minimized from the normal state, a restore goes straight back there.
    ASSERT_TRUE(WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_MAXIMIZE));
    ASSERT_TRUE(WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_MINIMIZE));
    ASSERT_TRUE(WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_MAXIMIZE));
    ASSERT_TRUE(WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_RESTORE));
    EXPECT_EQ(Rect4(PosOf(f)), (std::vector<int>{60, 90, 250, 170}));
    ASSERT_TRUE(WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_MINIMIZE));
    ASSERT_TRUE(WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_RESTORE));
    EXPECT_EQ(Rect4(PosOf(f)), (std::vector<int>{60, 90, 250, 170}));
    EXPECT_FALSE(WinQueryWindowULong(f, QWL_STYLE) & (WS_MINIMIZED | WS_MAXIMIZED));
}

TEST_F(States, FramesOfAnotherProcessChangeStateThroughWinSetWindowPos) {
    FramePeer peer;
    ASSERT_TRUE(peer.Start());
    HWND f = peer.Std(kStd, "Theirs", 150, 160, 240, 180);
    ASSERT_NE(f, 0u);
    ASSERT_TRUE(WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_MINIMIZE));
    EXPECT_TRUE(Minimized(f));
    EXPECT_EQ(RestoreWords(f), (std::vector<int>{150, 160, 240, 180}));
    ASSERT_TRUE(WaitFor([&] {
        HWND t = WinQueryWindow(f, QW_NEXT, FALSE);
        return t && ClassOf(t) == "#32765" && WinIsWindowVisible(t);
    }));
    HWND t = WinQueryWindow(f, QW_NEXT, FALSE);
    EXPECT_EQ(TextOf(t), "Theirs");
    EXPECT_EQ(PosOf(f).cx, Sv(SV_CXICON));
    // This process sets the place to come back to, then restores.
    ASSERT_TRUE(WinSetWindowUShort(f, QWS_XRESTORE, 20));
    ASSERT_TRUE(WinSetWindowUShort(f, QWS_YRESTORE, 40));
    ASSERT_TRUE(WinSetWindowUShort(f, QWS_CXRESTORE, 222));
    ASSERT_TRUE(WinSetWindowUShort(f, QWS_CYRESTORE, 111));
    ASSERT_TRUE(WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_RESTORE));
    EXPECT_EQ(Rect4(PosOf(f)), (std::vector<int>{20, 40, 222, 111}));
    EXPECT_FALSE(Minimized(f));
    EXPECT_TRUE(WaitFor([&] { return !WinIsWindow(hab, t); }));
    ASSERT_TRUE(WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_MAXIMIZE));
    EXPECT_TRUE(WinQueryWindowULong(f, QWL_STYLE) & WS_MAXIMIZED);
    EXPECT_EQ(PosOf(f).cx, Sv(SV_CXFULLSCREEN) + 2 * Sv(SV_CXSIZEBORDER));
}

TEST_F(States, ActivatingAnIconBringsItsTitleAlong) {
    HWND f = Std(kStd, "Raised", nullptr, 100, 200, 200, 150);
    ASSERT_TRUE(WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_MINIMIZE));
    HWND t = WinQueryWindow(f, QW_NEXT, FALSE);
    ASSERT_EQ(ClassOf(t), "#32765");
    HWND g = Std(kStd, "Cover", nullptr, 300, 200, 200, 150);
    ASSERT_NE(g, 0u);
    ASSERT_TRUE(WinSetWindowPos(f, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER | SWP_ACTIVATE));
    EXPECT_EQ(WinQueryWindow(f, QW_NEXT, FALSE), t);
    EXPECT_EQ(WinQueryWindow(t, QW_NEXT, FALSE), g);
}

TEST_F(States, SystemCommandKeysReachTheFrame) {
    // Without a client the frame keeps the focus itself.
    ULONG fcf = kStd;
    HWND f = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, nullptr, "Keys", 0, 0, 0, nullptr);
    ASSERT_NE(f, 0u);
    ASSERT_TRUE(WinSetWindowPos(f, HWND_TOP, 100, 200, 200, 150, SWP_MOVE | SWP_SIZE | SWP_SHOW));
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, f));
    ASSERT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), f);
    ASSERT_TRUE(Xdo({"key", "alt+F10"}));
    ASSERT_TRUE(PumpUntil([&] { return (WinQueryWindowULong(f, QWL_STYLE) & WS_MAXIMIZED) != 0; }));
    ASSERT_TRUE(Xdo({"key", "alt+F9"}));
    ASSERT_TRUE(PumpUntil([&] { return Minimized(f); }));
    ASSERT_TRUE(Xdo({"key", "alt+F5"}));
    ASSERT_TRUE(PumpUntil([&] { return !Minimized(f); }));
    // Back to the maximized state it was minimized from; Alt+F5 once more
    // restores the normal place.
    EXPECT_TRUE(WinQueryWindowULong(f, QWL_STYLE) & WS_MAXIMIZED);
    ASSERT_TRUE(Xdo({"key", "alt+F5"}));
    ASSERT_TRUE(PumpUntil([&] { return !(WinQueryWindowULong(f, QWL_STYLE) & WS_MAXIMIZED); }));
    EXPECT_EQ(Rect4(PosOf(f)), (std::vector<int>{100, 200, 200, 150}));
}

namespace {

PFNWP framePrev = nullptr;
bool takeOver = false;

MRESULT RecordingFrame(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    {
        std::lock_guard<std::mutex> g(LogMutex());
        Log().push_back({hwnd, msg});
    }
    if (msg == WM_MINMAXFRAME && takeOver)
        return MRFROMSHORT(TRUE);
    return framePrev(hwnd, msg, mp1, mp2);
}

} // namespace

TEST_F(States, MinMaxFrameComesFirstAndCanTakeTheChangeOver) {
    HWND f = Std(kStd, "Seq", nullptr, 100, 200, 200, 150);
    framePrev = WinSubclassWindow(f, RecordingFrame);
    ASSERT_NE(framePrev, nullptr);
    takeOver = false;
    Log().clear();
    ASSERT_TRUE(WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_MINIMIZE));
    std::vector<ULONG> seq = MessagesOf(f, {WM_PAINT, WM_QUERYWINDOWPARAMS});
    std::vector<ULONG> want = {WM_ADJUSTWINDOWPOS, WM_MINMAXFRAME};
    ASSERT_GE(seq.size(), 3u);
    EXPECT_EQ(std::vector<ULONG>(seq.begin(), seq.begin() + 2), want);
    EXPECT_NE(std::find(seq.begin() + 2, seq.end(), ULONG(WM_SIZE)), seq.end());
    // A frame that answers TRUE places itself: the style changes, the place
    // does not.
    ASSERT_TRUE(WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_RESTORE));
    takeOver = true;
    SWP before = PosOf(f);
    ASSERT_TRUE(WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_MAXIMIZE));
    EXPECT_TRUE(WinQueryWindowULong(f, QWL_STYLE) & WS_MAXIMIZED);
    EXPECT_EQ(Rect4(PosOf(f)), Rect4(before));
}
