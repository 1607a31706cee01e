// The GPI pmvio draws with, in a window of this process: boxes in RGB and
// index colours with the origin at the lower left, logical fonts of a
// given cell size, and character strings standing on their baseline.
#include "vio.h"

#include <functional>

using namespace viotest;

namespace {

std::function<void(HPS)> painter;

MRESULT PaintProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_PAINT) {
        HPS hps = WinBeginPaint(hwnd, 0, nullptr);
        RECTL all{};
        WinQueryWindowRect(hwnd, &all);
        WinFillRect(hps, &all, CLR_WHITE);
        if (painter)
            painter(hps);
        WinEndPaint(hps);
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

FATTRS Attrs(LONG height, LONG width) {
    FATTRS fa{};
    fa.usRecordLength = sizeof fa;
    strcpy(fa.szFacename, "System VIO");
    fa.lMaxBaselineExt = height;
    fa.lAveCharWidth = width;
    return fa;
}

class VioGpi : public Vio {
  protected:
    void SetUp() override {
        Vio::SetUp();
        ASSERT_TRUE(WinRegisterClass(hab, "GpiPaint", PaintProc, 0, 0));
        win = WinCreateWindow(HWND_DESKTOP, "GpiPaint", "", WS_VISIBLE, 100, 100, 120, 60, 0,
                              HWND_TOP, 1, nullptr, nullptr);
        ASSERT_NE(win, 0u);
    }
    void TearDown() override {
        painter = nullptr;
        if (win)
            WinDestroyWindow(win);
        Vio::TearDown();
    }
    // Paints with fn and waits until the pixels satisfy done.
    bool PaintUntil(const std::function<void(HPS)>& fn, const std::function<bool()>& done) {
        painter = fn;
        WinInvalidateRect(win, nullptr, FALSE);
        return WaitFor(
            [&] {
                QMSG q;
                while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE))
                    WinDispatchMsg(hab, &q);
                return Grab(win, TempDir(), img) && img.width == 120 && done();
            },
            10s, 20ms);
    }
    HWND win = 0;
    Image img;
};

void Box(HPS hps, LONG x0, LONG y0, LONG x1, LONG y1, LONG control = DRO_FILL) {
    POINTL a{x0, y0}, b{x1, y1};
    GpiMove(hps, &a);
    GpiBox(hps, control, &b, 0, 0);
}

} // namespace

TEST_F(VioGpi, BoxesCoverBothCornersFromTheLowerLeft) {
    // A red RGB box at the lower left corner, a blue index box at the top
    // right, drawn from its upper corner.
    auto paint = [](HPS hps) {
        ASSERT_TRUE(GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr));
        ASSERT_TRUE(GpiSetColor(hps, 0xFF0000));
        Box(hps, 0, 0, 9, 4);
        ASSERT_TRUE(GpiCreateLogColorTable(hps, LCOL_RESET, LCOLF_DEFAULT, 0, 0, nullptr));
        ASSERT_TRUE(GpiSetColor(hps, CLR_BLUE));
        Box(hps, 119, 59, 110, 50);
        EXPECT_FALSE(GpiSetColor(hps, 0x123456)) << "an RGB value is no index";
        EXPECT_EQ(GpiQueryColor(hps), CLR_BLUE);
    };
    const unsigned long red = 0xFF0000, blue = 0x0000FF, white = 0xFFFFFF;
    ASSERT_TRUE(PaintUntil(paint, [&] { return img.At(0, 59) == red; }));
    // Image rows count from the top: PM y 0 is row 59.
    EXPECT_EQ(img.At(9, 55), red);
    EXPECT_EQ(img.At(10, 59), white);
    EXPECT_EQ(img.At(0, 54), white);
    EXPECT_EQ(img.At(119, 0), blue);
    EXPECT_EQ(img.At(110, 9), blue);
    EXPECT_EQ(img.At(109, 0), white);
    EXPECT_EQ(img.At(119, 10), white);
}

TEST_F(VioGpi, OutlinedBoxesLeaveTheirInside) {
    auto paint = [](HPS hps) {
        GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
        GpiSetColor(hps, 0x00FF00);
        Box(hps, 10, 10, 19, 19, DRO_OUTLINE);
    };
    const unsigned long green = 0x00FF00, white = 0xFFFFFF;
    ASSERT_TRUE(PaintUntil(paint, [&] { return img.At(10, 49) == green; }));
    EXPECT_EQ(img.At(19, 40), green);
    EXPECT_EQ(img.At(15, 45), white);
    EXPECT_EQ(img.At(20, 45), white);
}

TEST_F(VioGpi, LogicalFontsFitTheCellAskedFor) {
    HPS hps = WinGetPS(win);
    ASSERT_NE(hps, 0u);
    struct Case {
        LONG height, width;
    } cases[] = {{12, 6}, {18, 9}, {24, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        FATTRS fa = Attrs(c.height, c.width);
        EXPECT_NE(GpiCreateLogFont(hps, nullptr, 1, &fa), GPI_ERROR);
        ASSERT_TRUE(GpiSetCharSet(hps, 1));
        FONTMETRICS fm{};
        ASSERT_TRUE(GpiQueryFontMetrics(hps, sizeof fm, &fm));
        EXPECT_LE(fm.lMaxBaselineExt, c.height);
        EXPECT_GE(fm.lMaxBaselineExt, c.height - 2);
        EXPECT_LE(fm.lAveCharWidth, c.width);
        EXPECT_GE(fm.lAveCharWidth, c.width - 1);
        EXPECT_EQ(fm.lMaxAscender + fm.lMaxDescender, fm.lMaxBaselineExt);
        EXPECT_NE(fm.fsType & FM_TYPE_FIXED, 0) << fm.szFamilyname;
    }
    EXPECT_FALSE(GpiSetCharSet(hps, 7)) << "no such logical font";
    FATTRS fa = Attrs(12, 6);
    EXPECT_EQ(GpiCreateLogFont(hps, nullptr, 255, &fa), GPI_ERROR);
    // Only the bytes asked for are written.
    FONTMETRICS fm;
    memset(&fm, 0x5A, sizeof fm);
    ASSERT_TRUE(GpiQueryFontMetrics(hps, 32, &fm));
    EXPECT_EQ(static_cast<unsigned char>(fm.szFacename[0]), 0x5A);
    WinReleasePS(hps);
}

TEST_F(VioGpi, CharacterStringsStandOnTheirBaseline) {
    FONTMETRICS fm{};
    LONG endX = 0;
    auto paint = [&](HPS hps) {
        FATTRS fa = Attrs(18, 9);
        GpiCreateLogFont(hps, nullptr, 1, &fa);
        GpiSetCharSet(hps, 1);
        GpiQueryFontMetrics(hps, sizeof fm, &fm);
        GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
        GpiSetColor(hps, 0x000000);
        GpiSetBackColor(hps, 0xFFFF00);
        GpiSetBackMix(hps, BM_OVERPAINT);
        POINTL at{10, 20};
        char text[] = "HHHH";
        GpiCharStringAt(hps, &at, 4, text);
        POINTL now{};
        GpiQueryCurrentPosition(hps, &now);
        endX = now.x;
    };
    // Dark ink only between the baseline (PM y 20, image row 39) and the
    // ascender; the yellow background from the descender to the ascender.
    auto dark = [&](int x, int y) { return (img.At(x, y) & 0xFF0000) < 0x800000; };
    ASSERT_TRUE(PaintUntil(paint, [&] { return dark(11, 35); }));
    EXPECT_EQ(endX, 10 + 4 * fm.lAveCharWidth);
    int inkTop = 60, inkBottom = -1;
    for (int y = 0; y < 60; ++y)
        for (int x = 10; x < endX; ++x)
            if (dark(x, y)) {
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y);
            }
    EXPECT_EQ(inkBottom, 39) << "the letters sit on the baseline";
    EXPECT_GE(inkTop, 39 - fm.lMaxAscender);
    EXPECT_EQ(img.At(10, 39 + fm.lMaxDescender), 0xFFFF00UL);
    EXPECT_EQ(img.At(10, 39 + fm.lMaxDescender + 1), 0xFFFFFFUL);
    EXPECT_EQ(img.At(endX, 39), 0xFFFFFFUL);
}
