#include "gpi/look/scrollbar.h"

#include "gpi/look/paint.h"

namespace pm::look {
namespace {

// A span [start, start + length) along the bar turned into a rectangle.
Rect Along(const Rect& r, bool vertical, int start, int length) {
    return vertical ? Rect{r.x, r.y + start, r.cx, length} : Rect{r.x + start, r.y, length, r.cy};
}

} // namespace

ScrollBarGeometry LayoutScrollBar(const Rect& r, const ScrollBarState& s, const Metrics& m) {
    ScrollBarGeometry g;
    g.vertical = s.vertical;
    int length = s.vertical ? r.cy : r.cx;
    int across = s.vertical ? r.cx : r.cy;
    int arrow = std::max(0, std::min(across, length / 2));
    g.shaftStart = arrow;
    g.shaftLength = std::max(0, length - 2 * arrow);
    g.enabled = !s.disabled && s.max > s.min && g.shaftLength > 0;
    if (g.enabled) {
        long range = long(s.max) - s.min;
        int len;
        if (s.visible > 0)
            len = int(long(g.shaftLength) * s.visible / (range + s.visible));
        else
            len = arrow;
        len = std::min(g.shaftLength, std::max(len, std::min(m.minSlider, g.shaftLength)));
        int pos = std::max(s.min, std::min(s.pos, s.max));
        long travel = g.shaftLength - len;
        g.sliderLength = len;
        g.sliderStart = g.shaftStart + int((travel * (pos - s.min) + range / 2) / range);
    } else {
        g.sliderLength = 0;
        g.sliderStart = g.shaftStart;
    }
    g.lineUp = Along(r, s.vertical, 0, arrow);
    g.pageUp = Along(r, s.vertical, g.shaftStart, g.sliderStart - g.shaftStart);
    g.slider = Along(r, s.vertical, g.sliderStart, g.sliderLength);
    int afterSlider = g.sliderStart + g.sliderLength;
    g.pageDown = Along(r, s.vertical, afterSlider, g.shaftStart + g.shaftLength - afterSlider);
    g.lineDown = Along(r, s.vertical, length - arrow, arrow);
    return g;
}

ScrollPart ScrollBarHitTest(const ScrollBarGeometry& g, Point pt) {
    if (g.lineUp.Contains(pt))
        return ScrollPart::LineUp;
    if (g.lineDown.Contains(pt))
        return ScrollPart::LineDown;
    if (!g.enabled)
        return ScrollPart::None;
    if (g.slider.Contains(pt))
        return ScrollPart::Slider;
    if (g.pageUp.Contains(pt))
        return ScrollPart::PageUp;
    if (g.pageDown.Contains(pt))
        return ScrollPart::PageDown;
    return ScrollPart::None;
}

int ScrollPosFromSlider(const ScrollBarGeometry& g, const ScrollBarState& s, int sliderStart) {
    if (!g.enabled)
        return s.pos;
    int travel = g.shaftLength - g.sliderLength;
    if (travel <= 0)
        return s.min;
    long offset = std::max(0, std::min(sliderStart - g.shaftStart, travel));
    long range = long(s.max) - s.min;
    return s.min + int((offset * range + travel / 2) / travel);
}

namespace {

void ArrowButton(cairo_t* cr, const Rect& r, Arrow dir, bool pressed, bool enabled,
                 const Palette& p) {
    if (r.Empty())
        return;
    FillRect(cr, r, p.buttonMiddle);
    FrameRect(cr, r, p.windowFrame);
    Rect face = r.Inset(1);
    if (pressed)
        Bevel(cr, face, p.buttonDark, p.buttonMiddle, 1);
    else
        Bevel(cr, face, p.buttonLight, p.buttonDark, face.cx > 10 && face.cy > 10 ? 2 : 1);
    Rect glyph = pressed ? face.Offset(1, 1) : face;
    int size = std::max(3, (std::min(face.cx, face.cy) / 2) | 1);
    DrawArrow(cr, glyph, dir, size, enabled ? p.windowText : p.disabledText);
}

} // namespace

void DrawScrollBar(cairo_t* cr, const Rect& r, const ScrollBarState& s, const Palette& p,
                   const Metrics& m) {
    ScrollBarGeometry g = LayoutScrollBar(r, s, m);
    Rect shaft = Along(r, s.vertical, g.shaftStart, g.shaftLength);
    FillRect(cr, shaft, p.scrollBar);
    // The shaft's outline, shared with the arrow buttons at the ends.
    if (s.vertical) {
        VLine(cr, shaft.x, shaft.y, shaft.cy, p.windowFrame);
        VLine(cr, shaft.Right() - 1, shaft.y, shaft.cy, p.windowFrame);
    } else {
        HLine(cr, shaft.x, shaft.y, shaft.cx, p.windowFrame);
        HLine(cr, shaft.x, shaft.Bottom() - 1, shaft.cx, p.windowFrame);
    }
    if (g.enabled && s.pressed == ScrollPart::PageUp)
        FillRect(cr, s.vertical ? g.pageUp.Inset(1, 0) : g.pageUp.Inset(0, 1), p.buttonDark);
    if (g.enabled && s.pressed == ScrollPart::PageDown)
        FillRect(cr, s.vertical ? g.pageDown.Inset(1, 0) : g.pageDown.Inset(0, 1), p.buttonDark);
    ArrowButton(cr, g.lineUp, s.vertical ? Arrow::Up : Arrow::Left, s.pressed == ScrollPart::LineUp,
                g.enabled, p);
    ArrowButton(cr, g.lineDown, s.vertical ? Arrow::Down : Arrow::Right,
                s.pressed == ScrollPart::LineDown, g.enabled, p);
    if (g.enabled && !g.slider.Empty()) {
        FillRect(cr, g.slider, p.buttonMiddle);
        FrameRect(cr, g.slider, p.windowFrame);
        Bevel(cr, g.slider.Inset(1), p.buttonLight, p.buttonDark,
              g.slider.cx > 8 && g.slider.cy > 8 ? 2 : 1);
    }
    if (g.enabled && s.trackStart >= 0 && g.sliderLength > 0) {
        int start = std::max(g.shaftStart,
                             std::min(s.trackStart, g.shaftStart + g.shaftLength - g.sliderLength));
        Rect outline = Along(r, s.vertical, start, g.sliderLength);
        FrameRect(cr, s.vertical ? outline.Inset(1, 0) : outline.Inset(0, 1), p.windowFrame, 2);
    }
}

} // namespace pm::look
