// Memory device contexts, presentation spaces on them and bitmaps: what
// each call gives back, and the handles it refuses.
#include "pmtest.h"

#include "pm/pm.h"

#include <gtest/gtest.h>

namespace {

class GpiBitmaps : public pmtest::PmTest {
  protected:
    BITMAPINFOHEADER Header(USHORT cx, USHORT cy, USHORT bits) {
        return BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), cx, cy, 1, bits};
    }
    HDC OpenDc() { return DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0); }
    HPS CreatePs(HDC hdc) {
        SIZEL size{4, 4};
        return GpiCreatePS(0, hdc, &size, PU_PELS | GPIA_ASSOC);
    }
};

TEST_F(GpiBitmaps, HeadersTheBitmapCallsTake) {
    HDC hdc = OpenDc();
    HPS hps = CreatePs(hdc);
    ASSERT_NE(hps, 0u);
    struct Case {
        BITMAPINFOHEADER h;
        bool made;
    } cases[] = {
        {Header(3, 2, 1), true},      {Header(3, 2, 4), true},   {Header(3, 2, 8), true},
        {Header(3, 2, 24), true},     {Header(3, 2, 32), false}, {Header(3, 2, 16), false},
        {Header(0, 2, 8), false},     {Header(3, 0, 8), false},  {Header(32767, 1, 1), true},
        {Header(32768, 1, 1), false}, {{40, 3, 2, 1, 8}, false}, {{12, 3, 2, 2, 8}, false},
    };
    for (const Case& c : cases) {
        BITMAPINFOHEADER h = c.h;
        HBITMAP hbm = GpiCreateBitmap(hps, &h, 0, nullptr, nullptr);
        EXPECT_EQ(hbm != 0, c.made) << h.cx << "x" << h.cy << "x" << h.cBitCount << " cbFix "
                                    << h.cbFix << " planes " << h.cPlanes;
        if (hbm) {
            BITMAPINFOHEADER q{};
            EXPECT_TRUE(GpiQueryBitmapParameters(hbm, &q));
            EXPECT_EQ(q.cx, h.cx);
            EXPECT_EQ(q.cy, h.cy);
            EXPECT_EQ(q.cBitCount, h.cBitCount);
            EXPECT_TRUE(GpiDeleteBitmap(hbm));
            EXPECT_FALSE(GpiQueryBitmapParameters(hbm, &q));
        }
    }
    EXPECT_TRUE(GpiDestroyPS(hps));
    EXPECT_EQ(DevCloseDC(hdc), DEV_OK);
}

TEST_F(GpiBitmaps, SelectingGivesThePreviousBitmapAndRefusesWhatItCannotTake) {
    EXPECT_EQ(DevOpenDC(0, 3 /* a printer */, "*", 0, nullptr, 0), 0u);
    HDC hdc = OpenDc(), hdc2 = OpenDc();
    HPS hps = CreatePs(hdc), hps2 = CreatePs(hdc2);
    ASSERT_TRUE(hps && hps2);
    EXPECT_EQ(CreatePs(hdc), 0u) << "a context takes one presentation space";
    BITMAPINFOHEADER h = Header(4, 4, 24);
    HBITMAP a = GpiCreateBitmap(hps, &h, 0, nullptr, nullptr);
    HBITMAP b = GpiCreateBitmap(hps, &h, 0, nullptr, nullptr);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(GpiSetBitmap(hps, a), 0u);
    EXPECT_EQ(GpiSetBitmap(hps, b), a);
    EXPECT_EQ(GpiSetBitmap(hps2, b), HBM_ERROR) << "selected in another space";
    EXPECT_FALSE(GpiDeleteBitmap(b)) << "still selected";
    EXPECT_EQ(GpiSetBitmap(hps, 12345), HBM_ERROR);
    EXPECT_EQ(GpiSetBitmap(12345, a), HBM_ERROR);
    EXPECT_EQ(GpiSetBitmap(hps, 0), b);
    EXPECT_TRUE(GpiDeleteBitmap(b));
    EXPECT_FALSE(GpiDeleteBitmap(b));

    // Disassociated, a space takes no bitmap until associated again.
    EXPECT_TRUE(GpiAssociate(hps, 0));
    EXPECT_EQ(GpiSetBitmap(hps, a), HBM_ERROR);
    EXPECT_FALSE(GpiAssociate(hps, hdc2)) << "hdc2 has a space already";
    EXPECT_TRUE(GpiAssociate(hps, hdc));
    EXPECT_EQ(GpiSetBitmap(hps, a), 0u);
    // Destroying the space sets the bitmap free.
    EXPECT_TRUE(GpiDestroyPS(hps));
    EXPECT_FALSE(GpiDestroyPS(hps));
    EXPECT_TRUE(GpiDeleteBitmap(a));
    // Closing a context leaves its space unassociated.
    EXPECT_EQ(DevCloseDC(hdc2), DEV_OK);
    EXPECT_EQ(DevCloseDC(hdc2), DEV_ERROR);
    HBITMAP c = GpiCreateBitmap(hps2, &h, 0, nullptr, nullptr);
    EXPECT_EQ(GpiSetBitmap(hps2, c), HBM_ERROR);
    EXPECT_TRUE(GpiDeleteBitmap(c));
    EXPECT_TRUE(GpiDestroyPS(hps2));
    EXPECT_EQ(DevCloseDC(hdc), DEV_OK);
}

TEST_F(GpiBitmaps, RowsAreSetWithinTheBitmapAndBlitsNeedABitmapInTheSource) {
    HDC hdc = OpenDc(), hdc2 = OpenDc();
    HPS src = CreatePs(hdc), dst = CreatePs(hdc2);
    BITMAPINFOHEADER h = Header(4, 3, 8);
    HBITMAP a = GpiCreateBitmap(src, &h, 0, nullptr, nullptr);
    HBITMAP b = GpiCreateBitmap(dst, &h, 0, nullptr, nullptr);
    ASSERT_TRUE(a && b);
    struct {
        BITMAPINFOHEADER h;
        RGB colours[256];
    } info{h, {}};
    BYTE rows[3 * 4] = {};
    PBITMAPINFO bmi = reinterpret_cast<PBITMAPINFO>(&info);
    POINTL pts[4] = {{0, 0}, {4, 3}, {0, 0}, {4, 3}};
    EXPECT_EQ(GpiBitBlt(dst, src, 4, pts, ROP_SRCCOPY, BBO_IGNORE), GPI_ERROR) << "no bitmap";
    EXPECT_EQ(GpiSetBitmapBits(src, 0, 1, rows, bmi), GPI_ALTERROR) << "no bitmap";
    ASSERT_EQ(GpiSetBitmap(src, a), 0u);
    ASSERT_EQ(GpiSetBitmap(dst, b), 0u);
    EXPECT_EQ(GpiSetBitmapBits(src, 0, 3, rows, bmi), 3);
    EXPECT_EQ(GpiSetBitmapBits(src, 2, 5, rows, bmi), 1) << "only the rows the bitmap has";
    EXPECT_EQ(GpiSetBitmapBits(src, 3, 1, rows, bmi), 0);
    EXPECT_EQ(GpiSetBitmapBits(src, -1, 1, rows, bmi), GPI_ALTERROR);
    info.h.cBitCount = 32;
    EXPECT_EQ(GpiSetBitmapBits(src, 0, 1, rows, bmi), GPI_ALTERROR);
    EXPECT_EQ(GpiBitBlt(dst, src, 4, pts, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
    EXPECT_EQ(GpiBitBlt(dst, src, 3, pts, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
    EXPECT_EQ(GpiBitBlt(dst, src, 2, pts, ROP_SRCCOPY, BBO_IGNORE), GPI_ERROR);
    EXPECT_EQ(GpiBitBlt(dst, src, 4, pts, 0x0055L, BBO_IGNORE), GPI_ERROR) << "only copies";
    EXPECT_EQ(GpiBitBlt(dst, dst + 1000, 4, pts, ROP_SRCCOPY, BBO_IGNORE), GPI_ERROR);
    GpiSetBitmap(src, 0);
    GpiSetBitmap(dst, 0);
    EXPECT_TRUE(GpiDeleteBitmap(a));
    EXPECT_TRUE(GpiDeleteBitmap(b));
    EXPECT_TRUE(GpiDestroyPS(src));
    EXPECT_TRUE(GpiDestroyPS(dst));
    EXPECT_EQ(DevCloseDC(hdc), DEV_OK);
    EXPECT_EQ(DevCloseDC(hdc2), DEV_OK);
}

} // namespace
