// Drawing a bitmap resource (RT_BITMAP: the image of a .BMP file) in a
// static control.
#pragma once

#include "gpi/look/geometry.h"
#include "x11/lazycairo.h"

#include <cstddef>

namespace pm::controls {

// Draws the bitmap with its top left corner at `at`, at its own size;
// false when the bytes are not a .BMP image the reader takes.
bool DrawBitmapBytes(cairo_t* cr, const void* data, size_t cb, look::Point at);

} // namespace pm::controls
