// The CLIPBOARD selection (ICCCM): UTF8_STRING, STRING and TARGETS, large
// answers received in INCR pieces. One thread waits for the events of the
// clipboard's own connection and serves them; callers on other threads only
// send requests and wait for what the thread received.
//
// What holds: the X server sends SelectionRequest to the client that took
// the ownership, so owning from this connection lets the thread answer
// while every queue thread of the process is busy. Answers larger than one
// request are refused (the field texts are far smaller).
#include "x11/xclipboard.h"

#include "kernel/codepage.h"
#include "kernel/locking.h"

#include <xcb/xcb.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

namespace pm::x11 {

namespace {

using Clock = std::chrono::steady_clock;

enum Name { kClipboard, kTargets, kUtf8, kString, kText, kIncr, kData, kPmState, kCount };
const char* const kNames[kCount] = {"CLIPBOARD", "TARGETS", "UTF8_STRING",   "STRING",
                                    "TEXT",      "INCR",    "_PM_CLIP_DATA", "_PM_STATE"};

// What the serving thread and the callers share is guarded by m; the
// connection, the window, the atoms and the request size are set before the
// thread starts and only read afterwards.
struct Board {
    pm::Mutex m;
    std::condition_variable_any cv;
    xcb_connection_t* c = nullptr;
    xcb_window_t win = 0;
    xcb_atom_t atom[kCount] = {};
    uint32_t maxBytes = 0; // the largest property one request can carry
    bool broken PM_GUARDED_BY(m) = false;
    // Ownership.
    bool owning PM_GUARDED_BY(m) = false;
    std::string offered PM_GUARDED_BY(m); // UTF-8
    uint16_t ownSeq PM_GUARDED_BY(m) = 0; // the request that took the ownership
    // The one fetch under way (fetchMutex keeps them apart).
    pm::Mutex fetchMutex;
    bool waiting PM_GUARDED_BY(m) = false;
    xcb_atom_t target PM_GUARDED_BY(m) = 0;
    bool incr PM_GUARDED_BY(m) = false;
    bool done PM_GUARDED_BY(m) = false;
    bool ok PM_GUARDED_BY(m) = false;
    std::string got PM_GUARDED_BY(m);
    Clock::time_point progress PM_GUARDED_BY(m);
};

pm::Mutex startMutex;
Board* board PM_GUARDED_BY(startMutex) = nullptr; // lives as long as the process

void Finish(Board* b, bool ok) {
    pm::MutexLock g(b->m);
    b->ok = ok;
    b->done = true;
    b->waiting = false;
    b->incr = false;
    b->cv.notify_all();
}

// The most text taken from another owner: more is no text (a hostile owner
// could send without end).
constexpr size_t kMaxText = 16u << 20;

// Reads and deletes the transfer property; false when it is gone.
bool TakeData(Board* b, xcb_atom_t& type, uint8_t& format, std::string& bytes) {
    xcb_get_property_cookie_t ck =
        xcb_get_property(b->c, 1, b->win, b->atom[kData], XCB_GET_PROPERTY_TYPE_ANY, 0, 0x1FFFFFFF);
    xcb_get_property_reply_t* r = xcb_get_property_reply(b->c, ck, nullptr);
    if (!r)
        return false;
    type = r->type;
    format = r->format;
    bytes.assign(static_cast<const char*>(xcb_get_property_value(r)),
                 size_t(xcb_get_property_value_length(r)));
    free(r);
    return type != XCB_NONE;
}

void Answer(Board* b, const xcb_selection_request_event_t* r) {
    xcb_atom_t prop = r->property ? r->property : r->target; // obsolete requestors
    std::string text;
    bool owning;
    {
        pm::MutexLock g(b->m);
        owning = b->owning;
        text = b->offered;
    }
    bool answered = false;
    if (owning && r->selection == b->atom[kClipboard] && r->owner == b->win) {
        if (r->target == b->atom[kTargets]) {
            xcb_atom_t list[] = {b->atom[kTargets], b->atom[kUtf8], b->atom[kString],
                                 b->atom[kText]};
            xcb_change_property(b->c, XCB_PROP_MODE_REPLACE, r->requestor, prop, XCB_ATOM_ATOM, 32,
                                4, list);
            answered = true;
        } else if (r->target == b->atom[kUtf8] || r->target == b->atom[kString] ||
                   r->target == b->atom[kText]) {
            bool latin1 = r->target == b->atom[kString];
            std::string bytes = latin1 ? codepage::ToLatin1(text) : text;
            xcb_atom_t type = latin1 ? b->atom[kString] : b->atom[kUtf8];
            if (bytes.size() <= b->maxBytes) {
                xcb_change_property(b->c, XCB_PROP_MODE_REPLACE, r->requestor, prop, type, 8,
                                    uint32_t(bytes.size()), bytes.data());
                answered = true;
            }
        }
    }
    xcb_selection_notify_event_t n{};
    n.response_type = XCB_SELECTION_NOTIFY;
    n.time = r->time;
    n.requestor = r->requestor;
    n.selection = r->selection;
    n.target = r->target;
    n.property = answered ? prop : XCB_NONE;
    xcb_send_event(b->c, 0, r->requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&n));
    xcb_flush(b->c);
}

void Received(Board* b, const xcb_selection_notify_event_t* n) {
    if (n->requestor != b->win || n->selection != b->atom[kClipboard])
        return;
    bool wanted;
    {
        pm::MutexLock g(b->m);
        wanted = b->waiting && !b->incr && n->target == b->target;
    }
    if (!wanted || n->property == XCB_NONE) {
        if (wanted)
            Finish(b, false);
        else if (n->property != XCB_NONE)
            xcb_delete_property(b->c, b->win, n->property); // a late answer
        xcb_flush(b->c);
        return;
    }
    xcb_atom_t type = XCB_NONE;
    uint8_t format = 0;
    std::string bytes;
    if (!TakeData(b, type, format, bytes)) {
        Finish(b, false);
        return;
    }
    // The answer is another client's: text only as 8-bit text of the
    // types asked for, the start of a transfer in pieces only as INCR.
    if (type != b->atom[kIncr] &&
        (format != 8 || (type != b->atom[kUtf8] && type != b->atom[kString]) ||
         bytes.size() > kMaxText)) {
        Finish(b, false);
        return;
    }
    if (type == b->atom[kIncr]) {
        // Deleting the property asked for the first piece.
        pm::MutexLock g(b->m);
        b->incr = true;
        b->got.clear();
        b->progress = Clock::now();
        b->cv.notify_all();
        return;
    }
    {
        pm::MutexLock g(b->m);
        b->got = type == b->atom[kString] ? codepage::FromLatin1(bytes) : codepage::ToUtf8(bytes);
    }
    Finish(b, true);
}

void Piece(Board* b, const xcb_property_notify_event_t* p) {
    if (p->window != b->win || p->atom != b->atom[kData] || p->state != XCB_PROPERTY_NEW_VALUE)
        return;
    {
        pm::MutexLock g(b->m);
        if (!b->waiting || !b->incr)
            return;
    }
    xcb_atom_t type = XCB_NONE;
    uint8_t format = 0;
    std::string bytes;
    if (!TakeData(b, type, format, bytes))
        return;
    if (format != 8 || (type != b->atom[kUtf8] && type != b->atom[kString])) {
        Finish(b, false);
        return;
    }
    if (bytes.empty()) { // the end of the transfer
        pm::MutexLock g(b->m);
        b->got =
            b->target == b->atom[kString] ? codepage::FromLatin1(b->got) : codepage::ToUtf8(b->got);
        b->ok = true;
        b->done = true;
        b->waiting = false;
        b->incr = false;
        b->cv.notify_all();
        return;
    }
    pm::MutexLock g(b->m);
    if (b->got.size() + bytes.size() > kMaxText) {
        b->ok = false;
        b->done = true;
        b->waiting = false;
        b->incr = false;
        b->got.clear();
        b->cv.notify_all();
        return;
    }
    b->got += bytes;
    b->progress = Clock::now();
    b->cv.notify_all();
}

void Serve(Board* b) {
    while (xcb_generic_event_t* ev = xcb_wait_for_event(b->c)) {
        switch (ev->response_type & 0x7F) {
        case XCB_SELECTION_REQUEST:
            Answer(b, reinterpret_cast<xcb_selection_request_event_t*>(ev));
            break;
        case XCB_SELECTION_CLEAR: {
            auto* e = reinterpret_cast<xcb_selection_clear_event_t*>(ev);
            pm::MutexLock g(b->m);
            // A clear that the server sent before our latest ownership
            // request is about an earlier one.
            bool stale = int16_t(uint16_t(e->sequence - b->ownSeq)) < 0;
            if (e->selection == b->atom[kClipboard] && e->owner == b->win && !stale) {
                b->owning = false;
                b->offered.clear();
            }
            break;
        }
        case XCB_SELECTION_NOTIFY:
            Received(b, reinterpret_cast<xcb_selection_notify_event_t*>(ev));
            break;
        case XCB_PROPERTY_NOTIFY:
            Piece(b, reinterpret_cast<xcb_property_notify_event_t*>(ev));
            break;
        default: break; // errors of requestors that went away
        }
        free(ev);
    }
    pm::MutexLock g(b->m);
    b->broken = true;
    b->owning = false;
    b->waiting = false;
    b->cv.notify_all();
}

// The running board, started (or started again after the server went)
// under startMutex.
Board* Running(const std::string* marker) {
    pm::MutexLock g(startMutex);
    if (board) {
        pm::MutexLock bg(board->m);
        if (!board->broken)
            return board;
    }
    if (!marker)
        return nullptr;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (!c || xcb_connection_has_error(c)) {
        if (c)
            xcb_disconnect(c);
        return nullptr;
    }
    auto* b = new Board; // the old board's thread has ended; it stays allocated
    b->c = c;
    xcb_intern_atom_cookie_t ck[kCount];
    for (int i = 0; i < kCount; ++i)
        ck[i] = xcb_intern_atom(c, 0, uint16_t(strlen(kNames[i])), kNames[i]);
    for (int i = 0; i < kCount; ++i) {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, ck[i], nullptr);
        b->atom[i] = r ? r->atom : XCB_NONE;
        free(r);
    }
    // A request carries its header of 24 bytes besides the data.
    b->maxBytes = xcb_get_maximum_request_length(c) * 4 - 24;
    const xcb_setup_t* setup = xcb_get_setup(c);
    xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
    b->win = xcb_generate_id(c);
    uint32_t values[] = {1, XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, b->win, screen->root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                      XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, b->win, b->atom[kPmState], b->atom[kPmState], 8,
                        uint32_t(marker->size()), marker->data());
    xcb_flush(c);
    std::thread(Serve, b).detach();
    board = b;
    return b;
}

} // namespace

bool ClipboardStart(const std::string& marker) {
    return Running(&marker) != nullptr;
}

bool ClipboardOffer(const std::string& text) {
    Board* b = Running(nullptr);
    if (!b)
        return false;
    {
        pm::MutexLock g(b->m);
        b->offered = codepage::ToUtf8(text);
        b->owning = true;
        b->ownSeq = uint16_t(
            xcb_set_selection_owner(b->c, b->win, b->atom[kClipboard], XCB_CURRENT_TIME).sequence);
    }
    xcb_get_selection_owner_reply_t* r = xcb_get_selection_owner_reply(
        b->c, xcb_get_selection_owner(b->c, b->atom[kClipboard]), nullptr);
    bool owner = r && r->owner == b->win;
    free(r);
    if (!owner) {
        pm::MutexLock g(b->m);
        b->owning = false;
        b->offered.clear();
    }
    return owner;
}

void ClipboardRelease() {
    Board* b = Running(nullptr);
    if (!b)
        return;
    {
        pm::MutexLock g(b->m);
        b->owning = false;
        b->offered.clear();
    }
    xcb_set_selection_owner(b->c, XCB_NONE, b->atom[kClipboard], XCB_CURRENT_TIME);
    xcb_flush(b->c);
}

bool ClipboardFetch(std::string& out, std::chrono::milliseconds bound) {
    Board* b = Running(nullptr);
    if (!b)
        return false;
    pm::MutexLock one(b->fetchMutex);
    bool owning;
    {
        pm::MutexLock g(b->m);
        owning = b->owning;
    }
    if (owning) {
        // Another client may have taken the selection while its clear is
        // still on the way to our thread: the server knows the owner.
        xcb_get_selection_owner_reply_t* r = xcb_get_selection_owner_reply(
            b->c, xcb_get_selection_owner(b->c, b->atom[kClipboard]), nullptr);
        bool stillOwner = r && r->owner == b->win;
        free(r);
        pm::MutexLock g(b->m);
        if (stillOwner && b->owning) {
            out = b->offered;
            return true;
        }
    }
    // UTF-8 first; owners that know only STRING get a second question.
    for (xcb_atom_t target : {b->atom[kUtf8], b->atom[kString]}) {
        {
            pm::MutexLock g(b->m);
            b->waiting = true;
            b->incr = false;
            b->done = false;
            b->ok = false;
            b->target = target;
            b->got.clear();
            b->progress = Clock::now();
        }
        xcb_convert_selection(b->c, b->win, b->atom[kClipboard], target, b->atom[kData],
                              XCB_CURRENT_TIME);
        xcb_flush(b->c);
        pm::MutexLock g(b->m);
        while (!b->done && !b->broken) {
            if (b->cv.wait_until(b->m, b->progress + bound) == std::cv_status::timeout &&
                Clock::now() >= b->progress + bound)
                break;
        }
        bool ok = b->done && b->ok;
        b->waiting = false;
        b->incr = false;
        if (ok) {
            out = b->got;
            return true;
        }
        if (!b->done || b->broken)
            return false; // no answer: no second question
    }
    return false;
}

} // namespace pm::x11
