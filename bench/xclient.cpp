// A plain X client for the walk benchmark: TOPS top-level windows, each
// with three children with two children each, all named; prints "ready"
// and stays until its stdin closes.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

xcb_connection_t* c;
xcb_screen_t* screen;

xcb_window_t Make(xcb_window_t parent, int x, int y, int w, int h, const std::string& name,
                  bool top) {
    xcb_window_t id = xcb_generate_id(c);
    uint32_t values[] = {screen->white_pixel};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, id, parent, int16_t(x), int16_t(y), uint16_t(w),
                      uint16_t(h), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_BACK_PIXEL, values);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        uint32_t(name.size()), name.data());
    if (top) {
        const char cls[] = "benchx\0BenchX";
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            sizeof cls, cls);
    }
    xcb_map_window(c, id);
    return id;
}

} // namespace

int main(int argc, char** argv) {
    int tops = argc > 1 ? atoi(argv[1]) : 50;
    c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    for (int t = 0; t < tops; ++t) {
        xcb_window_t top = Make(screen->root, 10 + t * 7, 10 + t * 5, 200, 150,
                                "foreign " + std::to_string(t), true);
        for (int k = 0; k < 3; ++k) {
            xcb_window_t kid = Make(top, 5 + k * 60, 5, 55, 100, "kid " + std::to_string(k), false);
            for (int g = 0; g < 2; ++g)
                Make(kid, 2, 2 + g * 40, 30, 30, "grandkid " + std::to_string(g), false);
        }
    }
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    printf("ready\n");
    fflush(stdout);
    char buf[64];
    while (read(0, buf, sizeof buf) > 0) {
    }
    xcb_disconnect(c);
    return 0;
}
