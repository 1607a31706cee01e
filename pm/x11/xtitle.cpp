#include "x11/xtitle.h"

#include "x11/ximpl.h"

#include <chrono>
#include <cstring>
#include <poll.h>
#include <unordered_set>
#include <xcb/res.h>

namespace pm::x11 {

namespace {

uint32_t Intern(xcb_connection_t* c, xcb_intern_atom_cookie_t ck) {
    Reply<xcb_intern_atom_reply_t> r{xcb_intern_atom_reply(c, ck, nullptr)};
    return r ? r->atom : 0;
}

uint32_t PidOf(xcb_connection_t* c, uint32_t w) {
    return TakeClientPid(c, AskClientPid(c, w));
}

} // namespace

std::unique_ptr<SessionTitle> SessionTitle::Watch() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return nullptr;
    }
    std::unique_ptr<SessionTitle> t(new SessionTitle);
    t->c_ = c;
    t->root_ = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, t->root_, XCB_CW_EVENT_MASK, &mask);
    // A round trip: the selection holds before the program can make a window.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return t;
}

SessionTitle::~SessionTitle() {
    if (c_)
        xcb_disconnect(c_);
}

bool SessionTitle::Give(const std::function<bool(uint32_t pid)>& belongs, const std::string& latin1,
                        const std::string& utf8, int endFd, int ms) {
    xcb_connection_t* c = c_;
    xcb_intern_atom_cookie_t k[3] = {xcb_intern_atom(c, 0, 12, "_NET_WM_NAME"),
                                     xcb_intern_atom(c, 0, 11, "UTF8_STRING"),
                                     xcb_intern_atom(c, 0, 9, "_PM_STATE")};
    const uint32_t netWmName = Intern(c, k[0]), utf8String = Intern(c, k[1]),
                   pmState = Intern(c, k[2]);
    if (!netWmName || !utf8String || !pmState)
        return false;

    // Top-level windows of the program, not mapped yet, whose own structure
    // events come here.
    std::unordered_set<uint32_t> waiting;
    // A window it mapped: titled, unless pm made it. Either way the first
    // window decides.
    enum { kGoOn, kTitled, kLeft } outcome = kGoOn;
    auto mapped = [&](uint32_t w) {
        Reply<xcb_get_property_reply_t> pmProp{xcb_get_property_reply(
            c, xcb_get_property(c, 0, w, pmState, XCB_GET_PROPERTY_TYPE_ANY, 0, 0), nullptr)};
        if (!pmProp)
            return; // gone meanwhile
        if (pmProp->type != XCB_NONE) {
            outcome = kLeft;
            return;
        }
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            uint32_t(latin1.size()), latin1.data());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, netWmName, utf8String, 8,
                            uint32_t(utf8.size()), utf8.data());
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        outcome = kTitled;
    };
    auto created = [&](uint32_t w) {
        if (!belongs(PidOf(c, w)))
            return;
        // Selected first, then asked: a map before the selection shows in
        // the answer, one after it comes as an event.
        uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &mask);
        Reply<xcb_get_window_attributes_reply_t> a{
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr)};
        if (!a || a->_class == XCB_WINDOW_CLASS_INPUT_ONLY || a->override_redirect)
            return;
        if (a->map_state != XCB_MAP_STATE_UNMAPPED)
            mapped(w);
        else
            waiting.insert(w);
    };

    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    bool ended = false;
    while (outcome == kGoOn && !xcb_connection_has_error(c)) {
        while (outcome == kGoOn) {
            xcb_generic_event_t* ev = xcb_poll_for_event(c);
            if (!ev)
                break;
            switch (ev->response_type & 0x7F) {
            case XCB_CREATE_NOTIFY: {
                auto* e = reinterpret_cast<xcb_create_notify_event_t*>(ev);
                if (e->parent == root_ && !e->override_redirect)
                    created(e->window);
                break;
            }
            case XCB_MAP_NOTIFY: {
                auto* e = reinterpret_cast<xcb_map_notify_event_t*>(ev);
                if (waiting.erase(e->window))
                    mapped(e->window);
                break;
            }
            case XCB_DESTROY_NOTIFY:
                waiting.erase(reinterpret_cast<xcb_destroy_notify_event_t*>(ev)->window);
                break;
            default: break;
            }
            free(ev);
        }
        if (outcome != kGoOn)
            break;
        int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(
                           end - std::chrono::steady_clock::now())
                           .count());
        if (left <= 0)
            break;
        if (ended)
            break;
        pollfd p[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {endFd, POLLIN, 0}};
        if (poll(p, endFd >= 0 ? 2 : 1, left) > 0 && endFd >= 0 && (p[1].revents & POLLIN)) {
            // The program ended: what the server has of it still counts,
            // once more, after a round trip.
            free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
            ended = true;
        }
    }
    return outcome == kTitled;
}

} // namespace pm::x11
