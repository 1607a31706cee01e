// Frames under the mouse, with real input: dragging the title bar moves
// the frame, dragging the sizing border sizes it, the buttons minimize and
// maximize, a click activates.
#include "frames.h"

using namespace framestest;

TEST_F(FrameTest, DraggingTheTitleBarMovesTheFrame) {
    HWND f = Std(kStd, "Drag", nullptr, 100, 200, 300, 200);
    ASSERT_NE(f, 0u);
    HWND bar = WinWindowFromID(f, FID_TITLEBAR);
    SWP b = PosOf(bar);
    LONG x = 100 + b.x + b.cx / 2, y = 200 + b.y + b.cy / 2;
    ASSERT_TRUE(MoveTo(x, y));
    ASSERT_TRUE(Xdo({"mousedown", "1"}));
    ASSERT_TRUE(PumpUntil([&] { return WinQueryCapture(HWND_DESKTOP, FALSE) == f; }));
    ASSERT_TRUE(MoveTo(x + 20, y - 10));
    ASSERT_TRUE(MoveTo(x + 60, y - 40));
    ASSERT_TRUE(PumpUntil([&] { return PosOf(f).x == 160 && PosOf(f).y == 160; }))
        << PosOf(f).x << "," << PosOf(f).y;
    ASSERT_TRUE(Xdo({"mouseup", "1"}));
    ASSERT_TRUE(PumpUntil([&] { return WinQueryCapture(HWND_DESKTOP, FALSE) == 0u; }));
    // Moves after the release leave it alone.
    ASSERT_TRUE(MoveTo(x + 90, y));
    Pump();
    EXPECT_EQ(Rect4(PosOf(f)), (std::vector<int>{160, 160, 300, 200}));
}

TEST_F(FrameTest, ADragCountsFromWhereTheButtonWentDown) {
    // The pointer goes on before the press is handled, as with a busy
    // program: the frame follows it the whole way all the same.
    HWND f = Std(kStd, "Busy", nullptr, 100, 200, 300, 200);
    ASSERT_NE(f, 0u);
    HWND bar = WinWindowFromID(f, FID_TITLEBAR);
    SWP b = PosOf(bar);
    LONG x = 100 + b.x + b.cx / 2, y = 200 + b.y + b.cy / 2;
    ASSERT_TRUE(MoveTo(x, y));
    ASSERT_TRUE(Xdo({"mousedown", "1"}));
    ASSERT_TRUE(MoveTo(x + 40, y - 30));
    ASSERT_TRUE(PumpUntil([&] { return PosOf(f).x == 140 && PosOf(f).y == 170; }))
        << PosOf(f).x << "," << PosOf(f).y;
    ASSERT_TRUE(Xdo({"mouseup", "1"}));
    ASSERT_TRUE(PumpUntil([&] { return WinQueryCapture(HWND_DESKTOP, FALSE) == 0u; }));
    EXPECT_EQ(Rect4(PosOf(f)), (std::vector<int>{140, 170, 300, 200}));
}

TEST_F(FrameTest, DraggingTheSizingBorderSizesTheFrame) {
    HWND client = 0;
    HWND f = Std(kStd, "Size", &client, 100, 100, 300, 200);
    ASSERT_NE(f, 0u);
    // The right border, halfway up.
    LONG x = 100 + 300 - 2, y = 100 + 100;
    ASSERT_TRUE(MoveTo(x, y));
    ASSERT_TRUE(Xdo({"mousedown", "1"}));
    ASSERT_TRUE(PumpUntil([&] { return WinQueryCapture(HWND_DESKTOP, FALSE) == f; }));
    ASSERT_TRUE(MoveTo(x + 50, y + 30));
    ASSERT_TRUE(PumpUntil([&] { return PosOf(f).cx == 350; })) << PosOf(f).cx;
    ASSERT_TRUE(Xdo({"mouseup", "1"}));
    ASSERT_TRUE(PumpUntil([&] { return WinQueryCapture(HWND_DESKTOP, FALSE) == 0u; }));
    EXPECT_EQ(Rect4(PosOf(f)), (std::vector<int>{100, 100, 350, 200})) << "height kept";
    EXPECT_EQ(PosOf(client).cx, 350 - 2 * Sv(SV_CXSIZEBORDER));
    // The bottom left corner moves both edges and keeps the top right.
    x = 101;
    y = 101;
    ASSERT_TRUE(MoveTo(x, y));
    ASSERT_TRUE(Xdo({"mousedown", "1"}));
    ASSERT_TRUE(PumpUntil([&] { return WinQueryCapture(HWND_DESKTOP, FALSE) == f; }));
    ASSERT_TRUE(MoveTo(x + 30, y + 20));
    ASSERT_TRUE(PumpUntil([&] { return PosOf(f).x == 130; }));
    ASSERT_TRUE(Xdo({"mouseup", "1"}));
    ASSERT_TRUE(PumpUntil([&] { return WinQueryCapture(HWND_DESKTOP, FALSE) == 0u; }));
    EXPECT_EQ(Rect4(PosOf(f)), (std::vector<int>{130, 120, 320, 180}));
}

TEST_F(FrameTest, ButtonsMinimizeAndMaximizeAndAClickActivates) {
    HWND f = Std(kStd, "Buttons", nullptr, 100, 100, 300, 200);
    HWND g = Std(kStd, "Other", nullptr, 500, 100, 200, 200);
    ASSERT_TRUE(f && g);
    ASSERT_EQ(WinQueryActiveWindow(HWND_DESKTOP, FALSE), g);
    // A click on f's title bar makes it active.
    HWND bar = WinWindowFromID(f, FID_TITLEBAR);
    SWP b = PosOf(bar);
    ASSERT_TRUE(MoveTo(100 + b.x + 5, 100 + b.y + b.cy / 2));
    ASSERT_TRUE(Xdo({"click", "1"}));
    ASSERT_TRUE(PumpUntil([&] { return WinQueryActiveWindow(HWND_DESKTOP, FALSE) == f; }));
    ASSERT_TRUE(PumpUntil([&] { return WinQueryCapture(HWND_DESKTOP, FALSE) == 0u; }));
    // The maximize button is the right one of the two.
    SWP mm = PosOf(WinWindowFromID(f, FID_MINMAX));
    LONG w = Sv(SV_CXMINMAXBUTTON);
    ASSERT_TRUE(MoveTo(100 + mm.x + w + w / 2, 100 + mm.y + mm.cy / 2));
    ASSERT_TRUE(Xdo({"click", "1"}));
    ASSERT_TRUE(PumpUntil([&] { return (WinQueryWindowULong(f, QWL_STYLE) & WS_MAXIMIZED) != 0; }));
    // Now at the top right of the desktop; its minimize button minimizes.
    SWP fp = PosOf(f);
    mm = PosOf(WinWindowFromID(f, FID_MINMAX));
    ASSERT_TRUE(MoveTo(fp.x + mm.x + w / 2, fp.y + mm.y + mm.cy / 2));
    ASSERT_TRUE(Xdo({"click", "1"}));
    ASSERT_TRUE(PumpUntil([&] { return (WinQueryWindowULong(f, QWL_STYLE) & WS_MINIMIZED) != 0; }));
    // A double click on the icon restores it to the maximized state it was
    // minimized from; then the restore button to its place before that.
    fp = PosOf(f);
    ASSERT_TRUE(MoveTo(fp.x + fp.cx / 2, fp.y + fp.cy / 2));
    ASSERT_TRUE(Xdo({"click", "--repeat", "2", "--delay", "50", "1"}));
    ASSERT_TRUE(PumpUntil([&] { return !(WinQueryWindowULong(f, QWL_STYLE) & WS_MINIMIZED); }));
    EXPECT_TRUE(WinQueryWindowULong(f, QWL_STYLE) & WS_MAXIMIZED);
    fp = PosOf(f);
    mm = PosOf(WinWindowFromID(f, FID_MINMAX));
    ASSERT_TRUE(MoveTo(fp.x + mm.x + w + w / 2, fp.y + mm.y + mm.cy / 2));
    ASSERT_TRUE(Xdo({"click", "1"}));
    ASSERT_TRUE(PumpUntil([&] { return !(WinQueryWindowULong(f, QWL_STYLE) & WS_MAXIMIZED); }));
    EXPECT_EQ(Rect4(PosOf(f)), (std::vector<int>{100, 100, 300, 200}));
}

TEST_F(FrameTest, AClickIntoTheClientActivatesItsFrame) {
    HWND client = 0;
    HWND back = Std(kStd, "Back", &client, 100, 150, 300, 200);
    HWND front = Std(kStd, "Front", nullptr, 500, 150, 300, 200);
    ASSERT_TRUE(back && front && client);
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, front));
    ASSERT_EQ(WinQueryActiveWindow(HWND_DESKTOP, FALSE), front);
    SWP c = PosOf(client);
    ASSERT_TRUE(MoveTo(100 + c.x + c.cx / 2, 150 + c.y + c.cy / 2));
    ASSERT_TRUE(Xdo({"click", "1"}));
    ASSERT_TRUE(PumpUntil([&] { return WinQueryActiveWindow(HWND_DESKTOP, FALSE) == back; }));
    EXPECT_TRUE(PumpUntil([&] { return WinQueryFocus(HWND_DESKTOP, FALSE) == client; }))
        << "the focus goes on to the client";
}
