// Scroll bars, vertical and horizontal: two arrow buttons, the shaft and a
// slider whose length follows the visible part. The geometry gives the five
// parts, which tile the bar, for hit testing and slider dragging.
#pragma once

#include "gpi/look/geometry.h"
#include "gpi/look/metrics.h"
#include "gpi/look/palette.h"
#include "x11/lazycairo.h"

namespace pm::look {

enum class ScrollPart { None, LineUp, PageUp, Slider, PageDown, LineDown };

struct ScrollBarState {
    bool vertical = true;
    int pos = 0;
    int min = 0;
    int max = 0;     // the range of positions [min, max]
    int visible = 0; // how many positions one page shows; 0: a fixed slider
    ScrollPart pressed = ScrollPart::None;
    bool disabled = false;
    // A slider dragged while the position stays: its outline starts this
    // many pixels from the start of the bar; -1: none.
    int trackStart = -1;
};

struct ScrollBarGeometry {
    bool vertical = true;
    bool enabled = false; // a range to scroll through
    Rect lineUp, pageUp, slider, pageDown, lineDown;
    int shaftStart = 0; // along the bar, relative to its rectangle
    int shaftLength = 0;
    int sliderLength = 0;
    int sliderStart = 0; // along the bar, relative to its rectangle
};

ScrollBarGeometry LayoutScrollBar(const Rect& r, const ScrollBarState& s, const Metrics& m);
ScrollPart ScrollBarHitTest(const ScrollBarGeometry& g, Point pt);
// The position for a slider dragged to start at `sliderStart` pixels from
// the start of the bar.
int ScrollPosFromSlider(const ScrollBarGeometry& g, const ScrollBarState& s, int sliderStart);
void DrawScrollBar(cairo_t* cr, const Rect& r, const ScrollBarState& s, const Palette& p,
                   const Metrics& m);

} // namespace pm::look
