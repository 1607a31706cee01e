// The inspection tools under a real window manager (and on the bare
// display): the explorer describes a managed client as its program, by the
// window pm lists for it, also over the manager's decoration; the move box
// moves and sizes a foreign client in its frame; the style box closes when
// its target goes.
#include "tools_fixture.h"
#include "wm.h"
#include "xwin.h"

#include <cstdlib>

namespace mainwintest {
namespace {

class ToolsUnderWm : public ToolsTest, public ::testing::WithParamInterface<std::string> {
  protected:
    void SetUp() override {
        ToolsTest::SetUp();
        ASSERT_TRUE(wm.Start(GetParam())) << GetParam();
    }
    void TearDown() override {
        ToolsTest::TearDown();
        wm.Stop();
    }
    bool MoveTo(long x, long y) { return Xdo({"mousemove", std::to_string(x), std::to_string(y)}); }
    // An X client as pm lists it once the manager has framed it (the client
    // shows on the root a moment before that).
    HWND StartFramedClient(Process& p, std::vector<std::string> argv, const std::string& title) {
        if (!StartClient(p, std::move(argv), title))
            return 0;
        HWND h = 0;
        WaitFor(
            [&] {
                h = FindTop(title);
                return h && WinIsWindowVisible(h) &&
                       (!wm.Running() || WinWindowFromID(h, FID_CLIENT) != 0);
            },
            10s, 10ms);
        return h;
    }
    pmtest::WindowManager wm;
};

TEST_P(ToolsUnderWm, TheExplorerDescribesAManagedClientAsItsProgram) {
    Process xterm;
    HWND term = StartFramedClient(
        xterm, {"xterm", "-T", "managed terminal", "-geometry", "40x10+60+80"}, "managed terminal");
    ASSERT_NE(term, 0u);
    ASSERT_TRUE(StartTargets());
    ASSERT_TRUE(StartHost());
    HWND box = OpenExplorer();
    ASSERT_NE(box, 0u);
    PID pid = 0;
    TID tid = 0;
    ASSERT_TRUE(WinQueryWindowProcess(term, &pid, &tid));
    ASSERT_EQ(pid, PID(xterm.Pid()));
    // The program's window: in a manager's frame it is the frame's
    // FID_CLIENT, on the bare display the listed window itself.
    HWND client = wm.Running() ? WinWindowFromID(term, FID_CLIENT) : term;
    ASSERT_NE(client, 0u);

    // Inside the terminal: its own inner window, its parent the client, the
    // terminal's program and process.
    ASSERT_TRUE(PointAt(client));
    ASSERT_TRUE(WaitFor([&] { return Field(box, 74) == Handle(client); }, 5s, 10ms))
        << Field(box, 73) << " " << Field(box, 74);
    EXPECT_EQ(Field(box, 70).rfind("xterm [", 0), 0u) << Field(box, 70);
    EXPECT_EQ(Field(box, 77), std::to_string(pid));
    // Its parent, asked the same way, is the program's window and stands
    // under the window pm lists, with the terminal's title.
    EXPECT_EQ(WinQueryWindow(client, QW_PARENT, FALSE), wm.Running() ? term : HWND_DESKTOP);

    // On the manager's decoration above the client: the window pm lists,
    // described as the terminal (title, class, process), never as the
    // manager's own windows.
    if (wm.Running()) {
        pmtest::XGeom frame = pmtest::XGeomOf(term), inner = pmtest::XGeomOf(client);
        ASSERT_TRUE(frame.ok && inner.ok);
        ASSERT_GT(inner.y, frame.y + 2) << "no decoration above the terminal";
        ASSERT_TRUE(MoveTo(inner.x + inner.w / 2, (frame.y + inner.y) / 2));
        EXPECT_TRUE(WaitFor([&] { return Field(box, 73) == Handle(term); }, 5s, 10ms))
            << Field(box, 73) << " " << Field(box, 71);
        EXPECT_EQ(Field(box, 71), "managed terminal");
        EXPECT_EQ(Field(box, 72), "XTerm");
        EXPECT_EQ(Field(box, 77), std::to_string(pid));
        EXPECT_EQ(Field(box, 70).rfind("xterm [", 0), 0u) << Field(box, 70);
        EXPECT_EQ(Field(box, 74), Handle(HWND_DESKTOP));
    }

    // A control of a pm frame, which asks the manager for no decoration:
    // its parent is the pm frame's client, as on the bare display.
    ASSERT_TRUE(UncoverTargets(box));
    HWND push = t_[kPush];
    ASSERT_TRUE(PointAt(push));
    EXPECT_TRUE(WaitFor([&] { return Field(box, 73) == Handle(push); }, 5s, 10ms))
        << Field(box, 73);
    EXPECT_EQ(Field(box, 74), Handle(t_[kClient]));
    EXPECT_EQ(Field(box, 71), "Push");
    EXPECT_EQ(Field(box, 72), "WC_BUTTON");

    // The terminal goes under the still pointer: the box lives on and
    // describes what is there now.
    ASSERT_TRUE(PointAt(client));
    ASSERT_TRUE(WaitFor([&] { return Field(box, 74) == Handle(client); }, 5s, 10ms));
    xterm.Kill();
    EXPECT_TRUE(WaitFor([&] { return Field(box, 77) != std::to_string(pid); }, 5s, 10ms))
        << Field(box, 73) << " " << Field(box, 77);
    EXPECT_TRUE(WinIsWindow(hab, box));
    WinPostMsg(box, WM_COMMAND, MPFROMSHORT(2), 0);
    EXPECT_TRUE(Gone(box));
}

// xlogo asks for no size steps, so the manager gives it the size asked.
TEST_P(ToolsUnderWm, TheMoveBoxMovesAndSizesAManagedClient) {
    Process logo;
    HWND top = StartFramedClient(logo, {"xlogo", "-geometry", "200x150+60+80"}, "xlogo");
    ASSERT_NE(top, 0u);
    ASSERT_TRUE(StartHost());
    const SWP first = At(top);
    // The entry may show the class when the list was filled before the
    // manager had framed the client: the box is known by its handle.
    HWND box = OpenToolOn(ID_MOVE, top, "Move: \"");
    ASSERT_NE(box, 0u) << lastTitle_;
    EXPECT_EQ(Field(box, 29), std::to_string(first.x));
    EXPECT_EQ(Field(box, 31), std::to_string(first.cx));
    // A step right and a wider window: pm and the server agree on both.
    const LONG I = WinQuerySysValue(HWND_DESKTOP, SV_CXICON);
    ASSERT_TRUE(Scroll(box, WM_HSCROLL, 20, SB_PAGEDOWN));
    EXPECT_TRUE(WaitFor([&] { return At(top).x == first.x + I; }, 10s, 10ms)) << At(top).x;
    ASSERT_TRUE(Scroll(box, WM_HSCROLL, 22, SB_PAGEDOWN));
    EXPECT_TRUE(WaitFor([&] { return At(top).cx == first.cx + I; }, 10s, 10ms)) << At(top).cx;
    EXPECT_TRUE(WaitFor([&] { return Field(box, 24) == std::to_string(first.x + I); }, 5s));
    EXPECT_TRUE(WaitFor([&] { return pmtest::XGeomOf(top).x == first.x + I; }, 10s, 10ms))
        << pmtest::XGeomOf(top).x;
    // Restore puts it back at its first place and size. It hides the window
    // for the size and shows it at the place: under a manager the client
    // comes back in a frame of its own, which pm lists in its stead.
    WinPostMsg(box, WM_COMMAND, MPFROMSHORT(1), 0);
    HWND now = 0;
    EXPECT_TRUE(WaitFor(
        [&] {
            now = FindTop("xlogo");
            SWP s = At(now);
            return now && WinIsWindowVisible(now) && s.x == first.x && s.y == first.y &&
                   s.cx == first.cx && s.cy == first.cy;
        },
        10s, 10ms))
        << At(now).x << "," << At(now).y << " " << At(now).cx << "x" << At(now).cy << ", first "
        << first.x << "," << first.y << " " << first.cx << "x" << first.cy;
    // The box still has its target, and follows it.
    ASSERT_TRUE(Scroll(box, WM_HSCROLL, 20, SB_LINEDOWN));
    EXPECT_TRUE(WaitFor([&] { return At(FindTop("xlogo")).x == first.x + 1; }, 10s, 10ms));
    // The client goes: the box ends at its next look.
    logo.Kill();
    EXPECT_TRUE(Gone(box, 3s));
}

TEST_P(ToolsUnderWm, TheStyleBoxClosesWhenItsTargetGoes) {
    ASSERT_TRUE(StartTargets());
    ASSERT_TRUE(StartHost());
    HWND box = OpenToolOn(ID_STYLE, t_[kFrame], "Style: \"Tool Targets\"");
    ASSERT_NE(box, 0u);
    EXPECT_TRUE(WaitFor([&] { return Checked(box, 35); }, 5s)); // WS_VISIBLE
    targets_.Kill();
    EXPECT_TRUE(Gone(box, 2s));
}

INSTANTIATE_TEST_SUITE_P(Managers, ToolsUnderWm, ::testing::ValuesIn(pmtest::WindowManagers()),
                         pmtest::WindowManagerName());

} // namespace
} // namespace mainwintest
