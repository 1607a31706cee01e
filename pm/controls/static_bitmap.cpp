// The bitmap of a static: a .BMP image in memory, decoded by the one
// reader of the format (gpi/bmpformat) and drawn at its own size.
#include "controls/static_bitmap.h"

#include "gpi/bmpformat.h"

#include <cstdint>
#include <vector>

namespace pm::controls {

bool DrawBitmapBytes(cairo_t* cr, const void* data, size_t cb, look::Point at) {
    uint32_t cx = 0, cy = 0;
    std::vector<uint32_t> pels;
    if (!data || gpi::DecodeBitmapFile(static_cast<const uint8_t*>(data), cb, &cx, &cy, &pels))
        return false;
    // Pels of 32 bits, rows of cx pels: the stride cairo takes for RGB24.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, int(cx));
    if (stride != int(cx * 4))
        return false;
    cairo_surface_t* img =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pels.data()),
                                            CAIRO_FORMAT_RGB24, int(cx), int(cy), stride);
    if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(img);
        return false;
    }
    cairo_save(cr);
    cairo_set_source_surface(cr, img, at.x, at.y);
    cairo_rectangle(cr, at.x, at.y, cx, cy);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_surface_destroy(img);
    return true;
}

} // namespace pm::controls
