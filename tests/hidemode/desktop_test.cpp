// DeroDize on the desktop: every window hidden in one go and back as it
// was, the black-out, the task list, the pointer, the refusals, the
// DeroDize program, the full-screen rule and the recovery after a kill.
#include "hidemode/hidemode.h"
#include "hidemode_fixture.h"

#include <csignal>
#include <fstream>

namespace hidemodetest {

namespace {

constexpr LONG kBlue = 0x336699;

// How DeroDize NOW is asked for.
enum class Ask { Command, HotKey, Menu };

struct NowCase {
    const char* name;
    Ask ask;
    const char* end; // the xdotool input that ends it
};

class HideModeNow : public HideModeTest, public ::testing::WithParamInterface<NowCase> {};

} // namespace

// Every top-level window, foreign clients and another process's frames,
// hides; the one hidden before stays hidden, the one that vanished is
// dropped, the background is black meanwhile, and the pointer comes back.
TEST_P(HideModeNow, HidesEveryWindowAndPutsThemBack) {
    const NowCase& c = GetParam();
    options.hideModeFlags = HM_BLACKOUT;
    SetBackground(kBlue);
    ASSERT_TRUE(WriteProfile());
    ASSERT_TRUE(StartHost());
    Process logo, hiddenLogo, goneLogo;
    HWND shown = StartClient(logo, {"xlogo", "-title", "Shown Logo"}, "Shown Logo");
    HWND hidden = StartClient(hiddenLogo, {"xlogo", "-title", "Hidden Logo"}, "Hidden Logo");
    HWND gone = StartClient(goneLogo, {"xlogo", "-title", "Gone Logo"}, "Gone Logo");
    ASSERT_TRUE(shown && hidden && gone);
    HWND peer1 = 0, peer2 = 0;
    ASSERT_TRUE(StartPeerFrames(peer1, peer2));
    ASSERT_TRUE(WaitAllVisible({peer1, peer2}));
    WinSetWindowPos(hidden, 0, 0, 0, 0, 0, SWP_HIDE);
    ASSERT_TRUE(WaitVisible(hidden, false));
    ASSERT_TRUE(Xdo({"mousemove", "300", "200"}));
    POINTL before = Pointer();

    switch (c.ask) {
    case Ask::Command: Command(38); break;
    case Ask::HotKey: ASSERT_TRUE(Xdo({"key", "ctrl+shift+n"})); break;
    case Ask::Menu:
        // The Goodies drop-down of the main window's action bar, by keys.
        WinSetActiveWindow(HWND_DESKTOP, main_);
        ASSERT_TRUE(WaitFor([&] {
            HWND f = HWND(XInputFocus());
            return f == main_ || WinIsChild(f, main_);
        }));
        ASSERT_TRUE(Xdo({"key", "F10"}));
        ASSERT_TRUE(
            WaitFor([&] { return HWND(XInputFocus()) == WinWindowFromID(main_, FID_MENU); }));
        ASSERT_TRUE(Xdo({"key", "g"}));
        ASSERT_TRUE(Xdo({"key", "n"}));
        break;
    }
    std::vector<HWND> all = {main_, shown, gone, peer1, peer2};
    ASSERT_TRUE(WaitAllHidden(all)) << c.name;
    EXPECT_TRUE(WaitFor([&] { return VisibleTops().empty(); }));
    EXPECT_TRUE(WaitFor([&] { return Background() == 0; }));

    goneLogo.Kill();
    ASSERT_TRUE(WaitFor([&] { return !WinIsWindow(hab, gone); }));

    std::vector<std::string> end = {c.end};
    if (std::string(c.end) == "click")
        end = {"click", "1"};
    else
        end = {"key", c.end};
    ASSERT_TRUE(Xdo(end));
    ASSERT_TRUE(WaitAllVisible({main_, shown, peer1, peer2}));
    EXPECT_FALSE(WinIsWindowVisible(hidden));
    EXPECT_TRUE(WaitFor([&] { return Background() == kBlue; }));
    EXPECT_TRUE(WaitFor([&] {
        POINTL p = Pointer();
        return p.x == before.x && p.y == before.y;
    }));
}

INSTANTIATE_TEST_SUITE_P(Asked, HideModeNow,
                         ::testing::Values(NowCase{"Command", Ask::Command, "a"},
                                           NowCase{"HotKey", Ask::HotKey, "click"},
                                           NowCase{"Menu", Ask::Menu, "Return"}),
                         [](const ::testing::TestParamInfo<NowCase>& p) {
                             return std::string(p.param.name);
                         });

// A background that is black already is left alone and not restored.
TEST_F(HideModeTest, ABlackBackgroundIsLeftAlone) {
    options.hideModeFlags = HM_BLACKOUT | HM_NO_BOUNCE;
    SetBackground(0);
    ASSERT_TRUE(WriteProfile());
    ASSERT_TRUE(StartHost());
    Command(38);
    ASSERT_TRUE(WaitVisible(main_, false));
    SetBackground(0x112233); // changed by someone else meanwhile
    ASSERT_TRUE(Xdo({"key", "a"}));
    ASSERT_TRUE(WaitVisible(main_, true));
    EXPECT_EQ(Background(), 0x112233);
}

// The shell's task list is hidden while DeroDize lasts, hidden again when
// it comes up meanwhile, and gets its state back.
TEST_F(HideModeTest, TheTaskListIsHiddenAndComesBack) {
    ASSERT_TRUE(WriteProfile());
    Process shell;
    ASSERT_TRUE(shell.Start({BinPath("pmshell")}, Process::Options{}));
    HWND taskList = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            taskList = FindTop("Task List");
            return taskList != 0;
        },
        20s, 10ms));
    WinSetWindowPos(taskList, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER);
    ASSERT_TRUE(WaitVisible(taskList, true));
    ASSERT_TRUE(StartHost());

    Command(38);
    ASSERT_TRUE(WaitAllHidden({main_, taskList}));
    WinSetWindowPos(taskList, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER);
    ASSERT_TRUE(WaitVisible(taskList, true));
    EXPECT_TRUE(WaitVisible(taskList, false));
    ASSERT_TRUE(Xdo({"key", "a"}));
    EXPECT_TRUE(WaitAllVisible({main_, taskList}));
    EXPECT_FALSE(WinQueryWindowULong(taskList, QWL_STYLE) & WS_MINIMIZED);
}

// The pointer bounces off the edges, beeping at 700 Hz (sides) and 900 Hz
// (top and bottom) with the bounce sound on.
TEST_F(HideModeTest, ThePointerBouncesAndBeepsAtTheWalls) {
    options.soundFlags = SND_BOUNCE;
    ASSERT_TRUE(WriteProfile());
    ASSERT_TRUE(StartHost());
    // Near the top left corner: both walls come at once.
    ASSERT_TRUE(Xdo({"mousemove", "20", "20"}));
    POINTL before = Pointer();
    Command(38);
    ASSERT_TRUE(WaitVisible(main_, false));
    POINTL a = Pointer();
    ASSERT_TRUE(WaitFor(
        [&] {
            POINTL b = Pointer();
            return b.x != a.x && b.y != a.y;
        },
        10s));
    EXPECT_TRUE(WaitFor(
        [&] {
            return !BeepsStartingWith("beep 700 30").empty() &&
                   !BeepsStartingWith("beep 900 30").empty();
        },
        20s, 20ms));
    ASSERT_TRUE(Xdo({"key", "a"}));
    ASSERT_TRUE(WaitVisible(main_, true));
    EXPECT_TRUE(WaitFor([&] {
        POINTL p = Pointer();
        return p.x == before.x && p.y == before.y;
    }));
}

// The first step goes one pixel right and up from the middle of the
// screen, then the pointer keeps that pace: about ten pixels a tick.
TEST_F(HideModeTest, TheFirstStepsKeepTheirDirection) {
    ASSERT_TRUE(WriteProfile());
    ASSERT_TRUE(StartHost());
    ASSERT_TRUE(Xdo({"mousemove", "400", "300"}));
    POINTL start = Pointer();
    Command(38);
    ASSERT_TRUE(WaitVisible(main_, false));
    ASSERT_TRUE(WaitFor([&] {
        POINTL p = Pointer();
        return p.x > start.x + 20;
    }));
    POINTL p = Pointer();
    EXPECT_EQ(p.x - start.x, p.y - start.y); // one pixel right and one up a step
    ASSERT_TRUE(Xdo({"key", "a"}));
    ASSERT_TRUE(WaitVisible(main_, true));
}

// Without bouncing the pointer stays where it is and DeroDize still ends.
TEST_F(HideModeTest, WithoutBouncingThePointerStaysPut) {
    options.hideModeFlags = HM_NO_BOUNCE;
    ASSERT_TRUE(WriteProfile());
    ASSERT_TRUE(StartHost());
    ASSERT_TRUE(Xdo({"mousemove", "400", "300"}));
    POINTL start = Pointer();
    Command(38);
    ASSERT_TRUE(WaitVisible(main_, false));
    EXPECT_TRUE(Stays(
        [&] {
            POINTL p = Pointer();
            return p.x == start.x && p.y == start.y;
        },
        1500ms));
    ASSERT_TRUE(Xdo({"click", "1"}));
    ASSERT_TRUE(WaitVisible(main_, true));
}

// A mouse button held down refuses DeroDize NOW; once it is up the next
// request blanks.
TEST_F(HideModeTest, AHeldButtonRefusesIt) {
    options.hideModeFlags = HM_NO_BOUNCE;
    ASSERT_TRUE(WriteProfile());
    ASSERT_TRUE(StartHost());
    ASSERT_TRUE(Xdo({"mousemove", "5", "5"}));
    ASSERT_TRUE(Xdo({"mousedown", "3"}));
    Command(38);
    EXPECT_TRUE(Stays([&] { return WinIsWindowVisible(main_) != 0; }, 2s));
    ASSERT_TRUE(Xdo({"mouseup", "3"}));
    Command(38);
    ASSERT_TRUE(WaitVisible(main_, false));
    ASSERT_TRUE(Xdo({"key", "a"}));
    ASSERT_TRUE(WaitVisible(main_, true));
}

// The program of HideModeProgPath starts with DeroDize and, with
// HM_KILL_PROGRAM, ends with it.
TEST_F(HideModeTest, TheDeroDizeProgramRunsWhileItLasts) {
    options.hideModeFlags = HM_NO_BOUNCE | HM_KILL_PROGRAM;
    std::string mark = TempDir() + "/started";
    std::string script = WriteFile("show.sh",
                                   "#!/bin/sh\necho $$ > \"$1.tmp\"\nmv \"$1.tmp\" \"$1\"\n"
                                   "exec sleep 120\n",
                                   0755);
    ASSERT_TRUE(WriteProfile(script + " " + mark));
    ASSERT_TRUE(StartHost());
    Command(38);
    ASSERT_TRUE(WaitVisible(main_, false));
    pid_t pid = 0;
    ASSERT_TRUE(WaitFor([&] {
        std::ifstream in(mark);
        return bool(in >> pid) && pid > 0;
    }));
    EXPECT_EQ(kill(pid, 0), 0);
    ASSERT_TRUE(Xdo({"key", "a"}));
    ASSERT_TRUE(WaitVisible(main_, true));
    EXPECT_TRUE(WaitFor([&] { return kill(pid, 0) != 0; }));
}

// A program that cannot start sounds two alarms; DeroDize goes on.
TEST_F(HideModeTest, AProgramThatCannotStartOnlyAlarms) {
    options.hideModeFlags = HM_NO_BOUNCE | HM_KILL_PROGRAM;
    ASSERT_TRUE(WriteProfile(TempDir() + "/no-such-program"));
    ASSERT_TRUE(StartHost());
    Command(38);
    ASSERT_TRUE(WaitVisible(main_, false));
    EXPECT_TRUE(WaitFor([&] { return BeepsStartingWith("alarm").size() == 2; }));
    ASSERT_TRUE(Xdo({"key", "a"}));
    ASSERT_TRUE(WaitVisible(main_, true));
}

// Killed while the windows are hidden and the background is black: the
// next start shows them again and puts the colour back.
TEST_F(HideModeTest, AKillDuringItIsRepairedByTheNextStart) {
    options.hideModeFlags = HM_BLACKOUT | HM_NO_BOUNCE;
    SetBackground(kBlue);
    ASSERT_TRUE(WriteProfile());
    ASSERT_TRUE(StartHost());
    Process logo, hiddenLogo;
    HWND shown = StartClient(logo, {"xlogo", "-title", "Shown Logo"}, "Shown Logo");
    HWND hidden = StartClient(hiddenLogo, {"xlogo", "-title", "Hidden Logo"}, "Hidden Logo");
    ASSERT_TRUE(shown && hidden);
    WinSetWindowPos(hidden, 0, 0, 0, 0, 0, SWP_HIDE);
    ASSERT_TRUE(WaitVisible(hidden, false));
    Command(38);
    ASSERT_TRUE(WaitAllHidden({main_, shown}));
    ASSERT_TRUE(WaitFor([&] { return Background() == 0; }));
    KillHost();
    EXPECT_FALSE(WinIsWindowVisible(shown));
    EXPECT_EQ(Background(), 0);

    ASSERT_TRUE(StartHost());
    EXPECT_TRUE(WaitVisible(shown, true));
    EXPECT_EQ(Background(), kBlue);
    EXPECT_FALSE(WinIsWindowVisible(hidden));
    USHORT cb = 0;
    EXPECT_FALSE(WinQueryProfileSize(0, (PSZ)OPTIONS_APP, (PSZ)HIDEMODE_RECORD_KEY, &cb));
}

// A damaged record is dropped without harm.
TEST_F(HideModeTest, ADamagedRecordIsDropped) {
    SetBackground(0);
    ASSERT_TRUE(WriteProfile());
    Process logo;
    HWND h = StartClient(logo, {"xlogo", "-title", "Hidden Logo"}, "Hidden Logo");
    ASSERT_TRUE(h);
    WinSetWindowPos(h, 0, 0, 0, 0, 0, SWP_HIDE);
    ASSERT_TRUE(WaitVisible(h, false));
    // The right magic, a count that the length does not hold.
    UCHAR record[22] = {0x44, 0x52, 0x5A, 0x31, 0x99, 0x66, 0x33, 0, 0, 0, 0, 0, 0, 0, 9, 0};
    memcpy(record + 16, &h, 4);
    ASSERT_TRUE(
        WinWriteProfileData(0, (PSZ)OPTIONS_APP, (PSZ)HIDEMODE_RECORD_KEY, record, sizeof record));
    ASSERT_TRUE(StartHost());
    EXPECT_FALSE(WinIsWindowVisible(h));
    EXPECT_EQ(Background(), 0); // the record's colour is not taken
    USHORT cb = 0;
    EXPECT_FALSE(WinQueryProfileSize(0, (PSZ)OPTIONS_APP, (PSZ)HIDEMODE_RECORD_KEY, &cb));
}

// The active window fills the screen: a window at the screen's size
// without a frame, or one that says it is in the full-screen state.
TEST_F(HideModeTest, AFullScreenWindowIsSeen) {
    LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    LONG cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    Process small, full;
    HWND s =
        StartClient(small, {"xlogo", "-title", "Small", "-geometry", "200x200+10+10"}, "Small");
    ASSERT_TRUE(s);
    ASSERT_TRUE(Xdo({"windowfocus", "--sync", std::to_string(s)}));
    EXPECT_FALSE(PmQueryFullScreenActive());
    // The full-screen state on the small window counts as well.
    ASSERT_EQ(RunCommand({"xprop", "-id", std::to_string(s), "-f", "_NET_WM_STATE", "32a", "-set",
                          "_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN"}),
              0);
    EXPECT_TRUE(WaitFor([&] { return PmQueryFullScreenActive() != 0; }));
    std::string geometry = std::to_string(cx) + "x" + std::to_string(cy) + "+0+0";
    HWND f = StartClient(full, {"xlogo", "-title", "Full", "-geometry", geometry}, "Full");
    ASSERT_TRUE(f);
    ASSERT_TRUE(Xdo({"windowfocus", "--sync", std::to_string(f)}));
    EXPECT_TRUE(PmQueryFullScreenActive());
    // A property of the wrong type is no state.
    ASSERT_EQ(RunCommand({"xprop", "-id", std::to_string(s), "-f", "_NET_WM_STATE", "32c", "-set",
                          "_NET_WM_STATE", "1"}),
              0);
    ASSERT_TRUE(Xdo({"windowfocus", "--sync", std::to_string(s)}));
    EXPECT_TRUE(WaitFor([&] { return PmQueryFullScreenActive() == 0; }));
}

// With HM_NO_AUTO_FULLSCREEN a full-screen window in front keeps Auto
// DeroDize away (no start beeps, nothing hidden past the idle minute);
// DeroDize NOW still blanks.
TEST_F(HideModeTest, AutoSkipsAFullScreenWindowButNowBlanks) {
    options.hideModeMinutes = 1;
    options.soundFlags = SND_BEEP;
    options.hideModeFlags = HM_NO_AUTO_FULLSCREEN | HM_NO_BOUNCE;
    ASSERT_TRUE(WriteProfile());
    LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    LONG cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    ASSERT_TRUE(StartHost());
    Process full;
    std::string geometry = std::to_string(cx) + "x" + std::to_string(cy) + "+0+0";
    HWND f = StartClient(full, {"xlogo", "-title", "Full", "-geometry", geometry}, "Full");
    ASSERT_TRUE(f);
    ASSERT_TRUE(Xdo({"windowfocus", "--sync", std::to_string(f)}));
    EXPECT_TRUE(Stays([&] { return WinIsWindowVisible(f) && BeepLog().empty(); }, 75s));
    Command(38);
    ASSERT_TRUE(WaitAllHidden({f, main_}));
    ASSERT_TRUE(Xdo({"key", "a"}));
    ASSERT_TRUE(WaitAllVisible({f, main_}));
}

} // namespace hidemodetest
