// What the files of the tiler share among themselves.
#pragma once

#include "pm/pm.h"

// The tiling area of a parent in its coordinates, read once per layout.
typedef struct _TILEAREA {
    SHORT left;
    SHORT width;
    SHORT top;
    SHORT height;
} TileArea;

void QueryTileArea(HWND parent, TileArea* area);

// Whether a window belongs to the desktop rather than to the user's work:
// a dock or panel, the desktop's background, a splash screen, a tool bar,
// a torn-off menu, a notification, a window manager's own window. Layouts
// and hide all leave such windows where they are.
BOOL IsDesktopFixture(HWND hwnd);

// Places the windows of records (each with its x, y, cx, cy and hwnd set):
// restored and sized, then moved. With sound one after the other, a note
// after each; without, all in one multiple positioning.
void PlaceTiles(PSWP records, UCHAR count, USHORT sound);
