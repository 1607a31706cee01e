// The one reader of the .BMP format: the file header, the bitmap-info
// headers (the 12-byte header of the 1.x format with 3-byte colour
// entries; the later headers of 16 to 64, 108 and 124 bytes with 4-byte
// entries, compressed rows and 16-bit pels) and the rows they describe.
// Pure (no X, no cairo, no files), so that a fuzzer can call all of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pm::gpi {

constexpr uint32_t kBmpFileHeadBytes = 14;  // type, size, hot spot, offset of the bits
constexpr uint32_t kBmpFirstRead = 26;      // what a reader reads before anything else
constexpr uint32_t kBmpOldInfoBytes = 824;  // 1.x format: head and colour table at most
constexpr uint32_t kBmpInfoMaxBytes = 1174; // later format: 14 + 124 + 12 masks + 1024
constexpr uint32_t kBmpMaxSide = 32767;     // a bitmap's side, as the bitmap calls take it
constexpr uint64_t kBmpMaxPels = 1u << 26;  // 64 Mi pels (an 8K picture is 33 Mi)
constexpr uint32_t kBmpMaxRowBytes = 65536; // one row fits one segment

enum class BmpRows { Plain, Rle8, Rle4 };

// What a bitmap-info header describes.
struct BmpFormat {
    uint32_t cbFix = 0;      // the header's own size
    uint32_t cx = 0, cy = 0; // cy always positive
    bool topDown = false;    // rows run top first (a negative height)
    uint32_t bits = 0;       // 1, 4, 8, 16 or 24
    BmpRows rows = BmpRows::Plain;
    uint32_t masks[3] = {};  // red, green, blue of 16-bit pels
    uint32_t entryBytes = 0; // 3 (1.x) or 4
    uint32_t entries = 0;    // colour entries the header announces (0 for 16 and 24 bits)
    uint32_t tableAt = 0;    // offset of the colour table from the header's start
    uint32_t infoBytes = 0;  // header, masks and colour table
    uint32_t rowBytes = 0;   // one uncompressed row, padded to 32 bits
    uint32_t cbImage = 0;    // bytes of compressed rows the header announces (0: unknown)
};

// Parses the bitmap-info header at `p`, of which `avail` bytes may be read
// (SIZE_MAX: a header handed to the bitmap calls, whole by their rules).
// 0: a header the bitmap calls take, `f` filled (the colour table is not
// read: it takes f->infoBytes bytes from p); -1: cut short, the header and
// its masks take f->infoBytes bytes; 2: anything else; 5: more than 24 bits
// per pel.
int ParseBitmapInfo(const uint8_t* p, size_t avail, BmpFormat* f);

// Colour entry i of the table at `table` as 0x00RRGGBB, black past the end.
inline uint32_t BmpColour(const uint8_t* table, uint32_t entries, uint32_t entryBytes, uint32_t i) {
    if (i >= entries)
        return 0;
    const uint8_t* e = table + size_t(i) * entryBytes;
    return (uint32_t(e[2]) << 16) | (uint32_t(e[1]) << 8) | e[0];
}

// What a .BMP file's head says, as the reader of the file needs it.
struct BmpFileLayout {
    uint32_t headBytes = 0; // from the file's start to the end of the colour table
    uint32_t offBits = 0;   // where the rows start
    uint32_t bitsBytes = 0; // bytes of rows to read from there
    BmpFormat format;
};

// Checks the first `have` bytes of a file of `fileBytes` bytes. 0 and the
// layout for a file these calls read; when layout->headBytes > have the
// head goes on: read that many bytes from the start and check again. 2 for
// any other type, header, offset, size or a file too short for its rows; 5
// for more than 24 bits per pel. The 1.x header keeps its own rules: only
// the low 16 bits of the offset count, the colour table is everything from
// 26 to the bits and ends by 824, a row's size fits 16 bits.
int CheckBitmapFileHead(const uint8_t* head, size_t have, uint64_t fileBytes,
                        BmpFileLayout* layout);

// Decodes one uncompressed row of f.cx pels into `out` (0x00RRGGBB);
// `table` holds f.entries colour entries.
void DecodeBmpRow(const uint8_t* row, const BmpFormat& f, const uint8_t* table, uint32_t* out);

// Decodes compressed rows: `count` bytes at `data` into the rows of `out`
// (row r, file order, at out + r * stride pels), which first get colour
// entry 0. False for a run past its row or the picture, a move outside it,
// or data that ends before its end mark.
bool DecodeBmpRle(const uint8_t* data, size_t count, const BmpFormat& f, const uint8_t* table,
                  uint32_t* out, ptrdiff_t stride);

// A whole file in memory decoded into pels, top row first (cx × cy), or
// the reader's code (2 or 5) for a file it does not read.
int DecodeBitmapFile(const uint8_t* bytes, size_t count, uint32_t* cx, uint32_t* cy,
                     std::vector<uint32_t>* pels);

} // namespace pm::gpi
