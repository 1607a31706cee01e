// What the files of the tiler share among themselves.
#pragma once

#include "pm/pm.h"
#include "winsys/winsys.h"

// The tiling area of a parent in its coordinates, read once per layout.
typedef struct _TILEAREA {
    SHORT left;
    SHORT width;
    SHORT top;
    SHORT height;
} TileArea;

void QueryTileArea(HWND parent, TileArea* area);

// Places the windows of records (each with its x, y, cx, cy and hwnd set):
// restored and sized, then moved. With sound one after the other, a note
// after each; without, all in one multiple positioning.
void PlaceTiles(PSWP records, UCHAR count, USHORT sound);
