// What every control of this library shares: painting in the look's
// pixel coordinates, the system palette, and notifying the owner.
#pragma once

#include "gpi/look/palette.h"
#include "pm/pmwin.h"

#include <cairo.h>
#include <functional>

namespace pm::controls {

// The palette of the desktop's system colours now.
look::Palette SystemPalette();

// Paints a window: fn gets a context in window pixels (top left origin,
// y down) and the window's size.
void PaintWindow(HWND hwnd, const std::function<void(cairo_t*, int cx, int cy)>& fn);

// Sends WM_CONTROL (id, code) with mp2 to the owner of a control; what the
// owner answered, or 0 when the control has no owner.
MRESULT NotifyOwner(HWND hwnd, USHORT code, MPARAM mp2);

} // namespace pm::controls
