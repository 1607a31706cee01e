// The checks of a .BMP file's head.
#include "hidemode/bmpfile.h"

namespace {

USHORT Word(const BYTE* p) {
    return USHORT(p[0] | (p[1] << 8));
}
ULONG Long(const BYTE* p) {
    return ULONG(Word(p)) | (ULONG(Word(p + 2)) << 16);
}

} // namespace

USHORT CheckBitmapFileHead(const BYTE head[BMP_HEAD_BYTES], BITMAPFILELAYOUT* layout) {
    const USHORT type = Word(head);
    if (type != BMP_TYPE_BITMAP && type != BMP_TYPE_ICON && type != BMP_TYPE_POINTER)
        return 2;
    // Only the low 16 bits of the offset count.
    const USHORT offBits = Word(head + 10);
    if (offBits < BMP_HEAD_BYTES || offBits > BMP_INFO_BYTES)
        return 2;
    const ULONG cbFix = Long(head + 14);
    const USHORT cx = Word(head + 18), cy = Word(head + 20);
    const USHORT planes = Word(head + 22), bits = Word(head + 24);
    if (bits > 24)
        return 5;
    if (cbFix != 12 || cx == 0 || cy == 0 || planes != 1 ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 24))
        return 2;
    // The row size in 16-bit arithmetic: a product that does not fit is
    // refused rather than wrapped.
    const ULONG bitsPerRow = ULONG(cx) * bits + 31;
    if (bitsPerRow > 0xFFFF)
        return 2;
    const ULONG rowBytes = (bitsPerRow / 32) * planes * 4;
    if (rowBytes > BMP_BAND_BYTES)
        return 2;
    layout->colorTableBytes = USHORT(offBits - BMP_HEAD_BYTES);
    layout->rowBytes = USHORT(rowBytes);
    layout->cx = cx;
    layout->cy = cy;
    layout->bitCount = bits;
    return 0;
}

USHORT BitmapBandRows(const BITMAPFILELAYOUT* layout) {
    USHORT rows = USHORT(BMP_BAND_BYTES / layout->rowBytes);
    return rows > layout->cy ? layout->cy : rows;
}
