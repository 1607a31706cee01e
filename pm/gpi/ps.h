// Presentation spaces: an HPS wraps a cairo context on a window's surface,
// in pm coordinates (origin lower left, y up), clipped to the paint area.
#pragma once

#include "pm/pmwin.h"

#include <cairo.h>

namespace pm::gpi {

// A presentation space for a surface of the given height; 0 on failure.
HPS CreatePs(HWND hwnd, cairo_surface_t* surface, int height, const RECTL* clip);
// The context of a presentation space, or null.
cairo_t* ContextOf(HPS hps);
HWND WindowOf(HPS hps);
void DestroyPs(HPS hps);

} // namespace pm::gpi
