// The checks of a .BMP file's first 26 bytes, before anything else of it is
// read. Pure (no X, no files), so that a fuzzer can call it.
#pragma once

#include "pm/os2def.h"

#define BMP_HEAD_BYTES 26     // file header and bitmap header
#define BMP_INFO_BYTES 824    // head and colour table, read into one buffer
#define BMP_BAND_BYTES 0x8000 // the most one band of rows holds

#define BMP_TYPE_BITMAP 0x4D42  // "BM"
#define BMP_TYPE_ICON 0x4349    // "IC"
#define BMP_TYPE_POINTER 0x5450 // "PT"

// What the reader needs of an accepted file.
typedef struct _BITMAPFILELAYOUT {
    USHORT colorTableBytes; // from offset 26 to the bits
    USHORT rowBytes;        // one row, padded to 32 bits
    USHORT cx;
    USHORT cy;
    USHORT bitCount;
} BITMAPFILELAYOUT;

// 0 and the layout for a file this reads; 2 for any other type, a header
// that is not the 12-byte one, bits that start outside 26 ... 824, no pels,
// planes other than 1, a depth other than 1, 4, 8 or 24, a row size that
// overflows 16 bits or exceeds one band; 5 for more than 24 bits per pel.
USHORT CheckBitmapFileHead(const BYTE head[BMP_HEAD_BYTES], BITMAPFILELAYOUT* layout);

// Rows per band for a row size: as many whole rows as one band holds, at
// most cy.
USHORT BitmapBandRows(const BITMAPFILELAYOUT* layout);
