// Image surfaces for the drawing tests: draw into memory, read pixels back.
#pragma once

#include "gpi/look/geometry.h"
#include "gpi/look/palette.h"

#include <cairo.h>
#include <functional>

namespace looktest {

using pm::look::Point;
using pm::look::Rect;
using pm::look::Rgb;

class Image {
  public:
    Image(int width, int height, Rgb background);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    cairo_t* Cr() const { return cr_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    Rect Bounds() const { return Rect{0, 0, width_, height_}; }
    Rgb At(int x, int y) const;
    // Pixels of area for which pred holds.
    int Count(const Rect& area, const std::function<bool(Rgb)>& pred) const;
    int Count(const Rect& area, Rgb c) const;
    // The bounding box of those pixels (empty when there are none).
    Rect Box(const Rect& area, const std::function<bool(Rgb)>& pred) const;
    Rect Box(const Rect& area, Rgb c) const;
    // The pixels where two images of one size differ.
    Rect DiffBox(const Image& other) const;
    int DiffCount(const Image& other) const;

  private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// A palette of distinct colours, so a pixel tells which entry drew it.
pm::look::Palette TestPalette();

// True for a colour that is a blend of a and b (text edges are blends).
bool Between(Rgb c, Rgb a, Rgb b);
// How far c has gone from a towards b: 0 at a, 1 at b.
double Strength(Rgb c, Rgb a, Rgb b);

} // namespace looktest
