// PmWatchPointerWindow, which the explore box asks at every look: over a
// still desktop it answers 0, and every change that a description of the
// watched window builds on shows in the answer of the very next call when
// the change was made before it (the answer comes on the connection that
// carries the events).
#include "tools_fixture.h"

#include <functional>

namespace mainwintest {
namespace {

class WatchTest : public ToolsTest {
  protected:
    // Calls until the desktop is quiet (events of the start may still come).
    bool Quiet(HWND watched) {
        return WaitFor(
            [&] {
                POINTL pt;
                return (PmWatchPointerWindow(watched, &pt) & ~ULONG(PWC_TEXT)) == 0;
            },
            5s, 10ms);
    }
    ULONG Watch(HWND watched) {
        POINTL pt;
        return PmWatchPointerWindow(watched, &pt);
    }
};

TEST_F(WatchTest, AnswersEveryChangeOfTheWatchedWindowAtTheNextCall) {
    ASSERT_TRUE(StartTargets());
    HWND push = t_[kPush], frame = t_[kFrame];
    ASSERT_TRUE(PointAt(push));
    ASSERT_TRUE(WaitFor([&] { return WindowAtCentre(push) == push; }, 5s));

    // A new window is watched from the first call, which says so; the
    // pointer is where pm says it is.
    POINTL pt{};
    EXPECT_TRUE(PmWatchPointerWindow(push, &pt) & PWC_WINDOW);
    POINTL want{};
    ASSERT_TRUE(WinQueryPointerPos(HWND_DESKTOP, &want));
    EXPECT_EQ(pt.x, want.x);
    EXPECT_EQ(pt.y, want.y);
    ASSERT_TRUE(Quiet(push));
    EXPECT_EQ(Watch(push), 0u);

    // Each change is made through the other process, which has made it at
    // the server before the call returns.
    const SWP p = At(push);
    struct Change {
        const char* what;
        std::function<void()> make;
    } changes[] = {
        {"its text", [&] { WinSetWindowText(push, "Pushed"); }},
        {"its size", [&] { WinSetWindowPos(push, 0, 0, 0, p.cx + 4, p.cy, SWP_SIZE); }},
        {"its style", [&] { WinEnableWindow(push, FALSE); }},
        {"a sibling above it",
         [&] { WinSetWindowPos(t_[kCheck], HWND_TOP, 0, 0, 0, 0, SWP_ZORDER); }},
        {"its frame's place",
         [&] { WinSetWindowPos(frame, 0, At(frame).x + 5, At(frame).y, 0, 0, SWP_MOVE); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.make();
        EXPECT_TRUE(Watch(push) & PWC_WINDOW);
        EXPECT_TRUE(Quiet(push));
    }

    // The pointer moves.
    ASSERT_TRUE(PointAt(push, 2, 0));
    EXPECT_TRUE(WaitFor([&] { return (Watch(push) & PWC_POINTER) != 0; }, 5s, 10ms));
    EXPECT_TRUE(Quiet(push));

    // An entry field keeps its text to itself: it is to be asked each time.
    EXPECT_TRUE(Watch(t_[kEntry]) & PWC_WINDOW);
    EXPECT_TRUE(Watch(t_[kEntry]) & PWC_TEXT);
    EXPECT_FALSE(Watch(push) & PWC_TEXT);

    // The window goes with its process.
    ASSERT_TRUE(Quiet(push));
    targets_.Kill();
    EXPECT_TRUE(WaitFor([&] { return (Watch(push) & PWC_WINDOW) != 0; }, 5s, 10ms));
    EXPECT_FALSE(WinIsWindow(hab, push));
}

TEST_F(WatchTest, WithoutAPointAnswersEverything) {
    EXPECT_EQ(PmWatchPointerWindow(HWND_DESKTOP, nullptr), ULONG(PWC_POINTER | PWC_WINDOW));
}

} // namespace
} // namespace mainwintest
