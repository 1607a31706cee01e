// A held key: the server's auto-repeat gives presses of a key already down
// and one release at the end.
#include "input.h"

#include <xcb/xcb.h>

using namespace inputtest;

namespace {

// Turns the server's auto-repeat on, as a client of the display would.
bool RepeatOn() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    uint32_t on = XCB_AUTO_REPEAT_MODE_ON;
    xcb_generic_error_t* err =
        xcb_request_check(c, xcb_change_keyboard_control_checked(c, XCB_KB_AUTO_REPEAT_MODE, &on));
    bool ok = !err;
    free(err);
    xcb_disconnect(c);
    return ok;
}

std::vector<Got> CharsOfScan(HWND w, UCHAR scan) {
    std::vector<Got> out;
    for (const Got& g : GotOf(w, WM_CHAR))
        if (UCHAR(g.mp1 >> 24) == scan)
            out.push_back(g);
    return out;
}

} // namespace

TEST_F(InputTest, HeldKeyRepeatsWithPreviousDownAndReleasesOnce) {
    ASSERT_TRUE(RepeatOn());
    HWND w = MakeIn(0, 0, 100, 100);
    ASSERT_TRUE(w);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, w));
    const UCHAR scanA = 0x1E;
    ASSERT_TRUE(Xdo({"keydown", "a"}));
    bool repeated = PumpUntil([&] { return CharsOfScan(w, scanA).size() >= 4; });
    ASSERT_TRUE(Xdo({"keyup", "a"}));
    ASSERT_TRUE(repeated) << "no auto-repeat of the held key";
    ASSERT_TRUE(PumpUntil([&] {
        std::vector<Got> c = CharsOfScan(w, scanA);
        return !c.empty() && (USHORT(c.back().mp1) & KC_KEYUP);
    }));
    // Nothing of the held key follows its release: settle on a second key.
    ASSERT_TRUE(Xdo({"key", "b"}));
    ASSERT_TRUE(PumpUntil([&] { return CharsOfScan(w, 0x30).size() >= 2; }));
    std::vector<Got> c = CharsOfScan(w, scanA);
    ASSERT_GE(c.size(), 4u);
    for (size_t i = 0; i + 1 < c.size(); ++i) {
        USHORT fs = USHORT(c[i].mp1);
        SCOPED_TRACE(i);
        EXPECT_FALSE(fs & KC_KEYUP) << "a repeat is no release";
        EXPECT_EQ(bool(fs & KC_PREVDOWN), i > 0);
        EXPECT_EQ((c[i].mp1 >> 16) & 0xFF, 1u) << "repeat count";
        EXPECT_EQ(CHARMSG_CHR(MPFROMLONG(c[i].mp2)), 'a');
    }
    USHORT last = USHORT(c.back().mp1);
    EXPECT_TRUE(last & KC_KEYUP);
    EXPECT_TRUE(last & KC_LONEKEY) << "the repeats of the key itself keep it alone";
}
