// A window saved maximized (through the Save Screen box) goes back, when
// it is un-maximized after the restore, to the restore rectangle of its
// entry: on a bare display, where pm keeps that rectangle, and under a
// window manager, which keeps its own and must be handed the saved one.
// Before the restore the window is normal elsewhere, or maximized from
// there; it is un-maximized by pm and, under a manager, by the manager as
// a pager asks it. An xlogo, which has no size steps, and an xterm, whose
// size a manager rounds down to its character cells.
#include "grouptest.h"

#include "wm.h"
#include "xpager.h"
#include "xwin.h"

#include <algorithm>
#include <tuple>

namespace grouptest {
namespace {

// The window manager ("" for none) and the X program.
using MaximizedCase = std::tuple<std::string, std::string>;

class MaximizedRestoreTest : public GroupTest, public ::testing::WithParamInterface<MaximizedCase> {
  protected:
    bool Maximized(HWND h) { return (WinQueryWindowULong(h, QWL_STYLE) & WS_MAXIMIZED) != 0; }
    // The program's size steps (WM_NORMAL_HINTS' resize increment), 1 by 1
    // when it has none.
    void ReadSteps(HWND frame) {
        HWND client = WinWindowFromID(frame, FID_CLIENT);
        std::string hints = XpropText(client ? client : frame, "WM_NORMAL_HINTS");
        size_t at = hints.find("resize increment: ");
        if (at != std::string::npos &&
            sscanf(hints.c_str() + at, "resize increment: %d by %d", &stepX, &stepY) != 2)
            stepX = stepY = 1;
    }
    // At rectangle r, where a manager may make the frame up to one step
    // smaller across and down (keeping its top left corner); exactly there
    // without steps.
    bool At(const SWP& p, const int16_t r[4]) const {
        return p.x == r[0] && p.y + p.cy == r[1] + r[3] && p.cx <= r[2] && p.cx > r[2] - stepX &&
               p.cy <= r[3] && p.cy > r[3] - stepY;
    }
    bool PlaceAt(HWND frame, const int16_t r[4]) {
        return WinSetWindowPos(frame, 0, r[0], r[1], r[2], r[3], SWP_MOVE | SWP_SIZE) &&
               WaitFor([&] { return At(PosOf(frame), r); }, 10s, 10ms);
    }
    static std::string Show(const SWP& p) {
        return std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.cx) + " " +
               std::to_string(p.cy);
    }
    int stepX = 1, stepY = 1;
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

// Back at the saved rectangle, within the program's size steps: xlogo has
// none, so it is back exactly; a manager rounds an xterm's size down to its
// character cells, so it may be up to one cell narrower and lower, with its
// top left corner in place. (Without a manager pm sizes it exactly.)
TEST_P(MaximizedRestoreTest, UnMaximizedAfterTheRestoreItGoesToTheSavedRestoreRectangle) {
    const std::string& manager = std::get<0>(GetParam());
    const std::string& program = std::get<1>(GetParam());
    WindowManager wm;
    ASSERT_TRUE(wm.Start(manager));
    bool managed = wm.Running();
    Process client;
    std::vector<std::string> argv = {program, "-title", "max one"};
    if (program == "xlogo")
        argv.insert(argv.end(), {"-geometry", "150x110+500+80"});
    ASSERT_NE(StartClient(client, argv, "max one"), 0u);
    HWND frame = FramedTop("max one", managed);
    ASSERT_NE(frame, 0u);
    ReadSteps(frame);
    ASSERT_TRUE(StartHost());

    // Saved maximized from the restore rectangle; before the restore the
    // window has another one (the manager's own once it maximizes it from
    // there).
    const int16_t saved[4] = {140, 120, 260, 180};
    const int16_t elsewhere[4] = {420, 300, 200, 150};
    ASSERT_TRUE(PlaceAt(frame, saved)) << Show(PosOf(frame));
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
                              [](const StoredEntry& e) { return e.text == "max one"; });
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
        ASSERT_TRUE(PlaceAt(frame, elsewhere)) << Show(PosOf(frame));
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

std::string MaximizedCaseName(const ::testing::TestParamInfo<MaximizedCase>& info) {
    const std::string& manager = std::get<0>(info.param);
    return (manager.empty() ? std::string("Bare") : manager) + "_" + std::get<1>(info.param);
}

INSTANTIATE_TEST_SUITE_P(Managers, MaximizedRestoreTest,
                         ::testing::Combine(::testing::ValuesIn(WindowManagers()),
                                            ::testing::Values("xlogo", "xterm")),
                         MaximizedCaseName);

} // namespace
} // namespace grouptest
