// The screen-saver service on the session bus (org.freedesktop.ScreenSaver):
// a thread of its own that waits on the bus and keeps the inhibits.
#include "kernel/apiscope.h"
#include "pm/pmshl.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#ifdef PM_HAVE_DBUS
#include "kernel/lazylib.h"

#include <dbus/dbus.h>
#endif

namespace {

#ifdef PM_HAVE_DBUS

// The bus library, loaded when the service starts.
#define PM_DBUS_FUNCTIONS(X)                                                                       \
    X(dbus_bus_add_match)                                                                          \
    X(dbus_bus_register)                                                                           \
    X(dbus_bus_request_name)                                                                       \
    X(dbus_connection_close)                                                                       \
    X(dbus_connection_open_private)                                                                \
    X(dbus_connection_pop_message)                                                                 \
    X(dbus_connection_read_write)                                                                  \
    X(dbus_connection_send)                                                                        \
    X(dbus_connection_set_exit_on_disconnect)                                                      \
    X(dbus_connection_unref)                                                                       \
    X(dbus_error_free)                                                                             \
    X(dbus_error_init)                                                                             \
    X(dbus_error_is_set)                                                                           \
    X(dbus_message_append_args)                                                                    \
    X(dbus_message_get_args)                                                                       \
    X(dbus_message_get_path)                                                                       \
    X(dbus_message_get_sender)                                                                     \
    X(dbus_message_get_type)                                                                       \
    X(dbus_message_has_interface)                                                                  \
    X(dbus_message_has_member)                                                                     \
    X(dbus_message_is_signal)                                                                      \
    X(dbus_message_new_error)                                                                      \
    X(dbus_message_new_method_return)                                                              \
    X(dbus_message_unref)

struct Dbus {
    PM_DBUS_FUNCTIONS(PM_LAZY_MEMBER)
};

const Dbus* bus = nullptr; // set by Start before any other use

std::mutex inhibitMutex;
std::atomic<bool> started{false};

constexpr const char* kName = "org.freedesktop.ScreenSaver";
constexpr const char* kInterface = "org.freedesktop.ScreenSaver";
// Programs use either path.
constexpr const char* kPaths[] = {"/org/freedesktop/ScreenSaver", "/ScreenSaver"};
// Every caller may hold a few; the whole service a bounded number.
constexpr size_t kMaxInhibits = 256;

struct Inhibit {
    dbus_uint32_t cookie;
    std::string owner; // the caller's unique bus name
};

std::vector<Inhibit> inhibits;
dbus_uint32_t nextCookie = 1;

void Reply(DBusConnection* c, DBusMessage* reply) {
    if (reply) {
        bus->dbus_connection_send(c, reply, nullptr);
        bus->dbus_message_unref(reply);
    }
}

void HandleCall(DBusConnection* c, DBusMessage* m) {
    const char* sender = bus->dbus_message_get_sender(m);
    const char* path = bus->dbus_message_get_path(m);
    bool ourPath = false;
    for (const char* p : kPaths)
        ourPath = ourPath || (path && std::string(path) == p);
    if (!sender || !ourPath || !bus->dbus_message_has_interface(m, kInterface)) {
        Reply(c, bus->dbus_message_new_error(m, DBUS_ERROR_UNKNOWN_METHOD, "No such method"));
        return;
    }
    DBusError err;
    bus->dbus_error_init(&err);
    if (bus->dbus_message_has_member(m, "Inhibit")) {
        const char* app = nullptr;
        const char* reason = nullptr;
        if (!bus->dbus_message_get_args(m, &err, DBUS_TYPE_STRING, &app, DBUS_TYPE_STRING, &reason,
                                        DBUS_TYPE_INVALID)) {
            bus->dbus_error_free(&err);
            Reply(c, bus->dbus_message_new_error(m, DBUS_ERROR_INVALID_ARGS, "Expected (ss)"));
            return;
        }
        dbus_uint32_t cookie = 0;
        {
            std::lock_guard<std::mutex> g(inhibitMutex);
            if (inhibits.size() < kMaxInhibits) {
                cookie = nextCookie++;
                if (nextCookie == 0)
                    nextCookie = 1;
                inhibits.push_back({cookie, sender});
            }
        }
        if (!cookie) {
            Reply(c,
                  bus->dbus_message_new_error(m, DBUS_ERROR_LIMITS_EXCEEDED, "Too many inhibits"));
            return;
        }
        DBusMessage* r = bus->dbus_message_new_method_return(m);
        if (r)
            bus->dbus_message_append_args(r, DBUS_TYPE_UINT32, &cookie, DBUS_TYPE_INVALID);
        Reply(c, r);
    } else if (bus->dbus_message_has_member(m, "UnInhibit")) {
        dbus_uint32_t cookie = 0;
        if (!bus->dbus_message_get_args(m, &err, DBUS_TYPE_UINT32, &cookie, DBUS_TYPE_INVALID)) {
            bus->dbus_error_free(&err);
            Reply(c, bus->dbus_message_new_error(m, DBUS_ERROR_INVALID_ARGS, "Expected (u)"));
            return;
        }
        {
            // Only the program that holds the inhibit ends it.
            std::lock_guard<std::mutex> g(inhibitMutex);
            std::erase_if(inhibits, [&](const Inhibit& i) {
                return i.cookie == cookie && i.owner == sender;
            });
        }
        Reply(c, bus->dbus_message_new_method_return(m));
    } else {
        Reply(c, bus->dbus_message_new_error(m, DBUS_ERROR_UNKNOWN_METHOD, "No such method"));
    }
}

// A caller that left the bus leaves its inhibits behind.
void HandleSignal(DBusMessage* m) {
    if (!bus->dbus_message_is_signal(m, DBUS_INTERFACE_DBUS, "NameOwnerChanged"))
        return;
    const char* sender = bus->dbus_message_get_sender(m);
    if (!sender || std::string(sender) != DBUS_SERVICE_DBUS)
        return;
    const char *name = nullptr, *from = nullptr, *to = nullptr;
    DBusError err;
    bus->dbus_error_init(&err);
    if (!bus->dbus_message_get_args(m, &err, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &from,
                                    DBUS_TYPE_STRING, &to, DBUS_TYPE_INVALID)) {
        bus->dbus_error_free(&err);
        return;
    }
    if (to[0] != '\0')
        return;
    std::lock_guard<std::mutex> g(inhibitMutex);
    std::erase_if(inhibits, [&](const Inhibit& i) { return i.owner == name; });
}

void Serve(DBusConnection* c) {
    // Blocks on the bus: nothing runs while nobody calls.
    while (bus->dbus_connection_read_write(c, -1)) {
        while (DBusMessage* m = bus->dbus_connection_pop_message(c)) {
            if (bus->dbus_message_get_type(m) == DBUS_MESSAGE_TYPE_METHOD_CALL)
                HandleCall(c, m);
            else if (bus->dbus_message_get_type(m) == DBUS_MESSAGE_TYPE_SIGNAL)
                HandleSignal(m);
            bus->dbus_message_unref(m);
        }
    }
}

bool Start() {
    // Only a bus that is named: no bus is started on the program's behalf.
    const char* address = getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address || !*address)
        return false;
    static const Dbus* loaded = pm::LoadLazy<Dbus>(
        "libdbus-1.so.3", [](Dbus& t, void* lib) { return true PM_DBUS_FUNCTIONS(PM_LAZY_BIND); });
    bus = loaded;
    if (!bus)
        return false;
    DBusError err;
    bus->dbus_error_init(&err);
    DBusConnection* c = bus->dbus_connection_open_private(address, &err);
    if (!c) {
        bus->dbus_error_free(&err);
        return false;
    }
    bus->dbus_connection_set_exit_on_disconnect(c, FALSE);
    if (!bus->dbus_bus_register(c, &err) ||
        bus->dbus_bus_request_name(c, kName, DBUS_NAME_FLAG_DO_NOT_QUEUE, &err) !=
            DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
        bus->dbus_error_free(&err);
        bus->dbus_connection_close(c);
        bus->dbus_connection_unref(c);
        return false;
    }
    bus->dbus_bus_add_match(c,
                            "type='signal',sender='org.freedesktop.DBus',"
                            "interface='org.freedesktop.DBus',member='NameOwnerChanged'",
                            &err);
    if (bus->dbus_error_is_set(&err)) {
        bus->dbus_error_free(&err);
        bus->dbus_connection_close(c);
        bus->dbus_connection_unref(c);
        return false;
    }
    // The connection lives as long as the process.
    std::thread(Serve, c).detach();
    return true;
}

#endif

} // namespace

BOOL PmStartScreenSaverService(void) try {
    pm::ApiScope scope;
#ifdef PM_HAVE_DBUS
    if (started.exchange(true))
        return FALSE;
    if (!Start()) {
        started = false;
        return FALSE;
    }
    return TRUE;
#else
    return FALSE;
#endif
}
PM_API_CATCH(FALSE)

BOOL PmQueryScreenSaverInhibit(void) try {
    pm::ApiScope scope;
#ifdef PM_HAVE_DBUS
    std::lock_guard<std::mutex> g(inhibitMutex);
    return inhibits.empty() ? FALSE : TRUE;
#else
    return FALSE;
#endif
}
PM_API_CATCH(FALSE)
