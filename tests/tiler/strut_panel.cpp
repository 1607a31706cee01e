// A panel, as a desktop's dock is: a window of the dock type at
//     strut_panel X Y W H LEFT RIGHT TOP BOTTOM [12 PARTIAL VALUES]
// (X coordinates) that reserves strips along the screen's edges with
// _NET_WM_STRUT_PARTIAL (all twelve values given) or _NET_WM_STRUT. It says
// "ready" once mapped and lives until its stdin closes.
#include "xatom.h"

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

using pmtest::InternAtom;

int main(int argc, char** argv) {
    if (argc != 9 && argc != 17)
        return 2;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    int x = atoi(argv[1]), y = atoi(argv[2]), w = atoi(argv[3]), h = atoi(argv[4]);
    std::vector<uint32_t> strut;
    for (int i = 5; i < argc; ++i)
        strut.push_back(uint32_t(atoi(argv[i])));
    xcb_window_t win = xcb_generate_id(c);
    uint32_t values[] = {s->black_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, win, s->root, int16_t(x), int16_t(y), uint16_t(w),
                      uint16_t(h), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, s->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    xcb_atom_t dock = InternAtom(c, "_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, InternAtom(c, "_NET_WM_WINDOW_TYPE"),
                        XCB_ATOM_ATOM, 32, 1, &dock);
    xcb_change_property(
        c, XCB_PROP_MODE_REPLACE, win,
        InternAtom(c, strut.size() == 12 ? "_NET_WM_STRUT_PARTIAL" : "_NET_WM_STRUT"),
        XCB_ATOM_CARDINAL, 32, uint32_t(strut.size()), strut.data());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 5,
                        "panel");
    // Of a fixed size, as docks are.
    uint32_t hints[18] = {16 | 32, 0, 0, 0, 0, uint32_t(w), uint32_t(h), uint32_t(w), uint32_t(h)};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
    xcb_map_window(c, win);
    xcb_flush(c);
    while (xcb_generic_event_t* e = xcb_wait_for_event(c)) {
        bool mapped = (e->response_type & 0x7F) == XCB_MAP_NOTIFY;
        free(e);
        if (mapped)
            break;
    }
    printf("ready\n");
    fflush(stdout);
    char buf[64];
    while (read(0, buf, sizeof buf) > 0) {
    }
    xcb_disconnect(c);
    return 0;
}
