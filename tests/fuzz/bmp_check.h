// The property the .BMP reader's fuzzer checks on every input, taken as a
// whole file. Two roads through the one reader of the format must agree:
// the in-memory decoder (the static control's), and the road of the file
// reader (the head checked as it grows into a buffer of 1174 bytes, the
// bitmap-info structure in that buffer parsed as the bitmap calls parse it,
// rows decoded band by band or all at once when compressed). Neither reads
// outside the file or the buffer (the sanitizers see to the file, which
// the caller holds in a buffer of exactly its size), both give the same
// verdict and, for a file read, the same pels.
#pragma once

#include "gpi/bmpformat.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace bmpfuzz {

using namespace pm::gpi;

// Pictures larger than this are checked on the head only: decoding them
// proves nothing more and slows the campaign.
constexpr uint64_t kDecodePels = 1u << 16;

inline uint32_t U32Of(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// The file reader's road: 0 and the pels (top row first), or its code.
inline int ReadLikeTheFileReader(const uint8_t* data, size_t size, std::vector<uint32_t>* pels,
                                 const char** fault) {
    uint8_t head[kBmpInfoMaxBytes] = {};
    if (size < kBmpFirstRead)
        return 2;
    std::memcpy(head, data, kBmpFirstRead);
    size_t have = kBmpFirstRead;
    BmpFileLayout l;
    for (int round = 0;; ++round) {
        const int rc = CheckBitmapFileHead(head, have, size, &l);
        if (rc) {
            if (rc != 2 && rc != 5)
                *fault = "the head check gave an unknown code";
            return rc;
        }
        if (l.headBytes <= have)
            break;
        if (round == 3 || l.headBytes > kBmpInfoMaxBytes) {
            *fault = "the head grows past the reader's buffer";
            return 2;
        }
        if (l.headBytes > size)
            return 2; // a short read
        std::memcpy(head + have, data + have, l.headBytes - have);
        have = l.headBytes;
    }
    const BmpFormat& lf = l.format;
    if (U32Of(head + 14) == 12 ? l.headBytes > kBmpOldInfoBytes : l.offBits < l.headBytes)
        *fault = "the head of an accepted file ends past its bound";
    if (l.offBits > size || l.bitsBytes > size - l.offBits)
        *fault = "an accepted file's rows lie past its end";
    // The bitmap calls parse the structure at 14 themselves and read its
    // colour table from the buffer.
    BmpFormat f;
    if (ParseBitmapInfo(head + 14, SIZE_MAX, &f) != 0) {
        *fault = "the bitmap calls refuse the header of an accepted file";
        return 2;
    }
    if (14 + size_t(f.tableAt) + size_t(f.entries) * f.entryBytes > kBmpInfoMaxBytes)
        *fault = "the colour table the bitmap calls read lies past the buffer";
    if (f.cx != lf.cx || f.cy != lf.cy || f.bits != lf.bits || f.rowBytes != lf.rowBytes)
        *fault = "the bitmap calls see another picture than the head check";
    if (*fault || uint64_t(f.cx) * f.cy > kDecodePels)
        return 0;
    pels->assign(size_t(f.cx) * f.cy, 0);
    const uint8_t* table = head + 14 + f.tableAt;
    const uint8_t* bits = data + l.offBits;
    if (f.rows != BmpRows::Plain) {
        std::vector<uint8_t> packed(bits, bits + l.bitsBytes); // the reader's own buffer
        packed.shrink_to_fit();
        if (!DecodeBmpRle(packed.data(), packed.size(), f, table,
                          pels->data() + size_t(f.cy - 1) * f.cx, -ptrdiff_t(f.cx)))
            return 2;
        return 0;
    }
    const uint32_t perBand = f.rowBytes > 0x8000 ? 1 : 0x8000 / f.rowBytes;
    std::vector<uint8_t> band;
    for (uint32_t done = 0; done < f.cy;) {
        const uint32_t rows = perBand < f.cy - done ? perBand : f.cy - done;
        band.assign(bits + size_t(done) * f.rowBytes, bits + size_t(done + rows) * f.rowBytes);
        band.shrink_to_fit();
        for (uint32_t r = 0; r < rows; ++r) {
            const uint32_t fileRow = done + r;
            const uint32_t y = f.topDown ? fileRow : f.cy - 1 - fileRow;
            DecodeBmpRow(band.data() + size_t(r) * f.rowBytes, f, table,
                         pels->data() + size_t(y) * f.cx);
        }
        done += rows;
    }
    return 0;
}

// Null when the input holds up, else what went wrong; *code gets the
// reader's result for the file (0 read, 2 refused, 5 too deep).
inline const char* CheckBitmapBytes(const uint8_t* data, size_t size, int* code = nullptr) {
    int dummy;
    int& rc = code ? *code : dummy;
    const char* fault = nullptr;
    std::vector<uint32_t> fromReader;
    rc = ReadLikeTheFileReader(data, size, &fromReader, &fault);
    if (fault)
        return fault;
    if (rc == 0 && fromReader.empty())
        return nullptr; // too large to decode here
    uint32_t cx = 0, cy = 0;
    std::vector<uint32_t> inMemory;
    const int memoryCode = DecodeBitmapFile(data, size, &cx, &cy, &inMemory);
    if (memoryCode != rc)
        return "the in-memory decoder and the file reader disagree on the file";
    if (rc == 0 && (inMemory.size() != size_t(cx) * cy || inMemory != fromReader))
        return "the in-memory decoder and the file reader give other pels";
    return nullptr;
}

} // namespace bmpfuzz
