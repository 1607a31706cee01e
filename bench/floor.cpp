#include "floor.h"

#include "desktop.h"

#include <cstdlib>
#include <vector>
#include <xcb/xcb.h>

namespace bench {

namespace {

long PropertyBytes(xcb_connection_t* c, xcb_get_property_cookie_t ck) {
    xcb_get_property_reply_t* r = xcb_get_property_reply(c, ck, nullptr);
    long n = r ? xcb_get_property_value_length(r) : 0;
    free(r);
    return n;
}

} // namespace

bool FloorWalk(FloorCount& out, double& ms) {
    out = FloorCount{};
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    struct Cookies {
        xcb_query_tree_cookie_t tree;
        xcb_get_window_attributes_cookie_t attrs;
        xcb_get_geometry_cookie_t geom;
        xcb_get_property_cookie_t name, cls;
    };
    auto start = Clock::now();
    std::vector<xcb_window_t> level{root}, next;
    std::vector<Cookies> cookies;
    while (!level.empty()) {
        cookies.resize(level.size());
        for (size_t i = 0; i < level.size(); ++i) {
            xcb_window_t w = level[i];
            cookies[i].tree = xcb_query_tree(c, w);
            cookies[i].attrs = xcb_get_window_attributes(c, w);
            cookies[i].geom = xcb_get_geometry(c, w);
            cookies[i].name = xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 256);
            cookies[i].cls = xcb_get_property(c, 0, w, XCB_ATOM_WM_CLASS, XCB_ATOM_ANY, 0, 256);
        }
        next.clear();
        for (size_t i = 0; i < level.size(); ++i) {
            xcb_query_tree_reply_t* t = xcb_query_tree_reply(c, cookies[i].tree, nullptr);
            if (t) {
                xcb_window_t* ch = xcb_query_tree_children(t);
                next.insert(next.end(), ch, ch + xcb_query_tree_children_length(t));
                free(t);
            }
            free(xcb_get_window_attributes_reply(c, cookies[i].attrs, nullptr));
            free(xcb_get_geometry_reply(c, cookies[i].geom, nullptr));
            out.nameBytes += PropertyBytes(c, cookies[i].name);
            out.nameBytes += PropertyBytes(c, cookies[i].cls);
        }
        out.windows += int(level.size());
        level.swap(next);
    }
    ms = MsSince(start);
    --out.windows; // the root is no window of the desktop
    xcb_disconnect(c);
    return true;
}

} // namespace bench
