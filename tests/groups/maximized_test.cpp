// A window saved maximized (through the Save Screen box) goes back, when
// it is un-maximized after the restore, to the restore rectangle of its
// entry: on a bare display, where pm keeps that rectangle, and under a
// window manager, which keeps its own and must be handed the saved one.
// Before the restore the window is normal elsewhere, or maximized from
// there; it is un-maximized by pm and, under a manager, by the manager as
// a pager asks it.
#include "grouptest.h"

#include "wm.h"
#include "xpager.h"

#include <algorithm>

namespace grouptest {
namespace {

class MaximizedRestoreTest : public GroupTest, public ::testing::WithParamInterface<std::string> {
  protected:
    bool Maximized(HWND h) { return (WinQueryWindowULong(h, QWL_STYLE) & WS_MAXIMIZED) != 0; }
    static bool At(const SWP& p, const int16_t r[4]) {
        return p.x == r[0] && p.y == r[1] && p.cx == r[2] && p.cy == r[3];
    }
    static std::string Show(const SWP& p) {
        return std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.cx) + " " +
               std::to_string(p.cy);
    }
    // Maximized or un-maximized by the manager (as a pager asks it), or by
    // pm on a bare display; false when it did not come to that.
    bool SetMaximized(HWND frame, bool on, bool byManager) {
        if (byManager) {
            if (!AskManagerMaximized(uint32_t(WinWindowFromID(frame, FID_CLIENT)), on))
                return false;
        } else if (!WinSetWindowPos(frame, 0, 0, 0, 0, 0, on ? SWP_MAXIMIZE : SWP_RESTORE)) {
            return false;
        }
        return WaitFor([&] { return Maximized(frame) == on; }, 10s, 10ms);
    }
};

// xlogo has no size steps: under a manager too the frame comes back to the
// saved rectangle exactly (a terminal would be up to one character cell
// smaller, as the manager rounds its size down to the steps).
TEST_P(MaximizedRestoreTest, UnMaximizedAfterTheRestoreItGoesToTheSavedRestoreRectangle) {
    WindowManager wm;
    ASSERT_TRUE(wm.Start(GetParam()));
    bool managed = wm.Running();
    Process logo;
    HWND frame = StartClient(logo, {"xlogo", "-title", "max logo", "-geometry", "150x110+500+80"},
                             "max logo");
    ASSERT_NE(frame, 0u);
    ASSERT_TRUE(StartHost());

    // Saved maximized from the restore rectangle; before the restore the
    // window has another one (the manager's own once it maximizes it from
    // there).
    const int16_t saved[4] = {140, 120, 260, 180};
    const int16_t elsewhere[4] = {420, 300, 200, 150};
    ASSERT_TRUE(
        WinSetWindowPos(frame, 0, saved[0], saved[1], saved[2], saved[3], SWP_MOVE | SWP_SIZE));
    ASSERT_TRUE(WaitFor([&] { return At(PosOf(frame), saved); }, 10s, 10ms)) << Show(PosOf(frame));
    ASSERT_TRUE(SetMaximized(frame, true, false));
    HWND box = OpenSaveBox();
    ASSERT_NE(box, 0u);
    ASSERT_TRUE(SaveWithBox(box, 3, "max"));
    ASSERT_TRUE(CloseSaveBox(box));
    std::optional<Bytes> bytes = ProfileValue("WndGroup3");
    ASSERT_TRUE(bytes);
    std::optional<StoredGroup> g = ParseGroup(*bytes);
    ASSERT_TRUE(g);
    auto entry = std::find_if(g->entries.begin(), g->entries.end(),
                              [](const StoredEntry& e) { return e.text == "max logo"; });
    ASSERT_NE(entry, g->entries.end());
    EXPECT_EQ(entry->state, 0x02 | 0x08);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(entry->restore[i], saved[i]);

    struct Case {
        const char* what;
        bool maximizedBefore; // maximized from the other rectangle before the restore
        bool unmaximizeByManager;
    } cases[] = {
        {"normal elsewhere, un-maximized by pm", false, false},
        {"maximized from elsewhere, un-maximized by pm", true, false},
        {"normal elsewhere, un-maximized by the manager", false, true},
        {"maximized from elsewhere, un-maximized by the manager", true, true},
    };
    for (const Case& c : cases) {
        if (c.unmaximizeByManager && !managed)
            continue;
        SCOPED_TRACE(c.what);
        // Back where it was maximized from, its frame done with.
        if (Maximized(frame)) {
            ASSERT_TRUE(SetMaximized(frame, false, managed));
        }
        ASSERT_TRUE(WaitFor([&] { return At(PosOf(frame), saved); }, 10s, 10ms))
            << Show(PosOf(frame));
        ASSERT_TRUE(WinSetWindowPos(frame, 0, elsewhere[0], elsewhere[1], elsewhere[2],
                                    elsewhere[3], SWP_MOVE | SWP_SIZE));
        ASSERT_TRUE(WaitFor([&] { return At(PosOf(frame), elsewhere); }, 10s, 10ms))
            << Show(PosOf(frame));
        if (c.maximizedBefore) {
            ASSERT_TRUE(SetMaximized(frame, true, managed));
        }

        Command(USHORT(53 + 3));
        Sync();
        ASSERT_TRUE(WaitFor([&] { return Maximized(frame); }, 10s, 10ms));

        ASSERT_TRUE(SetMaximized(frame, false, c.unmaximizeByManager));
        EXPECT_TRUE(WaitFor([&] { return At(PosOf(frame), saved); }, 10s, 10ms))
            << "back at " << Show(PosOf(frame)) << ", saved "
            << Show(SWP{0, saved[3], saved[2], saved[1], saved[0], 0, 0});
    }
}

INSTANTIATE_TEST_SUITE_P(Managers, MaximizedRestoreTest, ::testing::ValuesIn(WindowManagers()),
                         WindowManagerName());

} // namespace
} // namespace grouptest
