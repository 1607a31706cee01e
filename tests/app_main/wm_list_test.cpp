// The program under a real window manager (openbox, fluxbox) started first,
// and on a bare display: its list shows every program once by its title,
// Kill ends the program and never the manager, Hide and Show leave it where
// it was, and the program lives on when the manager goes, comes back or is
// replaced.
#include "mainwin.h"
#include "wm.h"
#include "xwin.h"

#include <gtest/gtest.h>
#include <signal.h>

namespace mainwintest {
namespace {

// The main window's buttons and commands.
constexpr USHORT kKill = 13, kShow = 15, kHide = 17, kRefresh = 18;

class WmMainTest : public MainWinTest, public ::testing::WithParamInterface<std::string> {
  protected:
    void SetUp() override {
        MainWinTest::SetUp();
        ASSERT_TRUE(wm.Start(GetParam())) << GetParam();
    }
    void TearDown() override {
        for (Program& p : programs)
            p.process.Kill();
        MainWinTest::TearDown();
        wm.Stop();
    }

    struct Program {
        std::string title, cls;
        Process process;
        HWND top = 0;
    };
    // Starts the three programs and the host; false when one did not come.
    bool StartAll() {
        const char* argv[][2] = {{"xterm", "XTerm"}, {"xlogo", "XLogo"}, {"xcalc", "XCalc"}};
        for (auto& a : argv) {
            programs.emplace_back();
            Program& p = programs.back();
            p.title = std::string("wm-") + a[0];
            p.cls = a[1];
            if (!StartClient(p.process, {a[0], "-title", p.title}, p.title) || !Framed(p))
                return false;
        }
        return StartHost();
    }
    // Under a manager, once the manager's frame presents the program.
    bool Framed(Program& p) {
        return WaitFor(
            [&] {
                p.top = FindTop(p.title);
                return p.top && (!wm.Running() || WinWindowFromID(p.top, FID_CLIENT));
            },
            20s, 10ms);
    }
    // The entries that name the program by its title (or its class in
    // mode 22), with their depth.
    std::vector<std::pair<int, HWND>> Naming(const Program& p, USHORT mode) {
        std::vector<std::pair<int, HWND>> v;
        const std::string& name = mode == 22 ? p.cls : p.title;
        for (const Entry& e : Entries()) {
            size_t depth = e.text.find_first_not_of('-');
            if (depth != std::string::npos &&
                e.text.compare(depth, name.size() + 2, name + " [") == 0)
                v.push_back({int(depth), e.hwnd});
        }
        return v;
    }
    bool Mode(USHORT mode) {
        Command(mode);
        return WaitFor([&] { return Checked(mode); }, 10s, 10ms);
    }

    WindowManager wm;
    std::vector<Program> programs;
};

TEST_P(WmMainTest, EveryModeShowsEachProgramOnceByItsTitle) {
    programs.reserve(3);
    ASSERT_TRUE(StartAll());
    for (USHORT mode : {23, 21, 22}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(Mode(mode));
        Command(kRefresh);
        for (const Program& p : programs) {
            SCOPED_TRACE(p.title);
            std::vector<std::pair<int, HWND>> named;
            // In the class mode the program's own window in its frame has
            // the class too; it is listed below the frame.
            EXPECT_TRUE(WaitFor(
                [&] {
                    named = Naming(p, mode);
                    return !named.empty() && named.front() == std::make_pair(0, p.top);
                },
                10s, 20ms));
            size_t expected = mode == 22 && wm.Running() ? 2 : 1;
            EXPECT_EQ(named.size(), expected);
            if (named.size() == 2) {
                EXPECT_EQ(named[1].first, 1);
                EXPECT_EQ(named[1].second, WinWindowFromID(p.top, FID_CLIENT));
            }
        }
        // Nothing of the manager below the desktop's children: no
        // decoration of a frame is listed.
        if (wm.Running())
            for (const Entry& e : Entries()) {
                PID pid = 0;
                TID tid = 0;
                WinQueryWindowProcess(e.hwnd, &pid, &tid);
                if (pid == PID(wm.Pid())) {
                    EXPECT_NE(e.text[0], '-') << e.text;
                    EXPECT_TRUE(WinIsWindowVisible(e.hwnd)) << e.text;
                }
            }
    }
}

TEST_P(WmMainTest, KillEndsTheProgramAndNeverTheManager) {
    programs.reserve(3);
    ASSERT_TRUE(StartAll());
    Program& logo = programs[1];
    ASSERT_TRUE(WaitForEntry(logo.top));
    Select(SHORT(IndexOf(logo.top)));
    ASSERT_EQ(ItemHandle(Selection()), logo.top);
    WinPostMsg(Item(kKill), BM_CLICK, 0, 0);
    EXPECT_GE(logo.process.Wait(10s), 0);
    EXPECT_TRUE(WaitForEntry(logo.top, false));
    // The program's entry is a top-level one: no warning about a parent.
    EXPECT_EQ(MessageBoxTitled("Parlan - Warning!"), 0u);
    if (wm.Running()) {
        EXPECT_TRUE(wm.Running());
        EXPECT_NE(SupportingWmCheck(), 0u);
        EXPECT_EQ(kill(wm.Pid(), 0), 0);
    }
    EXPECT_TRUE(programs[0].process.Running());
    EXPECT_TRUE(programs[2].process.Running());
}

TEST_P(WmMainTest, HideAndShowLeaveTheProgramWhereItWas) {
    programs.reserve(3);
    ASSERT_TRUE(StartAll());
    Program& term = programs[0];
    ASSERT_TRUE(WinSetWindowPos(term.top, 0, 300, 260, 0, 0, SWP_MOVE));
    ASSERT_TRUE(WaitFor([&] { return PosOf(term.top).x == 300 && PosOf(term.top).y == 260; }, 10s));
    SWP before = PosOf(term.top);
    unsigned long client = wm.Running() ? WinWindowFromID(term.top, FID_CLIENT) : term.top;
    ASSERT_TRUE(WaitForEntry(term.top));
    Select(SHORT(IndexOf(term.top)));
    WinPostMsg(Item(kHide), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return ReadXWin(client).unmapped; }, 10s, 20ms));
    // The entry still names the window it hid: Show brings it back.
    WinPostMsg(Item(kShow), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return ReadXWin(client).viewable; }, 10s, 20ms))
        << "parent " << std::hex << ReadXWin(client).parent << " " << XpropText(client, "WM_STATE")
        << XpropText(client, "WM_NORMAL_HINTS") << XpropText(client, "_PM_PLACE");
    HWND now = 0;
    EXPECT_TRUE(WaitFor(
        [&] {
            now = FindTop(term.title);
            SWP s = PosOf(now);
            return now && s.x == before.x && s.y == before.y && s.cx == before.cx &&
                   s.cy == before.cy;
        },
        10s, 20ms))
        << PosOf(now).x << "," << PosOf(now).y << " not " << before.x << "," << before.y;
    EXPECT_EQ(MessageBoxTitled("Parlan - Error #8"), 0u);
}

TEST_P(WmMainTest, TheProgramOutlivesTheManagerGoingComingAndReplaced) {
    programs.reserve(3);
    ASSERT_TRUE(StartAll());
    ASSERT_TRUE(Mode(23));
    // Then the other managers, and none.
    std::vector<std::string> next;
    for (const std::string& name : RealWindowManagers())
        if (name != GetParam())
            next.push_back(name);
    next.push_back("");
    for (const std::string& name : next) {
        SCOPED_TRACE("now " + (name.empty() ? std::string("none") : name));
        wm.Stop();
        ASSERT_TRUE(wm.Start(name));
        EXPECT_TRUE(host.Running());
        EXPECT_TRUE(WinIsWindow(hab, main_));
        for (Program& p : programs) {
            SCOPED_TRACE(p.title);
            ASSERT_TRUE(p.process.Running());
            ASSERT_TRUE(Framed(p));
            Command(kRefresh);
            std::vector<std::pair<int, HWND>> named;
            EXPECT_TRUE(WaitFor(
                [&] {
                    named = Naming(p, 23);
                    return named.size() == 1 && named.front() == std::make_pair(0, p.top);
                },
                10s, 20ms));
        }
        // It still answers: a refresh of its list comes through.
        EXPECT_TRUE(WaitForEntry(main_));
    }
}

INSTANTIATE_TEST_SUITE_P(Wm, WmMainTest, ::testing::ValuesIn(WindowManagers()),
                         WindowManagerName());

} // namespace
} // namespace mainwintest
