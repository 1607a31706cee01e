// The state behind a Connection, shared by the files of pm/x11.
#pragma once

#include "x11/lazycairo.h"
#include "x11/xconn.h"

#include <chrono>
#include <cstdlib>
#include <deque>
#include <xcb/res.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace pm::x11 {

// A reply of the server, freed with its owner.
template <typename T> struct Reply {
    T* p = nullptr;
    ~Reply() { free(p); }
    T* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

// The process of the client that made a window, as the server knows it
// (X-Resource): asked, then taken; 0 when the server does not know it (a
// client over TCP, a server without the extension, a window that is gone).
xcb_res_query_client_ids_cookie_t AskClientPid(xcb_connection_t* c, uint32_t w);
uint32_t TakeClientPid(xcb_connection_t* c, xcb_res_query_client_ids_cookie_t ck);

// A client of its own for a wait (the events it selects come to it alone),
// or null.
xcb_connection_t* ConnectWatcher();
// Sleeps until the connection has something to read or the time is up;
// false once it is up.
bool AwaitInput(xcb_connection_t* c, std::chrono::steady_clock::time_point end);

// A second client of the display that the input layer keeps beside the
// main connection.
struct SideConnection {
    xcb_connection_t* c = nullptr;
    SideConnection() = default;
    SideConnection(const SideConnection&) = delete;
    SideConnection& operator=(const SideConnection&) = delete;
    ~SideConnection() { Close(); }
    void Close() {
        if (c)
            xcb_disconnect(c);
        c = nullptr;
    }
};

struct Connection::Impl {
    xcb_connection_t* c = nullptr;
    xcb_screen_t* screen = nullptr;
    xcb_visualtype_t* visual = nullptr;
    uint32_t idMask = 0;
    xcb_generic_event_t* held = nullptr; // taken by HasQueuedEvent
    // cairo's device of this connection, once a surface was made on it:
    // finished before the connection closes, so that cairo does not keep
    // (and later hand a new connection at the same address) its state.
    cairo_device_t* cairoDevice = nullptr;
    int wmChecked = -1;
    Xid wmWindow = 0;
    Xid wmNamed = 0; // the check window wmName was read from
    std::string wmName;
    std::chrono::steady_clock::time_point wmCheckedAt;
    // _NET_SUPPORTED of the running manager, read at wmSupportedAt.
    std::vector<uint32_t> wmSupported;
    std::chrono::steady_clock::time_point wmSupportedAt;
    bool wmSupportedRead = false;
    uint32_t lastTime = 0; // the server time of the last event seen
    // Input.
    xcb_key_symbols_t* keysyms = nullptr;
    int xiOpcode = -1; // the XInput extension's major opcode, once asked
    // Whether the server sends a held key's repeats as presses alone: -1
    // while its answer (to the request repeatsAsked) is still out.
    int repeatsArePresses = 0;
    unsigned int repeatsAsked = 0;
    uint32_t cursorFont = 0;
    bool xfixesReady = false;
    // The client that holds the key grabs (x11/xinput.cpp).
    SideConnection grabber;
    // The RECORD data connection of the pointer motion, its context and the
    // request whose replies carry the recorded events.
    SideConnection recorder;
    uint32_t recordContext = 0;
    unsigned int recordRequest = 0;
    // Events of the side connections, read and not yet handed out.
    std::deque<Event> inputEvents;
};

// Device and raw input events into neutral events (x11/xinput.cpp); false
// for any other event.
bool TranslateInput(Connection::Impl& im, xcb_generic_event_t* ev, Event& e);

} // namespace pm::x11
