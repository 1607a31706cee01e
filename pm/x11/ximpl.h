// The state behind a Connection, shared by the files of pm/x11.
#pragma once

#include "x11/xconn.h"

#include <chrono>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace pm::x11 {

struct Connection::Impl {
    xcb_connection_t* c = nullptr;
    xcb_screen_t* screen = nullptr;
    xcb_visualtype_t* visual = nullptr;
    uint32_t idMask = 0;
    xcb_generic_event_t* held = nullptr; // taken by HasQueuedEvent
    int wmChecked = -1;
    std::chrono::steady_clock::time_point wmCheckedAt;
    // Input.
    xcb_key_symbols_t* keysyms = nullptr;
    int xiOpcode = -1; // the XInput extension's major opcode, once asked
    uint32_t cursorFont = 0;
    bool xfixesReady = false;
    // cairo's state of this connection (a cairo_device_t*), finished before
    // the connection closes: cairo finds its state by the connection's
    // address, which a later connection may get again.
    void* cairoDevice = nullptr;
};

// Device and raw input events into neutral events (x11/xinput.cpp); false
// for any other event.
bool TranslateInput(Connection::Impl& im, xcb_generic_event_t* ev, Event& e);

} // namespace pm::x11
