// A program that asks the session's screen saver not to come, as a video
// player does:
//     inhibitor
// calls org.freedesktop.ScreenSaver.Inhibit, prints "cookie N" (or "error
// TEXT"), then on the line "release" calls UnInhibit and prints "released";
// it ends with the end of its standard input, leaving the bus.
#include <cstdio>
#include <dbus/dbus.h>
#include <iostream>
#include <string>

namespace {

DBusMessage* Call(const char* method) {
    return dbus_message_new_method_call("org.freedesktop.ScreenSaver",
                                        "/org/freedesktop/ScreenSaver",
                                        "org.freedesktop.ScreenSaver", method);
}

} // namespace

int main() {
    DBusError err;
    dbus_error_init(&err);
    DBusConnection* c = dbus_bus_get_private(DBUS_BUS_SESSION, &err);
    if (!c) {
        printf("error %s\n", err.message);
        return 1;
    }
    DBusMessage* m = Call("Inhibit");
    const char* app = "inhibitor";
    const char* reason = "playing a video";
    dbus_message_append_args(m, DBUS_TYPE_STRING, &app, DBUS_TYPE_STRING, &reason,
                             DBUS_TYPE_INVALID);
    DBusMessage* r = dbus_connection_send_with_reply_and_block(c, m, 5000, &err);
    dbus_message_unref(m);
    dbus_uint32_t cookie = 0;
    if (!r || !dbus_message_get_args(r, &err, DBUS_TYPE_UINT32, &cookie, DBUS_TYPE_INVALID)) {
        printf("error %s\n", err.message ? err.message : "no answer");
        fflush(stdout);
        return 1;
    }
    dbus_message_unref(r);
    printf("cookie %u\n", cookie);
    fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line != "release")
            continue;
        m = Call("UnInhibit");
        dbus_message_append_args(m, DBUS_TYPE_UINT32, &cookie, DBUS_TYPE_INVALID);
        r = dbus_connection_send_with_reply_and_block(c, m, 5000, &err);
        dbus_message_unref(m);
        if (r)
            dbus_message_unref(r);
        printf(r ? "released\n" : "error release\n");
        fflush(stdout);
    }
    dbus_connection_close(c);
    dbus_connection_unref(c);
    return 0;
}
