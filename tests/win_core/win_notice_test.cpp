// pm's own configure requests and the notices the server sends for them.
// A request that changes nothing (a move to the place the window has, a
// frame sized to the size it has, whose children then stay put) brings no
// notice: a later move of the window by another client must still become
// pm's state, and not be taken for the echo of pm's own request.
#include "wininfo.h"
#include "wintest.h"
#include "wm.h"
#include "xwin.h"

#include <xcb/xcb.h>

using namespace wintest;

namespace {

class OwnNotices : public WinTest, public ::testing::WithParamInterface<std::string> {
  protected:
    void SetUp() override {
        WinTest::SetUp();
        ASSERT_TRUE(wm.Start(GetParam())) << GetParam();
    }
    void TearDown() override {
        WinTest::TearDown();
        wm.Stop();
    }
    // Dispatches until every event the server made so far has been handled:
    // a window shown now is painted only after them.
    bool Settle() {
        HWND marker = Make(HWND_DESKTOP, 300, 300, 20, 20);
        bool painted = PumpUntil([&] {
            std::vector<ULONG> m = MessagesOf(marker);
            return std::find(m.begin(), m.end(), ULONG(WM_PAINT)) != m.end();
        });
        WinDestroyWindow(marker);
        return painted;
    }
    pmtest::WindowManager wm;
};

// Another X client moves an X window and waits until the server has done it.
bool MoveAsAnotherClient(HWND hwnd, int x, int y) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    uint32_t v[2] = {uint32_t(x), uint32_t(y)};
    xcb_void_cookie_t ck = xcb_configure_window_checked(
        c, xcb_window_t(hwnd), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, v);
    xcb_generic_error_t* e = xcb_request_check(c, ck);
    bool ok = e == nullptr;
    free(e);
    xcb_disconnect(c);
    return ok;
}

TEST_P(OwnNotices, AMoveByAnotherClientAfterRequestsThatChangeNothingIsTaken) {
    struct Case {
        const char* name;
        bool inFrame; // a child of a frame sized to its own size; else moved to its own place
    } cases[] = {{"moved to its own place", false}, {"its frame sized to its own size", true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        HWND parent = k.inFrame
                          ? WinCreateWindow(HWND_DESKTOP, WC_FRAME, "notice frame", WS_VISIBLE, 100,
                                            100, 200, 150, 0, HWND_TOP, 1, nullptr, nullptr)
                          : Make(HWND_DESKTOP, 100, 100, 200, 150);
        ASSERT_NE(parent, 0u);
        if (k.inFrame && wm.Running()) {
            ASSERT_TRUE(PumpUntil([&] { return XTopOf(parent) != parent; }))
                << "the manager never took the frame in";
        }
        HWND child = Make(parent, 10, 20, 30, 40);
        ASSERT_NE(child, 0u);
        ASSERT_TRUE(Settle());
        // Twice, so that two notices that never come would be waited for.
        for (int i = 0; i < 2; ++i) {
            if (k.inFrame)
                ASSERT_TRUE(WinSetWindowPos(parent, 0, 0, 0, 200, 150, SWP_SIZE));
            else
                ASSERT_TRUE(WinSetWindowPos(child, 0, 10, 20, 0, 0, SWP_MOVE));
        }
        ASSERT_TRUE(Settle());
        {
            std::lock_guard<std::mutex> g(LogMutex());
            Log().clear();
        }
        // pm (50, 60) in a parent 150 high: X y = 150 - (60 + 40).
        ASSERT_TRUE(MoveAsAnotherClient(child, 50, 50));
        ASSERT_TRUE(Settle());
        SWP s = PosOf(child);
        EXPECT_EQ(s.x, 50);
        EXPECT_EQ(s.y, 60);
        EXPECT_EQ(s.cx, 30);
        EXPECT_EQ(s.cy, 40);
        std::vector<ULONG> heard = MessagesOf(child, {WM_PAINT});
        EXPECT_NE(std::find(heard.begin(), heard.end(), ULONG(WM_MOVE)), heard.end())
            << "the child never heard of its move";
        WinDestroyWindow(parent);
    }
}

INSTANTIATE_TEST_SUITE_P(Managers, OwnNotices, ::testing::ValuesIn(pmtest::WindowManagers()),
                         pmtest::WindowManagerName());

} // namespace
