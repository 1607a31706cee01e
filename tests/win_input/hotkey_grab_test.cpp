// A hot key that another client already holds in one of its lock-key
// combinations: pm refuses it and keeps none of the combinations it took.
#include "input.h"

#include <xcb/xcb.h>

using namespace inputtest;

namespace {

// A plain client of the display that grabs keys on the root.
class Grabber {
  public:
    Grabber() : c_(xcb_connect(nullptr, nullptr)) {}
    ~Grabber() { xcb_disconnect(c_); }
    Grabber(const Grabber&) = delete;
    Grabber& operator=(const Grabber&) = delete;
    bool Ok() const { return !xcb_connection_has_error(c_); }
    // The first keycode whose unshifted symbol is keysym, 0 when none.
    uint8_t KeycodeOf(uint32_t keysym) {
        const xcb_setup_t* s = xcb_get_setup(c_);
        uint8_t first = s->min_keycode, count = uint8_t(s->max_keycode - s->min_keycode + 1);
        xcb_get_keyboard_mapping_reply_t* r =
            xcb_get_keyboard_mapping_reply(c_, xcb_get_keyboard_mapping(c_, first, count), nullptr);
        if (!r)
            return 0;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(r);
        uint8_t found = 0;
        for (int i = 0; i < count && !found; ++i)
            if (syms[i * r->keysyms_per_keycode] == keysym)
                found = uint8_t(first + i);
        free(r);
        return found;
    }
    // Whether the server let this client grab keycode with modifiers.
    bool Grab(uint8_t keycode, uint16_t modifiers) {
        xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        xcb_generic_error_t* err =
            xcb_request_check(c_, xcb_grab_key_checked(c_, 0, root, modifiers, keycode,
                                                       XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        free(err);
        return !err;
    }
    // Lets go of every grab of keycode, once the server has done so.
    void Ungrab(uint8_t keycode) {
        xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        free(xcb_request_check(c_, xcb_ungrab_key_checked(c_, keycode, root, XCB_MOD_MASK_ANY)));
    }

  private:
    xcb_connection_t* c_;
};

} // namespace

TEST_F(InputTest, AHotKeyHeldByAnotherClientIsRefusedAndLeavesNoGrabOfItsOwn) {
    const uint16_t ctrlShift = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT;
    auto holder = std::make_unique<Grabber>();
    ASSERT_TRUE(holder->Ok());
    uint8_t l = holder->KeycodeOf('l');
    ASSERT_NE(l, 0);
    // Ctrl+Shift+L with Caps Lock: one of the combinations pm grabs, not its
    // first, so the refusal comes after others were granted.
    ASSERT_TRUE(holder->Grab(l, ctrlShift | XCB_MOD_MASK_LOCK));

    EXPECT_FALSE(PmSetHotKey(hab, KC_CTRL | KC_SHIFT, 0, 'l', TRUE));
    EXPECT_EQ(WinGetLastError(hab) & 0xFFFF, ULONG(ERROR_ACCESS_DENIED));
    // What pm was granted it gave back: a third client gets the plain chord.
    {
        Grabber third;
        ASSERT_TRUE(third.Ok());
        EXPECT_TRUE(third.Grab(l, ctrlShift)) << "pm kept Ctrl+Shift+L";
    }
    EXPECT_FALSE(PmSetHotKey(hab, KC_CTRL | KC_SHIFT, 0, 'l', FALSE)) << "it was never set";

    // Once the holder lets go the hot key is pm's, in every combination.
    holder->Ungrab(l);
    ASSERT_TRUE(PmSetHotKey(hab, KC_CTRL | KC_SHIFT, 0, 'l', TRUE));
    EXPECT_FALSE(holder->Grab(l, ctrlShift | XCB_MOD_MASK_LOCK));
    EXPECT_FALSE(holder->Grab(l, ctrlShift));
    EXPECT_TRUE(PmSetHotKey(hab, KC_CTRL | KC_SHIFT, 0, 'l', FALSE));
    EXPECT_TRUE(holder->Grab(l, ctrlShift | XCB_MOD_MASK_LOCK));
}
