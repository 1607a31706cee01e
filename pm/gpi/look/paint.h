// Pixel-exact primitives the elements are built from: every line is a
// filled run of whole pixels, so the result does not depend on the
// antialiasing of the target.
#pragma once

#include "gpi/look/geometry.h"
#include "gpi/look/palette.h"
#include "x11/lazycairo.h"

namespace pm::look {

void SetColor(cairo_t* cr, Rgb c);
void FillRect(cairo_t* cr, const Rect& r, Rgb c);
// A frame of `width` pixels inside r.
void FrameRect(cairo_t* cr, const Rect& r, Rgb c, int width = 1);
void HLine(cairo_t* cr, int x, int y, int cx, Rgb c);
void VLine(cairo_t* cr, int x, int y, int cy, Rgb c);
// A dotted frame one pixel wide inside r (every other pixel), the focus
// emphasis.
void DottedRect(cairo_t* cr, const Rect& r, Rgb c);
// A bevel of `depth` pixels inside r: light on the top and left, dark on
// the bottom and right (raised), or the other way round (sunken).
void Bevel(cairo_t* cr, const Rect& r, Rgb light, Rgb dark, int depth = 1);
// A checkerboard of two colours, the halftone fill.
void HalftoneRect(cairo_t* cr, const Rect& r, Rgb a, Rgb b);

enum class Arrow { Up, Down, Left, Right };
// A solid triangle centred in r whose base is `size` pixels wide.
void DrawArrow(cairo_t* cr, const Rect& r, Arrow dir, int size, Rgb c);

// Saves the cairo state and clips to a rectangle for the life of the object.
class ClipScope {
  public:
    ClipScope(cairo_t* cr, const Rect& r);
    ~ClipScope();
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

  private:
    cairo_t* cr_;
};

} // namespace pm::look
