// The .BMP format: headers, rows, compressed rows.
#include "gpi/bmpformat.h"

#include <algorithm>
#include <cstring>

namespace pm::gpi {

namespace {

constexpr uint16_t kTypeBitmap = 0x4D42;  // "BM"
constexpr uint16_t kTypeIcon = 0x4349;    // "IC"
constexpr uint16_t kTypePointer = 0x5450; // "PT"

constexpr uint32_t kCompressRle8 = 1, kCompressRle4 = 2, kCompressFields = 3;

uint32_t U16(const uint8_t* p) {
    return uint32_t(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    return U16(p) | (U16(p + 2) << 16);
}

// Bytes the header takes with its masks, so a caller can read on.
constexpr int kMore = -1;

// The sizes of the later header: 16 to 64 bytes of the 2.x format (even),
// the 40-byte one and its 52, 56, 108 and 124-byte extensions.
bool LaterHeaderSize(uint32_t cbFix) {
    return (cbFix >= 16 && cbFix <= 64 && cbFix % 2 == 0) || cbFix == 108 || cbFix == 124;
}
// The sizes that carry red, green and blue masks for 16-bit pels.
bool MaskHeaderSize(uint32_t cbFix) {
    return cbFix == 40 || cbFix == 52 || cbFix == 56 || cbFix == 108 || cbFix == 124;
}

// A mask of one run of set bits within 16 bits.
bool UsableMask(uint32_t m) {
    if (m == 0 || m > 0xFFFF)
        return false;
    while (!(m & 1))
        m >>= 1;
    return (m & (m + 1)) == 0;
}

// The channel of a 16-bit pel under `mask`, widened to 8 bits by repeating
// its top bits (so that the largest value is 255).
uint32_t Channel(uint32_t pel, uint32_t mask) {
    uint32_t shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    const uint32_t max = mask >> shift;
    uint32_t width = 0;
    while ((max >> width) & 1)
        ++width;
    const uint32_t v = (pel & mask) >> shift;
    if (width >= 8)
        return v >> (width - 8);
    uint32_t out = 0;
    for (int at = 8 - int(width); at > -int(width); at -= int(width))
        out |= at >= 0 ? v << at : v >> -at;
    return out & 0xFF;
}

int ParseOld(const uint8_t* p, BmpFormat* f) {
    f->cbFix = 12;
    f->cx = U16(p + 4);
    f->cy = U16(p + 6);
    const uint32_t planes = U16(p + 8);
    f->bits = U16(p + 10);
    if (f->bits > 24)
        return 5;
    if (planes != 1)
        return 2;
    f->entryBytes = 3;
    f->entries = f->bits <= 8 ? 1u << f->bits : 0;
    f->tableAt = 12;
    f->infoBytes = 12 + f->entries * 3;
    return 0;
}

int ParseLater(const uint8_t* p, size_t avail, BmpFormat* f) {
    const uint32_t cbFix = f->cbFix;
    if (avail < cbFix) {
        f->infoBytes = cbFix;
        return kMore;
    }
    // The fields past the header's own size read as 0.
    uint8_t h[124] = {};
    std::memcpy(h, p, cbFix);
    const int64_t cx = int32_t(U32(h + 4)), cy = int32_t(U32(h + 8));
    const uint32_t planes = U16(h + 12), compression = U32(h + 16);
    f->bits = U16(h + 14);
    f->cbImage = U32(h + 20);
    const uint32_t used = U32(h + 32);
    if (f->bits > 24)
        return 5;
    if (planes != 1 || cx <= 0 || cy == 0)
        return 2;
    f->cx = cx > kBmpMaxSide ? kBmpMaxSide + 1 : uint32_t(cx);
    f->topDown = cy < 0;
    const int64_t rows = cy < 0 ? -cy : cy;
    f->cy = rows > kBmpMaxSide ? kBmpMaxSide + 1 : uint32_t(rows);
    f->tableAt = cbFix;
    switch (compression) {
    case 0:
        f->rows = BmpRows::Plain;
        if (f->bits == 16) {
            f->masks[0] = 0x7C00;
            f->masks[1] = 0x03E0;
            f->masks[2] = 0x001F;
        }
        break;
    case kCompressRle8:
    case kCompressRle4:
        // Compressed rows run bottom first, and their size must be known.
        if (f->bits != (compression == kCompressRle8 ? 8u : 4u) || f->topDown || cbFix < 24)
            return 2;
        f->rows = compression == kCompressRle8 ? BmpRows::Rle8 : BmpRows::Rle4;
        break;
    case kCompressFields: {
        // Red, green and blue masks, behind the 40-byte header or in the
        // longer ones.
        if (f->bits != 16 || !MaskHeaderSize(cbFix))
            return 2;
        const uint8_t* m = h + 40;
        if (cbFix == 40) {
            if (avail < 52) {
                f->infoBytes = 52;
                return kMore;
            }
            m = p + 40;
            f->tableAt = 52;
        }
        for (int i = 0; i < 3; ++i)
            f->masks[i] = U32(m + 4 * i);
        break;
    }
    default: return 2;
    }
    if (f->bits == 16) {
        const uint32_t r = f->masks[0], g = f->masks[1], b = f->masks[2];
        if (!UsableMask(r) || !UsableMask(g) || !UsableMask(b) || (r & g) || (r & b) || (g & b))
            return 2;
    }
    f->entryBytes = 4;
    if (f->bits <= 8) {
        const uint32_t full = 1u << f->bits;
        if (used > full)
            return 2;
        f->entries = used ? used : full;
    } else {
        f->entries = 0; // a table at 16 and 24 bits only suggests colours
    }
    f->infoBytes = f->tableAt + f->entries * 4;
    return 0;
}

void Fill(uint32_t* row, uint32_t n, uint32_t colour) {
    std::fill(row, row + n, colour);
}

} // namespace

int ParseBitmapInfo(const uint8_t* p, size_t avail, BmpFormat* f) {
    *f = BmpFormat{};
    if (!p || avail < 4)
        return 2;
    f->cbFix = U32(p);
    int rc;
    if (f->cbFix == 12)
        rc = avail < 12 ? 2 : ParseOld(p, f);
    else if (LaterHeaderSize(f->cbFix))
        rc = ParseLater(p, avail, f);
    else
        return 2;
    if (rc == kMore)
        return avail == SIZE_MAX ? 2 : kMore;
    if (rc)
        return rc;
    if (f->bits != 1 && f->bits != 4 && f->bits != 8 && f->bits != 16 && f->bits != 24)
        return 2;
    if (f->bits == 16 && f->cbFix == 12) {
        f->masks[0] = 0x7C00;
        f->masks[1] = 0x03E0;
        f->masks[2] = 0x001F;
    }
    if (f->cx == 0 || f->cy == 0 || f->cx > kBmpMaxSide || f->cy > kBmpMaxSide ||
        uint64_t(f->cx) * f->cy > kBmpMaxPels)
        return 2;
    const uint64_t rowBytes = ((uint64_t(f->cx) * f->bits + 31) / 32) * 4;
    if (rowBytes > kBmpMaxRowBytes)
        return 2;
    f->rowBytes = uint32_t(rowBytes);
    return 0;
}

int CheckBitmapFileHead(const uint8_t* head, size_t have, uint64_t fileBytes,
                        BmpFileLayout* layout) {
    *layout = BmpFileLayout{};
    if (!head || have < kBmpFirstRead || fileBytes < have)
        return 2;
    const uint32_t type = U16(head);
    if (type != kTypeBitmap && type != kTypeIcon && type != kTypePointer)
        return 2;
    BmpFormat& f = layout->format;
    const uint8_t* info = head + kBmpFileHeadBytes;
    if (U32(info) == 12) {
        // The 1.x format: the colour table is everything up to the bits,
        // read into one buffer of 824 bytes; only the low 16 bits of the
        // offset count; the row size is 16-bit arithmetic and a band of
        // 0x8000 bytes holds at least one row.
        const uint32_t offBits = U16(head + 10);
        if (offBits < kBmpFirstRead || offBits > kBmpOldInfoBytes)
            return 2;
        const int rc = ParseBitmapInfo(info, have - kBmpFileHeadBytes, &f);
        if (rc)
            return rc == 5 ? 5 : 2;
        if (f.bits == 16 || uint32_t(f.cx) * f.bits + 31 > 0xFFFF || f.rowBytes > 0x8000)
            return 2;
        layout->offBits = offBits;
        layout->headBytes = offBits;
    } else {
        const int rc = ParseBitmapInfo(info, have - kBmpFileHeadBytes, &f);
        if (rc == kMore) {
            layout->headBytes = kBmpFileHeadBytes + f.infoBytes;
            return layout->headBytes > kBmpInfoMaxBytes ? 2 : 0;
        }
        if (rc)
            return rc;
        layout->offBits = U32(head + 10);
        layout->headBytes = kBmpFileHeadBytes + f.infoBytes;
        // The colour table ends before the bits start.
        if (layout->headBytes > kBmpInfoMaxBytes || layout->offBits < layout->headBytes)
            return 2;
    }
    if (layout->offBits > fileBytes)
        return 2;
    const uint64_t left = fileBytes - layout->offBits;
    if (f.rows == BmpRows::Plain) {
        const uint64_t bits = uint64_t(f.rowBytes) * f.cy;
        if (bits > left)
            return 2; // the file ends before its last row
        layout->bitsBytes = uint32_t(bits);
    } else {
        // Compressed rows: what the header announces, else the rest of the
        // file, at most what the worst encoding of the picture takes (two
        // bytes a pel, an end of line a row, the end mark).
        uint64_t bits = left;
        if (f.cbImage && f.cbImage < bits)
            bits = f.cbImage;
        const uint64_t worst = uint64_t(f.cy) * (2 * uint64_t(f.cx) + 2) + 2;
        bits = std::min(bits, worst);
        if (bits < 2)
            return 2;
        layout->bitsBytes = uint32_t(bits);
    }
    return 0;
}

void DecodeBmpRow(const uint8_t* row, const BmpFormat& f, const uint8_t* table, uint32_t* out) {
    const uint32_t width = f.cx, n = f.entries, eb = f.entryBytes;
    switch (f.bits) {
    case 1:
        for (uint32_t x = 0; x < width; ++x)
            out[x] = BmpColour(table, n, eb, (row[x >> 3] >> (7 - (x & 7))) & 1);
        break;
    case 4:
        for (uint32_t x = 0; x < width; ++x)
            out[x] = BmpColour(table, n, eb, (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F);
        break;
    case 8:
        for (uint32_t x = 0; x < width; ++x)
            out[x] = BmpColour(table, n, eb, row[x]);
        break;
    case 16:
        for (uint32_t x = 0; x < width; ++x, row += 2) {
            const uint32_t pel = U16(row);
            out[x] = (Channel(pel, f.masks[0]) << 16) | (Channel(pel, f.masks[1]) << 8) |
                     Channel(pel, f.masks[2]);
        }
        break;
    case 24:
        for (uint32_t x = 0; x < width; ++x, row += 3)
            out[x] = (uint32_t(row[2]) << 16) | (uint32_t(row[1]) << 8) | row[0];
        break;
    default: break;
    }
}

bool DecodeBmpRle(const uint8_t* data, size_t count, const BmpFormat& f, const uint8_t* table,
                  uint32_t* out, ptrdiff_t stride) {
    if (f.rows == BmpRows::Plain)
        return false;
    const bool four = f.rows == BmpRows::Rle4;
    const uint32_t n = f.entries, eb = f.entryBytes;
    const uint32_t background = BmpColour(table, n, eb, 0);
    for (uint32_t y = 0; y < f.cy; ++y)
        Fill(out + ptrdiff_t(y) * stride, f.cx, background);
    // Writers encode the row's padding too (ImageMagick does): runs may
    // reach the padded width, whose pels past cx are dropped.
    const uint32_t width = f.rowBytes * (four ? 2 : 1);
    uint32_t x = 0, y = 0;
    size_t i = 0;
    while (count - i >= 2) {
        const uint32_t len = data[i], code = data[i + 1];
        i += 2;
        if (len) {
            // An encoded run: one index, or two alternating ones.
            if (y >= f.cy || len > width - x)
                return false;
            uint32_t* row = out + ptrdiff_t(y) * stride + x;
            const uint32_t a = BmpColour(table, n, eb, four ? code >> 4 : code);
            const uint32_t b = four ? BmpColour(table, n, eb, code & 0x0F) : a;
            const uint32_t shown = x >= f.cx ? 0 : std::min(len, f.cx - x);
            for (uint32_t k = 0; k < shown; ++k)
                row[k] = (k & 1) ? b : a;
            x += len;
            continue;
        }
        switch (code) {
        case 0: // end of the row
            x = 0;
            ++y;
            break;
        case 1: // end of the picture
            return true;
        case 2: { // move right and up
            if (count - i < 2)
                return false;
            x += data[i];
            y += data[i + 1];
            i += 2;
            if (x > width || y > f.cy)
                return false;
            break;
        }
        default: { // `code` indices as they are, padded to 16 bits
            const size_t bytes = four ? (code + 1) / 2 : code;
            if (y >= f.cy || code > width - x || count - i < bytes)
                return false;
            uint32_t* row = out + ptrdiff_t(y) * stride + x;
            const uint32_t shown = x >= f.cx ? 0 : std::min(code, f.cx - x);
            for (uint32_t k = 0; k < shown; ++k) {
                const uint32_t index =
                    four ? (data[i + k / 2] >> ((k & 1) ? 0 : 4)) & 0x0F : data[i + k];
                row[k] = BmpColour(table, n, eb, index);
            }
            x += code;
            i += std::min(count - i, (bytes + 1) & ~size_t(1));
            break;
        }
        }
    }
    return false; // no end mark
}

int DecodeBitmapFile(const uint8_t* bytes, size_t count, uint32_t* cx, uint32_t* cy,
                     std::vector<uint32_t>* pels) {
    BmpFileLayout l;
    size_t have = kBmpFirstRead;
    if (!bytes || count < have)
        return 2;
    // The head grows at most twice: to the whole header, then its table.
    for (int round = 0;; ++round) {
        const int rc = CheckBitmapFileHead(bytes, have, count, &l);
        if (rc)
            return rc;
        if (l.headBytes <= have)
            break;
        if (round == 3 || l.headBytes > count)
            return 2;
        have = l.headBytes;
    }
    const BmpFormat& f = l.format;
    // The colour table as the bitmap calls see it behind a file reader's
    // buffer: the 1.x table may end early (even inside an entry), and what
    // is missing reads as 0.
    std::vector<uint8_t> table(size_t(f.entries) * f.entryBytes, 0);
    const size_t tableAt = kBmpFileHeadBytes + f.tableAt;
    if (!table.empty() && l.headBytes > tableAt)
        std::memcpy(table.data(), bytes + tableAt, std::min(table.size(), l.headBytes - tableAt));
    pels->assign(size_t(f.cx) * f.cy, 0);
    uint32_t* top = pels->data();
    const uint8_t* bits = bytes + l.offBits;
    if (f.rows == BmpRows::Plain) {
        for (uint32_t r = 0; r < f.cy; ++r) {
            const uint32_t y = f.topDown ? r : f.cy - 1 - r;
            DecodeBmpRow(bits + size_t(r) * f.rowBytes, f, table.data(), top + size_t(y) * f.cx);
        }
    } else if (!DecodeBmpRle(bits, l.bitsBytes, f, table.data(), top + size_t(f.cy - 1) * f.cx,
                             -ptrdiff_t(f.cx))) {
        pels->clear();
        return 2;
    }
    *cx = f.cx;
    *cy = f.cy;
    return 0;
}

} // namespace pm::gpi
