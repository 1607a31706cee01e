// A raw X client for the tests of untrusted input: it writes what any
// client of the display may write (pm's properties, client messages) with
// plain XCB, no pm in it. Driven by command lines on stdin, one answer a
// line on stdout ("ready" first):
//   pid                          its own process id
//   window TITLE                 a mapped top-level window; its id (hex)
//   state WIN PID TID            a pm state on WIN claiming that process
//   prop WIN NAME TYPE FORMAT HEX...   any property (WIN may be "root")
//   client WIN TYPE FORMAT D0 D1      a client message (D0 an atom name or
//                                     a number) sent to WIN with no mask
//   own TYPE FORMAT HEX...       takes the CLIPBOARD and answers every
//                                request with that property, whatever
//                                was asked for
// Every request is followed by a round trip, so "ok" means done.
#include "win/state.h"

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

xcb_connection_t* c;
xcb_screen_t* screen;

xcb_atom_t Intern(const std::string& name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.c_str()), nullptr);
    xcb_atom_t a = r ? r->atom : 0;
    free(r);
    return a;
}

void Sync() {
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

uint32_t Window(const std::string& w) {
    return w == "root" ? screen->root : uint32_t(strtoul(w.c_str(), nullptr, 0));
}

uint32_t Number(const std::string& s) {
    char* end = nullptr;
    unsigned long v = strtoul(s.c_str(), &end, 0);
    return end && *end == '\0' ? uint32_t(v) : Intern(s);
}

// The clipboard's answer and the window that owns it.
std::mutex answerMutex;
xcb_atom_t answerType = 0;
int answerFormat = 8;
std::vector<uint8_t> answerBytes;
xcb_window_t owner = 0;

void ServeSelection() {
    while (xcb_generic_event_t* ev = xcb_wait_for_event(c)) {
        if ((ev->response_type & 0x7F) == XCB_SELECTION_REQUEST) {
            auto* r = reinterpret_cast<xcb_selection_request_event_t*>(ev);
            std::lock_guard<std::mutex> g(answerMutex);
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, r->requestor, r->property, answerType,
                                uint8_t(answerFormat),
                                uint32_t(answerBytes.size() / size_t(answerFormat / 8)),
                                answerBytes.data());
            xcb_selection_notify_event_t n{};
            n.response_type = XCB_SELECTION_NOTIFY;
            n.time = r->time;
            n.requestor = r->requestor;
            n.selection = r->selection;
            n.target = r->target;
            n.property = r->property;
            xcb_send_event(c, 0, r->requestor, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char*>(&n));
            xcb_flush(c);
        }
        free(ev);
    }
}

std::string Run(const std::string& line) {
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    if (cmd == "pid")
        return std::to_string(getpid());
    if (cmd == "window") {
        std::string title;
        std::getline(in >> std::ws, title);
        xcb_window_t w = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 10, 10, 200, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            uint32_t(title.size()), title.data());
        xcb_map_window(c, w);
        Sync();
        char buf[16];
        snprintf(buf, sizeof buf, "0x%x", w);
        return buf;
    }
    if (cmd == "state") {
        std::string w, pid, tid;
        in >> w >> pid >> tid;
        pm::win::SharedState st;
        st.pid = Number(pid);
        st.tid = Number(tid);
        st.flags = pm::win::kStateFrame;
        std::string bytes = pm::win::PackState(st, "#1");
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, Window(w), Intern("_PM_STATE"),
                            Intern("_PM_STATE"), 8, uint32_t(bytes.size()), bytes.data());
        Sync();
        return "ok";
    }
    if (cmd == "prop") {
        std::string w, name, type;
        int format = 8;
        in >> w >> name >> type >> format;
        std::vector<uint8_t> bytes;
        for (std::string h; in >> h;)
            bytes.push_back(uint8_t(strtoul(h.c_str(), nullptr, 16)));
        if (format != 8 && format != 16 && format != 32)
            return "bad format";
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, Window(w), Intern(name), Intern(type),
                            uint8_t(format), uint32_t(bytes.size() / size_t(format / 8)),
                            bytes.data());
        Sync();
        return "ok";
    }
    if (cmd == "client") {
        std::string w, type, d0, d1 = "0";
        int format = 32;
        in >> w >> type >> format >> d0 >> d1;
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = uint8_t(format);
        ev.window = Window(w);
        ev.type = Number(type);
        ev.data.data32[0] = Number(d0);
        ev.data.data32[1] = Number(d1);
        xcb_send_event(c, 0, ev.window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&ev));
        Sync();
        return "ok";
    }
    if (cmd == "own") {
        std::string type;
        int format = 8;
        in >> type >> format;
        std::vector<uint8_t> bytes;
        for (std::string h; in >> h;)
            bytes.push_back(uint8_t(strtoul(h.c_str(), nullptr, 16)));
        if (format != 8 && format != 16 && format != 32)
            return "bad format";
        {
            std::lock_guard<std::mutex> g(answerMutex);
            answerType = Intern(type);
            answerFormat = format;
            answerBytes = bytes;
        }
        if (!owner) {
            owner = xcb_generate_id(c);
            xcb_create_window(c, XCB_COPY_FROM_PARENT, owner, screen->root, 0, 0, 1, 1, 0,
                              XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
            xcb_set_selection_owner(c, owner, Intern("CLIPBOARD"), XCB_CURRENT_TIME);
            Sync();
            std::thread(ServeSelection).detach();
        }
        Sync();
        return "ok";
    }
    return "unknown command";
}

} // namespace

int main() {
    int screenNo = 0;
    c = xcb_connect(nullptr, &screenNo);
    if (xcb_connection_has_error(c))
        return 1;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNo; ++i)
        xcb_screen_next(&it);
    screen = it.data;
    std::printf("ready\n");
    std::fflush(stdout);
    for (std::string line; std::getline(std::cin, line);) {
        std::printf("%s\n", Run(line).c_str());
        std::fflush(stdout);
    }
    xcb_disconnect(c);
    return 0;
}
