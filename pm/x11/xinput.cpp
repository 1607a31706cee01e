// Input on the X connection: focus, pointer grabs and position, the keyboard
// map, raw events of the whole display, key grabs, cursors, the root
// background.
#include "x11/ximpl.h"

#include <cstdlib>
#include <cstring>
#include <sys/uio.h>
#include <xcb/record.h>
#include <xcb/xcbext.h>
#include <xcb/xfixes.h>
#include <xcb/xinput.h>

namespace pm::x11 {

namespace {

// Key, button and motion events share these fields.
template <typename DeviceEvent> void FromDeviceEvent(const DeviceEvent& d, Event& e) {
    e.window = d.event;
    e.state = d.state;
    e.time = d.time;
    e.x = d.event_x;
    e.y = d.event_y;
    e.rootX = d.root_x;
    e.rootY = d.root_y;
}

xcb_key_symbols_t* Keysyms(Connection::Impl& im) {
    if (!im.keysyms)
        im.keysyms = xcb_key_symbols_alloc(im.c);
    return im.keysyms;
}

int XiOpcode(Connection::Impl& im) {
    if (im.xiOpcode >= 0)
        return im.xiOpcode;
    const char name[] = "XInputExtension";
    Reply<xcb_query_extension_reply_t> r{
        xcb_query_extension_reply(im.c, xcb_query_extension(im.c, sizeof name - 1, name), nullptr)};
    im.xiOpcode = r && r->present ? r->major_opcode : 0;
    return im.xiOpcode;
}

// A side client of the same display; false when the server refuses it.
bool OpenSide(SideConnection& side) {
    if (side.c)
        return true;
    side.c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(side.c)) {
        side.Close();
        return false;
    }
    return true;
}

// Pointer buttons and motion of every client's devices, recorded with
// where they happened: a context of this connection enabled on the
// recorder, whose replies then stream in.
bool StartRecording(Connection::Impl& im) {
    if (im.recordContext)
        return true;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(im.c, &xcb_record_id);
    if (!ext || !ext->present)
        return false;
    Reply<xcb_record_query_version_reply_t> v{
        xcb_record_query_version_reply(im.c, xcb_record_query_version(im.c, 1, 13), nullptr)};
    if (!v || !OpenSide(im.recorder))
        return false;
    uint32_t ctx = xcb_generate_id(im.c);
    xcb_record_range_t range{};
    static_assert(XCB_BUTTON_PRESS + 1 == XCB_BUTTON_RELEASE &&
                  XCB_BUTTON_RELEASE + 1 == XCB_MOTION_NOTIFY);
    range.device_events.first = XCB_BUTTON_PRESS;
    range.device_events.last = XCB_MOTION_NOTIFY;
    xcb_record_client_spec_t all = XCB_RECORD_CS_ALL_CLIENTS;
    xcb_generic_error_t* err = xcb_request_check(
        im.c, xcb_record_create_context_checked(im.c, ctx, 0, 1, 1, &all, &range));
    if (err) {
        free(err);
        im.recorder.Close();
        return false;
    }
    im.recordContext = ctx;
    im.recordRequest = xcb_record_enable_context(im.recorder.c, ctx).sequence;
    xcb_flush(im.recorder.c);
    return true;
}

void StopRecording(Connection::Impl& im) {
    if (!im.recordContext)
        return;
    xcb_record_disable_context(im.c, im.recordContext);
    xcb_record_free_context(im.c, im.recordContext);
    xcb_flush(im.c);
    im.recordContext = 0;
    im.recordRequest = 0;
    im.recorder.Close();
    std::erase_if(im.inputEvents, [](const Event& e) { return e.located; });
}

// The recorded events of the replies that arrived; false when none did.
bool ReadRecorded(Connection::Impl& im) {
    bool any = false;
    while (im.recorder.c && im.recordRequest) {
        void* reply = nullptr;
        xcb_generic_error_t* err = nullptr;
        if (!xcb_poll_for_reply(im.recorder.c, im.recordRequest, &reply, &err))
            break;
        free(err);
        if (!reply) {
            // The context ended on the server's side.
            im.recordRequest = 0;
            break;
        }
        Reply<xcb_record_enable_context_reply_t> r{
            static_cast<xcb_record_enable_context_reply_t*>(reply)};
        const uint8_t fromServer = 0; // the category of what the server sent
        if (r->category != fromServer)
            continue;
        const uint8_t* data = xcb_record_enable_context_data(r.p);
        int len = xcb_record_enable_context_data_length(r.p);
        for (int off = 0; off + 32 <= len; off += 32) {
            // Button and motion events share their layout.
            xcb_motion_notify_event_t m;
            memcpy(&m, data + off, sizeof m);
            Event e;
            switch (m.response_type & 0x7F) {
            case XCB_BUTTON_PRESS: e.kind = Event::RawButtonDown; break;
            case XCB_BUTTON_RELEASE: e.kind = Event::RawButtonUp; break;
            case XCB_MOTION_NOTIFY: e.kind = Event::RawMotion; break;
            default: continue;
            }
            e.located = true;
            e.detail = e.kind == Event::RawMotion ? 0 : m.detail;
            e.time = m.time;
            e.state = m.state;
            e.rootX = m.root_x;
            e.rootY = m.root_y;
            im.inputEvents.push_back(e);
            any = true;
        }
    }
    return any;
}

// The key events of the grabs, from the server or only from memory; the
// rest the grabber gets (keyboard map notices) the main connection has too.
void TakeGrabbed(Connection::Impl& im, bool queuedOnly) {
    while (im.grabber.c) {
        xcb_generic_event_t* ev =
            queuedOnly ? xcb_poll_for_queued_event(im.grabber.c) : xcb_poll_for_event(im.grabber.c);
        if (!ev)
            return;
        uint8_t type = ev->response_type & 0x7F;
        if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) {
            auto* k = reinterpret_cast<xcb_key_press_event_t*>(ev);
            Event e;
            e.kind = type == XCB_KEY_PRESS ? Event::KeyDown : Event::KeyUp;
            e.detail = k->detail;
            FromDeviceEvent(*k, e);
            im.inputEvents.push_back(e);
        }
        free(ev);
    }
}

// The keyboard extension. pm writes the two requests it needs itself:
// UseExtension (minor 0), which must come before any other of its
// requests, and PerClientFlags (minor 21), which sets this client's
// detectable auto-repeat.
xcb_extension_t xkbExtension = {"XKEYBOARD", 0};
constexpr uint8_t kXkbUseExtension = 0, kXkbPerClientFlags = 21;
constexpr uint16_t kXkbUseCoreKeyboard = 0x0100;
constexpr uint32_t kXkbDetectableAutoRepeat = 1u << 0;

struct XkbUseExtension {
    uint8_t major, minor;
    uint16_t length; // in 4-byte units
    uint16_t wantedMajor, wantedMinor;
};
struct XkbPerClientFlags {
    uint8_t major, minor;
    uint16_t length;
    uint16_t deviceSpec, pad;
    uint32_t change, value, ctrlsToChange, autoCtrls, autoCtrlsValues;
};
struct XkbPerClientFlagsReply {
    uint8_t type, deviceId;
    uint16_t sequence;
    uint32_t length;
    uint32_t supported, value, autoCtrls, autoCtrlsValues;
    uint8_t pad[8];
};
static_assert(sizeof(XkbUseExtension) == 8 && sizeof(XkbPerClientFlags) == 28 &&
              sizeof(XkbPerClientFlagsReply) == 32);

unsigned int SendXkb(xcb_connection_t* c, uint8_t minor, void* request, size_t size) {
    // xcb fills in the opcodes and the length; it uses the two entries
    // before the request's own.
    iovec parts[3];
    parts[2].iov_base = request;
    parts[2].iov_len = size;
    xcb_protocol_request_t how{1, &xkbExtension, minor, 0};
    return xcb_send_request(c, 0, parts + 2, &how);
}

// Whether the server sends repeats as presses alone. It is asked without
// waiting; until the answer has come, releases are paired as without it.
bool RepeatsArePresses(Connection::Impl& im) {
    if (im.repeatsArePresses < 0) {
        void* reply = nullptr;
        xcb_generic_error_t* err = nullptr;
        if (!xcb_poll_for_reply(im.c, im.repeatsAsked, &reply, &err))
            return false;
        free(err);
        Reply<XkbPerClientFlagsReply> r{static_cast<XkbPerClientFlagsReply*>(reply)};
        im.repeatsArePresses =
            r && (r->supported & kXkbDetectableAutoRepeat) && (r->value & kXkbDetectableAutoRepeat);
    }
    return im.repeatsArePresses > 0;
}

// A release that the server's auto-repeat sent: a press of the same key,
// with the same time, to the same window comes next. The server writes the
// two apart, so the press may not have been read yet; one round trip then
// brings in every event the server made before it.
bool IsRepeatRelease(Connection::Impl& im, const xcb_key_release_event_t& k) {
    if (!im.held)
        im.held = xcb_poll_for_event(im.c);
    if (!im.held) {
        free(xcb_get_input_focus_reply(im.c, xcb_get_input_focus(im.c), nullptr));
        im.held = xcb_poll_for_queued_event(im.c);
    }
    auto* next = reinterpret_cast<xcb_key_press_event_t*>(im.held);
    return next && (next->response_type & 0x7F) == XCB_KEY_PRESS && next->detail == k.detail &&
           next->time == k.time && next->event == k.event;
}

} // namespace

void Connection::DetectKeyRepeats() {
    Impl& im = *impl_;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(im.c, &xkbExtension);
    if (!ext || !ext->present)
        return;
    XkbUseExtension use{0, kXkbUseExtension, 2, 1, 0};
    xcb_discard_reply(im.c, SendXkb(im.c, kXkbUseExtension, &use, sizeof use));
    XkbPerClientFlags flags{0,
                            kXkbPerClientFlags,
                            7,
                            kXkbUseCoreKeyboard,
                            0,
                            kXkbDetectableAutoRepeat,
                            kXkbDetectableAutoRepeat,
                            0,
                            0,
                            0};
    im.repeatsAsked = SendXkb(im.c, kXkbPerClientFlags, &flags, sizeof flags);
    im.repeatsArePresses = -1;
    xcb_flush(im.c);
}

bool TranslateInput(Connection::Impl& im, xcb_generic_event_t* ev, Event& e) {
    uint8_t type = ev->response_type & 0x7F;
    switch (type) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: {
        auto* k = reinterpret_cast<xcb_key_press_event_t*>(ev);
        // A held key reads as presses of a key already down and one final
        // release. Where the server cannot send repeats as presses alone,
        // it sends a release and a press for each: only the press is kept.
        if (type == XCB_KEY_RELEASE && !RepeatsArePresses(im) && IsRepeatRelease(im, *k))
            return false;
        e.kind = type == XCB_KEY_PRESS ? Event::KeyDown : Event::KeyUp;
        e.detail = k->detail;
        FromDeviceEvent(*k, e);
        return true;
    }
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE: {
        auto* b = reinterpret_cast<xcb_button_press_event_t*>(ev);
        e.kind = type == XCB_BUTTON_PRESS ? Event::ButtonDown : Event::ButtonUp;
        e.detail = b->detail;
        FromDeviceEvent(*b, e);
        return true;
    }
    case XCB_MOTION_NOTIFY: {
        auto* m = reinterpret_cast<xcb_motion_notify_event_t*>(ev);
        e.kind = Event::Motion;
        FromDeviceEvent(*m, e);
        return true;
    }
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT: {
        auto* f = reinterpret_cast<xcb_focus_in_event_t*>(ev);
        e.kind = type == XCB_FOCUS_IN ? Event::FocusIn : Event::FocusOut;
        e.window = f->event;
        e.detail = f->detail;
        e.state = f->mode;
        return true;
    }
    case XCB_MAPPING_NOTIFY:
        if (im.keysyms)
            xcb_refresh_keyboard_mapping(im.keysyms,
                                         reinterpret_cast<xcb_mapping_notify_event_t*>(ev));
        return false;
    case XCB_GE_GENERIC: {
        auto* g = reinterpret_cast<xcb_ge_generic_event_t*>(ev);
        if (im.xiOpcode <= 0 || g->extension != im.xiOpcode)
            return false;
        auto* r = reinterpret_cast<xcb_input_raw_key_press_event_t*>(ev);
        switch (g->event_type) {
        case XCB_INPUT_RAW_KEY_PRESS: e.kind = Event::RawKeyDown; break;
        case XCB_INPUT_RAW_KEY_RELEASE: e.kind = Event::RawKeyUp; break;
        case XCB_INPUT_RAW_BUTTON_PRESS: e.kind = Event::RawButtonDown; break;
        case XCB_INPUT_RAW_BUTTON_RELEASE: e.kind = Event::RawButtonUp; break;
        case XCB_INPUT_RAW_MOTION: e.kind = Event::RawMotion; break;
        default: return false;
        }
        e.detail = r->detail;
        e.time = r->time;
        return true;
    }
    default: return false;
    }
}

void Connection::SetInputFocus(Xid w) {
    xcb_set_input_focus(impl_->c, XCB_INPUT_FOCUS_PARENT, w, XCB_CURRENT_TIME);
}

Xid Connection::InputFocus() {
    Reply<xcb_get_input_focus_reply_t> r{
        xcb_get_input_focus_reply(impl_->c, xcb_get_input_focus(impl_->c), nullptr)};
    if (!r || r->focus == XCB_NONE)
        return 0;
    return r->focus == XCB_INPUT_FOCUS_POINTER_ROOT ? Root() : r->focus;
}

bool Connection::GrabPointer(Xid w, uint32_t cursor) {
    uint16_t mask =
        XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;
    Reply<xcb_grab_pointer_reply_t> r{xcb_grab_pointer_reply(
        impl_->c,
        xcb_grab_pointer(impl_->c, 0, w, mask, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE,
                         cursor, XCB_CURRENT_TIME),
        nullptr)};
    return r && r->status == XCB_GRAB_STATUS_SUCCESS;
}

bool Connection::GrabInputFor(Xid w) {
    uint16_t mask =
        XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;
    auto pc = xcb_grab_pointer(impl_->c, 1, w, mask, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                               XCB_NONE, XCB_NONE, XCB_CURRENT_TIME);
    auto kc = xcb_grab_keyboard(impl_->c, 1, w, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                                XCB_GRAB_MODE_ASYNC);
    Reply<xcb_grab_pointer_reply_t> p{xcb_grab_pointer_reply(impl_->c, pc, nullptr)};
    Reply<xcb_grab_keyboard_reply_t> k{xcb_grab_keyboard_reply(impl_->c, kc, nullptr)};
    bool ok =
        p && p->status == XCB_GRAB_STATUS_SUCCESS && k && k->status == XCB_GRAB_STATUS_SUCCESS;
    if (!ok)
        UngrabInput();
    return ok;
}

void Connection::UngrabInput() {
    xcb_ungrab_pointer(impl_->c, XCB_CURRENT_TIME);
    xcb_ungrab_keyboard(impl_->c, XCB_CURRENT_TIME);
    xcb_flush(impl_->c);
}

void Connection::UngrabPointer() {
    xcb_ungrab_pointer(impl_->c, XCB_CURRENT_TIME);
}

void Connection::ChangeGrabCursor(uint32_t cursor) {
    xcb_change_active_pointer_grab(impl_->c, cursor, XCB_CURRENT_TIME,
                                   XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                       XCB_EVENT_MASK_POINTER_MOTION);
}

bool Connection::QueryPointer(PointerState& out) {
    Reply<xcb_query_pointer_reply_t> r{
        xcb_query_pointer_reply(impl_->c, xcb_query_pointer(impl_->c, Root()), nullptr)};
    if (!r)
        return false;
    out.rootX = r->root_x;
    out.rootY = r->root_y;
    out.child = r->child;
    out.mask = r->mask;
    return true;
}

Xid Connection::ChildAt(int rootX, int rootY) {
    Reply<xcb_translate_coordinates_reply_t> r{xcb_translate_coordinates_reply(
        impl_->c,
        xcb_translate_coordinates(impl_->c, Root(), Root(), int16_t(rootX), int16_t(rootY)),
        nullptr)};
    return r ? r->child : 0;
}

void Connection::WarpPointer(int rootX, int rootY) {
    xcb_warp_pointer(impl_->c, XCB_NONE, Root(), 0, 0, 0, 0, int16_t(rootX), int16_t(rootY));
}

bool Connection::QueryKeymap(uint8_t keys[32]) {
    Reply<xcb_query_keymap_reply_t> r{
        xcb_query_keymap_reply(impl_->c, xcb_query_keymap(impl_->c), nullptr)};
    if (!r)
        return false;
    memcpy(keys, r->keys, 32);
    return true;
}

uint32_t Connection::KeysymOf(uint8_t keycode, int column) {
    xcb_key_symbols_t* ks = Keysyms(*impl_);
    return ks ? xcb_key_symbols_get_keysym(ks, keycode, column) : 0;
}

std::vector<uint8_t> Connection::KeycodesOf(uint32_t keysym) {
    std::vector<uint8_t> out;
    xcb_key_symbols_t* ks = Keysyms(*impl_);
    if (!ks)
        return out;
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(ks, keysym);
    for (xcb_keycode_t* p = codes; p && *p; ++p)
        out.push_back(*p);
    free(codes);
    return out;
}

uint16_t Connection::ModifierOfKeysym(uint32_t keysym) {
    std::vector<uint8_t> codes = KeycodesOf(keysym);
    if (codes.empty())
        return 0;
    Reply<xcb_get_modifier_mapping_reply_t> r{
        xcb_get_modifier_mapping_reply(impl_->c, xcb_get_modifier_mapping(impl_->c), nullptr)};
    if (!r)
        return 0;
    xcb_keycode_t* map = xcb_get_modifier_mapping_keycodes(r.p);
    int per = r->keycodes_per_modifier;
    for (int mod = 0; mod < 8; ++mod)
        for (int i = 0; i < per; ++i)
            for (uint8_t code : codes)
                if (map[mod * per + i] == code)
                    return uint16_t(1u << mod);
    return 0;
}

bool Connection::SelectRawInput(bool on) {
    if (XiOpcode(*impl_) <= 0)
        return false;
    // Announcing 2.2 keeps raw events coming while another client grabs.
    Reply<xcb_input_xi_query_version_reply_t> v{xcb_input_xi_query_version_reply(
        impl_->c, xcb_input_xi_query_version(impl_->c, 2, 2), nullptr)};
    if (!v || v->major_version < 2)
        return false;
    // Recorded buttons and motion carry their place (and motion is all
    // motion, relative or absolute); raw ones only where the server records
    // nothing.
    bool recording = false;
    if (on)
        recording = StartRecording(*impl_);
    else
        StopRecording(*impl_);
    struct {
        xcb_input_event_mask_t head;
        uint32_t bits;
    } mask{};
    mask.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    mask.head.mask_len = 1;
    mask.bits = on ? uint32_t(XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS |
                              XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE)
                   : 0u;
    if (on && !recording)
        mask.bits |= XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS |
                     XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE |
                     XCB_INPUT_XI_EVENT_MASK_RAW_MOTION;
    xcb_generic_error_t* err = xcb_request_check(
        impl_->c, xcb_input_xi_select_events_checked(impl_->c, Root(), 1, &mask.head));
    bool ok = !err;
    free(err);
    if (!ok)
        StopRecording(*impl_);
    return ok;
}

bool Connection::GrabKeys(const std::vector<uint8_t>& keycodes,
                          const std::vector<uint16_t>& modifiers) {
    if (!OpenSide(impl_->grabber))
        return false;
    xcb_connection_t* g = impl_->grabber.c;
    // No owner events: the grabbing client has no windows of its own.
    std::vector<xcb_void_cookie_t> cookies;
    cookies.reserve(keycodes.size() * modifiers.size());
    for (uint8_t k : keycodes)
        for (uint16_t m : modifiers)
            cookies.push_back(
                xcb_grab_key_checked(g, 0, Root(), m, k, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    bool ok = true;
    for (xcb_void_cookie_t ck : cookies) {
        xcb_generic_error_t* err = xcb_request_check(g, ck);
        ok = ok && !err;
        free(err);
    }
    if (ok)
        return true;
    // All or none: what was granted goes back before the answer, so no
    // client finds a grab of a hot key that was refused.
    for (uint8_t k : keycodes)
        for (uint16_t m : modifiers)
            xcb_ungrab_key(g, k, Root(), m);
    free(xcb_get_input_focus_reply(g, xcb_get_input_focus(g), nullptr));
    return false;
}

void Connection::UngrabKey(uint8_t keycode, uint16_t modifiers) {
    if (!impl_->grabber.c)
        return;
    xcb_ungrab_key(impl_->grabber.c, keycode, Root(), modifiers);
    xcb_flush(impl_->grabber.c);
}

std::vector<int> Connection::InputFds() const {
    std::vector<int> fds;
    if (impl_->grabber.c)
        fds.push_back(xcb_get_file_descriptor(impl_->grabber.c));
    if (impl_->recorder.c)
        fds.push_back(xcb_get_file_descriptor(impl_->recorder.c));
    return fds;
}

bool Connection::NextInputEvent(Event& e) {
    Impl& im = *impl_;
    if (im.inputEvents.empty()) {
        ReadRecorded(im);
        TakeGrabbed(im, false);
    }
    if (im.inputEvents.empty())
        return false;
    e = im.inputEvents.front();
    im.inputEvents.pop_front();
    return true;
}

bool Connection::HasQueuedInputEvent() {
    Impl& im = *impl_;
    // The recorder is read whole each time; the grabber's events may also
    // have come in along with a grab's reply, where poll does not see them.
    TakeGrabbed(im, true);
    return !im.inputEvents.empty();
}

void Connection::SelectRootProperties() {
    // Other clients' masks on the root are theirs; this one is ours alone.
    uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(impl_->c, Root(), XCB_CW_EVENT_MASK, &mask);
}

uint32_t Connection::CreateFontCursor(int glyph) {
    Impl& im = *impl_;
    if (!im.cursorFont) {
        im.cursorFont = xcb_generate_id(im.c);
        xcb_open_font(im.c, im.cursorFont, 6, "cursor");
    }
    uint32_t id = xcb_generate_id(im.c);
    xcb_create_glyph_cursor(im.c, id, im.cursorFont, im.cursorFont, uint16_t(glyph),
                            uint16_t(glyph + 1), 0, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF);
    return id;
}

uint32_t Connection::CreateBitmapCursor(const uint8_t source[128], const uint8_t mask[128],
                                        int hotX, int hotY) {
    Impl& im = *impl_;
    uint32_t src = xcb_generate_id(im.c), msk = xcb_generate_id(im.c);
    uint32_t gc = xcb_generate_id(im.c);
    xcb_create_pixmap(im.c, 1, src, Root(), 32, 32);
    xcb_create_pixmap(im.c, 1, msk, Root(), 32, 32);
    xcb_create_gc(im.c, gc, src, 0, nullptr);
    // XY bitmaps as the server wants them: the setup's bit order and pad.
    const xcb_setup_t* setup = xcb_get_setup(im.c);
    auto put = [&](uint32_t pixmap, const uint8_t* bits) {
        uint8_t data[128];
        for (int i = 0; i < 128; ++i) {
            uint8_t b = bits[i];
            if (setup->bitmap_format_bit_order == XCB_IMAGE_ORDER_LSB_FIRST) {
                uint8_t r = 0;
                for (int k = 0; k < 8; ++k)
                    if (b & (1u << k))
                        r |= uint8_t(0x80u >> k);
                b = r;
            }
            data[i] = b;
        }
        xcb_put_image(im.c, XCB_IMAGE_FORMAT_XY_BITMAP, pixmap, gc, 32, 32, 0, 0, 0, 1, sizeof data,
                      data);
    };
    put(src, source);
    put(msk, mask);
    uint32_t id = xcb_generate_id(im.c);
    xcb_create_cursor(im.c, id, src, msk, 0, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, uint16_t(hotX),
                      uint16_t(hotY));
    xcb_free_gc(im.c, gc);
    xcb_free_pixmap(im.c, src);
    xcb_free_pixmap(im.c, msk);
    return id;
}

void Connection::FreeCursor(uint32_t cursor) {
    xcb_free_cursor(impl_->c, cursor);
}

void Connection::SetWindowCursor(Xid w, uint32_t cursor) {
    xcb_change_window_attributes(impl_->c, w, XCB_CW_CURSOR, &cursor);
}

bool Connection::ShowCursor(bool show) {
    Impl& im = *impl_;
    if (!im.xfixesReady) {
        Reply<xcb_xfixes_query_version_reply_t> v{
            xcb_xfixes_query_version_reply(im.c, xcb_xfixes_query_version(im.c, 4, 0), nullptr)};
        if (!v || v->major_version < 4)
            return false;
        im.xfixesReady = true;
    }
    if (show)
        xcb_xfixes_show_cursor(im.c, Root());
    else
        xcb_xfixes_hide_cursor(im.c, Root());
    return true;
}

void Connection::SetRootBackground(uint32_t rgb) {
    Impl& im = *impl_;
    auto wide = [](uint32_t v) { return uint16_t(v * 0x101); };
    Reply<xcb_alloc_color_reply_t> r{xcb_alloc_color_reply(
        im.c,
        xcb_alloc_color(im.c, im.screen->default_colormap, wide((rgb >> 16) & 0xFF),
                        wide((rgb >> 8) & 0xFF), wide(rgb & 0xFF)),
        nullptr)};
    uint32_t pixel = r ? r->pixel : rgb;
    xcb_change_window_attributes(im.c, Root(), XCB_CW_BACK_PIXEL, &pixel);
    xcb_clear_area(im.c, 0, Root(), 0, 0, 0, 0);
}

bool Connection::RootPixel(int x, int y, uint32_t& rgb) {
    Impl& im = *impl_;
    Reply<xcb_get_image_reply_t> r{xcb_get_image_reply(
        im.c,
        xcb_get_image(im.c, XCB_IMAGE_FORMAT_Z_PIXMAP, Root(), int16_t(x), int16_t(y), 1, 1, ~0u),
        nullptr)};
    if (!r || xcb_get_image_data_length(r.p) < 3)
        return false;
    uint32_t pixel = 0;
    memcpy(&pixel, xcb_get_image_data(r.p), std::min(4, xcb_get_image_data_length(r.p)));
    xcb_query_colors_cookie_t ck = xcb_query_colors(im.c, im.screen->default_colormap, 1, &pixel);
    Reply<xcb_query_colors_reply_t> c{xcb_query_colors_reply(im.c, ck, nullptr)};
    if (!c || xcb_query_colors_colors_length(c.p) < 1)
        return false;
    const xcb_rgb_t* v = xcb_query_colors_colors(c.p);
    rgb = uint32_t(v->red >> 8) << 16 | uint32_t(v->green >> 8) << 8 | uint32_t(v->blue >> 8);
    return true;
}

} // namespace pm::x11
