// The X connection: requests, pipelined queries of many windows, events.
//
// Untrusted input: every property and client message read here could have
// been written by any other client of the display. Each property has one
// reader, which checks its type, format and length (and the caller's
// reader its ranges) where it is read: GetProperty with a type and format,
// TakeTyped for the pm state and text, the close request only in its one
// form (NextEvent). A window's process is never read from a property:
// ClientPid asks the server.
#include "x11/xconn.h"
#include "kernel/lazylib.h"
#include "kernel/starttrace.h"
#include "x11/ximpl.h"

#include <cairo-xcb.h>
#include <xcb/res.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <unordered_map>

namespace pm::x11 {

namespace {

const char* const kAtomNames[] = {
    "_PM_STATE",
    "_PM_TEXT",
    "WM_NAME",
    "_NET_WM_NAME",
    "UTF8_STRING",
    "STRING",
    "CARDINAL",
    "WM_CLASS",
    "WM_PROTOCOLS",
    "WM_DELETE_WINDOW",
    "_NET_WM_PID",
    "WM_NORMAL_HINTS",
    "WM_STATE",
    "WM_CHANGE_STATE",
    "_NET_SUPPORTING_WM_CHECK",
    "_NET_MOVERESIZE_WINDOW",
    "_NET_ACTIVE_WINDOW",
    "_NET_CLOSE_WINDOW",
    "_PM_ACTIVE_WINDOW",
    "_PM_SYSCOLORS",
    "_PM_SYSVALUES",
    "_PM_SWITCHLIST",
    "_PM_SYSMODAL_WINDOW",
    "_PM_TASKLIST",
    "_NET_SUPPORTED",
    "_MOTIF_WM_HINTS",
    "_NET_WM_MOVERESIZE",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_NORMAL",
    "_NET_WM_WINDOW_TYPE_DIALOG",
    "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU",
    "_NET_WM_WINDOW_TYPE_POPUP_MENU",
    "_NET_WM_WINDOW_TYPE_COMBO",
    "_NET_WM_WINDOW_TYPE_UTILITY",
    "_NET_WM_STATE",
    "_NET_WM_STATE_MODAL",
    "_NET_WM_STATE_SKIP_TASKBAR",
    "_NET_WM_USER_TIME",
    "_NET_FRAME_EXTENTS",
    "WM_HINTS",
    "WM_TRANSIENT_FOR",
    "WM_SIZE_HINTS",
    "WINDOW",
    "ATOM",
    "_NET_RESTACK_WINDOW",
    "_NET_WM_STATE_MAXIMIZED_VERT",
    "_NET_WM_STATE_MAXIMIZED_HORZ",
    "_NET_WM_STATE_HIDDEN",
    "INTEGER",
    "WINDOW", // WindowType, the same atom as Window
    "_PM_FRAME_WORDS",
    "_PM_PLACE",
    "_NET_WM_STATE_FULLSCREEN",
    "_NET_WM_WINDOW_TYPE_DESKTOP",
    "_NET_WM_WINDOW_TYPE_DOCK",
    "_NET_WM_WINDOW_TYPE_TOOLBAR",
    "_NET_WM_WINDOW_TYPE_MENU",
    "_NET_WM_WINDOW_TYPE_SPLASH",
    "_NET_WM_WINDOW_TYPE_NOTIFICATION",
    "_NET_WM_WINDOW_TYPE_TOOLTIP",
    "_NET_WM_WINDOW_TYPE_DND",
};
static_assert(sizeof(kAtomNames) / sizeof(kAtomNames[0]) == size_t(Atom::Count));

// The atoms are asked for on the process's first connection and their
// answers taken at the first use of one: the round trip overlaps the first
// requests about windows (a walk's first batch needs no atom).
struct Atoms {
    std::mutex m;
    std::atomic<bool> ready{false};
    bool asked = false;
    xcb_connection_t* from = nullptr; // answers still to take from it
    xcb_intern_atom_cookie_t cookies[size_t(Atom::Count)];
};
Atoms interned;
uint32_t atomValues[size_t(Atom::Count)];

// All atoms in one batch: every request now, the replies in TakeAtoms.
void AskAtoms(xcb_connection_t* c) {
    std::lock_guard<std::mutex> g(interned.m);
    if (interned.asked)
        return;
    interned.asked = true;
    for (size_t i = 0; i < size_t(Atom::Count); ++i)
        interned.cookies[i] = xcb_intern_atom(c, 0, uint16_t(strlen(kAtomNames[i])), kAtomNames[i]);
    interned.from = c;
}

// Takes the answers from the connection that asked, if that is `only` (or
// any connection when `only` is null): at the first use of an atom, and
// before that connection closes.
void TakeAtoms(xcb_connection_t* only = nullptr) {
    std::lock_guard<std::mutex> g(interned.m);
    if (!interned.from || (only && interned.from != only))
        return;
    StartMark("atoms taken");
    for (size_t i = 0; i < size_t(Atom::Count); ++i) {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(interned.from, interned.cookies[i], nullptr);
        atomValues[i] = r ? r->atom : 0;
        free(r);
    }
    interned.from = nullptr;
    interned.ready.store(true, std::memory_order_release);
}

std::string PropBytes(xcb_get_property_reply_t* r) {
    if (!r || r->type == XCB_NONE)
        return {};
    int len = xcb_get_property_value_length(r);
    return std::string(static_cast<const char*>(xcb_get_property_value(r)), size_t(len));
}

// The server time that an event carries, kept as the connection's last.
void NoteTime(Connection::Impl& im, const xcb_generic_event_t* ev) {
    uint32_t t = 0;
    switch (ev->response_type & 0x7F) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_MOTION_NOTIFY: t = reinterpret_cast<const xcb_key_press_event_t*>(ev)->time; break;
    case XCB_PROPERTY_NOTIFY:
        t = reinterpret_cast<const xcb_property_notify_event_t*>(ev)->time;
        break;
    default: break;
    }
    if (t)
        im.lastTime = t;
}

// Client pids by client base, kept a short while: a base is reused when a
// client goes and another comes.
struct PidCache {
    std::mutex m;
    // The process by a pidfd of its own, which turns readable when it ends
    // and never names another process that later gets the same pid.
    struct Entry {
        uint32_t pid = 0;
        std::chrono::steady_clock::time_point at;
        int fd = -1;
        // When the pidfd last said that the process runs.
        std::chrono::steady_clock::time_point alive;
        Entry() = default;
        Entry(uint32_t p, std::chrono::steady_clock::time_point t, int f)
            : pid(p), at(t), fd(f), alive(t) {}
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
        Entry(Entry&& o) noexcept : pid(o.pid), at(o.at), fd(o.fd), alive(o.alive) { o.fd = -1; }
        Entry& operator=(Entry&& o) noexcept {
            std::swap(pid, o.pid);
            std::swap(at, o.at);
            std::swap(fd, o.fd);
            std::swap(alive, o.alive);
            return *this;
        }
        ~Entry() {
            if (fd >= 0)
                close(fd);
        }
    };
    std::unordered_map<uint32_t, Entry> map;
};
PidCache pidCache;

std::recursive_mutex sharedMutex;
std::unique_ptr<Connection> sharedConn;
thread_local Connection* threadConn = nullptr;

} // namespace

uint32_t AtomValue(Atom a) {
    if (!interned.ready.load(std::memory_order_acquire))
        TakeAtoms();
    return atomValues[size_t(a)];
}

std::unique_ptr<Connection> Connection::Open() {
    StartMark("x connect");
    int screenNo = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNo);
    if (!c || xcb_connection_has_error(c)) {
        if (c)
            xcb_disconnect(c);
        return nullptr;
    }
    std::unique_ptr<Connection> conn(new Connection);
    conn->impl_ = std::make_unique<Impl>();
    Impl& im = *conn->impl_;
    im.c = c;
    const xcb_setup_t* setup = xcb_get_setup(c);
    im.idMask = setup->resource_id_mask;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNo && it.rem; ++i)
        xcb_screen_next(&it);
    im.screen = it.data;
    for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(im.screen);
         d.rem && !im.visual; xcb_depth_next(&d))
        for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem;
             xcb_visualtype_next(&v))
            if (v.data->visual_id == im.screen->root_visual) {
                im.visual = v.data;
                break;
            }
    // Asked now, its answer comes with the atoms': the first question about
    // a window's process then waits for no round trip of its own.
    xcb_prefetch_extension_data(c, &xcb_res_id);
    AskAtoms(c);
    StartMark("x connected");
    return conn;
}

Connection::~Connection() {
    if (impl_) {
        free(impl_->held);
        if (impl_->cairoDevice) {
            cairo_device_finish(impl_->cairoDevice);
            cairo_device_destroy(impl_->cairoDevice);
        }
        if (impl_->keysyms)
            xcb_key_symbols_free(impl_->keysyms);
    }
    if (impl_ && impl_->c) {
        TakeAtoms(impl_->c);
        // A server that sees the hang-up before it has read the last
        // requests drops them: one round trip first has them carried out.
        if (!Broken())
            Sync();
        xcb_disconnect(impl_->c);
    }
}

int Connection::Fd() const {
    return xcb_get_file_descriptor(impl_->c);
}
bool Connection::Broken() const {
    return xcb_connection_has_error(impl_->c) != 0;
}
Xid Connection::Root() const {
    return impl_->screen->root;
}
int Connection::RootWidth() const {
    return impl_->screen->width_in_pixels;
}
int Connection::RootHeight() const {
    return impl_->screen->height_in_pixels;
}

Xid Connection::CreateWindow(Xid parent, int x, int y, int w, int h, bool southWestGravity,
                             bool overrideRedirect) {
    xcb_connection_t* c = impl_->c;
    Xid id = xcb_generate_id(c);
    uint32_t mask = XCB_CW_BACK_PIXEL | XCB_CW_BIT_GRAVITY | XCB_CW_WIN_GRAVITY |
                    XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK;
    uint32_t values[] = {
        impl_->screen->white_pixel,
        XCB_GRAVITY_NORTH_WEST,
        uint32_t(southWestGravity ? XCB_GRAVITY_SOUTH_WEST : XCB_GRAVITY_NORTH_WEST),
        uint32_t(overrideRedirect ? 1 : 0),
        XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE |
            XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_BUTTON_PRESS |
            XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
            XCB_EVENT_MASK_FOCUS_CHANGE,
    };
    xcb_create_window(c, XCB_COPY_FROM_PARENT, id, parent, int16_t(x), int16_t(y),
                      uint16_t(w < 1 ? 1 : w), uint16_t(h < 1 ? 1 : h), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, mask, values);
    return id;
}

void Connection::DestroyWindow(Xid w) {
    xcb_destroy_window(impl_->c, w);
}
void Connection::Map(Xid w) {
    xcb_map_window(impl_->c, w);
}
void Connection::Unmap(Xid w) {
    xcb_unmap_window(impl_->c, w);
}

void Connection::Configure(Xid w, bool move, int x, int y, bool size, int cx, int cy, bool stack,
                           Xid sibling, Stack mode) {
    uint16_t mask = 0;
    uint32_t values[6];
    int n = 0;
    if (move) {
        mask |= XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y;
        values[n++] = uint32_t(int32_t(x));
        values[n++] = uint32_t(int32_t(y));
    }
    if (size) {
        mask |= XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT;
        values[n++] = uint32_t(cx < 1 ? 1 : cx);
        values[n++] = uint32_t(cy < 1 ? 1 : cy);
    }
    if (stack) {
        if (sibling) {
            mask |= XCB_CONFIG_WINDOW_SIBLING;
            values[n++] = sibling;
        }
        mask |= XCB_CONFIG_WINDOW_STACK_MODE;
        values[n++] = mode == Stack::Above ? XCB_STACK_MODE_ABOVE : XCB_STACK_MODE_BELOW;
    }
    if (mask)
        xcb_configure_window(impl_->c, w, mask, values);
}

void Connection::SetProperty(Xid w, Atom prop, Atom type, int format, const void* data,
                             uint32_t count) {
    xcb_change_property(impl_->c, XCB_PROP_MODE_REPLACE, w, AtomValue(prop), AtomValue(type),
                        uint8_t(format), count, data);
}

void Connection::SetWmClass(Xid w, const std::string& instance, const std::string& cls) {
    std::string v = instance + '\0' + cls + '\0';
    xcb_change_property(impl_->c, XCB_PROP_MODE_REPLACE, w, AtomValue(Atom::WmClass),
                        AtomValue(Atom::String), 8, uint32_t(v.size()), v.data());
}

void Connection::SetProtocols(Xid w) {
    uint32_t del = AtomValue(Atom::WmDeleteWindow);
    xcb_change_property(impl_->c, XCB_PROP_MODE_REPLACE, w, AtomValue(Atom::WmProtocols),
                        XCB_ATOM_ATOM, 32, 1, &del);
}

bool Connection::GetProperty(Xid w, Atom prop, std::string& out) {
    xcb_get_property_cookie_t ck =
        xcb_get_property(impl_->c, 0, w, AtomValue(prop), XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20);
    xcb_generic_error_t* err = nullptr;
    Reply<xcb_get_property_reply_t> r{xcb_get_property_reply(impl_->c, ck, &err)};
    free(err);
    if (!r || r->type == XCB_NONE)
        return false;
    out = PropBytes(r.p);
    return true;
}

bool Connection::GetProperty(Xid w, Atom prop, Atom type, int format, std::string& out) {
    xcb_get_property_cookie_t ck =
        xcb_get_property(impl_->c, 0, w, AtomValue(prop), AtomValue(type), 0, 1 << 20);
    xcb_generic_error_t* err = nullptr;
    Reply<xcb_get_property_reply_t> r{xcb_get_property_reply(impl_->c, ck, &err)};
    free(err);
    if (!r || r->type != AtomValue(type) || r->format != format)
        return false;
    out = PropBytes(r.p);
    return true;
}

void Connection::SendDeleteWindow(Xid w) {
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = w;
    ev.type = AtomValue(Atom::WmProtocols);
    ev.data.data32[0] = AtomValue(Atom::WmDeleteWindow);
    ev.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(impl_->c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev));
}

void Connection::ClearArea(Xid w, int x, int y, int cx, int cy) {
    xcb_clear_area(impl_->c, 1, w, int16_t(x), int16_t(y), uint16_t(cx), uint16_t(cy));
}

void Connection::SetShape(Xid w, const std::vector<ShapeRect>& rects) {
    if (rects.empty()) {
        xcb_shape_mask(impl_->c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, w, 0, 0, XCB_NONE);
        return;
    }
    std::vector<xcb_rectangle_t> r;
    r.reserve(rects.size());
    for (const ShapeRect& s : rects)
        if (s.cx > 0 && s.cy > 0)
            r.push_back({int16_t(s.x), int16_t(s.y), uint16_t(s.cx), uint16_t(s.cy)});
    xcb_shape_rectangles(impl_->c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING,
                         XCB_CLIP_ORDERING_UNSORTED, w, 0, 0, uint32_t(r.size()), r.data());
}

void Connection::SendWmMessage(Xid w, Atom type, const uint32_t data[5]) {
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = w;
    ev.type = AtomValue(type);
    for (int i = 0; i < 5; ++i)
        ev.data.data32[i] = data[i];
    xcb_send_event(impl_->c, 0, Root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&ev));
}

namespace {

// The foreign properties in the order of their bits in foreignProps: a
// property read with the others is one more entry here, its bit, and its
// reading where the replies are taken (Connection::Query).
// _NET_WM_PID is not among them: a window's process is the one the server
// knows (ClientPid), never one a property claims.
constexpr Atom kForeignProps[] = {
    Atom::WmClass,        Atom::NetWmName, Atom::WmName,     Atom::WmNormalHints,
    Atom::WmProtocols,    Atom::WmState,   Atom::NetWmState, Atom::NetSupportingWmCheck,
    Atom::NetWmWindowType};
enum ForeignBit {
    kClass,
    kNetName,
    kName,
    kHints,
    kProtocols,
    kWmState,
    kNetState,
    kCheck,
    kWindowType
};
static_assert(std::size(kForeignProps) == kWindowType + 1);
static_assert(kForeignWmState == 1u << kWmState);
static_assert(std::size(kForeignProps) <= 16); // pm's two follow as kListedPm...

struct Cookies {
    xcb_query_tree_cookie_t tree{};
    xcb_get_window_attributes_cookie_t attrs{};
    xcb_get_geometry_cookie_t geom{};
    xcb_list_properties_cookie_t list{};
    unsigned foreignAsked = 0; // bits of the foreign properties asked for
    bool pmAsked = false, pmTextAsked = false;
    xcb_get_property_cookie_t pm{}, pmText{};
    xcb_get_property_cookie_t foreign[std::size(kForeignProps)]{};
    xcb_translate_coordinates_cookie_t rootPos{};
};

constexpr unsigned kAllForeign = (1u << std::size(kForeignProps)) - 1;

xcb_get_property_cookie_t AskProp(xcb_connection_t* c, Xid w, Atom a, uint32_t len = 1 << 16) {
    return xcb_get_property(c, 0, w, AtomValue(a), XCB_GET_PROPERTY_TYPE_ANY, 0, len);
}

// A property's bytes; with a format (8, 16, 32) one of another format
// counts as absent.
std::string TakeProp(xcb_connection_t* c, xcb_get_property_cookie_t ck, bool* present = nullptr,
                     int format = 0) {
    xcb_generic_error_t* err = nullptr;
    xcb_get_property_reply_t* r = xcb_get_property_reply(c, ck, &err);
    free(err);
    bool ok = r && r->type != XCB_NONE && (!format || r->format == format);
    if (present)
        *present = ok;
    std::string s = ok ? PropBytes(r) : std::string();
    free(r);
    return s;
}

// A property's bytes with its type and format (0 when it has none).
std::string TakeWithType(xcb_connection_t* c, xcb_get_property_cookie_t ck, uint32_t& type,
                         int& format) {
    xcb_generic_error_t* err = nullptr;
    Reply<xcb_get_property_reply_t> r{xcb_get_property_reply(c, ck, &err)};
    free(err);
    type = r ? r->type : 0;
    format = r ? r->format : 0;
    return PropBytes(r.p);
}

// The 32-bit items of a property that must be of `type` and format 32;
// empty otherwise (another client may have written anything there).
std::vector<uint32_t> Items32(const std::string& bytes, uint32_t type, int format,
                              uint32_t wantType) {
    std::vector<uint32_t> v;
    if (type != wantType || format != 32)
        return v;
    v.resize(bytes.size() / 4);
    if (!v.empty())
        memcpy(v.data(), bytes.data(), v.size() * 4);
    return v;
}

// A property that must have this type and format; empty otherwise.
std::string TakeTyped(xcb_connection_t* c, xcb_get_property_cookie_t ck, Atom type, int format) {
    xcb_generic_error_t* err = nullptr;
    Reply<xcb_get_property_reply_t> r{xcb_get_property_reply(c, ck, &err)};
    free(err);
    if (!r || r->type != AtomValue(type) || r->format != format)
        return {};
    return PropBytes(r.p);
}

// The first kind of a _NET_WM_WINDOW_TYPE list that pm knows; a list of
// none it knows (or none at all) is a normal window.
WindowKind KindOf(const std::vector<uint32_t>& types) {
    static const std::pair<Atom, WindowKind> kKinds[] = {
        {Atom::NetWmWindowTypeNormal, WindowKind::Normal},
        {Atom::NetWmWindowTypeDialog, WindowKind::Dialog},
        {Atom::NetWmWindowTypeUtility, WindowKind::Utility},
        {Atom::NetWmWindowTypeDesktop, WindowKind::Desktop},
        {Atom::NetWmWindowTypeDock, WindowKind::Dock},
        {Atom::NetWmWindowTypeToolbar, WindowKind::Toolbar},
        {Atom::NetWmWindowTypeMenu, WindowKind::Menu},
        {Atom::NetWmWindowTypeDropdownMenu, WindowKind::Menu},
        {Atom::NetWmWindowTypePopupMenu, WindowKind::Menu},
        {Atom::NetWmWindowTypeCombo, WindowKind::Menu},
        {Atom::NetWmWindowTypeSplash, WindowKind::Splash},
        {Atom::NetWmWindowTypeNotification, WindowKind::Notification},
        {Atom::NetWmWindowTypeTooltip, WindowKind::Tooltip},
        {Atom::NetWmWindowTypeDnd, WindowKind::Dnd},
    };
    // Any client may write a list of any length: the first few decide.
    for (size_t i = 0; i < types.size() && i < 32; ++i)
        for (const auto& [atom, kind] : kKinds)
            if (types[i] == AtomValue(atom))
                return kind;
    return WindowKind::Normal;
}

// The class part of WM_CLASS (instance NUL class NUL).
std::string ClassPart(const std::string& cls) {
    size_t nul = cls.find('\0');
    if (nul == std::string::npos)
        return {};
    size_t end = cls.find('\0', nul + 1);
    return cls.substr(nul + 1, end == std::string::npos ? std::string::npos : end - nul - 1);
}

} // namespace

namespace {
bool CachedPid(uint32_t base, std::chrono::steady_clock::time_point now, uint32_t& pid);
void CachePid(uint32_t base, uint32_t pid, std::chrono::steady_clock::time_point now);
} // namespace
xcb_res_query_client_ids_cookie_t AskClientPid(xcb_connection_t* c, Xid w);
uint32_t TakeClientPid(xcb_connection_t* c, xcb_res_query_client_ids_cookie_t ck);

namespace {

// Sends the requests of one ask.
void SendAsk(xcb_connection_t* c, Xid root, const Connection::Ask& ask, Cookies& k) {
    Xid w = ask.window->id;
    unsigned want = ask.want;
    if (want & WantTree)
        k.tree = xcb_query_tree(c, w);
    if (want & WantAttrs)
        k.attrs = xcb_get_window_attributes(c, w);
    if (want & WantGeom)
        k.geom = xcb_get_geometry(c, w);
    // A window whose property list is known is asked only for what it has.
    const WindowData& known = *ask.window;
    bool listed = (known.have & WantForeignList) != 0;
    k.pmAsked = (want & WantPm) && (!listed || (known.foreignProps & kListedPmState));
    k.pmTextAsked = (want & WantPmText) && (!listed || (known.foreignProps & kListedPmText));
    if (k.pmAsked)
        k.pm = AskProp(c, w, Atom::PmState);
    if (k.pmTextAsked)
        k.pmText = AskProp(c, w, Atom::PmText);
    if (want & WantForeignList)
        k.list = xcb_list_properties(c, w);
    if (want & WantRootPos)
        k.rootPos = xcb_translate_coordinates(c, w, root, 0, 0);
    if (want & WantForeign) {
        const WindowData& d = *ask.window;
        // Only those the window has, when that is known.
        k.foreignAsked = (d.have & WantForeignList) ? (d.foreignProps & kAllForeign) : kAllForeign;
        for (size_t b = 0; b < std::size(kForeignProps); ++b)
            if (k.foreignAsked & (1u << b))
                k.foreign[b] = AskProp(c, w, kForeignProps[b]);
    } else if (want & WantClass) {
        if (!listed || (known.foreignProps & (1u << kClass))) {
            k.foreignAsked = 1u << kClass;
            k.foreign[kClass] = AskProp(c, w, Atom::WmClass);
        }
    }
}

// Takes the replies of one ask into its window's record.
void TakeAsk(xcb_connection_t* c, const Connection::Ask& ask, Cookies& k) {
    WindowData& d = *ask.window;
    unsigned want = ask.want;
    bool exists = true;
    xcb_generic_error_t* err = nullptr;
    if (want & WantTree) {
        Reply<xcb_query_tree_reply_t> r{xcb_query_tree_reply(c, k.tree, &err)};
        free(err);
        err = nullptr;
        if (r) {
            d.parent = r->parent;
            xcb_window_t* ch = xcb_query_tree_children(r.p);
            d.children.assign(ch, ch + xcb_query_tree_children_length(r.p));
        } else {
            exists = false;
        }
    }
    if (want & WantAttrs) {
        Reply<xcb_get_window_attributes_reply_t> r{
            xcb_get_window_attributes_reply(c, k.attrs, &err)};
        free(err);
        err = nullptr;
        if (r) {
            d.mapped = r->map_state != XCB_MAP_STATE_UNMAPPED;
            d.viewable = r->map_state == XCB_MAP_STATE_VIEWABLE;
            d.overrideRedirect = r->override_redirect;
            d.inputOnly = r->_class == XCB_WINDOW_CLASS_INPUT_ONLY;
        } else {
            exists = false;
        }
    }
    if (want & WantGeom) {
        Reply<xcb_get_geometry_reply_t> r{xcb_get_geometry_reply(c, k.geom, &err)};
        free(err);
        err = nullptr;
        if (r) {
            d.x = r->x;
            d.y = r->y;
            d.w = r->width;
            d.h = r->height;
            d.border = r->border_width;
        } else {
            exists = false;
        }
    }
    if (want & WantRootPos) {
        Reply<xcb_translate_coordinates_reply_t> r{
            xcb_translate_coordinates_reply(c, k.rootPos, &err)};
        free(err);
        err = nullptr;
        if (r) {
            d.rootX = r->dst_x;
            d.rootY = r->dst_y;
        } else {
            exists = false;
        }
    }
    if (want & WantPm)
        d.pmState = k.pmAsked ? TakeTyped(c, k.pm, Atom::PmState, 8) : std::string();
    if (want & WantPmText)
        d.pmText = k.pmTextAsked ? TakeTyped(c, k.pmText, Atom::Utf8String, 8) : std::string();
    if (want & WantForeignList) {
        Reply<xcb_list_properties_reply_t> r{xcb_list_properties_reply(c, k.list, &err)};
        free(err);
        err = nullptr;
        d.foreignProps = 0;
        if (r) {
            const xcb_atom_t* atoms = xcb_list_properties_atoms(r.p);
            int n = xcb_list_properties_atoms_length(r.p);
            const uint32_t pmState = AtomValue(Atom::PmState);
            const uint32_t pmText = AtomValue(Atom::PmText);
            for (int a = 0; a < n; ++a) {
                if (atoms[a] == pmState)
                    d.foreignProps |= kListedPmState;
                else if (atoms[a] == pmText)
                    d.foreignProps |= kListedPmText;
                for (size_t b = 0; b < std::size(kForeignProps); ++b)
                    if (atoms[a] == AtomValue(kForeignProps[b]))
                        d.foreignProps |= 1u << b;
            }
        } else {
            exists = false;
        }
    }
    if (want & WantForeign) {
        // A property not asked for is one the window does not have.
        // Each in the format it is defined in: texts of 8 bits, the
        // hints and protocols of 32.
        auto take = [&](int bit, int format, bool* present = nullptr) {
            if (k.foreignAsked & (1u << bit))
                return TakeProp(c, k.foreign[bit], present, format);
            if (present)
                *present = false;
            return std::string();
        };
        // The manager's state, each of its own type: 32-bit items or none.
        auto items = [&](int bit, uint32_t type) {
            std::vector<uint32_t> v;
            if (k.foreignAsked & (1u << bit)) {
                uint32_t t = 0;
                int f = 0;
                std::string bytes = TakeWithType(c, k.foreign[bit], t, f);
                v = Items32(bytes, t, f, type);
            }
            return v;
        };
        d.wmClass = ClassPart(take(kClass, 8));
        bool haveNet = false;
        std::string net = take(kNetName, 8, &haveNet);
        std::string name = take(kName, 8);
        d.name = haveNet ? net : name;
        std::string hints = take(kHints, 32);
        d.sizeFixed = false;
        d.gravity = 1;
        if (hints.size() >= 9 * 4) {
            uint32_t v[18] = {};
            memcpy(v, hints.data(), std::min(sizeof v, hints.size()));
            const uint32_t pMinSize = 16, pMaxSize = 32, pWinGravity = 512;
            d.sizeFixed = (v[0] & pMinSize) && (v[0] & pMaxSize) && v[5] == v[7] && v[6] == v[8];
            if ((v[0] & pWinGravity) && hints.size() >= 18 * 4 && v[17] >= 1 && v[17] <= 10)
                d.gravity = int(v[17]);
        }
        std::string prot = take(kProtocols, 32);
        d.deleteProtocol = false;
        for (size_t o = 0; o + 4 <= prot.size(); o += 4) {
            uint32_t a;
            memcpy(&a, prot.data() + o, 4);
            if (a == AtomValue(Atom::WmDeleteWindow))
                d.deleteProtocol = true;
        }
        std::vector<uint32_t> v = items(kWmState, AtomValue(Atom::WmState));
        d.wmState = -1;
        if (!v.empty())
            d.wmState = v[0] == 0 || v[0] == 1 || v[0] == 3 ? int(v[0]) : 0;
        d.maxVert = d.maxHorz = false;
        for (uint32_t a : items(kNetState, XCB_ATOM_ATOM)) {
            d.maxVert |= a == AtomValue(Atom::NetWmStateMaximizedVert);
            d.maxHorz |= a == AtomValue(Atom::NetWmStateMaximizedHorz);
        }
        v = items(kCheck, XCB_ATOM_WINDOW);
        d.wmCheck = v.size() == 1 ? v[0] : 0;
        d.kind = KindOf(items(kWindowType, XCB_ATOM_ATOM));
    } else if (want & WantClass) {
        d.wmClass = (k.foreignAsked & (1u << kClass))
                        ? ClassPart(TakeProp(c, k.foreign[kClass], nullptr, 8))
                        : std::string();
    }
    d.exists = exists;
    d.have |= want;
}

} // namespace

void Connection::Query(std::vector<WindowData*>& windows, unsigned want) {
    std::vector<Ask> asks;
    asks.reserve(windows.size());
    for (WindowData* w : windows)
        asks.push_back({w, want});
    Query(asks);
}

void Connection::Query(const std::vector<Ask>& asks) {
    xcb_connection_t* c = impl_->c;
    std::vector<Cookies> cookies(asks.size());
    // The clients' processes travel in the same batch, one question a
    // client that the cache does not know.
    auto now = std::chrono::steady_clock::now();
    std::vector<std::pair<uint32_t, xcb_res_query_client_ids_cookie_t>> pidAsks;
    std::unordered_map<uint32_t, bool> pidAsked;
    for (size_t i = 0; i < asks.size(); ++i) {
        if (asks[i].want & WantClientPid) {
            uint32_t base = asks[i].window->id & ~impl_->idMask;
            uint32_t pid;
            if (pidAsked.emplace(base, true).second && !CachedPid(base, now, pid))
                pidAsks.push_back({base, AskClientPid(c, asks[i].window->id)});
        }
        SendAsk(c, impl_->screen->root, asks[i], cookies[i]);
    }
    for (size_t i = 0; i < asks.size(); ++i)
        TakeAsk(c, asks[i], cookies[i]);
    for (auto& [base, ck] : pidAsks)
        CachePid(base, TakeClientPid(c, ck), now);
}

// What a stream has sent and not yet taken, in the order sent: an ask, or
// the question for a client's process.
struct Connection::Stream::Impl {
    struct Entry {
        Ask ask{};
        Cookies cookies;
        bool pid = false;
        uint32_t base = 0;
        xcb_res_query_client_ids_cookie_t pidCookie{};
        std::chrono::steady_clock::time_point askedAt;
    };
    Connection* conn = nullptr;
    std::deque<Entry> sent;
    std::unordered_map<uint32_t, bool> pidAsked;
    size_t unflushed = 0;
};

Connection::Stream::Stream(Connection& c) : impl_(std::make_unique<Impl>()) {
    impl_->conn = &c;
}

Connection::Stream::~Stream() {
    Ask a;
    while (Take(a)) {
    }
}

void Connection::Stream::Send(const Ask& a) {
    Impl& s = *impl_;
    xcb_connection_t* c = s.conn->impl_->c;
    if (a.want & WantClientPid) {
        uint32_t base = a.window->id & ~s.conn->impl_->idMask;
        uint32_t pid;
        // Once a client a stream; the cache is asked as of now, not as of
        // the stream's start.
        if (s.pidAsked.emplace(base, true).second) {
            auto now = std::chrono::steady_clock::now();
            if (!CachedPid(base, now, pid)) {
                Impl::Entry& e = s.sent.emplace_back();
                e.pid = true;
                e.base = base;
                e.pidCookie = AskClientPid(c, a.window->id);
                e.askedAt = now;
            }
        }
    }
    Impl::Entry& e = s.sent.emplace_back();
    e.ask = a;
    SendAsk(c, s.conn->impl_->screen->root, a, e.cookies);
    // Out in pieces, so that the server works on the first while later
    // ones are still being asked.
    if (++s.unflushed >= 2048) {
        xcb_flush(c);
        s.unflushed = 0;
    }
}

bool Connection::Stream::Take(Ask& answered) {
    Impl& s = *impl_;
    xcb_connection_t* c = s.conn->impl_->c;
    while (!s.sent.empty()) {
        Impl::Entry& e = s.sent.front();
        if (e.pid) {
            CachePid(e.base, TakeClientPid(c, e.pidCookie), e.askedAt);
            s.sent.pop_front();
            continue;
        }
        TakeAsk(c, e.ask, e.cookies);
        answered = e.ask;
        s.sent.pop_front();
        return true;
    }
    return false;
}

bool Connection::QueryOne(WindowData& w, unsigned want) {
    std::vector<WindowData*> v{&w};
    Query(v, want);
    return w.exists;
}

xcb_res_query_client_ids_cookie_t AskClientPid(xcb_connection_t* c, Xid w) {
    xcb_res_client_id_spec_t ask{w, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    return xcb_res_query_client_ids(c, 1, &ask);
}

uint32_t TakeClientPid(xcb_connection_t* c, xcb_res_query_client_ids_cookie_t ck) {
    xcb_generic_error_t* err = nullptr;
    Reply<xcb_res_query_client_ids_reply_t> r{xcb_res_query_client_ids_reply(c, ck, &err)};
    free(err);
    if (!r)
        return 0;
    for (xcb_res_client_id_value_iterator_t it = xcb_res_query_client_ids_ids_iterator(r.p); it.rem;
         xcb_res_client_id_value_next(&it))
        if ((it.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) &&
            xcb_res_client_id_value_value_length(it.data) >= 1)
            return *xcb_res_client_id_value_value(it.data);
    return 0;
}

namespace {

constexpr auto kPidCacheAge = std::chrono::seconds(2);

// How long a look at the pidfd holds. A walk asks about the windows of one
// client one after another; before the base can name another process, this
// one has to end, the server to see its connection close and the next
// client to connect and make a window that a reply then names.
constexpr auto kAliveFor = std::chrono::milliseconds(1);

// A process that has ended (a zombie too) took its connection with it: the
// server may have handed its base to a new client already. Without a pidfd
// the entry lives its short time.
bool Ended(PidCache::Entry& e, std::chrono::steady_clock::time_point now) {
    if (e.fd < 0 || now - e.alive < kAliveFor)
        return false;
    pollfd p{e.fd, POLLIN, 0};
    if (poll(&p, 1, 0) != 0)
        return true;
    e.alive = now;
    return false;
}

bool CachedPid(uint32_t base, std::chrono::steady_clock::time_point now, uint32_t& pid) {
    std::lock_guard<std::mutex> g(pidCache.m);
    auto it = pidCache.map.find(base);
    if (it == pidCache.map.end() || now - it->second.at >= kPidCacheAge || Ended(it->second, now)) {
        if (it != pidCache.map.end())
            pidCache.map.erase(it);
        return false;
    }
    pid = it->second.pid;
    return true;
}

// An answer without a process is not kept: it may be about a client that
// went, whose ids the next client to come gets at once.
void CachePid(uint32_t base, uint32_t pid, std::chrono::steady_clock::time_point now) {
    if (!pid)
        return;
    int fd = int(syscall(SYS_pidfd_open, pid_t(pid), 0));
    std::lock_guard<std::mutex> g(pidCache.m);
    if (pidCache.map.size() > 256) // each entry holds a descriptor
        pidCache.map.clear();
    pidCache.map[base] = PidCache::Entry(pid, now, fd);
}

} // namespace

// The server's own knowledge of the client: what a property says about a
// window's process is never taken for it. Cached per client (the resource
// id base) while that process runs, so that a walk asks once per client.
uint32_t Connection::ClientPid(Xid w) {
    uint32_t base = w & ~impl_->idMask;
    auto now = std::chrono::steady_clock::now();
    uint32_t pid = 0;
    if (CachedPid(base, now, pid))
        return pid;
    pid = TakeClientPid(impl_->c, AskClientPid(impl_->c, w));
    CachePid(base, pid, now);
    return pid;
}

void Connection::SendWithdrawn(Xid w) {
    xcb_unmap_notify_event_t ev{};
    ev.response_type = XCB_UNMAP_NOTIFY;
    ev.event = Root();
    ev.window = w;
    ev.from_configure = 0;
    xcb_send_event(impl_->c, 0, Root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&ev));
}

xcb_connection_t* ConnectWatcher() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (!xcb_connection_has_error(c))
        return c;
    xcb_disconnect(c);
    return nullptr;
}

bool AwaitInput(xcb_connection_t* c, std::chrono::steady_clock::time_point end) {
    int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(
                       end - std::chrono::steady_clock::now())
                       .count());
    if (left <= 0)
        return false;
    pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
    poll(&p, 1, left);
    return true;
}

namespace {

// Waits until w is a child of the root (onRoot) or of another window.
bool WaitForParent(Xid w, int ms, bool onRoot) {
    // A client of its own: the structure events of another client's window
    // come to whoever selects them, and nobody else reads these.
    xcb_connection_t* c = ConnectWatcher();
    if (!c)
        return false;
    uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &mask);
    Xid root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // Asked after the selection: a change before it shows here, one after
    // it comes as an event.
    Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr)};
    bool done = !tree || (tree->parent == root) == onRoot;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done && !xcb_connection_has_error(c)) {
        while (xcb_generic_event_t* ev = xcb_poll_for_event(c)) {
            uint8_t type = ev->response_type & 0x7F;
            if (type == XCB_REPARENT_NOTIFY)
                done |=
                    (reinterpret_cast<xcb_reparent_notify_event_t*>(ev)->parent == root) == onRoot;
            else if (type == XCB_DESTROY_NOTIFY || type == 0)
                done = true;
            free(ev);
        }
        if (done || !AwaitInput(c, end))
            break;
    }
    xcb_disconnect(c);
    return done;
}

} // namespace

bool WaitUntilOnRoot(Xid w, int ms) {
    return WaitForParent(w, ms, true);
}

namespace {

// A watcher connection that hears w's structure and property changes,
// with the atom WM_STATE; null when the display cannot be reached.
xcb_connection_t* WatchWmState(Xid w, xcb_atom_t& wmState) {
    xcb_connection_t* c = ConnectWatcher();
    if (!c)
        return nullptr;
    uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &mask);
    Reply<xcb_intern_atom_reply_t> atom{
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 8, "WM_STATE"), nullptr)};
    wmState = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
    return c;
}

// The first word of w's WM_STATE, or -1 without one. Any client may write
// it: only a WM_STATE of its own type and format 32 counts.
int64_t ReadWmState(xcb_connection_t* c, Xid w, xcb_atom_t wmState) {
    Reply<xcb_get_property_reply_t> r{
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, wmState, wmState, 0, 2), nullptr)};
    if (!r || r->format != 32 || r->type != wmState || xcb_get_property_value_length(r.p) < 4)
        return -1;
    return *static_cast<const uint32_t*>(xcb_get_property_value(r.p));
}

} // namespace

namespace {

// Waits until w's WM_STATE is want (or normal or iconic, for want < 0),
// with w in a frame when inFrame; false at the bound or once w is gone.
// The state is read now and after each change of it or of w's parent.
bool WaitWmState(Xid w, int64_t want, bool inFrame, int ms) {
    xcb_atom_t wmState;
    xcb_connection_t* c = WatchWmState(w, wmState);
    if (!c)
        return false;
    Xid root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    auto reached = [&] {
        int64_t state = ReadWmState(c, w, wmState);
        return want < 0 ? state == 1 || state == 3 : state == want;
    };
    // Asked after the selection: a change before it shows here, one after
    // it comes as an event.
    bool gone = false, framed = true;
    if (inFrame) {
        Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr)};
        gone = !tree;
        framed = tree && tree->parent != root;
    }
    bool done = false, look = true;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!gone && !xcb_connection_has_error(c)) {
        if (look && framed && reached()) {
            done = true;
            break;
        }
        // Taken before any sleep: what came with the reply just read waits
        // in memory, where a sleep on the connection would not see it.
        look = false;
        while (xcb_generic_event_t* ev = xcb_poll_for_event(c)) {
            uint8_t type = ev->response_type & 0x7F;
            if (type == XCB_REPARENT_NOTIFY) {
                framed =
                    !inFrame || reinterpret_cast<xcb_reparent_notify_event_t*>(ev)->parent != root;
                look = true;
            } else if (type == XCB_PROPERTY_NOTIFY) {
                look |= reinterpret_cast<xcb_property_notify_event_t*>(ev)->atom == wmState;
            } else if (type == XCB_DESTROY_NOTIFY || type == 0) {
                gone = true;
            }
            free(ev);
        }
        if (look ? std::chrono::steady_clock::now() >= end : !AwaitInput(c, end))
            break;
    }
    xcb_disconnect(c);
    return done;
}

} // namespace

bool WaitUntilFramed(Xid w, int ms) {
    // In a frame, and given its WM_STATE: the manager has done with it
    // (it reparents first and marks the window after).
    return WaitWmState(w, -1, true, ms);
}

bool WaitUntilWmState(Xid w, uint32_t state, int ms) {
    return WaitWmState(w, int64_t(state), false, ms);
}

bool WaitUntilFocused(Xid w, int ms) {
    xcb_connection_t* c = ConnectWatcher();
    if (!c)
        return false;
    uint32_t mask = XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &mask);
    Xid root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    uint32_t rootMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &rootMask);
    Reply<xcb_intern_atom_reply_t> atom{
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 18, "_NET_ACTIVE_WINDOW"), nullptr)};
    xcb_atom_t activeAtom = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
    // The manager's word (any client may write it: one WINDOW only), or
    // X's own focus.
    auto named = [&] {
        Reply<xcb_get_property_reply_t> r{xcb_get_property_reply(
            c, xcb_get_property(c, 0, root, activeAtom, XCB_ATOM_WINDOW, 0, 1), nullptr)};
        return r && r->format == 32 && r->type == XCB_ATOM_WINDOW &&
               xcb_get_property_value_length(r.p) == 4 &&
               *static_cast<const uint32_t*>(xcb_get_property_value(r.p)) == w;
    };
    auto focused = [&] {
        Reply<xcb_get_input_focus_reply_t> f{
            xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)};
        return f && f->focus == w;
    };
    // Asked after the selections: a change before them shows here, one
    // after them comes as an event.
    bool gone = false;
    bool done = focused() || (activeAtom != XCB_ATOM_NONE && named());
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done && !gone && !xcb_connection_has_error(c)) {
        bool look = false;
        while (xcb_generic_event_t* ev = xcb_poll_for_event(c)) {
            uint8_t type = ev->response_type & 0x7F;
            if (type == XCB_FOCUS_IN) {
                auto* f = reinterpret_cast<xcb_focus_in_event_t*>(ev);
                done |= f->event == w && f->detail != XCB_NOTIFY_DETAIL_POINTER &&
                        f->detail != XCB_NOTIFY_DETAIL_INFERIOR;
            } else if (type == XCB_PROPERTY_NOTIFY) {
                look |= reinterpret_cast<xcb_property_notify_event_t*>(ev)->atom == activeAtom;
            } else if (type == XCB_DESTROY_NOTIFY || type == 0) {
                gone = true;
            }
            free(ev);
        }
        done = !gone && (done || (look && named()));
        if (done || gone || !AwaitInput(c, end))
            break;
    }
    xcb_disconnect(c);
    return done;
}

bool Connection::GetCardinals(Xid w, Atom prop, Atom type, std::vector<uint32_t>& out) {
    std::string bytes;
    out.clear();
    if (!GetProperty(w, prop, type, 32, bytes))
        return false;
    out.resize(bytes.size() / 4);
    if (!out.empty())
        memcpy(out.data(), bytes.data(), out.size() * 4);
    return true;
}

void Connection::DeleteProperty(Xid w, Atom prop) {
    xcb_delete_property(impl_->c, w, AtomValue(prop));
}

uint32_t Connection::ClientBase(Xid w) const {
    return w & ~impl_->idMask;
}

Xid Connection::WindowManagerWindow() {
    return WindowManagerRunning() ? impl_->wmWindow : 0;
}

std::string Connection::WindowManagerName() {
    Xid w = WindowManagerWindow();
    if (!w)
        return {};
    if (w != impl_->wmNamed) {
        std::string name;
        if (!GetProperty(w, Atom::NetWmName, Atom::Utf8String, 8, name))
            name.clear();
        impl_->wmName = name.substr(0, 64);
        impl_->wmNamed = w;
    }
    return impl_->wmName;
}

void Connection::PrefetchClientPids(const std::vector<Xid>& windows) {
    auto now = std::chrono::steady_clock::now();
    std::vector<std::pair<uint32_t, xcb_res_query_client_ids_cookie_t>> asked;
    std::unordered_map<uint32_t, bool> seen;
    for (Xid w : windows) {
        uint32_t base = w & ~impl_->idMask;
        uint32_t pid;
        if (!seen.emplace(base, true).second || CachedPid(base, now, pid))
            continue;
        asked.push_back({base, AskClientPid(impl_->c, w)});
    }
    for (auto& [base, ck] : asked)
        CachePid(base, TakeClientPid(impl_->c, ck), now);
}

bool Connection::WindowManagerRunning() {
    auto now = std::chrono::steady_clock::now();
    if (impl_->wmChecked >= 0 && now - impl_->wmCheckedAt < std::chrono::seconds(1))
        return impl_->wmChecked == 1;
    std::string v;
    bool running = false;
    uint32_t child = 0;
    if (GetProperty(Root(), Atom::NetSupportingWmCheck, v) && v.size() >= 4) {
        memcpy(&child, v.data(), 4);
        std::string again;
        // The check window must exist and point to itself.
        running = GetProperty(child, Atom::NetSupportingWmCheck, again) && again == v;
    }
    impl_->wmChecked = running;
    impl_->wmWindow = running ? child : 0;
    impl_->wmCheckedAt = now;
    return running;
}

void Connection::GrabServer() {
    xcb_grab_server(impl_->c);
}
void Connection::UngrabServer() {
    xcb_ungrab_server(impl_->c);
}
void Connection::Flush() {
    xcb_flush(impl_->c);
}

bool Connection::Sync() {
    free(xcb_get_input_focus_reply(impl_->c, xcb_get_input_focus(impl_->c), nullptr));
    return !Broken();
}

bool Connection::HasQueuedEvent() {
    if (impl_->held)
        return true;
    impl_->held = xcb_poll_for_queued_event(impl_->c);
    return impl_->held != nullptr;
}

bool Connection::NextEvent(Event& e) {
    return NextEventFrom(e, true);
}

bool Connection::NextQueuedEvent(Event& e) {
    return NextEventFrom(e, false);
}

bool Connection::NextEventFrom(Event& e, bool readSocket) {
    for (;;) {
        xcb_generic_event_t* ev = impl_->held  ? impl_->held
                                  : readSocket ? xcb_poll_for_event(impl_->c)
                                               : xcb_poll_for_queued_event(impl_->c);
        impl_->held = nullptr;
        if (!ev)
            return false;
        uint8_t type = ev->response_type & 0x7F;
        e = Event{};
        NoteTime(*impl_, ev);
        switch (type) {
        case 0: // an error of a request about a window that went away
            free(ev);
            continue;
        case XCB_CONFIGURE_NOTIFY: {
            auto* c = reinterpret_cast<xcb_configure_notify_event_t*>(ev);
            if (c->event != c->window)
                break;
            e.kind = Event::Configure;
            e.window = c->window;
            e.x = c->x;
            e.y = c->y;
            e.w = c->width;
            e.h = c->height;
            e.synthetic = (ev->response_type & 0x80) != 0;
            break;
        }
        case XCB_REPARENT_NOTIFY: {
            auto* r = reinterpret_cast<xcb_reparent_notify_event_t*>(ev);
            if (r->event != r->window)
                break;
            e.kind = Event::Reparent;
            e.window = r->window;
            e.detail = r->parent;
            e.x = r->x;
            e.y = r->y;
            break;
        }
        case XCB_MAP_NOTIFY: {
            auto* m = reinterpret_cast<xcb_map_notify_event_t*>(ev);
            if (m->event != m->window)
                break;
            e.kind = Event::Map;
            e.window = m->window;
            break;
        }
        case XCB_UNMAP_NOTIFY: {
            auto* m = reinterpret_cast<xcb_unmap_notify_event_t*>(ev);
            if (m->event != m->window)
                break;
            e.kind = Event::Unmap;
            e.window = m->window;
            break;
        }
        case XCB_EXPOSE: {
            auto* x = reinterpret_cast<xcb_expose_event_t*>(ev);
            e.kind = Event::Expose;
            e.window = x->window;
            e.x = x->x;
            e.y = x->y;
            e.w = x->width;
            e.h = x->height;
            e.count = x->count;
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            auto* d = reinterpret_cast<xcb_destroy_notify_event_t*>(ev);
            if (d->event != d->window)
                break;
            e.kind = Event::Destroy;
            e.window = d->window;
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            auto* p = reinterpret_cast<xcb_property_notify_event_t*>(ev);
            e.kind = Event::Property;
            e.window = p->window;
            e.atom = p->atom;
            break;
        }
        case XCB_CLIENT_MESSAGE: {
            auto* m = reinterpret_cast<xcb_client_message_event_t*>(ev);
            // A close request only in its one form: WM_PROTOCOLS, format
            // 32, WM_DELETE_WINDOW first. Every other client message is
            // no event of pm's.
            if (m->type == AtomValue(Atom::WmProtocols) && m->format == 32 &&
                AtomValue(Atom::WmProtocols) != 0 &&
                m->data.data32[0] == AtomValue(Atom::WmDeleteWindow)) {
                e.kind = Event::Delete;
                e.window = m->window;
            }
            break;
        }
        default:
            if (!TranslateInput(*impl_, ev, e))
                e.kind = Event::Other;
            break;
        }
        free(ev);
        if (e.kind != Event::None)
            return true;
    }
}

namespace {

// cairo's drawing on X windows, from the library lazycairo.h loads.
#define PM_CAIRO_XCB_FUNCTIONS(X)                                                                  \
    X(cairo_xcb_surface_create)                                                                    \
    X(cairo_xcb_surface_set_size)

struct CairoXcb {
    PM_CAIRO_XCB_FUNCTIONS(PM_LAZY_MEMBER)
};

const CairoXcb& XcbSurfaces() {
    static const CairoXcb* table = [] {
        pm::Cairo(); // the library, or the process ends with a message
        const CairoXcb* got = LoadLazy<CairoXcb>("libcairo.so.2", [](CairoXcb& t, void* lib) {
            return true PM_CAIRO_XCB_FUNCTIONS(PM_LAZY_BIND);
        });
        if (!got) {
            fprintf(stderr, "pm: cannot paint without cairo's X surfaces\n");
            abort();
        }
        return got;
    }();
    return *table;
}

} // namespace

void* Connection::CreateSurface(Xid w, int width, int height) {
    if (!impl_->visual)
        return nullptr;
    cairo_surface_t* s = XcbSurfaces().cairo_xcb_surface_create(
        impl_->c, w, impl_->visual, width < 1 ? 1 : width, height < 1 ? 1 : height);
    if (!impl_->cairoDevice && cairo_surface_status(s) == CAIRO_STATUS_SUCCESS)
        impl_->cairoDevice = cairo_device_reference(cairo_surface_get_device(s));
    return s;
}

void Connection::ResizeSurface(void* surface, int width, int height) {
    XcbSurfaces().cairo_xcb_surface_set_size(static_cast<cairo_surface_t*>(surface),
                                             width < 1 ? 1 : width, height < 1 ? 1 : height);
}

uint32_t Connection::LastEventTime() const {
    return impl_->lastTime;
}

Lease::Lease() {
    if (threadConn) {
        conn_ = threadConn;
        return;
    }
    lock_ = std::unique_lock<std::recursive_mutex>(sharedMutex);
    if (!sharedConn || sharedConn->Broken())
        sharedConn = Connection::Open();
    conn_ = sharedConn.get();
}

Lease::Lease(ProcessWide) {
    lock_ = std::unique_lock<std::recursive_mutex>(sharedMutex);
    if (!sharedConn || sharedConn->Broken())
        sharedConn = Connection::Open();
    conn_ = sharedConn.get();
}

Lease::~Lease() {
    if (conn_ && lock_.owns_lock()) {
        // Nobody reads events here; drop the errors of vanished windows.
        // Only those read already: what is still in the socket comes in
        // with the next reply or flush and goes at the next lease's end,
        // and a lease costs no system call.
        Event e;
        while (conn_->NextQueuedEvent(e)) {
        }
    }
}

void SetThreadConnection(Connection* c) {
    threadConn = c;
}
Connection* ThreadConnection() {
    return threadConn;
}

} // namespace pm::x11
