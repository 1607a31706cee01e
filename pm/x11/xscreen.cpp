// Whether the active window fills the screen (Connection::ActiveWindowFullScreen).
#include "x11/ximpl.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace pm::x11 {

namespace {

// 32-bit items of a property of the given type; empty when the window or
// the property is missing or of another type or format. At most max items
// are read: another client wrote them.
std::vector<uint32_t> Items32(xcb_connection_t* c, Xid w, uint32_t prop, uint32_t type,
                              uint32_t max) {
    std::vector<uint32_t> out;
    xcb_get_property_cookie_t ck = xcb_get_property(c, 0, w, prop, type, 0, max);
    xcb_generic_error_t* err = nullptr;
    xcb_get_property_reply_t* r = xcb_get_property_reply(c, ck, &err);
    free(err);
    if (r && r->type == type && r->format == 32) {
        int n = xcb_get_property_value_length(r) / 4;
        const uint32_t* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
        out.assign(v, v + (n < int(max) ? n : int(max)));
    }
    free(r);
    return out;
}

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The window's rectangle on the root with its border; false when it is gone.
bool RootRect(xcb_connection_t* c, Xid root, Xid w, Rect& out) {
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    if (!g)
        return false;
    xcb_translate_coordinates_reply_t* t =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, root, 0, 0), nullptr);
    if (!t) {
        free(g);
        return false;
    }
    int bw = g->border_width;
    out = {t->dst_x - bw, t->dst_y - bw, g->width + 2 * bw, g->height + 2 * bw};
    free(g);
    free(t);
    return true;
}

// The child of the root that holds w; 0 when w is the root or gone.
Xid TopOf(xcb_connection_t* c, Xid root, Xid w) {
    for (int depth = 0; w && w != root && depth < 64; ++depth) {
        xcb_query_tree_reply_t* t = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        if (!t)
            return 0;
        Xid parent = t->parent;
        free(t);
        if (parent == root)
            return w;
        w = parent;
    }
    return 0;
}

} // namespace

bool Connection::ActiveWindowFullScreen() {
    xcb_connection_t* c = impl_->c;
    Xid root = Root();
    Xid active = 0;
    if (WindowManagerRunning()) {
        std::vector<uint32_t> a =
            Items32(c, root, AtomValue(Atom::NetActiveWindow), XCB_ATOM_WINDOW, 1);
        active = a.empty() ? 0 : a[0];
    } else {
        active = InputFocus();
    }
    if (!active || active == root)
        return false;
    Xid top = TopOf(c, root, active);
    if (!top)
        return false;
    // The state is on the client: the active window itself under a window
    // manager, else the top window.
    Xid client = WindowManagerRunning() ? active : top;
    std::vector<uint32_t> state =
        Items32(c, client, AtomValue(Atom::NetWmState), XCB_ATOM_ATOM, 64);
    for (uint32_t s : state)
        if (s == AtomValue(Atom::NetWmStateFullscreen))
            return true;
    Rect frame, inner;
    if (!RootRect(c, root, top, frame) || !RootRect(c, root, client, inner))
        return false;
    bool undecorated =
        frame.x == inner.x && frame.y == inner.y && frame.w == inner.w && frame.h == inner.h;
    bool covers = inner.x <= 0 && inner.y <= 0 && inner.x + inner.w >= RootWidth() &&
                  inner.y + inner.h >= RootHeight();
    // Only a mapped window can be in front.
    xcb_get_window_attributes_reply_t* at =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, top), nullptr);
    bool viewable = at && at->map_state == XCB_MAP_STATE_VIEWABLE;
    free(at);
    return viewable && undecorated && covers;
}

} // namespace pm::x11
