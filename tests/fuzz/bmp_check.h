// The property the .BMP reader's fuzzer checks on every input, taken as a
// whole file: the head check and the band loop the reader runs on it never
// read outside the file or the reader's buffers (the sanitizers see to the
// file, which the caller holds in a buffer of exactly its size), an
// accepted head describes a picture the bitmap calls take, and a file that
// ends early is refused.
#pragma once

#include "gpi/pels.h"
#include "hidemode/bmpfile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace bmpfuzz {

// Null when the input holds up, else what went wrong; *code gets the
// reader's result for the file (0 read, 2 refused, 5 too deep).
inline const char* CheckBitmapBytes(const uint8_t* data, size_t size, int* code = nullptr) {
    int dummy;
    int& rc = code ? *code : dummy;
    rc = 2;
    if (size < BMP_HEAD_BYTES)
        return nullptr; // a short first read refuses the file
    BYTE info[BMP_INFO_BYTES] = {};
    std::memcpy(info, data, BMP_HEAD_BYTES);
    BITMAPFILELAYOUT l;
    rc = CheckBitmapFileHead(info, &l);
    if (rc)
        return rc == 2 || rc == 5 ? nullptr : "the head check gave an unknown code";
    if (size_t(BMP_HEAD_BYTES) + l.colorTableBytes > BMP_INFO_BYTES)
        return "the colour table does not fit the info buffer";
    if (l.cx == 0 || l.cy == 0 || l.rowBytes == 0 || l.rowBytes > BMP_BAND_BYTES)
        return "an accepted head has no rows or rows larger than a band";
    if (l.rowBytes != pm::gpi::RowBytes(l.cx, l.bitCount))
        return "the row size differs from what the bitmap calls take";
    const size_t entries = l.bitCount <= 8 ? size_t(1) << l.bitCount : 0;
    if (14 + 12 + entries * 3 > BMP_INFO_BYTES)
        return "the palette the bitmap calls read lies past the info buffer";
    size_t at = BMP_HEAD_BYTES;
    if (size - at < l.colorTableBytes) {
        rc = 2;
        return nullptr;
    }
    std::memcpy(info + at, data + at, l.colorTableBytes);
    at += l.colorTableBytes;

    USHORT rows = BitmapBandRows(&l);
    if (rows == 0 || rows > l.cy || size_t(rows) * l.rowBytes > BMP_BAND_BYTES)
        return "a band holds no row, more rows than the picture or more than its buffer";
    std::vector<uint8_t> band(size_t(rows) * l.rowBytes);
    std::vector<uint32_t> pels(l.cx);
    unsigned done = 0;
    while (done < l.cy) {
        const size_t want = size_t(rows) * l.rowBytes;
        if (size - at < want) {
            rc = 2; // the file ends early
            return nullptr;
        }
        std::memcpy(band.data(), data + at, want);
        at += want;
        for (USHORT r = 0; r < rows; ++r)
            pm::gpi::DecodeRow(band.data() + size_t(r) * l.rowBytes, l.cx, l.bitCount,
                               info + BMP_HEAD_BYTES, entries, pels.data());
        done += rows;
        if (l.cy - done < rows)
            rows = USHORT(l.cy - done);
    }
    if (done != l.cy)
        return "the band loop passed the last row";
    rc = 0;
    return nullptr;
}

} // namespace bmpfuzz
