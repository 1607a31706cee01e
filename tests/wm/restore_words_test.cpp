// The restore words of an X client that pm maximizes under a window
// manager, which keeps the rectangle a maximized window goes back to
// itself: words written before the maximize, or while the client is
// maximized (taken with its next positioning, or by a restore through pm),
// are where the manager un-maximizes it to. Without a manager pm keeps the
// words itself and a restore through pm goes there.
#include "queuetest.h"
#include "wininfo.h"
#include "wm.h"
#include "xpager.h"

#include <gtest/gtest.h>

namespace pmtest {
namespace {

class RestoreWords : public PmQueueTest, public ::testing::WithParamInterface<std::string> {
  protected:
    void SetUp() override {
        PmQueueTest::SetUp();
        ASSERT_TRUE(wm.Start(GetParam())) << GetParam();
    }
    void TearDown() override {
        logo.Kill();
        wm.Stop();
        PmQueueTest::TearDown();
    }
    bool Maximized(HWND h) { return (WinQueryWindowULong(h, QWL_STYLE) & WS_MAXIMIZED) != 0; }
    static bool At(HWND h, const int16_t r[4]) {
        SWP p = PosOf(h);
        return p.x == r[0] && p.y == r[1] && p.cx == r[2] && p.cy == r[3];
    }
    static std::string Show(HWND h) {
        SWP p = PosOf(h);
        return std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.cx) + " " +
               std::to_string(p.cy);
    }
    static void WriteRestore(HWND h, const int16_t r[4]) {
        WinSetWindowUShort(h, QWS_XRESTORE, USHORT(r[0]));
        WinSetWindowUShort(h, QWS_YRESTORE, USHORT(r[1]));
        WinSetWindowUShort(h, QWS_CXRESTORE, USHORT(r[2]));
        WinSetWindowUShort(h, QWS_CYRESTORE, USHORT(r[3]));
    }
    // Un-maximized as a pager asks the manager, or by pm on a bare display.
    bool Unmaximize(HWND h) {
        if (wm.Running()) {
            if (!AskManagerMaximized(uint32_t(WinWindowFromID(h, FID_CLIENT)), false))
                return false;
        } else if (!WinSetWindowPos(h, 0, 0, 0, 0, 0, SWP_RESTORE)) {
            return false;
        }
        return WaitFor([&] { return !Maximized(h); }, 10s, 10ms);
    }
    HWND StartLogo() {
        if (!StartClient(logo, {"xlogo", "-title", "words logo", "-geometry", "150x110+500+80"},
                         "words logo"))
            return 0;
        return FramedTop("words logo", wm.Running());
    }
    bool PlaceAt(HWND h, const int16_t r[4]) {
        return WinSetWindowPos(h, 0, r[0], r[1], r[2], r[3], SWP_MOVE | SWP_SIZE) &&
               WaitFor([&] { return At(h, r); }, 10s, 10ms);
    }
    WindowManager wm;
    Process logo;
    const int16_t here[4] = {420, 300, 200, 150};
    const int16_t written[4] = {140, 120, 260, 180};
};

// Without a manager the maximize records the rectangle the window has, as
// a frame does (words written after it count): this one runs under a
// manager alone.
class RestoreWordsUnderManager : public RestoreWords {};

TEST_P(RestoreWordsUnderManager, WrittenBeforeAMaximizeTheyAreWhereTheManagerRestoresTo) {
    HWND h = StartLogo();
    ASSERT_NE(h, 0u);
    ASSERT_TRUE(PlaceAt(h, here)) << Show(h);
    WriteRestore(h, written);
    ASSERT_TRUE(WinSetWindowPos(h, 0, 0, 0, 0, 0, SWP_MAXIMIZE));
    ASSERT_TRUE(WaitFor([&] { return Maximized(h); }, 10s, 10ms));
    ASSERT_TRUE(Unmaximize(h));
    EXPECT_TRUE(WaitFor([&] { return At(h, written); }, 10s, 10ms)) << Show(h);
}

TEST_P(RestoreWords, WrittenWhileMaximizedTheyAreWhereItIsRestoredTo) {
    HWND h = StartLogo();
    ASSERT_NE(h, 0u);
    ASSERT_TRUE(PlaceAt(h, here)) << Show(h);
    ASSERT_TRUE(WinSetWindowPos(h, 0, 0, 0, 0, 0, SWP_MAXIMIZE));
    // Maximized, and its frame grown (a manager may say so first).
    ASSERT_TRUE(WaitFor([&] { return Maximized(h) && PosOf(h).cx > 2 * here[2]; }, 10s, 10ms));
    SWP full = PosOf(h);
    WriteRestore(h, written);
    // Taken with the window's next positioning, which keeps it maximized.
    ASSERT_TRUE(WinSetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER));
    EXPECT_TRUE(Maximized(h));
    EXPECT_EQ(PosOf(h).cx, full.cx);
    ASSERT_TRUE(Unmaximize(h));
    EXPECT_TRUE(WaitFor([&] { return At(h, written); }, 10s, 10ms)) << Show(h);
}

// Written while it is maximized, then restored by pm at once.
TEST_P(RestoreWords, WrittenBeforeARestoreTheyAreWhereItGoes) {
    HWND h = StartLogo();
    ASSERT_NE(h, 0u);
    ASSERT_TRUE(PlaceAt(h, here)) << Show(h);
    ASSERT_TRUE(WinSetWindowPos(h, 0, 0, 0, 0, 0, SWP_MAXIMIZE));
    ASSERT_TRUE(WaitFor([&] { return Maximized(h); }, 10s, 10ms));
    WriteRestore(h, written);
    ASSERT_TRUE(WinSetWindowPos(h, 0, 0, 0, 0, 0, SWP_RESTORE));
    EXPECT_TRUE(WaitFor([&] { return !Maximized(h) && At(h, written); }, 10s, 10ms)) << Show(h);
}

INSTANTIATE_TEST_SUITE_P(Managers, RestoreWords, ::testing::ValuesIn(WindowManagers()),
                         WindowManagerName());
INSTANTIATE_TEST_SUITE_P(Managers, RestoreWordsUnderManager,
                         ::testing::ValuesIn(RealWindowManagers()), WindowManagerName());

} // namespace
} // namespace pmtest
