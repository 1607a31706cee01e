// Real keys typed into pmvio reach its program as the bytes of an xterm;
// the window's size is the terminal's.
#include "vio.h"

#include <csignal>
#include <fstream>
#include <sstream>

using namespace viotest;

namespace {

// Gives a keysym a keycode of its own in the server's keyboard map. A key
// xdotool finds no keycode for is typed on a keycode it maps for the moment
// and unmaps again, which a program that handles the key later reads as no
// key at all.
bool MapKeysym(const std::string& keysym) {
    std::string map;
    if (RunCommand({"xmodmap", "-pke"}, &map) != 0)
        return false;
    std::istringstream in(map);
    for (std::string line; std::getline(in, line);) {
        int code = 0;
        char rest[2] = "";
        if (sscanf(line.c_str(), "keycode %d = %1s", &code, rest) == 1)
            return RunCommand(
                       {"xmodmap", "-e", "keycode " + std::to_string(code) + " = " + keysym}) == 0;
    }
    return false;
}

} // namespace

TEST_F(Vio, KeysReachTheProgramAsXtermBytes) {
    ASSERT_TRUE(MapKeysym("adiaeresis"));
    ASSERT_TRUE(StartRecorder());
    struct Case {
        const char* key;
        std::string bytes;
    } cases[] = {
        {"a", "a"},          {"shift+a", "A"},
        {"Return", "\r"},    {"BackSpace", "\x7f"},
        {"Tab", "\t"},       {"shift+Tab", "\x1b[Z"},
        {"Escape", "\x1b"},  {"Up", "\x1b[A"},
        {"Down", "\x1b[B"},  {"Right", "\x1b[C"},
        {"Left", "\x1b[D"},  {"Home", "\x1b[H"},
        {"End", "\x1b[F"},   {"Prior", "\x1b[5~"},
        {"Next", "\x1b[6~"}, {"Delete", "\x1b[3~"},
        {"F1", "\x1bOP"},    {"F5", "\x1b[15~"},
        {"F12", "\x1b[24~"}, {"ctrl+Right", "\x1b[1;5C"},
        {"ctrl+a", "\x01"},  {"ctrl+c", "\x03"},
        {"ctrl+z", "\x1a"},  {"alt+x", "\x1bx"},
        {"space", " "},      {"adiaeresis", "\xc3\xa4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Press(c.key, c.bytes.size()), c.bytes) << c.key;
}

TEST_F(Vio, CursorKeysFollowTheApplicationMode) {
    // Ten characters follow the mode: once the cursor stands behind them on
    // the painted screen, the terminal has taken the mode as well.
    ASSERT_TRUE(StartRecorder("printf '\\033[?1h0123456789'; "));
    const SWP c = PosOf(client);
    const int cw = c.cx / 80, ch = c.cy / 25;
    Image img;
    ASSERT_TRUE(WaitFor(
        [&] {
            if (!Grab(client, TempDir(), img) || img.At(40 * cw, 12 * ch) != 0)
                return false;
            for (int y = 0; y < ch; ++y)
                for (int x = 10 * cw; x < 11 * cw; ++x)
                    if (img.At(x, y) != 0)
                        return true;
            return false;
        },
        10s, 50ms));
    EXPECT_EQ(Press("Up", 3), "\x1bOA");
    EXPECT_EQ(Press("Home", 3), "\x1bOH");
}

TEST_F(Vio, ATypedCommandRunsInTheShellAndExitEndsIt) {
    ASSERT_TRUE(StartVio({}, {"SHELL=/bin/sh"}));
    ASSERT_TRUE(WaitActive());
    ASSERT_TRUE(Xdo({"type", "--delay", "20", "echo hello > hello.txt"}));
    ASSERT_TRUE(Xdo({"key", "Return"}));
    EXPECT_TRUE(WaitFor([&] { return FileText("hello.txt") == "hello\n"; }))
        << FileText("hello.txt");
    ASSERT_TRUE(Xdo({"type", "--delay", "20", "exit 3"}));
    ASSERT_TRUE(Xdo({"key", "Return"}));
    EXPECT_EQ(vio.Wait(10s), 3);
    EXPECT_TRUE(WaitFor([&] { return !WinIsWindow(hab, frame); }));
}

// Keys typed while the session is busy wait for it and reach the shell, as
// in a terminal: typed while pmvio itself is stopped, or while its shell is
// (before it may even have shown its prompt).
class VioStopped : public Vio, public testing::WithParamInterface<bool> {
  protected:
    // The program pmvio started on its terminal.
    pid_t ProgramPid() {
        std::ifstream in("/proc/" + std::to_string(vio.Pid()) + "/task/" +
                         std::to_string(vio.Pid()) + "/children");
        pid_t pid = 0;
        in >> pid;
        return pid;
    }
};

TEST_P(VioStopped, KeysTypedMeanwhileReachTheShell) {
    const bool stopShell = GetParam();
    ASSERT_TRUE(StartVio({}, {"SHELL=/bin/sh"}));
    ASSERT_TRUE(WaitActive());
    pid_t stopped = stopShell ? ProgramPid() : vio.Pid();
    ASSERT_GT(stopped, 0);
    ASSERT_EQ(kill(stopped, SIGSTOP), 0);
    bool typed = Xdo({"type", "--delay", "5", "echo hello > hello.txt"}) && Xdo({"key", "Return"});
    kill(stopped, SIGCONT);
    ASSERT_TRUE(typed);
    EXPECT_TRUE(WaitFor([&] { return FileText("hello.txt") == "hello\n"; }))
        << FileText("hello.txt");
}

INSTANTIATE_TEST_SUITE_P(Vio, VioStopped, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "Shell" : "Pmvio");
                         });

TEST_F(Vio, ResizingTheWindowResizesTheTerminal) {
    ASSERT_TRUE(StartVio({"sh", "-c",
                          "trap 'stty size > size.txt' WINCH; stty size > size.txt; "
                          "while :; do sleep 0.1; done"}));
    ASSERT_TRUE(WaitFor([&] { return FileText("size.txt") == "25 80\n"; })) << FileText("size.txt");
    const SWP f = PosOf(frame), c = PosOf(client);
    const int cw = c.cx / 80, ch = c.cy / 25;
    ASSERT_TRUE(WinSetWindowPos(frame, 0, 0, 0, SHORT(f.cx + 10 * cw + cw / 2),
                                SHORT(f.cy - 5 * ch), SWP_SIZE));
    EXPECT_TRUE(WaitFor([&] { return FileText("size.txt") == "20 90\n"; })) << FileText("size.txt");
}
