// Startup parameters carried out by the real program beside frames of
// another pm process: /P repeats the group of the run, and /V, /F and /B
// toggle for the run alone, whatever the saved preferences say; the
// cascades, the iconizing of all windows and the pause.
#include "grouptest.h"

#include "default_options.h"

#include <algorithm>

namespace grouptest {
namespace {

SWP Rect(int x, int y, int cx, int cy) {
    SWP s{};
    s.x = SHORT(x);
    s.y = SHORT(y);
    s.cx = SHORT(cx);
    s.cy = SHORT(cy);
    return s;
}

bool At(HWND h, const SWP& r) {
    SWP p = PosOf(h);
    return p.x == r.x && p.y == r.y && p.cx == r.cx && p.cy == r.cy;
}

std::string Show(HWND h) {
    SWP p = PosOf(h);
    return std::to_string(p.x) + "," + std::to_string(p.y) + " " + std::to_string(p.cx) + "x" +
           std::to_string(p.cy) + (WinIsWindowVisible(h) ? " visible" : " hidden");
}

class ParameterGroupTest : public GroupTest {
  protected:
    // The defaults with these repositioning flags, sound and verbose bits.
    bool WriteOptions(uint16_t reposFlags, bool sound, bool verbose) {
        if (!WriteDefaultOptions())
            return false;
        std::optional<Bytes> o = ProfileValue("ParlanOptions");
        if (!o || o->size() != 58)
            return false;
        (*o)[52] = uint8_t(reposFlags);
        (*o)[53] = uint8_t(reposFlags >> 8);
        if (sound)
            (*o)[2] |= 0x01;
        (*o)[54] = verbose ? 1 : 0;
        (*o)[55] = 0;
        return WriteValue("ParlanOptions", *o);
    }
    bool WriteGroup(int g, const std::vector<Bytes>& entries) {
        Bytes r = HeaderBytes(uint16_t(entries.size() * 3), -1);
        for (const Bytes& e : entries)
            r.insert(r.end(), e.begin(), e.end());
        return WriteValue("WndGroup" + std::to_string(g), r);
    }
    // The program's main window once the start-up run is over: shown out of
    // its parked place. (Before the dialog parks it, it stands hidden at its
    // own place.)
    HWND MainAfterRun() {
        HWND m = 0;
        WaitFor(
            [&] {
                m = FindTop("Parlanizer");
                return m && WinIsWindowVisible(m) && PosOf(m).x < 10000 && PosOf(m).cx > 0;
            },
            30s, 10ms);
        return m;
    }
    int Beeps() {
        std::vector<std::string> log = BeepLog();
        return int(std::count(log.begin(), log.end(), "beep 500 50"));
    }
    // A second instance hands args over to the running host and ends.
    bool HandOver(const std::string& args) {
        Process second;
        if (!StartProgramWith(second, {args}, false))
            return false;
        return second.Wait(20s) == 1;
    }
};

// /3/P repositions to group 3 twice: the hide-all between the two brings
// nothing down, the second restore shows the window again; a /P alone, or
// one after a group that failed, takes the group that is current.
TEST_F(ParameterGroupTest, PRepeatsTheGroupOfTheRunOnlyAfterItsSuccess) {
    HWND w = PeerFrame(peerA, "GrpA", 10, 10, 200, 100, "wander");
    ASSERT_NE(w, 0u);
    const SWP two = Rect(150, 160, 170, 120), three = Rect(420, 300, 180, 130);
    // Group 2 is the current one at start: the first saved.
    ASSERT_TRUE(WriteNames({{2, "two"}, {3, "three"}}));
    ASSERT_TRUE(WriteGroup(2, {EntryOf('W', 0x0C, 1, two, "wander", "GrpA")}));
    ASSERT_TRUE(WriteOptions(0, true, false));
    struct Case {
        const char* args;
        bool groupThree; // WndGroup3 holds its record
        const SWP* place;
        int beeps;
        bool noData; // /3 reports that its data is missing
    } cases[] = {
        {"/3/T/P", true, &three, 2, false},
        {"/P", true, &two, 1, false},
        {"/3/P", false, &two, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const bool written = c.groupThree
                                 ? WriteGroup(3, {EntryOf('W', 0x0C, 1, three, "wander", "GrpA")})
                                 : WriteValue("WndGroup3", Bytes());
        ASSERT_TRUE(written);
        ASSERT_TRUE(WinSetWindowPos(w, 0, 10, 10, 200, 100, SWP_MOVE | SWP_SIZE | SWP_SHOW));
        const int beepsBefore = Beeps();
        Process p;
        ASSERT_TRUE(StartProgramWith(p, {c.args}, false));
        if (c.noData) {
            EXPECT_EQ(TakeMessage(20, 30s),
                      "No data for Window Group #3\nwas found in OS2.INI file.\nTry resaving.");
        }
        HWND m = MainAfterRun();
        ASSERT_NE(m, 0u);
        // The place alone may be the one of a first restore, before the
        // hide all and the second restore that beeps again.
        EXPECT_TRUE(WaitFor(
            [&] {
                return At(w, *c.place) && WinIsWindowVisible(w) && Beeps() - beepsBefore >= c.beeps;
            },
            10s, 10ms))
            << Show(w);
        WinPostMsg(m, WM_COMMAND, MPFROMSHORT(DID_CANCEL), 0);
        EXPECT_EQ(p.Wait(20s), 1);
        // Counted once the program has ended: the window may be in place
        // before the run's last restore has beeped.
        EXPECT_EQ(Beeps() - beepsBefore, c.beeps);
    }
}

// /V turns the reports of windows not found on, whatever the preference;
// /V/V turns them off; without /V the preference holds. Handed to the
// running instance, the run after it starts from the preference again.
class VerboseToggleTest : public ParameterGroupTest, public ::testing::WithParamInterface<bool> {};

TEST_P(VerboseToggleTest, ForTheRunAlone) {
    const bool saved = GetParam();
    ASSERT_TRUE(WriteNames({{3, ""}}));
    ASSERT_TRUE(WriteGroup(3, {EntryOf('W', 0x0C, 1, Rect(300, 300, 150, 100), "gone", "GrpQ")}));
    ASSERT_TRUE(WriteOptions(0, false, saved));
    ASSERT_TRUE(StartHost(false));
    struct Case {
        const char* args;
        bool reported;
    } cases[] = {{"/3", saved}, {"/V/3", true}, {"/V/V/3", false}, {"/3", saved}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        ASSERT_TRUE(HandOver(c.args));
        if (c.reported) {
            EXPECT_EQ(TakeMessage(15), "Parlan could not find a 1st instance of a window with "
                                       "the title text displayed below!\n\ngone");
        } else {
            Sync();
            EXPECT_EQ(FindTop("Parlan - Error #15"), 0u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SavedVerbose, VerboseToggleTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return std::string(p.param ? "On" : "Off");
                         });

// /F keeps the focus with the window active when the run began, /F/F does
// not, /B leaves that window where it is; the saved preferences for the two
// are not used by the run.
class FocusToggleTest : public ParameterGroupTest,
                        public ::testing::WithParamInterface<uint16_t> {};

TEST_P(FocusToggleTest, ForTheRunAlone) {
    ASSERT_TRUE(WriteNames({{3, ""}}));
    const SWP firstAt = Rect(100, 400, 170, 120), activeAt = Rect(400, 300, 160, 110);
    HWND first = PeerFrame(peerA, "GrpA", 10, 10, 200, 100, "first");
    HWND active = PeerFrame(peerA, "GrpA", 30, 30, 200, 100, "active");
    ASSERT_NE(first, 0u);
    ASSERT_NE(active, 0u);
    ASSERT_TRUE(WriteGroup(3, {EntryOf('W', 0x0C, 1, firstAt, "first", "GrpA"),
                               EntryOf('W', 0x0C, 1, activeAt, "active", "GrpA")}));
    ASSERT_TRUE(WriteOptions(GetParam(), false, false));
    ASSERT_TRUE(StartHost(false));
    struct Case {
        const char* args;
        bool activeMoves;
        bool activeStaysActive;
    } cases[] = {
        {"/3", true, false},    {"/F/3", true, true},    {"/F/F/3", true, false},
        {"/B/3", false, false}, {"/B/F/3", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        ASSERT_TRUE(WinSetWindowPos(first, 0, 10, 10, 200, 100, SWP_MOVE | SWP_SIZE));
        ASSERT_TRUE(WinSetWindowPos(active, 0, 30, 30, 200, 100, SWP_MOVE | SWP_SIZE));
        ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, active));
        ASSERT_TRUE(
            WaitFor([&] { return WinQueryActiveWindow(HWND_DESKTOP, FALSE) == active; }, 10s, 5ms));
        ASSERT_TRUE(HandOver(c.args));
        ASSERT_TRUE(WaitFor([&] { return At(first, firstAt); }, 10s, 10ms)) << Show(first);
        Sync();
        const SWP activeNow = c.activeMoves ? activeAt : Rect(30, 30, 200, 100);
        EXPECT_TRUE(At(active, activeNow)) << Show(active);
        HWND expected = c.activeStaysActive ? active : first;
        EXPECT_TRUE(WaitFor([&] { return WinQueryActiveWindow(HWND_DESKTOP, FALSE) == expected; },
                            10s, 5ms))
            << TextOf(WinQueryActiveWindow(HWND_DESKTOP, FALSE));
        if (c.activeStaysActive) {
            EXPECT_EQ(Stacking({first, active, main_}).front(), active);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SavedFlags, FocusToggleTest,
                         ::testing::Values(uint16_t(0), uint16_t(0x01), uint16_t(0x03)),
                         [](const ::testing::TestParamInfo<uint16_t>& p) {
                             return std::string(p.param == 0      ? "None"
                                                : p.param == 0x01 ? "KeepFocus"
                                                                  : "KeepFocusAndBypass");
                         });

// /W iconizes and /U un-iconizes every frame but the program's own; /R
// and /L cascade them to the right and to the left, the topmost one last;
// /D waits a second before the next letter.
TEST_F(ParameterGroupTest, CascadesIconizingAndThePause) {
    HWND lower = PeerFrame(peerA, "GrpA", 10, 10, 200, 100, "lower");
    HWND upper = PeerFrame(peerA, "GrpA", 300, 300, 200, 100, "upper");
    ASSERT_NE(lower, 0u);
    ASSERT_NE(upper, 0u);
    ASSERT_TRUE(WinSetWindowPos(upper, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER));
    ASSERT_TRUE(StartHost());
    auto minimized = [](HWND h) { return (WinQueryWindowULong(h, QWL_STYLE) & WS_MINIMIZED) != 0; };

    ASSERT_TRUE(HandOver("/W"));
    EXPECT_TRUE(WaitFor([&] { return minimized(lower) && minimized(upper); }, 10s, 10ms));
    Sync();
    EXPECT_FALSE(minimized(main_));
    ASSERT_TRUE(HandOver("/U"));
    EXPECT_TRUE(WaitFor([&] { return !minimized(lower) && !minimized(upper); }, 10s, 10ms));

    struct Case {
        const char* args;
        bool toTheRight;
    } cases[] = {{"/R", true}, {"/L", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        ASSERT_TRUE(WinSetWindowPos(lower, 0, 10, 10, 200, 100, SWP_MOVE | SWP_SIZE));
        ASSERT_TRUE(
            WinSetWindowPos(upper, HWND_TOP, 300, 300, 200, 100, SWP_MOVE | SWP_SIZE | SWP_ZORDER));
        ASSERT_TRUE(HandOver(c.args));
        Sync();
        SWP l = PosOf(lower), u = PosOf(upper);
        // One step apart, of one size, the upper one lower on the screen.
        EXPECT_EQ(l.cx, u.cx);
        EXPECT_EQ(l.cy, u.cy);
        EXPECT_GT(l.cx, 200);
        EXPECT_LT(u.y, l.y);
        EXPECT_EQ(u.x > l.x, c.toTheRight) << l.x << " " << u.x;
        EXPECT_EQ(l.y - u.y, std::abs(u.x - l.x));
    }

    const auto before = std::chrono::steady_clock::now();
    ASSERT_TRUE(HandOver("/D/T"));
    ASSERT_TRUE(WaitFor([&] { return !WinIsWindowVisible(lower) && !WinIsWindowVisible(upper); },
                        10s, 5ms));
    EXPECT_GE(std::chrono::steady_clock::now() - before, 1000ms);
    EXPECT_TRUE(WinIsWindowVisible(main_));
}

} // namespace
} // namespace grouptest
