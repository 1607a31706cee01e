// A sizeable window that says what kind of window it is, as any X client
// can:
//     typed_window TITLE X Y TYPE FORMAT [NAME...]
// sets _NET_WM_WINDOW_TYPE to the atoms NAME... with the property type TYPE
// ("ATOM", "CARDINAL"; "none" sets no property) and FORMAT (8, 16, 32), so
// that a test can also give one of the wrong type or format. The window has
// no size hints. It says "ready" once mapped and lives until its stdin
// closes.
#include "xatom.h"

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

using pmtest::InternAtom;

int main(int argc, char** argv) {
    if (argc < 6)
        return 2;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const char* title = argv[1];
    int x = atoi(argv[2]), y = atoi(argv[3]);
    std::string type = argv[4];
    int format = atoi(argv[5]);
    xcb_window_t win = xcb_generate_id(c);
    uint32_t values[] = {s->white_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, win, s->root, int16_t(x), int16_t(y), 200, 150, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, s->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        uint32_t(strlen(title)), title);
    if (type != "none") {
        std::vector<uint32_t> atoms;
        for (int i = 6; i < argc; ++i)
            atoms.push_back(InternAtom(c, argv[i]));
        // The same numbers in the format asked for (cut short if narrower).
        std::vector<uint8_t> bytes;
        for (uint32_t a : atoms)
            for (int b = 0; b < format / 8; ++b)
                bytes.push_back(uint8_t(a >> (8 * b)));
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, InternAtom(c, "_NET_WM_WINDOW_TYPE"),
                            type == "ATOM" ? XCB_ATOM_ATOM : XCB_ATOM_CARDINAL, uint8_t(format),
                            uint32_t(atoms.size()), bytes.data());
    }
    xcb_map_window(c, win);
    xcb_flush(c);
    while (xcb_generic_event_t* e = xcb_wait_for_event(c)) {
        bool mapped = (e->response_type & 0x7F) == XCB_MAP_NOTIFY;
        free(e);
        if (mapped)
            break;
    }
    printf("ready %u\n", win);
    fflush(stdout);
    char buf[64];
    while (read(0, buf, sizeof buf) > 0) {
    }
    xcb_disconnect(c);
    return 0;
}
