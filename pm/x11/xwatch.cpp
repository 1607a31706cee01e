// Watching windows for change: the event selections of a connection kept
// for that alone, so that any event on it means a watched window changed.
#include "x11/ximpl.h"

namespace pm::x11 {

void Connection::WatchWindow(Xid w, bool on) {
    // The root's properties change with every activation; what lies on
    // the root is seen through its structure alone.
    uint32_t mask = 0;
    if (on)
        mask = w == Root() ? XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY
                           : XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY |
                                 XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(impl_->c, w, XCB_CW_EVENT_MASK, &mask);
}

bool Connection::DropEvents() {
    bool any = false;
    if (impl_->held) {
        free(impl_->held);
        impl_->held = nullptr;
        any = true;
    }
    // Errors count too: a watched window that went away.
    while (xcb_generic_event_t* ev = xcb_poll_for_event(impl_->c)) {
        free(ev);
        any = true;
    }
    return any;
}

} // namespace pm::x11
