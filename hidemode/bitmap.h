// The DeroDize background picture: a window at the bottom of the desktop
// that shows a .BMP file stretched once to the screen.
#pragma once

#include "pm/pm.h"

#include <cstddef>

// Kept in the window's QWL_USER word while it lives.
typedef struct _BitmapWindowData {
    HAB hab; // always 0
    HDC hdc;
    HPS hps;
    HBITMAP hbm;
    PFNWP previousProc;
    CHAR path[1]; // NUL-terminated, as long as the path
} BitmapWindowData;

// The picture window for `path` behind every other window, or 0 after one
// warning alarm.
HWND CreateBitmapWindow(PSZ path);

// Reads `path` (blanks around it removed in place) into a new memory
// bitmap selected in a new memory presentation space; whatever the three
// handles held before is released. 0 read, 1 cannot open, 2 not a file this
// reads (wrong type, bad header, or ends early), 3 no context, space or
// bitmap, 4 no band buffer, 5 more than 24 bits per pel.
USHORT ReadBitmapFile(PSZ path, HAB hab, HDC* phdc, HPS* phps, HBITMAP* phbm);

// Replaces the three handles by new ones holding the picture stretched to
// the rectangle (from 0, 0 to its right and top); false keeps the old ones.
BOOL ScaleBitmapToRect(PRECTL rect, HDC* phdc, HPS* phps, HBITMAP* phbm);

// Copies the rectangle (the window's when null) 1:1 from the memory space
// to the window's space; on false the memory handles are released.
BOOL PaintBitmap(HWND hwnd, HPS hpsWindow, PRECTL rect, HDC* phdc, HPS* phps, HBITMAP* phbm);

// Releases each handle given (null pointers are skipped) and zeroes it.
void ReleaseBitmap(HDC* phdc, HPS* phps, HBITMAP* phbm);

// Removes leading and trailing blanks in place.
void TrimBlanks(PSZ text);

MRESULT BITMAPWNDPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
