// The main window's list of every window of the desktop, as a tree.
#pragma once

#include "pm/pm.h"

USHORT RefreshList(HWND dialog, HWND select, USHORT redraw);
// The walk's callback that adds one entry; options is the Options record.
USHORT AddListEntry(HWND window, SHORT depth, PVOID options);
USHORT FindListEntry(HWND window);
// 0 when the window's entry is selected, 11 (the message number) otherwise.
USHORT HighlightWindow(HWND window);
// Replaces a preregistered class number ("#1" ...) by its WC_ name in
// place (the buffer holds 14 bytes) and returns 1; 0 for any other name.
USHORT ConvertClassName(PSZ name);
// x, y, cx, cy of the window in its parent's coordinates.
void GetWindowRectInParent(HWND window, PSHORT rect);
