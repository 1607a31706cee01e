// Frames as X clients see them: the title bar in the active and inactive
// title colours, following a change of the system colours; the window
// manager's close request.
#include "frames.h"

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

using namespace framestest;

namespace {

// A root pixel as 0x00RRGGBB, read by a client of our own.
bool RootPixel(int x, int y, uint32_t& rgb) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_get_image_reply_t* r = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, s->root, int16_t(x), int16_t(y), 1, 1, ~0u),
        nullptr);
    bool ok = r && xcb_get_image_data_length(r) >= 4 && r->depth == 24;
    if (ok) {
        memcpy(&rgb, xcb_get_image_data(r), 4);
        rgb &= 0xFFFFFF;
    }
    free(r);
    xcb_disconnect(c);
    return ok;
}

xcb_atom_t Intern(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(r);
    return a;
}

// What a window manager sends when the user closes a window.
bool SendDeleteWindow(HWND hwnd) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = hwnd;
    e.type = Intern(c, "WM_PROTOCOLS");
    e.data.data32[0] = Intern(c, "WM_DELETE_WINDOW");
    e.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, hwnd, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
    return true;
}

} // namespace

class Paint : public FrameTest {
  protected:
    // The colour a little right of the left end of a frame's title bar,
    // away from the centred text, in the middle row.
    uint32_t TitleColour(HWND f) {
        SWP fp = PosOf(f), b = PosOf(WinWindowFromID(f, FID_TITLEBAR));
        uint32_t px = 0xFFFFFFFF;
        RootPixel(fp.x + b.x + 4, int(Sv(SV_CYSCREEN)) - 1 - (fp.y + b.y + b.cy / 2), px);
        return px;
    }
    bool TitleBecomes(HWND f, LONG colour) {
        return PumpUntil([&] { return TitleColour(f) == uint32_t(colour); });
    }
};

TEST_F(Paint, TitleBarShowsTheActiveAndInactiveTitleColours) {
    HWND f = Std(kStd, "Painted", nullptr, 40, 200, 300, 150);
    ASSERT_NE(f, 0u);
    LONG active = WinQuerySysColor(HWND_DESKTOP, SYSCLR_ACTIVETITLE, 0);
    LONG inactive = WinQuerySysColor(HWND_DESKTOP, SYSCLR_INACTIVETITLE, 0);
    ASSERT_NE(active, inactive);
    EXPECT_TRUE(TitleBecomes(f, active)) << std::hex << TitleColour(f);
    HWND g = Std(kStd, "Other", nullptr, 400, 200, 200, 150);
    ASSERT_NE(g, 0u);
    EXPECT_TRUE(TitleBecomes(g, active)) << std::hex << TitleColour(g);
    EXPECT_TRUE(TitleBecomes(f, inactive)) << std::hex << TitleColour(f);
    // A new active title colour repaints the active frame.
    LONG set[2] = {SYSCLR_ACTIVETITLE, 0x00A03020};
    ASSERT_TRUE(WinSetSysColors(HWND_DESKTOP, 0, LCOLF_INDRGB, 0, 2, set));
    EXPECT_TRUE(TitleBecomes(g, 0x00A03020)) << std::hex << TitleColour(g);
    EXPECT_TRUE(TitleBecomes(f, inactive));
}

TEST_F(FrameTest, CloseRequestOfTheWindowManagerReachesTheClient) {
    HWND client = 0;
    HWND f = Std(kStd, "Closing", &client);
    ASSERT_NE(f, 0u);
    ASSERT_TRUE(SendDeleteWindow(f));
    EXPECT_TRUE(PumpUntil([&] {
        std::vector<ULONG> m = MessagesOf(client);
        return std::find(m.begin(), m.end(), ULONG(WM_CLOSE)) != m.end();
    }));
}
