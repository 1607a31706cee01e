// Startup parameters carried out by the real program: each letter's effect
// on the desktop, on the command line and handed over to a running
// instance.
#include "mainwin.h"

#include "app/ids.h"

namespace mainwintest {
namespace {

class ParameterRunTest : public MainWinTest {
  protected:
    bool Run(Process& p, const std::vector<std::string>& args) { return StartProgramWith(p, args); }
    // The main window's frame: once it is minimized, its icon title above
    // it bears the same text.
    HWND MainWindow() {
        HWND m = 0;
        WaitFor(
            [&] {
                for (HWND h : TopWindows())
                    if (TextOf(h) == "Parlanizer" && ClassOf(h) == "#1")
                        m = h;
                return m != 0;
            },
            20s, 10ms);
        return m;
    }
    // The box titled title once the X focus lies in it, so that a key
    // typed now reaches it and not the window that had the focus before;
    // its body's text.
    HWND Box(const std::string& title, std::string* body = nullptr) {
        HWND box = 0;
        WaitFor(
            [&] {
                box = FindTop(title);
                if (!box || !WinIsWindowVisible(box))
                    return false;
                HWND focus = HWND(XInputFocus());
                return focus == box || WinIsChild(focus, box);
            },
            20s, 10ms);
        if (box && body) {
            HENUM e = WinBeginEnumWindows(box);
            while (HWND h = WinGetNextWindow(e)) {
                WinLockWindow(h, FALSE);
                if (TextOf(h).size() > body->size())
                    *body = TextOf(h);
            }
            WinEndEnumWindows(e);
        }
        return box;
    }
    bool Overlap(const SWP& a, const SWP& b) {
        return a.x < b.x + b.cx && b.x < a.x + a.cx && a.y < b.y + b.cy && b.y < a.y + a.cy;
    }
};

TEST_F(ParameterRunTest, ShowAllThenTileByRowsInTheirOrder) {
    Process one, two;
    HWND a =
        StartClient(one, {"xlogo", "-title", "logo a", "-geometry", "200x150+10+10"}, "logo a");
    HWND b =
        StartClient(two, {"xlogo", "-title", "logo b", "-geometry", "200x150+30+30"}, "logo b");
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    WinSetWindowPos(b, 0, 0, 0, 0, 0, SWP_HIDE);
    ASSERT_TRUE(WaitFor([&] { return !WinIsWindowVisible(b); }, 5s));
    Process host2;
    ASSERT_TRUE(Run(host2, {"/s/x"}));
    // Shown first, then tiled side by side in one row: no overlap, larger.
    EXPECT_TRUE(WaitFor(
        [&] {
            SWP pa = PosOf(a), pb = PosOf(b);
            return WinIsWindowVisible(b) && !Overlap(pa, pb) && pa.cx > 200 && pb.cx > 200;
        },
        20s, 20ms))
        << PosOf(a).x << "," << PosOf(a).cx << " " << PosOf(b).x << "," << PosOf(b).cx;
    EXPECT_TRUE(MainWindow() != 0);
}

TEST_F(ParameterRunTest, KillWinsOverHideAndMinimizeWherever) {
    for (const char* args : {"/K/H", "/H/K", "/I/K/H"}) {
        SCOPED_TRACE(args);
        Process p;
        ASSERT_TRUE(Run(p, {args}));
        // A normal end: WinTerminate's result.
        EXPECT_EQ(p.Wait(20s), 1);
    }
}

TEST_F(ParameterRunTest, HideAndIconizeTheMainWindowAfterTheRun) {
    Process hidden;
    ASSERT_TRUE(Run(hidden, {"/H"}));
    HWND m = MainWindow();
    ASSERT_NE(m, 0u);
    // The window was placed (it left its parked place) and stays hidden.
    // Its Task List entry comes with the run: before it, the window that
    // the dialog makes stands hidden at that place too, not yet parked.
    ASSERT_TRUE(WaitFor(
        [&] { return WinQuerySwitchHandle(m, 0) && PosOf(m).x < 10000 && PosOf(m).cx > 0; }, 20s));
    EXPECT_FALSE(WinIsWindowVisible(m));
    WinPostMsg(m, WM_COMMAND, MPFROMSHORT(DID_CANCEL), 0);
    EXPECT_EQ(hidden.Wait(20s), 1);

    Process iconic;
    ASSERT_TRUE(Run(iconic, {"/i"}));
    m = MainWindow();
    ASSERT_NE(m, 0u);
    EXPECT_TRUE(
        WaitFor([&] { return (WinQueryWindowULong(m, QWL_STYLE) & WS_MINIMIZED) != 0; }, 20s));
}

TEST_F(ParameterRunTest, JumpAsksAboutTheNextLetterAndCancelSkipsIt) {
    Process one, two;
    HWND a =
        StartClient(one, {"xlogo", "-title", "logo a", "-geometry", "200x150+10+10"}, "logo a");
    HWND b =
        StartClient(two, {"xlogo", "-title", "logo b", "-geometry", "200x150+30+30"}, "logo b");
    ASSERT_NE(b, 0u);
    const SWP beforeA = PosOf(a), beforeB = PosOf(b);
    Process p;
    ASSERT_TRUE(Run(p, {"/J/X/A"}));
    std::string body;
    HWND box = Box("Parlan", &body);
    ASSERT_NE(box, 0u);
    EXPECT_EQ(body,
              "The next option is <X> which means:\n\nTile windows by rows (X coordinate).\n\n"
              "Select \"Ok\" to process this next\nparameter, or \"Cancel\" to jump over it.");
    ASSERT_TRUE(Xdo({"key", "--clearmodifiers", "Escape"}));
    // /A as the last parameter asks nothing: the run ends, the window shows.
    HWND m = MainWindow();
    ASSERT_TRUE(WaitFor([&] { return m && WinIsWindowVisible(m) && PosOf(m).x < 10000; }, 20s));
    EXPECT_EQ(FindTop("Parlan"), 0u);
    EXPECT_EQ(PosOf(a).x, beforeA.x);
    EXPECT_EQ(PosOf(b).x, beforeB.x);
    EXPECT_EQ(PosOf(b).cx, beforeB.cx);
}

TEST_F(ParameterRunTest, AskCancelStopsTheRunAndWhatCameBeforeStillCounts) {
    Process p;
    ASSERT_TRUE(Run(p, {"/H/A/K"}));
    std::string body;
    HWND box = Box("Parlan", &body);
    ASSERT_NE(box, 0u);
    EXPECT_EQ(body, "Select \"Ok\" for Parlan to continue processing startup parameters, "
                    "\"Cancel\" to stop.");
    ASSERT_TRUE(Xdo({"key", "--clearmodifiers", "Escape"}));
    // K was never reached; H was.
    HWND m = MainWindow();
    ASSERT_TRUE(WaitFor([&] { return m && PosOf(m).x < 10000 && PosOf(m).cx > 0; }, 20s));
    EXPECT_FALSE(WinIsWindowVisible(m));
    EXPECT_TRUE(p.Running());
}

TEST_F(ParameterRunTest, AGroupWithNoGroupsSavedIsReported) {
    Process p;
    ASSERT_TRUE(Run(p, {"/3"}));
    std::string body;
    HWND box = Box("Parlan - Error #21", &body);
    ASSERT_NE(box, 0u) << "no message";
    EXPECT_EQ(body, "There are no saved Window Groups to restore!");
    ASSERT_TRUE(Xdo({"key", "--clearmodifiers", "Return"}));
    EXPECT_NE(MainWindow(), 0u);
}

TEST_F(ParameterRunTest, ARunningInstanceCarriesOutParametersHandedOver) {
    ASSERT_TRUE(StartHost());
    Process one, two;
    HWND a =
        StartClient(one, {"xlogo", "-title", "logo a", "-geometry", "200x150+10+10"}, "logo a");
    HWND b =
        StartClient(two, {"xlogo", "-title", "logo b", "-geometry", "200x150+30+30"}, "logo b");
    ASSERT_NE(b, 0u);
    Process second;
    ASSERT_TRUE(Run(second, {"/t"}));
    EXPECT_EQ(second.Wait(20s), 1) << "the second instance hands over and ends";
    EXPECT_TRUE(WaitFor([&] { return !WinIsWindowVisible(a) && !WinIsWindowVisible(b); }, 20s));
    // The running one is left alone by its own hide-all.
    EXPECT_TRUE(WinIsWindowVisible(main_));
    Process third;
    ASSERT_TRUE(Run(third, {"/s/y"}));
    third.Wait(20s);
    EXPECT_TRUE(WaitFor(
        [&] {
            return WinIsWindowVisible(a) && WinIsWindowVisible(b) && !Overlap(PosOf(a), PosOf(b));
        },
        20s));
}

} // namespace
} // namespace mainwintest

namespace mainwintest {
namespace {

// True when the condition holds for the whole span.
bool Stays(const std::function<bool()>& pred, std::chrono::milliseconds span) {
    return !WaitFor([&] { return !pred(); }, span, 20ms);
}

// /N/K, at start-up and handed to a running instance: the run waits until
// the screen is blank, and the program ends only once that DeroDize is
// over, with the windows back.
TEST_F(ParameterRunTest, DeroDizeNowThenKillEndsTheProgramOnceDeroDizeIsOver) {
    for (bool handedOver : {false, true}) {
        SCOPED_TRACE(handedOver ? "handed over" : "at start-up");
        Process one;
        HWND a =
            StartClient(one, {"xlogo", "-title", "logo n", "-geometry", "200x150+10+10"}, "logo n");
        ASSERT_NE(a, 0u);
        Process p, second;
        if (handedOver) {
            ASSERT_TRUE(StartHost());
            ASSERT_TRUE(Run(second, {"/N/K"}));
            EXPECT_EQ(second.Wait(20s), 1) << "the second instance hands over and ends";
        } else {
            ASSERT_TRUE(Run(p, {"/N/K"}));
        }
        Process& running = handedOver ? host : p;
        // The run waits until the screen is blank: the windows go.
        ASSERT_TRUE(WaitFor([&] { return !WinIsWindowVisible(a); }, 30s, 20ms));
        EXPECT_TRUE(Stays([&] { return running.Running(); }, 500ms))
            << "ended while the screen is blank";
        // Without a password any key ends DeroDize; then the program ends.
        ASSERT_TRUE(WaitFor(
            [&] {
                Xdo({"key", "--clearmodifiers", "x"});
                return WinIsWindowVisible(a) != FALSE;
            },
            20s, 200ms));
        EXPECT_EQ(running.Wait(20s), 1);
        one.Kill();
        one.Wait(5s);
    }
}

} // namespace
} // namespace mainwintest

namespace mainwintest {
namespace {

// /N at start-up and handed to a running instance: the windows go and stay
// away while DeroDize lasts, the main window among them; a key brings them
// back, the main window in its place or, after /H, hidden, and the program
// goes on running.
TEST_F(ParameterRunTest, DeroDizeNowAtStartUpAndHandedOver) {
    struct Case {
        bool handedOver;
        const char* args;
        bool mainShownAfter;
    };
    for (const Case& c : {Case{false, "/N", true}, Case{true, "/n", true},
                          Case{false, "/N/H", false}, Case{true, "/n/h", false}}) {
        SCOPED_TRACE(std::string(c.args) + (c.handedOver ? " handed over" : " at start-up"));
        Process one;
        HWND a =
            StartClient(one, {"xlogo", "-title", "logo n", "-geometry", "200x150+10+10"}, "logo n");
        ASSERT_NE(a, 0u);
        Process p, second;
        if (c.handedOver) {
            ASSERT_TRUE(StartHost());
            ASSERT_TRUE(Run(second, {c.args}));
            EXPECT_EQ(second.Wait(20s), 1) << "the second instance hands over and ends";
        } else {
            ASSERT_TRUE(Run(p, {c.args}));
        }
        ASSERT_TRUE(WaitFor([&] { return !WinIsWindowVisible(a); }, 30s, 20ms));
        HWND m = MainWindow();
        ASSERT_NE(m, 0u);
        EXPECT_TRUE(Stays([&] { return !WinIsWindowVisible(m) && !WinIsWindowVisible(a); }, 1500ms))
            << "a window came up while DeroDize lasts";
        ASSERT_TRUE(WaitFor(
            [&] {
                Xdo({"key", "--clearmodifiers", "x"});
                return WinIsWindowVisible(a) != FALSE;
            },
            20s, 200ms));
        if (c.mainShownAfter) {
            EXPECT_TRUE(WaitFor([&] { return WinIsWindowVisible(m) && PosOf(m).cx > 0; }, 20s));
            EXPECT_LT(PosOf(m).x, 10000) << "the main window is back in its place";
        } else {
            EXPECT_TRUE(Stays([&] { return !WinIsWindowVisible(m); }, 1000ms))
                << "the main window stays hidden";
        }
        Process& running = c.handedOver ? host : p;
        EXPECT_TRUE(Stays([&] { return running.Running(); }, 500ms));
        WinPostMsg(m, WM_COMMAND, MPFROMSHORT(DID_CANCEL), 0);
        EXPECT_EQ(running.Wait(20s), 1);
        one.Kill();
        one.Wait(5s);
    }
}

} // namespace
} // namespace mainwintest
