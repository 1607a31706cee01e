// Decoding of bitmap rows as GpiSetBitmapBits takes them into 32-bit pels
// (0x00RRGGBB). Pure, so that it can be checked on its own.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pm::gpi {

// Bytes of one row of cx pels at `bits` per pel, padded to 32 bits; 0 for a
// depth other than 1, 4, 8 or 24.
size_t RowBytes(uint32_t cx, uint32_t bits);

// Decodes one row: `width` pels from `row` (RowBytes(width, bits) bytes)
// through `palette` (`entries` entries of blue, green, red; indices past
// the end are black) into `out`.
void DecodeRow(const uint8_t* row, uint32_t width, uint32_t bits, const uint8_t* palette,
               size_t entries, uint32_t* out);

} // namespace pm::gpi
