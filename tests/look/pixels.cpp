#include "pixels.h"

#include "gpi/look/paint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace looktest {

Image::Image(int width, int height, Rgb background) : width_(width), height_(height) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cr_ = cairo_create(surface_);
    pm::look::FillRect(cr_, Bounds(), background);
}

Image::~Image() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

Rgb Image::At(int x, int y) const {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    uint32_t v = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
    return Rgb::FromLong(v & 0xFFFFFF);
}

int Image::Count(const Rect& area, const std::function<bool(Rgb)>& pred) const {
    Rect a = area.Intersect(Bounds());
    int n = 0;
    for (int y = a.y; y < a.Bottom(); ++y)
        for (int x = a.x; x < a.Right(); ++x)
            n += pred(At(x, y)) ? 1 : 0;
    return n;
}

int Image::Count(const Rect& area, Rgb c) const {
    return Count(area, [c](Rgb p) { return p == c; });
}

Rect Image::Box(const Rect& area, const std::function<bool(Rgb)>& pred) const {
    Rect a = area.Intersect(Bounds());
    int l = a.Right(), t = a.Bottom(), r = a.x - 1, b = a.y - 1;
    for (int y = a.y; y < a.Bottom(); ++y)
        for (int x = a.x; x < a.Right(); ++x)
            if (pred(At(x, y))) {
                l = std::min(l, x);
                r = std::max(r, x);
                t = std::min(t, y);
                b = std::max(b, y);
            }
    if (r < l)
        return Rect{};
    return Rect{l, t, r - l + 1, b - t + 1};
}

Rect Image::Box(const Rect& area, Rgb c) const {
    return Box(area, [c](Rgb p) { return p == c; });
}

Rect Image::DiffBox(const Image& other) const {
    int l = width_, t = height_, r = -1, b = -1;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (!(At(x, y) == other.At(x, y))) {
                l = std::min(l, x);
                r = std::max(r, x);
                t = std::min(t, y);
                b = std::max(b, y);
            }
    if (r < 0)
        return Rect{};
    return Rect{l, t, r - l + 1, b - t + 1};
}

int Image::DiffCount(const Image& other) const {
    int n = 0;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            n += At(x, y) == other.At(x, y) ? 0 : 1;
    return n;
}

pm::look::Palette TestPalette() {
    pm::look::Palette p;
    auto c = [](uint32_t v) { return Rgb::FromLong(v); };
    p.window = c(0xFFFFFF);
    p.windowText = c(0x000000);
    p.windowFrame = c(0x101010);
    p.activeTitle = c(0x0000A0);
    p.inactiveTitle = c(0xE0E0F0);
    p.titleText = c(0xFFFF00);
    p.inactiveTitleText = c(0x404000);
    p.activeBorder = c(0xA0C0A0);
    p.inactiveBorder = c(0xC0A0A0);
    p.menu = c(0xF8F8F0);
    p.menuText = c(0x000020);
    p.background = c(0x008080);
    p.dialogBackground = c(0xC8C8C8);
    p.buttonLight = c(0xFAFAFA);
    p.buttonMiddle = c(0xC0C0B0);
    p.buttonDark = c(0x707070);
    p.scrollBar = c(0xB0B0D0);
    p.highlightBackground = c(0x2020C0);
    p.highlightText = c(0xF0F0FF);
    p.disabledText = c(0xFF0000);
    p.iconText = c(0x002000);
    return p;
}

bool Between(Rgb c, Rgb a, Rgb b) {
    // c = a + t (b - a) for one t in [0, 1], give or take rounding.
    int da[3] = {b.r - a.r, b.g - a.g, b.b - a.b};
    int dc[3] = {c.r - a.r, c.g - a.g, c.b - a.b};
    int k = 0;
    for (int i = 1; i < 3; ++i)
        if (std::abs(da[i]) > std::abs(da[k]))
            k = i;
    if (da[k] == 0)
        return c == a;
    double t = double(dc[k]) / da[k];
    if (t < -0.02 || t > 1.02)
        return false;
    for (int i = 0; i < 3; ++i)
        if (std::abs(dc[i] - t * da[i]) > 3.0)
            return false;
    return true;
}

double Strength(Rgb c, Rgb a, Rgb b) {
    int da[3] = {b.r - a.r, b.g - a.g, b.b - a.b};
    int dc[3] = {c.r - a.r, c.g - a.g, c.b - a.b};
    int k = 0;
    for (int i = 1; i < 3; ++i)
        if (std::abs(da[i]) > std::abs(da[k]))
            k = i;
    return da[k] == 0 ? 0.0 : double(dc[k]) / da[k];
}

} // namespace looktest
