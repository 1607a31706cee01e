#include "shots.h"

#include <cairo.h>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace ctltest {

Shot Shot::Of(HWND hwnd) {
    Shot s;
    SWP swp{};
    if (!WinQueryWindowPos(hwnd, &swp) || swp.cx <= 0 || swp.cy <= 0)
        return s;
    POINTL corner{0, swp.cy}; // the top left corner, pm coordinates
    WinMapWindowPoints(hwnd, HWND_DESKTOP, &corner, 1);
    LONG screen = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    int x = int(corner.x), y = int(screen - corner.y);
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return s;
    }
    xcb_screen_t* scr = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_get_image_reply_t* r =
        xcb_get_image_reply(c,
                            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, scr->root, int16_t(x),
                                          int16_t(y), uint16_t(swp.cx), uint16_t(swp.cy), ~0u),
                            nullptr);
    if (r && r->depth == 24 &&
        xcb_get_image_data_length(r) >= int(size_t(swp.cx) * size_t(swp.cy) * 4)) {
        s.cx_ = swp.cx;
        s.cy_ = swp.cy;
        s.px_.resize(size_t(s.cx_) * size_t(s.cy_));
        memcpy(s.px_.data(), xcb_get_image_data(r), s.px_.size() * 4);
        for (uint32_t& p : s.px_)
            p &= 0xFFFFFF;
    }
    free(r);
    xcb_disconnect(c);
    return s;
}

uint32_t Shot::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= cx_ || y >= cy_)
        return 0xFFFFFFFF;
    return px_[size_t(y) * size_t(cx_) + size_t(x)];
}

Box Shot::Other(uint32_t colour) const {
    int l = cx_, t = cy_, r = -1, b = -1;
    for (int y = 0; y < cy_; ++y)
        for (int x = 0; x < cx_; ++x)
            if (At(x, y) != colour) {
                l = std::min(l, x);
                t = std::min(t, y);
                r = std::max(r, x);
                b = std::max(b, y);
            }
    return r < 0 ? Box{} : Box{l, t, r - l + 1, b - t + 1};
}

int Shot::Count(uint32_t colour) const {
    int n = 0;
    for (uint32_t p : px_)
        n += p == colour;
    return n;
}

bool Shot::WritePng(const std::string& path) const {
    if (!Ok())
        return false;
    cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cx_, cy_);
    cairo_surface_flush(img);
    unsigned char* data = cairo_image_surface_get_data(img);
    int stride = cairo_image_surface_get_stride(img);
    for (int y = 0; y < cy_; ++y)
        memcpy(data + size_t(y) * size_t(stride), &px_[size_t(y) * size_t(cx_)], size_t(cx_) * 4);
    cairo_surface_mark_dirty(img);
    bool ok = cairo_surface_write_to_png(img, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(img);
    return ok;
}

} // namespace ctltest
