// The hook library DORADOVE in a real run of the program: input anywhere on
// the display reaches the main window as WMU_HOOKINPUT, the Ctrl+Shift hot
// keys as its commands and not the window that has the focus, and a window's
// owning program is named in drive form.
#include "app/hooklib/hooklib.h"
#include "default_options.h"
#include "pm/pm.h"
#include "pmtest.h"
#include "queuetest.h"

#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace pmtest;

namespace {

// The window is mapped and shown, so that it can take the focus.
bool Viewable(unsigned long w) {
    std::string out;
    return RunCommand({"xwininfo", "-id", std::to_string(w)}, &out) == 0 &&
           out.find("Map State: IsViewable") != std::string::npos;
}

class HookTest : public PmXTest {
  protected:
    void SetUp() override {
        PmXTest::SetUp();
        ASSERT_TRUE(WriteDefaultOptions());
        Process::Options o;
        o.captureOutput = true;
        o.env = {std::string("LIBPATH=") + PM_LIB_DIR};
        ASSERT_TRUE(parlan.Start({TestBinPath("parlan_t")}, o));
        ASSERT_FALSE(Await("shown").empty());
        ASSERT_EQ(sscanf(Await("initdlg").c_str(), "initdlg %lx", &mainWindow), 1);
    }
    void TearDown() override {
        if (HasFailure())
            for (const std::string& l : seen)
                std::printf("program: %s\n", l.c_str());
        xterm.Kill();
        parlan.Kill();
        PmXTest::TearDown();
    }

    // The next line of the program's output that starts with prefix, after
    // the lines taken so far; "" after the bound.
    std::string Await(const std::string& prefix, std::chrono::milliseconds bound = 10s) {
        for (size_t i = 0; i < seen.size(); ++i)
            if (!taken[i] && seen[i].rfind(prefix, 0) == 0) {
                taken[i] = true;
                return seen[i];
            }
        auto end = std::chrono::steady_clock::now() + bound;
        std::string line;
        while (std::chrono::steady_clock::now() < end) {
            if (!parlan.ReadLine(line, 200ms))
                continue;
            seen.push_back(line);
            taken.push_back(line.rfind(prefix, 0) == 0);
            if (taken.back())
                return line;
        }
        return {};
    }
    // Every line seen so far that starts with prefix.
    std::vector<std::string> SeenWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& l : seen)
            if (l.rfind(prefix, 0) == 0)
                out.push_back(l);
        return out;
    }

    // An xterm at the upper left that writes what is typed into it, line
    // by line, to typedFile; it has the focus.
    void StartXterm() {
        typedFile = TempDir() + "/typed";
        ASSERT_TRUE(xterm.Start({"xterm", "-geometry", "40x8+0+0", "-title", "HookTerm", "-e", "sh",
                                 "-c", "stty -icanon min 1; cat > '" + typedFile + "'"}));
        unsigned long w = 0;
        ASSERT_TRUE(WaitFor([&] { return (w = WindowNamed("HookTerm")) != 0; }, 15s, 20ms));
        ASSERT_TRUE(WaitFor([&] { return access(typedFile.c_str(), F_OK) == 0; }, 15s, 20ms));
        // xterm names its window and starts its program before it maps it.
        ASSERT_TRUE(WaitFor([&] { return Viewable(w); }, 15s, 20ms));
        xtermWindow = w;
        ASSERT_TRUE(Xdo({"windowfocus", "--sync", std::to_string(w)}));
    }
    std::string Typed() const {
        std::ifstream f(typedFile);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // Moves the pointer to a point of the screen (X coordinates).
    bool PointAt(int x, int y) { return Xdo({"mousemove", std::to_string(x), std::to_string(y)}); }

    Process parlan, xterm;
    unsigned long mainWindow = 0, xtermWindow = 0;
    std::string typedFile;
    std::vector<std::string> seen;
    std::vector<bool> taken;
};

TEST_F(HookTest, HotKeyReachesTheMainWindowAndNotTheXtermWithTheFocus) {
    StartXterm();
    ASSERT_TRUE(Xdo({"key", "ctrl+shift+t"}));
    EXPECT_EQ(Await("command"), "command 50");
    // What is typed after it reaches the xterm; the hot key did not.
    ASSERT_TRUE(Xdo({"type", "ok"}));
    ASSERT_TRUE(WaitFor([&] { return Typed().find("ok") != std::string::npos; }, 10s, 10ms));
    std::string typed = Typed();
    EXPECT_EQ(typed, "ok") << "Ctrl+T would have come as 0x14, T as itself";
}

// Each hot key and what the main window gets for it.
struct HotKeyCase {
    const char* keys;
    const char* expected;
};
void PrintTo(const HotKeyCase& c, std::ostream* os) {
    *os << c.keys;
}

class HotKeys : public HookTest, public ::testing::WithParamInterface<HotKeyCase> {};

TEST_P(HotKeys, BecomeTheMainWindowsCommands) {
    // Another program has the focus, as when the user works in it.
    StartXterm();
    // Each key pressed in turn, then let go in the reverse order, as a
    // hand does.
    std::vector<std::string> keys;
    std::stringstream chord(GetParam().keys);
    for (std::string k; std::getline(chord, k, '+');)
        keys.push_back(k);
    for (const std::string& k : keys)
        ASSERT_TRUE(Xdo({"keydown", k}));
    for (auto k = keys.rbegin(); k != keys.rend(); ++k)
        ASSERT_TRUE(Xdo({"keyup", *k}));
    // A command that follows proves that nothing came before it.
    ASSERT_TRUE(Xdo({"key", "ctrl+shift+j"}));
    std::string first =
        Await(std::string(GetParam().expected).rfind("help", 0) == 0 ? "help" : "command");
    EXPECT_EQ(first, GetParam().expected);
    if (std::string(GetParam().expected) != "command 51") {
        EXPECT_EQ(Await("command"), "command 51");
    }
}

INSTANTIATE_TEST_SUITE_P(
    CtrlShift, HotKeys,
    ::testing::Values(
        HotKeyCase{"ctrl+shift+p", "command 29"}, HotKeyCase{"ctrl+shift+l", "command 31"},
        HotKeyCase{"ctrl+shift+x", "command 32"}, HotKeyCase{"ctrl+shift+y", "command 33"},
        HotKeyCase{"ctrl+shift+period", "command 34"}, HotKeyCase{"ctrl+shift+comma", "command 35"},
        HotKeyCase{"ctrl+shift+r", "command 36"}, HotKeyCase{"ctrl+shift+n", "command 38"},
        HotKeyCase{"ctrl+shift+w", "command 39"}, HotKeyCase{"ctrl+shift+e", "command 40"},
        HotKeyCase{"ctrl+shift+h", "command 41"}, HotKeyCase{"ctrl+shift+s", "command 42"},
        HotKeyCase{"ctrl+shift+i", "command 43"}, HotKeyCase{"ctrl+shift+u", "command 44"},
        HotKeyCase{"ctrl+shift+m", "command 19"}, HotKeyCase{"ctrl+shift+0", "command 53"},
        HotKeyCase{"ctrl+shift+3", "command 56"}, HotKeyCase{"ctrl+shift+9", "command 62"},
        // With Alt the tiling keys stay the same commands.
        HotKeyCase{"ctrl+shift+alt+x", "command 32"},
        HotKeyCase{"ctrl+shift+alt+period", "command 34"},
        // Alt with any other key is no hot key.
        HotKeyCase{"ctrl+shift+alt+t", "command 51"},
        // Ctrl or Shift alone is none either.
        HotKeyCase{"ctrl+t", "command 51"}, HotKeyCase{"shift+t", "command 51"},
        HotKeyCase{"ctrl+shift+F1", "help"}));

TEST_F(HookTest, EveryKeyAndButtonIsReportedAsHookInput) {
    StartXterm();
    ASSERT_TRUE(Xdo({"key", "a"}));
    // WM_CHAR: the character in the low byte of mp2, the KC_ flags in its
    // high word; the release carries KC_KEYUP.
    std::string down = Await("hookinput 7a");
    std::string up = Await("hookinput 7a");
    unsigned msg = 0, mp2 = 0;
    ASSERT_EQ(sscanf(down.c_str(), "hookinput %x %x", &msg, &mp2), 2) << down;
    EXPECT_EQ(mp2 & 0xFF, unsigned('a'));
    EXPECT_EQ((mp2 >> 16) & KC_KEYUP, 0u);
    ASSERT_EQ(sscanf(up.c_str(), "hookinput %x %x", &msg, &mp2), 2) << up;
    EXPECT_EQ(mp2 & 0xFF, unsigned('a'));
    EXPECT_EQ((mp2 >> 16) & KC_KEYUP, unsigned(KC_KEYUP));
    // Buttons over the xterm: X's right button is button 2, the middle
    // one button 3.
    ASSERT_TRUE(PointAt(40, 40));
    ASSERT_TRUE(Xdo({"click", "3"}));
    EXPECT_FALSE(Await("hookinput 74").empty());
    ASSERT_TRUE(Xdo({"click", "2"}));
    EXPECT_FALSE(Await("hookinput 77").empty());
    ASSERT_TRUE(Xdo({"click", "1"}));
    EXPECT_FALSE(Await("hookinput 71").empty());
    // Motion counts as activity.
    ASSERT_TRUE(Xdo({"mousemove_relative", "20", "30"}));
    EXPECT_FALSE(Await("hookinput 70").empty());
    // A click on a window is no click on the desktop.
    EXPECT_TRUE(SeenWith("command 31").empty());
}

TEST_F(HookTest, ButtonOnePressOnTheBareDesktopOpensTheGroupPopup) {
    ASSERT_TRUE(PointAt(1000, 740));
    ASSERT_TRUE(Xdo({"click", "1"}));
    EXPECT_EQ(Await("command"), "command 31");
    // The other buttons there are only input.
    ASSERT_TRUE(Xdo({"click", "3"}));
    ASSERT_FALSE(Await("hookinput 74").empty());
    ASSERT_TRUE(Xdo({"key", "ctrl+shift+j"}));
    EXPECT_EQ(Await("command"), "command 51");
}

// The library loaded into the test process itself.
class OwningProgram : public PmQueueTest {
  protected:
    void SetUp() override {
        PmQueueTest::SetUp();
        CHAR fail[64] = "";
        std::string path = std::string(PM_LIB_DIR) + "/DORADOVE.so";
        ASSERT_EQ(DosLoadModule(fail, sizeof fail, path.data(), &hmod), NO_ERROR) << fail;
        PFN pfn = nullptr;
        ASSERT_EQ(DosGetProcAddr(hmod, "OWNINGPROGNAMEFROMHWND", &pfn), NO_ERROR);
        owningProgram = HookEntry<PFNOWNINGPROGNAMEFROMHWND>(pfn);
    }
    void TearDown() override {
        DosFreeModule(hmod);
        PmQueueTest::TearDown();
    }
    HMODULE hmod = 0;
    PFNOWNINGPROGNAMEFROMHWND owningProgram = nullptr;
};

TEST_F(OwningProgram, IsTheProgramFileOfTheWindowsProcessWithDriveAndBackslashes) {
    Process xlogo;
    ASSERT_TRUE(xlogo.Start({"xlogo", "-geometry", "80x80+300+300", "-title", "ownerlogo"}));
    unsigned long w = 0;
    ASSERT_TRUE(WaitFor([&] { return (w = WindowNamed("ownerlogo")) != 0; }, 15s, 20ms));
    char exe[PATH_MAX] = "";
    std::string link = "/proc/" + std::to_string(xlogo.Pid()) + "/exe";
    ssize_t n = readlink(link.c_str(), exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    exe[n] = '\0';
    std::string expected = "C:" + std::string(exe);
    for (char& c : expected)
        if (c == '/')
            c = '\\';

    // The window's process comes from the X server; the X window of the
    // top level may be xlogo's own or one a toolkit made, the process is
    // the same.
    CHAR name[OWNING_PROGRAM_NAME_SIZE];
    memset(name, 'x', sizeof name);
    owningProgram(HWND(w), sizeof name, name);
    EXPECT_EQ(std::string(name), expected);

    // Too small a buffer holds what fits, NUL-terminated.
    CHAR small[8];
    owningProgram(HWND(w), sizeof small, small);
    EXPECT_EQ(std::string(small), expected.substr(0, 7));

    // A window that is gone names nothing.
    xlogo.Kill();
    xlogo.Wait();
    ASSERT_TRUE(WaitFor([&] { return WindowNamed("ownerlogo") == 0; }));
    owningProgram(HWND(w), sizeof name, name);
    EXPECT_STREQ(name, "");
}

} // namespace
