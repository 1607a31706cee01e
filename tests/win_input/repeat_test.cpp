// A held key: the server's auto-repeat gives presses of a key already down
// and one release at the end, however the queue is read.
#include "input.h"
#include "splitreads.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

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

// How the test thread reads its queue while the key is held.
enum class Reader {
    Polling, // peeks now and then, taking what piled up
    Waiting, // waits in WinGetMsg, as a program does, and reads each event as it comes
    // Waits, and each read from the server ends at a key release: what
    // follows a release has not come yet when it is read.
    Split,
};

class HeldKey : public InputTest, public testing::WithParamInterface<Reader> {
  protected:
    // Runs the queue until pred holds or the bound passes; a timer wakes a
    // waiting loop to look at the bound.
    bool ReadUntil(HWND w, const std::function<bool()>& pred,
                   std::chrono::milliseconds bound = 10s) {
        if (GetParam() == Reader::Polling)
            return PumpUntil(pred, bound);
        if (GetParam() == Reader::Split)
            SplitReadsAtKeyReleases(true);
        const ULONG timer = 7;
        WinStartTimer(hab, w, timer, 100);
        const auto end = std::chrono::steady_clock::now() + bound;
        QMSG q;
        bool met = pred();
        while (!met && std::chrono::steady_clock::now() < end && WinGetMsg(hab, &q, 0, 0, 0)) {
            WinDispatchMsg(hab, &q);
            met = pred();
        }
        WinStopTimer(hab, w, timer);
        SplitReadsAtKeyReleases(false);
        return met;
    }
};

} // namespace

TEST_P(HeldKey, RepeatsWithPreviousDownAndReleasesOnce) {
    ASSERT_TRUE(RepeatOn());
    // Many repeats, quickly: every one is a chance for the release and the
    // press of a repeat to be read apart.
    ASSERT_EQ(RunCommand({"xset", "r", "rate", "150", "60"}), 0);
    HWND w = MakeIn(0, 0, 100, 100);
    ASSERT_TRUE(w);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, w));
    const UCHAR scanA = 0x1E;
    const size_t repeats = 60;
    ASSERT_TRUE(Xdo({"keydown", "a"}));
    bool repeated = ReadUntil(w, [&] { return CharsOfScan(w, scanA).size() >= repeats; });
    ASSERT_TRUE(Xdo({"keyup", "a"}));
    ASSERT_TRUE(repeated) << "no auto-repeat of the held key: " << CharsOfScan(w, scanA).size();
    // Nothing of the held key follows its release: settle on a second key.
    ASSERT_TRUE(Xdo({"key", "b"}));
    ASSERT_TRUE(ReadUntil(w, [&] { return CharsOfScan(w, 0x30).size() >= 2; }));
    std::vector<Got> c = CharsOfScan(w, scanA);
    ASSERT_GE(c.size(), repeats + 1);
    size_t releases = 0, firstRelease = c.size();
    for (size_t i = 0; i < c.size(); ++i)
        if (USHORT(c[i].mp1) & KC_KEYUP) {
            ++releases;
            firstRelease = std::min(firstRelease, i);
        }
    EXPECT_EQ(releases, 1u) << "the first at " << firstRelease << " of " << c.size();
    for (size_t i = 0; i + 1 < c.size(); ++i) {
        USHORT fs = USHORT(c[i].mp1);
        SCOPED_TRACE(i);
        EXPECT_FALSE(fs & KC_KEYUP) << "a repeat is no release";
        EXPECT_EQ(bool(fs & KC_PREVDOWN), i > 0);
        EXPECT_EQ((c[i].mp1 >> 16) & 0xFF, 1u) << "repeat count";
        EXPECT_EQ(CHARMSG_CHR(MPFROMLONG(c[i].mp2)), 'a');
        if (HasFailure())
            break;
    }
    USHORT last = USHORT(c.back().mp1);
    EXPECT_TRUE(last & KC_KEYUP);
    EXPECT_TRUE(last & KC_LONEKEY) << "the repeats of the key itself keep it alone";
    if (GetParam() == Reader::Split) {
        EXPECT_GT(ReadsEndedAtKeyReleases(), 0) << "no release was read apart";
    }
}

INSTANTIATE_TEST_SUITE_P(Read, HeldKey,
                         testing::Values(Reader::Polling, Reader::Waiting, Reader::Split),
                         [](const testing::TestParamInfo<Reader>& i) {
                             return std::string(i.param == Reader::Polling   ? "Polling"
                                                : i.param == Reader::Waiting ? "Waiting"
                                                                             : "Split");
                         });

namespace {

// Types a key twice as fast as XTEST can: both strokes in one batch of
// requests, which the server takes within one millisecond.
bool TypeTwiceAtOnce(const char* keysym) {
    std::string code;
    if (RunCommand(
            {"sh", "-c",
             std::string("xmodmap -pke | awk '$4 == \"") + keysym + "\" { print $2; exit }'"},
            &code) != 0)
        return false;
    int keycode = atoi(code.c_str());
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (keycode <= 0 || xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        xcb_test_fake_input(c, XCB_KEY_PRESS, uint8_t(keycode), XCB_CURRENT_TIME, XCB_NONE, 0, 0,
                            0);
        xcb_test_fake_input(c, XCB_KEY_RELEASE, uint8_t(keycode), XCB_CURRENT_TIME, XCB_NONE, 0, 0,
                            0);
    }
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
    return true;
}

} // namespace

// A doubled letter typed within a millisecond is two strokes, not a held
// key: its release and second press have one time, as a repeat's would.
TEST_F(InputTest, ADoubledKeyTypedAtOnceIsTwoStrokes) {
    HWND w = MakeIn(0, 0, 100, 100);
    ASSERT_TRUE(w);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, w));
    ASSERT_TRUE(TypeTwiceAtOnce("a"));
    const UCHAR scanA = 0x1E;
    ASSERT_TRUE(PumpUntil([&] { return CharsOfScan(w, scanA).size() >= 4; }))
        << CharsOfScan(w, scanA).size();
    std::vector<Got> c = CharsOfScan(w, scanA);
    ASSERT_EQ(c.size(), 4u);
    for (size_t i = 0; i < c.size(); ++i) {
        USHORT fs = USHORT(c[i].mp1);
        SCOPED_TRACE(i);
        EXPECT_EQ(bool(fs & KC_KEYUP), i % 2 == 1);
        EXPECT_FALSE(fs & KC_PREVDOWN) << "the second press follows a release";
    }
}
