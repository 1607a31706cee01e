// Memory device contexts, presentation spaces on them and bitmaps: what
// each call gives back, and the handles it refuses.
#include "pmtest.h"

#include "pm/pm.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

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
        {Header(3, 2, 24), true},     {Header(3, 2, 32), false}, {Header(3, 2, 16), true},
        {Header(0, 2, 8), false},     {Header(3, 0, 8), false},  {Header(32767, 1, 1), true},
        {Header(32768, 1, 1), false}, {{13, 3, 2, 1, 8}, false}, {{12, 3, 2, 2, 8}, false},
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

// The later header, told apart by its size: which ones make a bitmap, and
// the size a bitmap made from one reports.
TEST_F(GpiBitmaps, LaterHeadersTheBitmapCallsTake) {
    HDC hdc = OpenDc();
    HPS hps = CreatePs(hdc);
    ASSERT_NE(hps, 0u);
    // The header with 5-6-5 masks right behind its cbFix bytes, in room
    // for the longest header.
    struct Room {
        BYTE bytes[124 + 12];
    };
    auto later = [](ULONG cbFix, LONG cx, LONG cy, USHORT bits, ULONG compression) {
        BITMAPINFOHEADER2 h{};
        h.cbFix = cbFix;
        h.cx = ULONG(cx);
        h.cy = ULONG(cy);
        h.cPlanes = 1;
        h.cBitCount = bits;
        h.ulCompression = compression;
        h.cbImage = 2;
        Room r{};
        std::memcpy(r.bytes, &h, sizeof h);
        const ULONG masks[3] = {0xF800, 0x07E0, 0x001F};
        if (cbFix <= 124)
            std::memcpy(r.bytes + cbFix, masks, sizeof masks);
        return r;
    };
    struct Case {
        const char* name;
        ULONG cbFix;
        LONG cx, cy;
        USHORT bits;
        ULONG compression;
        bool made;
    } cases[] = {
        {"40 bytes, 8 bits", 40, 5, 3, 8, BCA_UNCOMP, true},
        {"rows top first", 40, 5, -3, 24, BCA_UNCOMP, true},
        {"64 bytes", 64, 5, 3, 4, BCA_UNCOMP, true},
        {"16 bytes", 16, 5, 3, 1, BCA_UNCOMP, true},
        {"124 bytes", 124, 5, 3, 24, BCA_UNCOMP, true},
        {"masks behind 40 bytes", 40, 5, 3, 16, BCA_BITFIELDS, true},
        {"compressed 8 bits", 40, 5, 3, 8, BCA_RLE8, true},
        {"compressed 4 bits", 40, 5, 3, 4, BCA_RLE4, true},
        {"compressed top first", 40, 5, -3, 8, BCA_RLE8, false},
        {"compressed 8 bits as 4", 40, 5, 3, 8, BCA_RLE4, false},
        {"masks at 24 bits", 40, 5, 3, 24, BCA_BITFIELDS, false},
        {"masks in a 2.x header", 64, 5, 3, 16, BCA_BITFIELDS, false},
        {"another compression", 40, 5, 3, 8, 4, false},
        {"32 bits", 40, 5, 3, 32, BCA_UNCOMP, false},
        {"negative width", 40, -5, 3, 8, BCA_UNCOMP, false},
        {"2 GB width", 40, 0x7FFFFFFF, 1, 1, BCA_UNCOMP, false},
        {"more than 64 Mi pels", 40, 32767, 4097, 1, BCA_UNCOMP, false},
        {"odd size", 41, 5, 3, 8, BCA_UNCOMP, false},
        {"past 64, not 108 or 124", 100, 5, 3, 8, BCA_UNCOMP, false},
    };
    for (const Case& c : cases) {
        Room room = later(c.cbFix, c.cx, c.cy, c.bits, c.compression);
        HBITMAP hbm = GpiCreateBitmap(hps, reinterpret_cast<PBITMAPINFOHEADER>(room.bytes), 0,
                                      nullptr, nullptr);
        EXPECT_EQ(hbm != 0, c.made) << c.name;
        if (hbm) {
            BITMAPINFOHEADER q{};
            EXPECT_TRUE(GpiQueryBitmapParameters(hbm, &q));
            EXPECT_EQ(q.cbFix, 12u) << c.name;
            EXPECT_EQ(q.cx, USHORT(c.cx)) << c.name;
            EXPECT_EQ(q.cy, USHORT(c.cy < 0 ? -c.cy : c.cy)) << c.name;
            EXPECT_EQ(q.cBitCount, c.bits) << c.name;
            EXPECT_TRUE(GpiDeleteBitmap(hbm));
        }
    }
    EXPECT_TRUE(GpiDestroyPS(hps));
    EXPECT_EQ(DevCloseDC(hdc), DEV_OK);
}

// Compressed rows describe the whole bitmap; rows that run past it or end
// without their end mark are refused.
TEST_F(GpiBitmaps, CompressedRowsAreCheckedAgainstTheBitmap) {
    HDC hdc = OpenDc();
    HPS hps = CreatePs(hdc);
    struct {
        BITMAPINFOHEADER2 h;
        RGB2 colours[2];
    } info{};
    info.h = {40, 5, 2, 1, 8, BCA_RLE8}; // rows of 8 bytes
    info.h.cclrUsed = 2;
    info.colours[1] = {0, 0, 255, 0};
    PBITMAPINFO bmi = reinterpret_cast<PBITMAPINFO>(&info);
    HBITMAP hbm =
        GpiCreateBitmap(hps, reinterpret_cast<PBITMAPINFOHEADER>(&info), 0, nullptr, nullptr);
    ASSERT_NE(hbm, 0u);
    ASSERT_EQ(GpiSetBitmap(hps, hbm), 0u);
    struct Case {
        const char* name;
        std::vector<BYTE> rows;
        LONG start, scans, result;
    } cases[] = {
        {"two rows", {4, 1, 0, 0, 0, 3, 1, 0, 1, 0, 0, 0, 0, 1}, 0, 2, 2},
        {"a move over pels", {0, 2, 2, 1, 2, 1, 0, 1}, 0, 2, 2},
        {"a run into the padding", {8, 1, 0, 1}, 0, 2, 2},
        {"a run past the padded row", {9, 1, 0, 1}, 0, 2, GPI_ALTERROR},
        {"a run past the last row", {0, 0, 0, 0, 1, 1, 0, 1}, 0, 2, GPI_ALTERROR},
        {"no end mark", {4, 1, 0, 0}, 0, 2, GPI_ALTERROR},
        {"absolute run cut short", {0, 4, 1, 1}, 0, 2, GPI_ALTERROR},
        {"not from row 0", {4, 1, 0, 1}, 1, 1, GPI_ALTERROR},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> rows = c.rows;
        info.h.cbImage = ULONG(rows.size());
        EXPECT_EQ(GpiSetBitmapBits(hps, c.start, c.scans, rows.data(), bmi), c.result) << c.name;
    }
    GpiSetBitmap(hps, 0);
    EXPECT_TRUE(GpiDeleteBitmap(hbm));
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
