// The program's start-up, its one instance with the hand-off of startup
// parameters, the checks of the hook library and the shutdown, each run as
// real processes on the test's X server.
#include "default_options.h"
#include "pm/pm.h"
#include "pmtest.h"
#include "queuetest.h"

#include <cstdio>
#include <fstream>
#include <sstream>

using namespace pmtest;

namespace {

// The X input focus lies in the top-level window top (a box is named
// before it is shown and given the focus).
bool FocusIn(unsigned long top) {
    HWND h = HWND(XInputFocus());
    for (int depth = 0; h && h != HWND_DESKTOP && depth < 64; ++depth) {
        if (h == top)
            return true;
        h = WinQueryWindow(h, QW_PARENT, FALSE);
    }
    return false;
}

std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream f(path);
    for (std::string l; std::getline(f, l);)
        out.push_back(l);
    return out;
}

class StartupTest : public PmQueueTest {
  protected:
    void SetUp() override {
        PmQueueTest::SetUp();
        hookLog = TempDir() + "/hook.log";
        userLog = TempDir() + "/user.log";
        ASSERT_TRUE(WriteDefaultOptions());
    }
    void TearDown() override { PmQueueTest::TearDown(); }

    // A run of the program with LIBPATH as given; its output is read line
    // by line.
    struct Run {
        Process p;
        std::vector<std::string> seen;
        // Waits for a line that starts with prefix; the whole line, or ""
        // after the bound.
        std::string Await(const std::string& prefix, std::chrono::milliseconds bound = 15s) {
            for (const std::string& l : seen)
                if (l.rfind(prefix, 0) == 0)
                    return l;
            auto end = std::chrono::steady_clock::now() + bound;
            std::string line;
            while (std::chrono::steady_clock::now() < end) {
                if (!p.ReadLine(line, 500ms))
                    continue;
                seen.push_back(line);
                if (line.rfind(prefix, 0) == 0)
                    return line;
            }
            return {};
        }
        bool Saw(const std::string& prefix) const {
            for (const std::string& l : seen)
                if (l.rfind(prefix, 0) == 0)
                    return true;
            return false;
        }
    };

    bool Start(Run& run, const std::vector<std::string>& args, const std::string& libPath) {
        Process::Options o;
        o.captureOutput = true;
        o.env = {"LIBPATH=" + libPath, "HOOKREC_LOG=" + hookLog, "PLPMUSER_LOG=" + userLog};
        std::vector<std::string> argv{TestBinPath("parlan_t")};
        argv.insert(argv.end(), args.begin(), args.end());
        return run.p.Start(argv, o);
    }
    // A first instance that has come up.
    bool StartFirst(Run& run, const std::string& libPath = PM_LIB_DIR) {
        return Start(run, {}, libPath) && !run.Await("shown").empty();
    }

    // Waits for the message box of that number, answers it with Enter.
    bool AnswerBox(int number) {
        std::string title = "Parlan - Error #" + std::to_string(number);
        unsigned long box = 0;
        if (!WaitFor([&] { return (box = WindowNamed(title)) != 0 && FocusIn(box); }, 15s, 20ms))
            return false;
        return Xdo({"key", "--clearmodifiers", "Return"}) &&
               WaitFor([&] { return WindowNamed(title) == 0; }, 10s, 20ms);
    }

    std::string hookLog, userLog;
};

TEST_F(StartupTest, MainWindowComesUpParkedThenAtItsPlace) {
    Run first;
    ASSERT_TRUE(Start(first, {}, PM_LIB_DIR));
    // Between WM_INITDLG and WMU_STARTUP the window is parked out of sight.
    std::string startup = first.Await("startup");
    ASSERT_FALSE(startup.empty());
    int x, y, cx, cy;
    ASSERT_EQ(sscanf(startup.c_str(), "startup %d %d %d %d", &x, &y, &cx, &cy), 4);
    EXPECT_EQ(x, 10336);
    EXPECT_EQ(cx, 0);
    EXPECT_EQ(cy, 0);
    std::string shown = first.Await("shown");
    ASSERT_FALSE(shown.empty());
    char vis[16] = "";
    ASSERT_EQ(sscanf(shown.c_str(), "shown %d %d %d %d %15s", &x, &y, &cx, &cy, vis), 5);
    EXPECT_NE(x, 10336);
    EXPECT_GT(cx, 0);
    EXPECT_GT(cy, 0);
    EXPECT_STREQ(vis, "visible");
    EXPECT_NE(WindowNamed("Parlanizer"), 0u) << "xwininfo finds the main window by its title";
    // It is in the switch list under its title.
    ULONG n = WinQuerySwitchList(hab, nullptr, 0);
    std::vector<BYTE> block(sizeof(SWBLOCK) + n * sizeof(SWENTRY));
    n = WinQuerySwitchList(hab, reinterpret_cast<PSWBLOCK>(block.data()), ULONG(block.size()));
    bool listed = false;
    for (ULONG i = 0; i < n; i++) {
        const SWENTRY& e = reinterpret_cast<PSWBLOCK>(block.data())->aswentry[i];
        listed |= std::string(e.swctl.szSwtitle) == "Parlanizer" &&
                  e.swctl.idProcess == PID(first.p.Pid());
    }
    EXPECT_TRUE(listed);
}

TEST_F(StartupTest, SecondInstanceWithoutParametersIsRefusedAndTheFirstGoesOn) {
    Run first;
    ASSERT_TRUE(StartFirst(first));
    Run second;
    ASSERT_TRUE(Start(second, {}, PM_LIB_DIR));
    ASSERT_TRUE(AnswerBox(1));
    EXPECT_EQ(second.p.Wait(10s), 3);
    EXPECT_FALSE(second.Saw("initdlg")) << "the second instance made no window";
    EXPECT_TRUE(first.p.Running());
    EXPECT_NE(WindowNamed("Parlanizer"), 0u);
    // The first heard nothing of it.
    first.p.Output();
    EXPECT_FALSE(first.Saw("parameters"));
}

TEST_F(StartupTest, SecondInstanceHandsItsParametersToTheFirst) {
    Run first;
    ASSERT_TRUE(StartFirst(first));
    Run second;
    ASSERT_TRUE(Start(second, {"/S", "/X"}, PM_LIB_DIR));
    // A normal end: WinTerminate's result.
    EXPECT_EQ(second.p.Wait(10s), 1);
    EXPECT_FALSE(second.Saw("initdlg"));
    // Exactly the joined text and its NUL travel in the segment.
    EXPECT_EQ(first.Await("parameters"), "parameters 5 /S/X");
    EXPECT_TRUE(first.p.Running());
}

TEST_F(StartupTest, HandedOverTextTooLongForTheFirstIsRefused) {
    Run first;
    ASSERT_TRUE(StartFirst(first));
    // 170 characters: within the command line's 199, beyond the 159 the
    // running instance takes.
    std::vector<std::string> args(85, "/S");
    Run second;
    ASSERT_TRUE(Start(second, args, PM_LIB_DIR));
    ASSERT_TRUE(AnswerBox(33));
    EXPECT_EQ(second.p.Wait(10s), 3);
    EXPECT_FALSE(first.Saw("parameters"));
    EXPECT_TRUE(first.p.Running());
}

TEST_F(StartupTest, CommandLineBeyondTheParameterBufferIsAnInvalidParameter) {
    // 200 characters do not fit the 199 of the buffer.
    std::vector<std::string> args(100, "/S");
    Run run;
    ASSERT_TRUE(Start(run, args, PM_LIB_DIR));
    ASSERT_TRUE(WaitFor(
        [] {
            unsigned long box = WindowNamed("Parlan - Error #9");
            return box != 0 && FocusIn(box);
        },
        15s, 20ms));
    // Cancel: no help box, the start-up ends.
    ASSERT_TRUE(Xdo({"key", "--clearmodifiers", "Escape"}));
    EXPECT_EQ(run.p.Wait(10s), 3);
    EXPECT_FALSE(run.Saw("initdlg"));
}

// The failures of the hook library: each shows its message and ends the
// start-up with 3 before any window is made.
struct HookFailure {
    const char* name;
    std::string libPath;
    int message;
};
void PrintTo(const HookFailure& f, std::ostream* os) {
    *os << f.name;
}

class HookFailures : public StartupTest, public ::testing::WithParamInterface<HookFailure> {};

TEST_P(HookFailures, ShowTheirMessageAndEndWithThree) {
    std::string libPath = GetParam().libPath.empty() ? TempDir() : GetParam().libPath;
    Run run;
    ASSERT_TRUE(Start(run, {}, libPath));
    ASSERT_TRUE(AnswerBox(GetParam().message));
    EXPECT_EQ(run.p.Wait(10s), 3);
    EXPECT_FALSE(run.Saw("initdlg"));
}

INSTANTIATE_TEST_SUITE_P(
    Library, HookFailures,
    ::testing::Values(HookFailure{"Missing", "", 2},
                      HookFailure{"WrongVersion", APP_STARTUP_LIB_DIR "/hook715", 4},
                      HookFailure{"NoHookProc", APP_STARTUP_LIB_DIR "/hooknoproc", 3}),
    [](const ::testing::TestParamInfo<HookFailure>& i) { return std::string(i.param.name); });

TEST_F(StartupTest, WrongVersionIsNotCalledBeyondItsVersion) {
    Run run;
    ASSERT_TRUE(Start(run, {}, APP_STARTUP_LIB_DIR "/hook715"));
    ASSERT_TRUE(AnswerBox(4));
    EXPECT_EQ(run.p.Wait(10s), 3);
    std::vector<std::string> calls = Lines(hookLog);
    EXPECT_EQ(calls, (std::vector<std::string>{"getversion 715", "unloaded 0"}));
}

TEST_F(StartupTest, CloseReleasesTheHookOnceFreesTheLibraryAndWakesEveryFrame) {
    Process peer;
    Process::Options po;
    po.captureOutput = true;
    ASSERT_TRUE(peer.Start({TestBinPath("frame_peer")}, po));
    std::string line;
    ASSERT_TRUE(peer.ReadLine(line, 10s));
    ASSERT_EQ(line.rfind("ready", 0), 0u);

    Run run;
    ASSERT_TRUE(StartFirst(run, APP_STARTUP_LIB_DIR "/hook716"));
    unsigned long main = 0;
    std::string init = run.Await("initdlg");
    ASSERT_EQ(sscanf(init.c_str(), "initdlg %lx", &main), 1);
    ASSERT_TRUE(WinPostMsg(HWND(main), WM_CLOSE, 0, 0));
    EXPECT_EQ(run.p.Wait(10s), 1) << "the exit code is WinTerminate's result";
    EXPECT_EQ(run.Await("exit"), "exit 1");
    std::vector<std::string> calls = Lines(hookLog);
    // The default options keep icons in place: the options turn that on
    // before the library gets the main window.
    EXPECT_EQ(calls, (std::vector<std::string>{"getversion 716", "startstayput 0", "init 1",
                                               "stopstayput 1", "unloaded 0"}));
    // The frame of the other process got its WM_NULL.
    ASSERT_TRUE(peer.ReadLine(line, 10s));
    EXPECT_EQ(line, "null");
}

TEST_F(StartupTest, UserExtensionIsCalledAtStartUp) {
    Run run;
    ASSERT_TRUE(StartFirst(run, std::string(PM_LIB_DIR) + ":" + APP_STARTUP_LIB_DIR "/user"));
    unsigned long main = 0;
    ASSERT_EQ(sscanf(run.Await("initdlg").c_str(), "initdlg %lx", &main), 1);
    ASSERT_TRUE(WaitFor([&] { return !Lines(userLog).empty(); }));
    EXPECT_EQ(Lines(userLog), (std::vector<std::string>{"1 1 0 19"}));
    HWND button = WinWindowFromID(HWND(main), 19);
    ASSERT_NE(button, 0u);
    EXPECT_TRUE(WinIsWindowEnabled(button)) << "the extension enabled the User Button";
    CHAR text[40] = "";
    WinQueryWindowText(button, sizeof text, text);
    EXPECT_STREQ(text, "~Sample");
}

TEST_F(StartupTest, WithoutUserExtensionTheUserButtonStaysDisabled) {
    Run run;
    ASSERT_TRUE(StartFirst(run));
    unsigned long main = 0;
    ASSERT_EQ(sscanf(run.Await("initdlg").c_str(), "initdlg %lx", &main), 1);
    HWND button = WinWindowFromID(HWND(main), 19);
    ASSERT_NE(button, 0u);
    EXPECT_FALSE(WinIsWindowEnabled(button));
}

} // namespace

// Parameters that do not pass the check: message 9 names the parameter;
// Ok shows the list of valid parameters, and the start-up ends with 3.
struct BadParameters {
    std::vector<std::string> args;
    std::string named;
};
void PrintTo(const BadParameters& b, std::ostream* os) {
    *os << b.named;
}

class BadParameterStarts : public StartupTest,
                           public ::testing::WithParamInterface<BadParameters> {};

TEST_P(BadParameterStarts, NameTheParameterAndOfferTheList) {
    Run run;
    ASSERT_TRUE(Start(run, GetParam().args, PM_LIB_DIR));
    unsigned long box = 0;
    ASSERT_TRUE(WaitFor(
        [&] { return (box = WindowNamed("Parlan - Error #9")) != 0 && FocusIn(box); }, 15s, 20ms));
    const std::string wanted = "Invalid Parlan startup parameter: \"" + GetParam().named +
                               "\".\nSelect \"Ok\" to view valid Parlan startup parameters.";
    bool found = false;
    HENUM e = WinBeginEnumWindows(HWND(box));
    while (HWND h = WinGetNextWindow(e)) {
        WinLockWindow(h, FALSE);
        char text[300] = "";
        WinQueryWindowText(h, sizeof text, text);
        found = found || wanted == text;
    }
    WinEndEnumWindows(e);
    EXPECT_TRUE(found) << wanted;
    ASSERT_TRUE(Xdo({"key", "--clearmodifiers", "Return"}));
    unsigned long help = 0;
    ASSERT_TRUE(
        WaitFor([&] { return (help = WindowNamed("Parlan Help Facility")) != 0 && FocusIn(help); },
                15s, 20ms));
    ASSERT_TRUE(Xdo({"key", "--clearmodifiers", "Return"}));
    EXPECT_EQ(run.p.Wait(10s), 3);
    EXPECT_FALSE(run.Saw("initdlg"));
}

INSTANTIATE_TEST_SUITE_P(Examples, BadParameterStarts,
                         ::testing::Values(BadParameters{{"/XY/S"}, "/XY"},
                                           BadParameters{{"S/T"}, "S"}, BadParameters{{"/q"}, "/q"},
                                           BadParameters{{"/X/"}, "/null"},
                                           BadParameters{{"/x", "/"}, "/null"},
                                           BadParameters{{"/x", "y"}, "/xy"}));
