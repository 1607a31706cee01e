// The input lock on a connection of its own (x11/xlock.h).
#include "x11/xlock.h"

#include <cstdlib>
#include <xcb/xcb.h>

namespace pm::x11 {

InputLock::~InputLock() {
    Release();
}

bool InputLock::Open() {
    if (c_)
        return true;
    int screenNo = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNo);
    if (!c || xcb_connection_has_error(c)) {
        if (c)
            xcb_disconnect(c);
        return false;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNo && it.rem; ++i)
        xcb_screen_next(&it);
    xcb_screen_t* screen = it.data;
    // Input-only and override-redirect: nothing is drawn, no window manager
    // frames it, and it covers the screen so the grab's cursor shows
    // everywhere.
    window_ = xcb_generate_id(c);
    uint32_t values[] = {1};
    xcb_create_window(c, 0, window_, screen->root, 0, 0, screen->width_in_pixels,
                      screen->height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, values);
    // Named, so that a walk of the desktop can tell it.
    static const char cls[] = "pm-input-lock\0PmInputLock";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        sizeof cls, cls);
    c_ = c;
    return true;
}

void InputLock::Drain() {
    while (xcb_generic_event_t* ev = xcb_poll_for_event(c_))
        free(ev);
}

bool InputLock::Hold(uint32_t cursor) {
    if (!Open())
        return false;
    if (xcb_connection_has_error(c_)) {
        Release();
        if (!Open())
            return false;
    }
    Drain();
    // Mapped again each time: another client may have unmapped it, which
    // ends the grabs. A grab this client holds already is simply renewed.
    xcb_map_window(c_, window_);
    xcb_configure_window_value_list_t top{};
    top.stack_mode = XCB_STACK_MODE_ABOVE;
    xcb_configure_window_aux(c_, window_, XCB_CONFIG_WINDOW_STACK_MODE, &top);
    auto pc = xcb_grab_pointer(c_, 0, window_, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                               XCB_NONE, cursor, XCB_CURRENT_TIME);
    auto kc = xcb_grab_keyboard(c_, 0, window_, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                                XCB_GRAB_MODE_ASYNC);
    xcb_grab_pointer_reply_t* p = xcb_grab_pointer_reply(c_, pc, nullptr);
    xcb_grab_keyboard_reply_t* k = xcb_grab_keyboard_reply(c_, kc, nullptr);
    bool ok =
        p && p->status == XCB_GRAB_STATUS_SUCCESS && k && k->status == XCB_GRAB_STATUS_SUCCESS;
    free(p);
    free(k);
    if (!ok) {
        xcb_ungrab_pointer(c_, XCB_CURRENT_TIME);
        xcb_ungrab_keyboard(c_, XCB_CURRENT_TIME);
        xcb_unmap_window(c_, window_);
        xcb_flush(c_);
    }
    held_ = ok;
    return ok;
}

void InputLock::ChangeCursor(uint32_t cursor) {
    if (!c_ || !held_)
        return;
    xcb_change_active_pointer_grab(c_, cursor, XCB_CURRENT_TIME, 0);
    xcb_flush(c_);
}

void InputLock::Release() {
    if (!c_)
        return;
    xcb_ungrab_pointer(c_, XCB_CURRENT_TIME);
    xcb_ungrab_keyboard(c_, XCB_CURRENT_TIME);
    xcb_destroy_window(c_, window_);
    // The round trip makes sure that the server took the release before the
    // connection goes.
    free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    xcb_disconnect(c_);
    c_ = nullptr;
    window_ = 0;
    held_ = false;
}

} // namespace pm::x11
