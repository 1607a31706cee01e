// Waiting for a window manager to carry out what pm asked of another
// client's window: a client of its own that hears the window's and its
// frame's structure and the window's properties from the watch's start.
#include "x11/ximpl.h"

namespace pm::x11 {

namespace {

constexpr uint32_t kResizeIncHint = 1u << 6; // PResizeInc of WM_NORMAL_HINTS

xcb_atom_t Intern(xcb_connection_t* c, xcb_intern_atom_cookie_t ck) {
    Reply<xcb_intern_atom_reply_t> r{xcb_intern_atom_reply(c, ck, nullptr)};
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

struct ManagerWatch::Impl {
    xcb_connection_t* c = nullptr;
    Xid client = 0, frame = 0;
    xcb_atom_t netWmState = XCB_ATOM_NONE, maxVert = XCB_ATOM_NONE, maxHorz = XCB_ATOM_NONE;
    bool gone = false;
    bool configured = false; // the client or its frame was configured
    bool stateChanged = false;

    // Takes every queued event; false once the connection broke.
    bool Take() {
        while (xcb_generic_event_t* ev = xcb_poll_for_event(c)) {
            uint8_t type = ev->response_type & 0x7F;
            if (type == XCB_CONFIGURE_NOTIFY)
                configured = true;
            else if (type == XCB_PROPERTY_NOTIFY)
                stateChanged |=
                    reinterpret_cast<xcb_property_notify_event_t*>(ev)->atom == netWmState;
            else if (type == XCB_DESTROY_NOTIFY)
                gone = true;
            free(ev);
        }
        return !xcb_connection_has_error(c);
    }

    // Sleeps until there is something to read or the time is up; false
    // once it is up.
    bool Await(std::chrono::steady_clock::time_point end) { return AwaitInput(c, end); }

    // Whether _NET_WM_STATE holds both maximized states (1), neither (0)
    // or one (2); -1 when the window is gone. Any client may write it:
    // only a list of atoms counts, and only its first 32 items.
    int Maximized() {
        Reply<xcb_get_property_reply_t> r{xcb_get_property_reply(
            c, xcb_get_property(c, 0, client, netWmState, XCB_ATOM_ATOM, 0, 32), nullptr)};
        if (!r)
            return -1;
        bool v = false, h = false;
        if (r->type == XCB_ATOM_ATOM && r->format == 32) {
            int n = xcb_get_property_value_length(r.p) / 4;
            auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(r.p));
            for (int i = 0; i < n; ++i) {
                v |= atoms[i] == maxVert;
                h |= atoms[i] == maxHorz;
            }
        }
        return v && h ? 1 : (!v && !h ? 0 : 2);
    }

    // The program's size steps across and down (1 when it has none).
    void SizeSteps(int& sx, int& sy) {
        sx = sy = 1;
        Reply<xcb_get_property_reply_t> r{xcb_get_property_reply(
            c,
            xcb_get_property(c, 0, client, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, 18),
            nullptr)};
        if (!r || r->type != XCB_ATOM_WM_SIZE_HINTS || r->format != 32 ||
            xcb_get_property_value_length(r.p) < 11 * 4)
            return;
        auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r.p));
        if (!(v[0] & kResizeIncHint))
            return;
        if (v[9] >= 1 && v[9] <= 4096)
            sx = int(v[9]);
        if (v[10] >= 1 && v[10] <= 4096)
            sy = int(v[10]);
    }

    // Whether the frame's outer rectangle is x, y, cx, cy (root
    // coordinates), its size up to the program's steps.
    bool FrameAt(int x, int y, int cx, int cy) {
        Reply<xcb_get_geometry_reply_t> g{
            xcb_get_geometry_reply(c, xcb_get_geometry(c, frame), nullptr)};
        if (!g)
            return false;
        int sx, sy;
        SizeSteps(sx, sy);
        int w = g->width + 2 * g->border_width, h = g->height + 2 * g->border_width;
        return g->x == x && g->y == y && w <= cx && w > cx - sx && h <= cy && h > cy - sy;
    }
};

ManagerWatch::ManagerWatch(Xid client, Xid frame) : impl_(std::make_unique<Impl>()) {
    xcb_connection_t* c = ConnectWatcher();
    if (!c)
        return;
    impl_->c = c;
    impl_->client = client;
    impl_->frame = frame ? frame : client;
    uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, client, XCB_CW_EVENT_MASK, &mask);
    if (impl_->frame != client) {
        uint32_t frameMask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, impl_->frame, XCB_CW_EVENT_MASK, &frameMask);
    }
    // The replies come after the selections took effect: from here on,
    // every change comes as an event.
    auto state = xcb_intern_atom(c, 0, 13, "_NET_WM_STATE");
    auto vert = xcb_intern_atom(c, 0, 28, "_NET_WM_STATE_MAXIMIZED_VERT");
    auto horz = xcb_intern_atom(c, 0, 28, "_NET_WM_STATE_MAXIMIZED_HORZ");
    impl_->netWmState = Intern(c, state);
    impl_->maxVert = Intern(c, vert);
    impl_->maxHorz = Intern(c, horz);
}

ManagerWatch::~ManagerWatch() {
    if (impl_->c)
        xcb_disconnect(impl_->c);
}

void ManagerWatch::Settle() {
    Impl& w = *impl_;
    if (!w.c)
        return;
    // Whatever the server sent before the round trip is taken and forgotten.
    free(xcb_get_input_focus_reply(w.c, xcb_get_input_focus(w.c), nullptr));
    w.Take();
    w.configured = w.stateChanged = false;
}

bool ManagerWatch::WaitMaximized(bool on, int ms) {
    Impl& w = *impl_;
    if (!w.c || w.netWmState == XCB_ATOM_NONE)
        return false;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // Looked at once now, then after each change of the property.
    bool look = true;
    while (w.Take() && !w.gone) {
        if (look) {
            int m = w.Maximized();
            if (m < 0)
                return false;
            if (m == (on ? 1 : 0))
                return true;
            // What came while the property was read waits in memory, where
            // a sleep on the connection would not see it.
            if (!w.Take() || w.gone)
                break;
        }
        look = w.stateChanged;
        w.stateChanged = false;
        if (!look && !w.Await(end))
            break;
    }
    return false;
}

bool ManagerWatch::WaitConfigured(int ms) {
    Impl& w = *impl_;
    if (!w.c)
        return false;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (w.Take() && !w.gone) {
        if (w.configured)
            return true;
        if (!w.Await(end))
            break;
    }
    return false;
}

bool ManagerWatch::WaitPlaced(int x, int y, int cx, int cy, int ms) {
    Impl& w = *impl_;
    if (!w.c)
        return false;
    if (w.FrameAt(x, y, cx, cy))
        return true;
    // The manager answers a request by configuring the frame, the
    // program's window or both, or with a notice of its own: it has taken
    // the request in.
    return WaitConfigured(ms);
}

} // namespace pm::x11
