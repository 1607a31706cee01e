// Decoding of bitmap rows.
#include "gpi/pels.h"

namespace pm::gpi {

size_t RowBytes(uint32_t cx, uint32_t bits) {
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24)
        return 0;
    return ((static_cast<uint64_t>(cx) * bits + 31) / 32) * 4;
}

void DecodeRow(const uint8_t* row, uint32_t width, uint32_t bits, const uint8_t* palette,
               size_t entries, uint32_t* out) {
    auto colour = [&](uint32_t index) -> uint32_t {
        if (index >= entries)
            return 0;
        const uint8_t* e = palette + index * 3;
        return (uint32_t(e[2]) << 16) | (uint32_t(e[1]) << 8) | e[0];
    };
    switch (bits) {
    case 1:
        for (uint32_t x = 0; x < width; ++x)
            out[x] = colour((row[x >> 3] >> (7 - (x & 7))) & 1);
        break;
    case 4:
        for (uint32_t x = 0; x < width; ++x)
            out[x] = colour((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F);
        break;
    case 8:
        for (uint32_t x = 0; x < width; ++x)
            out[x] = colour(row[x]);
        break;
    case 24:
        for (uint32_t x = 0; x < width; ++x, row += 3)
            out[x] = (uint32_t(row[2]) << 16) | (uint32_t(row[1]) << 8) | row[0];
        break;
    default: break;
    }
}

} // namespace pm::gpi
