// Rectangles in device pixels, origin at the top left, y down: the drawing
// code works in the window's pixel space; the window layer converts from
// the platform's bottom-left coordinates before it calls in.
#pragma once

#include <algorithm>

namespace pm::look {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;

    int Right() const { return x + cx; }  // one past the last column
    int Bottom() const { return y + cy; } // one past the last row
    bool Empty() const { return cx <= 0 || cy <= 0; }
    bool Contains(Point p) const { return p.x >= x && p.x < Right() && p.y >= y && p.y < Bottom(); }
    // Shrunk by dx on the left and right and dy on the top and bottom; never
    // negative in size. Worked out in 64 bits and held to int: a border may
    // come from a value another client wrote.
    Rect Inset(int dx, int dy) const {
        auto fit = [](long long v) {
            return int(std::clamp<long long>(v, -0x40000000LL, 0x40000000LL));
        };
        return Rect{fit((long long)x + dx), fit((long long)y + dy),
                    fit(std::max(0LL, (long long)cx - 2LL * dx)),
                    fit(std::max(0LL, (long long)cy - 2LL * dy))};
    }
    Rect Inset(int d) const { return Inset(d, d); }
    Rect Offset(int dx, int dy) const { return Rect{x + dx, y + dy, cx, cy}; }
    Rect Intersect(const Rect& o) const {
        int l = std::max(x, o.x), t = std::max(y, o.y);
        int r = std::min(Right(), o.Right()), b = std::min(Bottom(), o.Bottom());
        return Rect{l, t, std::max(r - l, 0), std::max(b - t, 0)};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace pm::look
