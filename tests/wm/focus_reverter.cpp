// A client that puts the X focus on the root right after a window manager
// has given it to a window, as a manager does that reverts the focus late
// while it settles a new frame:
//     focus_reverter TITLE COUNT
// Once the manager names the window titled TITLE in _NET_ACTIVE_WINDOW and
// the focus is in it, it sets the focus to the root; each time it finds the
// focus back in that window, again, COUNT times in all. It says "ready"
// when it watches, "reverted N" after each revert, "back N" when the focus
// came back after the Nth, and lives until its stdin closes. A line
// "ping" is answered "pong" once every event that came before it was seen;
// "stop" ends the reverts ("stopped").
#include "xatom.h"

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace {

xcb_connection_t* c;
xcb_window_t root;

xcb_atom_t Atom(const char* name) {
    return pmtest::InternAtom(c, name);
}

// A property as bytes, when it has the type and format asked for.
bool Property(xcb_window_t w, xcb_atom_t prop, xcb_atom_t type, int format, std::string& out) {
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, prop, type, 0, 1024), nullptr);
    bool ok = r && r->type == type && r->format == format;
    if (ok)
        out.assign(static_cast<const char*>(xcb_get_property_value(r)),
                   size_t(xcb_get_property_value_length(r)));
    free(r);
    return ok;
}

xcb_window_t ActiveWindow(xcb_atom_t netActive) {
    std::string v;
    xcb_window_t w = 0;
    if (Property(root, netActive, XCB_ATOM_WINDOW, 32, v) && v.size() >= 4)
        memcpy(&w, v.data(), 4);
    return w;
}

bool Titled(xcb_window_t w, const std::string& title, xcb_atom_t netName, xcb_atom_t utf8) {
    std::string v;
    return (Property(w, netName, utf8, 8, v) && v == title) ||
           (Property(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, v) && v == title);
}

// Whether the X focus is on w or inside it.
bool FocusIn(xcb_window_t w) {
    xcb_get_input_focus_reply_t* f = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    xcb_window_t at = f ? f->focus : 0;
    free(f);
    for (int depth = 0; at && at != root && depth < 64; ++depth) {
        if (at == w)
            return true;
        xcb_query_tree_reply_t* t = xcb_query_tree_reply(c, xcb_query_tree(c, at), nullptr);
        at = t ? t->parent : 0;
        free(t);
    }
    return false;
}

void Say(const char* what, int n) {
    printf("%s %d\n", what, n);
    fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    std::string title = argv[1];
    int count = atoi(argv[2]);
    c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_atom_t netActive = Atom("_NET_ACTIVE_WINDOW");
    xcb_atom_t netName = Atom("_NET_WM_NAME"), utf8 = Atom("UTF8_STRING");
    uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    printf("ready\n");
    fflush(stdout);

    xcb_window_t target = 0, candidate = 0;
    int reverted = 0;
    bool away = false; // reverted, and the focus has not come back since
    // The focus is in the window: back after a revert, and reverted while
    // reverts are left.
    auto check = [&] {
        if (!target || !FocusIn(target))
            return;
        if (away)
            Say("back", reverted);
        away = false;
        if (reverted < count) {
            xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, root, XCB_CURRENT_TIME);
            xcb_flush(c);
            away = true;
            Say("reverted", ++reverted);
        }
    };
    // The window the manager names, once it has its title (which may come
    // after the manager named it).
    auto look = [&] {
        if (target)
            return;
        xcb_window_t w = ActiveWindow(netActive);
        if (w && w != candidate) {
            candidate = w;
            uint32_t m = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(c, candidate, XCB_CW_EVENT_MASK, &m);
        }
        if (!candidate || !Titled(candidate, title, netName, utf8))
            return;
        target = candidate;
        uint32_t m = XCB_EVENT_MASK_FOCUS_CHANGE;
        xcb_change_window_attributes(c, target, XCB_CW_EVENT_MASK, &m);
        check();
    };
    look();
    auto drain = [&] {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            int type = e->response_type & 0x7F;
            if (type == XCB_PROPERTY_NOTIFY)
                look();
            // Also a move while a client holds the keyboard (its mode is
            // then WhileGrabbed): where the focus is counts.
            else if (type == XCB_FOCUS_IN || type == XCB_FOCUS_OUT)
                check();
            free(e);
        }
    };
    pollfd fds[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {0, POLLIN, 0}};
    std::string input;
    for (;;) {
        drain();
        if (xcb_connection_has_error(c))
            return 1;
        if (poll(fds, 2, -1) < 0)
            return 1;
        if (fds[1].revents) {
            char b[64];
            ssize_t n = read(0, b, sizeof b);
            if (n <= 0)
                return 0;
            input.append(b, size_t(n));
            for (size_t nl; (nl = input.find('\n')) != std::string::npos; input.erase(0, nl + 1)) {
                if (input.compare(0, nl, "stop") == 0) {
                    count = reverted;
                    printf("stopped\n");
                    fflush(stdout);
                    continue;
                }
                if (input.compare(0, nl, "ping") != 0)
                    continue;
                // A round trip: the server has sent every event before it.
                free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
                drain();
                printf("pong\n");
                fflush(stdout);
            }
        }
    }
}
