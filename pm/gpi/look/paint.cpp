#include "gpi/look/paint.h"

namespace pm::look {

void SetColor(cairo_t* cr, Rgb c) {
    cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

void FillRect(cairo_t* cr, const Rect& r, Rgb c) {
    if (r.Empty())
        return;
    SetColor(cr, c);
    cairo_rectangle(cr, r.x, r.y, r.cx, r.cy);
    cairo_fill(cr);
}

void HLine(cairo_t* cr, int x, int y, int cx, Rgb c) {
    FillRect(cr, Rect{x, y, cx, 1}, c);
}
void VLine(cairo_t* cr, int x, int y, int cy, Rgb c) {
    FillRect(cr, Rect{x, y, 1, cy}, c);
}

void FrameRect(cairo_t* cr, const Rect& r, Rgb c, int width) {
    for (int i = 0; i < width; ++i) {
        Rect f = r.Inset(i);
        if (f.Empty())
            return;
        HLine(cr, f.x, f.y, f.cx, c);
        HLine(cr, f.x, f.Bottom() - 1, f.cx, c);
        VLine(cr, f.x, f.y, f.cy, c);
        VLine(cr, f.Right() - 1, f.y, f.cy, c);
    }
}

void DottedRect(cairo_t* cr, const Rect& r, Rgb c) {
    if (r.Empty())
        return;
    SetColor(cr, c);
    // Walk the outline so the dots run on around the corners.
    int i = 0;
    auto dot = [&](int x, int y) {
        if (i++ % 2 == 0)
            cairo_rectangle(cr, x, y, 1, 1);
    };
    for (int x = r.x; x < r.Right(); ++x)
        dot(x, r.y);
    for (int y = r.y + 1; y < r.Bottom(); ++y)
        dot(r.Right() - 1, y);
    for (int x = r.Right() - 2; x >= r.x && r.cy > 1; --x)
        dot(x, r.Bottom() - 1);
    for (int y = r.Bottom() - 2; y > r.y && r.cx > 1; --y)
        dot(r.x, y);
    cairo_fill(cr);
}

void Bevel(cairo_t* cr, const Rect& r, Rgb light, Rgb dark, int depth) {
    for (int i = 0; i < depth; ++i) {
        Rect f = r.Inset(i);
        if (f.Empty())
            return;
        HLine(cr, f.x, f.y, f.cx - 1, light);
        VLine(cr, f.x, f.y, f.cy - 1, light);
        HLine(cr, f.x, f.Bottom() - 1, f.cx, dark);
        VLine(cr, f.Right() - 1, f.y, f.cy, dark);
    }
}

void HalftoneRect(cairo_t* cr, const Rect& r, Rgb a, Rgb b) {
    FillRect(cr, r, a);
    SetColor(cr, b);
    for (int y = r.y; y < r.Bottom(); ++y)
        for (int x = r.x + ((y + r.x) & 1); x < r.Right(); x += 2)
            cairo_rectangle(cr, x, y, 1, 1);
    cairo_fill(cr);
}

void DrawArrow(cairo_t* cr, const Rect& r, Arrow dir, int size, Rgb c) {
    // A triangle of rows: row k (from the tip) is 2k+1 pixels long.
    int half = std::max((size - 1) / 2, 0);
    int height = half + 1;
    SetColor(cr, c);
    bool vertical = dir == Arrow::Up || dir == Arrow::Down;
    int cx = r.x + r.cx / 2;
    int cy = r.y + r.cy / 2;
    for (int k = 0; k <= half; ++k) {
        if (vertical) {
            int top = cy - height / 2;
            int y = dir == Arrow::Up ? top + k : top + half - k;
            cairo_rectangle(cr, cx - k, y, 2 * k + 1, 1);
        } else {
            int left = cx - height / 2;
            int x = dir == Arrow::Left ? left + k : left + half - k;
            cairo_rectangle(cr, x, cy - k, 1, 2 * k + 1);
        }
    }
    cairo_fill(cr);
}

ClipScope::ClipScope(cairo_t* cr, const Rect& r) : cr_(cr) {
    cairo_save(cr);
    cairo_rectangle(cr, r.x, r.y, r.cx, r.cy);
    cairo_clip(cr);
}

ClipScope::~ClipScope() {
    cairo_restore(cr_);
}

} // namespace pm::look
