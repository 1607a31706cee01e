// What pm tells a window manager about its own top-level windows (ICCCM and
// EWMH hints), and what it asks of the manager's announcements.
#include "x11/xconn.h"
#include "x11/ximpl.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace pm::x11 {

namespace {

// WM_NORMAL_HINTS flags.
constexpr uint32_t kUSPosition = 1, kUSSize = 2, kPPosition = 4, kPSize = 8, kPMinSize = 16,
                   kPMaxSize = 32, kPWinGravity = 512;
// WM_HINTS flags and states.
constexpr uint32_t kInputHint = 1, kStateHint = 2, kNormalState = 1;
// _MOTIF_WM_HINTS: the decorations field is valid; none asked for.
constexpr uint32_t kMotifDecorations = 2;

void ReplaceAtoms(xcb_connection_t* c, Xid w, Atom prop, const std::vector<uint32_t>& atoms) {
    if (atoms.empty()) {
        xcb_delete_property(c, w, AtomValue(prop));
        return;
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, AtomValue(prop), XCB_ATOM_ATOM, 32,
                        uint32_t(atoms.size()), atoms.data());
}

} // namespace

void Connection::SetManagedHints(Xid w, const ManagedHints& h) {
    xcb_connection_t* c = impl_->c;
    // flags, functions, decorations, input mode, status
    uint32_t motif[5] = {kMotifDecorations, 0, h.decorations ? 1u : 0u, 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, AtomValue(Atom::MotifWmHints),
                        AtomValue(Atom::MotifWmHints), 32, 5, motif);
    // flags, x, y, width, height, min w/h, max w/h, inc w/h, aspect (4),
    // base w/h, gravity: the place is the program's, north-west gravity
    // (the frame is the whole window, so what the manager is asked is where
    // the window goes).
    uint32_t normal[18] = {};
    normal[0] = kPWinGravity | (h.userPosition ? (kUSPosition | kPPosition | kUSSize | kPSize) : 0);
    if (h.fixedSize) {
        normal[0] |= kPMinSize | kPMaxSize;
        normal[5] = normal[7] = uint32_t(h.cx < 1 ? 1 : h.cx);
        normal[6] = normal[8] = uint32_t(h.cy < 1 ? 1 : h.cy);
    }
    normal[17] = XCB_GRAVITY_NORTH_WEST;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, AtomValue(Atom::WmNormalHints),
                        AtomValue(Atom::WmSizeHints), 32, 18, normal);
    if (h.withState) {
        // flags, input, initial state, icon pixmap, icon window, icon x/y,
        // icon mask, window group
        uint32_t hints[9] = {
            kInputHint | kStateHint, h.input ? 1u : 0u, kNormalState, 0, 0, 0, 0, 0, 0};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, AtomValue(Atom::WmHints),
                            AtomValue(Atom::WmHints), 32, 9, hints);
    }
    uint32_t type = AtomValue(h.type);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, AtomValue(Atom::NetWmWindowType),
                        XCB_ATOM_ATOM, 32, 1, &type);
    if (h.transientFor)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, AtomValue(Atom::WmTransientFor),
                            XCB_ATOM_WINDOW, 32, 1, &h.transientFor);
    else
        xcb_delete_property(c, w, AtomValue(Atom::WmTransientFor));
    // The manager reads _NET_WM_STATE when the window is mapped; a mapped
    // window's state changes through ChangeWmState.
    if (!h.withState)
        return;
    std::vector<uint32_t> states;
    if (h.modal)
        states.push_back(AtomValue(Atom::NetWmStateModal));
    if (h.skipTaskbar)
        states.push_back(AtomValue(Atom::NetWmStateSkipTaskbar));
    ReplaceAtoms(c, w, Atom::NetWmState, states);
}

void Connection::SetInputHint(Xid w, bool input) {
    uint32_t hints[9] = {kInputHint | kStateHint, input ? 1u : 0u, kNormalState, 0, 0, 0, 0, 0, 0};
    xcb_change_property(impl_->c, XCB_PROP_MODE_REPLACE, w, AtomValue(Atom::WmHints),
                        AtomValue(Atom::WmHints), 32, 9, hints);
}

void Connection::SetWindowType(Xid w, Atom type) {
    uint32_t v = AtomValue(type);
    xcb_change_property(impl_->c, XCB_PROP_MODE_REPLACE, w, AtomValue(Atom::NetWmWindowType),
                        XCB_ATOM_ATOM, 32, 1, &v);
}

void Connection::SetUserTime(Xid w, uint32_t time) {
    xcb_change_property(impl_->c, XCB_PROP_MODE_REPLACE, w, AtomValue(Atom::NetWmUserTime),
                        XCB_ATOM_CARDINAL, 32, 1, &time);
}

void Connection::ChangeWmState(Xid w, Atom state, bool add) {
    // action (1 add, 0 remove), first, second property, source (1: an
    // application)
    uint32_t data[5] = {add ? 1u : 0u, AtomValue(state), 0, 1, 0};
    SendWmMessage(w, Atom::NetWmState, data);
}

bool Connection::WmSupports(Atom a) {
    if (!WindowManagerRunning())
        return false;
    auto now = std::chrono::steady_clock::now();
    if (!impl_->wmSupportedRead || now - impl_->wmSupportedAt >= std::chrono::seconds(1)) {
        impl_->wmSupported.clear();
        std::string v;
        // A list of atoms (another client wrote it: whole 32-bit entries only).
        xcb_get_property_cookie_t ck = xcb_get_property(
            impl_->c, 0, Root(), AtomValue(Atom::NetSupported), XCB_ATOM_ATOM, 0, 4096);
        xcb_get_property_reply_t* r = xcb_get_property_reply(impl_->c, ck, nullptr);
        if (r && r->type == XCB_ATOM_ATOM && r->format == 32) {
            int n = xcb_get_property_value_length(r) / 4;
            const uint32_t* atoms = static_cast<const uint32_t*>(xcb_get_property_value(r));
            impl_->wmSupported.assign(atoms, atoms + n);
        }
        free(r);
        impl_->wmSupportedRead = true;
        impl_->wmSupportedAt = now;
    }
    uint32_t want = AtomValue(a);
    for (uint32_t s : impl_->wmSupported)
        if (s == want)
            return true;
    return false;
}

bool Connection::RootPosition(Xid w, int& x, int& y) {
    xcb_translate_coordinates_cookie_t ck = xcb_translate_coordinates(impl_->c, w, Root(), 0, 0);
    xcb_generic_error_t* err = nullptr;
    xcb_translate_coordinates_reply_t* r = xcb_translate_coordinates_reply(impl_->c, ck, &err);
    free(err);
    if (!r)
        return false;
    x = r->dst_x;
    y = r->dst_y;
    free(r);
    return true;
}

} // namespace pm::x11
