// The bitmap of a static: a .BMP image, with the 12-byte header of the
// 1.x bitmap format (colour entries of 3 bytes) or the 40-byte header of
// the later one (entries of 4 bytes); rows bottom first, each a multiple of
// 4 bytes.
#include "controls/static_bitmap.h"

#include <cstdint>
#include <vector>

namespace pm::controls {

namespace {

uint32_t U16(const uint8_t* p) {
    return uint32_t(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    return U16(p) | (U16(p + 2) << 16);
}

struct Header {
    uint32_t bitsOffset = 0;
    uint32_t cx = 0, cy = 0, bpp = 0;
    size_t colorsAt = 0, colorSize = 0, colors = 0;
};

bool ReadHeader(const uint8_t* b, size_t cb, Header& h) {
    if (cb < 26 || b[0] != 'B' || b[1] != 'M')
        return false;
    h.bitsOffset = U32(b + 10);
    uint32_t size = U32(b + 14);
    if (size == 12) {
        h.cx = U16(b + 18);
        h.cy = U16(b + 20);
        h.bpp = U16(b + 24);
        h.colorSize = 3;
    } else if (size >= 40 && cb >= 14 + 40) {
        h.cx = U32(b + 18);
        h.cy = U32(b + 22);
        h.bpp = U16(b + 28);
        if (U32(b + 30) != 0) // compressed
            return false;
        h.colorSize = 4;
    } else {
        return false;
    }
    h.colorsAt = 14 + size;
    if (h.bpp != 1 && h.bpp != 4 && h.bpp != 8 && h.bpp != 24)
        return false;
    if (h.cx == 0 || h.cy == 0 || h.cx > 4096 || h.cy > 4096)
        return false;
    if (h.bitsOffset < h.colorsAt || h.bitsOffset > cb)
        return false;
    h.colors = h.bpp == 24 ? 0 : (h.bitsOffset - h.colorsAt) / h.colorSize;
    size_t stride = ((size_t(h.cx) * h.bpp + 31) / 32) * 4;
    return cb - h.bitsOffset >= stride * h.cy;
}

} // namespace

bool DrawBitmapBytes(cairo_t* cr, const void* data, size_t cb, look::Point at) {
    const auto* b = static_cast<const uint8_t*>(data);
    Header h;
    if (!b || !ReadHeader(b, cb, h))
        return false;
    cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(h.cx), int(h.cy));
    if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(img);
        return false;
    }
    cairo_surface_flush(img);
    uint8_t* px = cairo_image_surface_get_data(img);
    const int dstStride = cairo_image_surface_get_stride(img);
    const size_t srcStride = ((size_t(h.cx) * h.bpp + 31) / 32) * 4;
    auto colour = [&](uint32_t i) -> uint32_t {
        if (i >= h.colors)
            return 0;
        const uint8_t* c = b + h.colorsAt + i * h.colorSize; // blue, green, red
        return uint32_t(c[2]) << 16 | uint32_t(c[1]) << 8 | c[0];
    };
    for (uint32_t row = 0; row < h.cy; ++row) {
        const uint8_t* src = b + h.bitsOffset + size_t(h.cy - 1 - row) * srcStride;
        auto* dst = reinterpret_cast<uint32_t*>(px + size_t(row) * size_t(dstStride));
        for (uint32_t col = 0; col < h.cx; ++col) {
            switch (h.bpp) {
            case 1: dst[col] = colour((src[col / 8] >> (7 - col % 8)) & 1); break;
            case 4: dst[col] = colour((src[col / 2] >> (col % 2 ? 0 : 4)) & 0xF); break;
            case 8: dst[col] = colour(src[col]); break;
            default: {
                const uint8_t* p = src + col * 3;
                dst[col] = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
            }
            }
        }
    }
    cairo_surface_mark_dirty(img);
    cairo_save(cr);
    cairo_set_source_surface(cr, img, at.x, at.y);
    cairo_rectangle(cr, at.x, at.y, h.cx, h.cy);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_surface_destroy(img);
    return true;
}

} // namespace pm::controls
