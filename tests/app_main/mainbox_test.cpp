// The main window's commands on real windows of other programs: hide, show,
// flash, kill, the jump to the next window of a class, Escape, minimizing
// and hiding the main window.
#include "mainwin.h"
#include "wm.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace mainwintest {
namespace {

using Clock = std::chrono::steady_clock;

class MainBoxTest : public MainWinTest {
  protected:
    // An xterm and the host, the xterm's entry selected.
    void StartWithTerm() {
        term_ = StartClient(term, {"xterm", "-title", "term one", "-geometry", "40x10+500+300"},
                            "term one");
        ASSERT_NE(term_, 0u);
        ASSERT_TRUE(StartHost());
        ASSERT_TRUE(WaitForEntry(term_));
        Select(SHORT(IndexOf(term_)));
    }
    // Presses a button of the main window.
    void Press(USHORT id) { WinPostMsg(Item(id), BM_CLICK, 0, 0); }
    bool MapState(HWND hwnd, const std::string& state) {
        std::string out;
        char id[16];
        snprintf(id, sizeof id, "0x%lx", (unsigned long)hwnd);
        return RunCommand({"xwininfo", "-id", id}, &out) == 0 &&
               out.find("Map State: " + state) != std::string::npos;
    }
    // Runs action (real input, which xdotool may take its time to end)
    // beside a watch of the window: how long it was in the state it first
    // changed to, until it changed back; -1 when it did not.
    int FlippedFor(HWND hwnd, const std::function<bool()>& action) {
        bool before = WinIsWindowVisible(hwnd) != FALSE;
        std::thread input([&] { action(); });
        int ms = -1;
        if (WaitFor([&] { return (WinIsWindowVisible(hwnd) != FALSE) != before; }, 10s, 1ms)) {
            auto from = Clock::now();
            if (WaitFor([&] { return (WinIsWindowVisible(hwnd) != FALSE) == before; }, 10s, 1ms))
                ms = int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - from)
                             .count());
        }
        input.join();
        return ms;
    }
    Process term;
    HWND term_ = 0;
};

TEST_F(MainBoxTest, HideUnmapsShowMapsAndRaises) {
    Process logo1, logo2;
    ASSERT_NE(StartClient(logo1, {"xlogo", "-title", "logo one"}, "logo one"), 0u);
    StartWithTerm();
    ASSERT_NE(StartClient(logo2, {"xlogo", "-title", "logo two"}, "logo two"), 0u);

    Press(17);
    ASSERT_TRUE(WaitFor([&] { return !WinIsWindowVisible(term_); }, 10s, 5ms));
    EXPECT_TRUE(MapState(term_, "IsUnMapped"));

    Press(15);
    ASSERT_TRUE(WaitFor([&] { return WinIsWindowVisible(term_) != FALSE; }, 10s, 5ms));
    EXPECT_TRUE(MapState(term_, "IsViewable"));
    // Raised above the logos; the main window stays in front of it.
    ASSERT_TRUE(WaitFor(
        [&] {
            std::vector<HWND> z = TopWindows();
            return z.size() >= 2 && z[0] == main_ && z[1] == term_;
        },
        10s, 5ms));
}

TEST_F(MainBoxTest, FlashHidesAVisibleWindowForAboutThreeHundredMs) {
    Process logo;
    HWND l = StartClient(logo, {"xlogo", "-title", "logo one", "-geometry", "100x100+520+320"},
                         "logo one");
    ASSERT_NE(l, 0u);
    StartWithTerm();
    // The logo lies above the xterm, and comes back there.
    WinSetWindowPos(l, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
    int ms = FlippedFor(term_, [&] { return ClickOn(Item(20)); });
    EXPECT_GE(ms, 250);
    EXPECT_LE(ms, 700);
    ASSERT_TRUE(WaitFor(
        [&] {
            std::vector<HWND> z = TopWindows();
            auto a = std::find(z.begin(), z.end(), l), b = std::find(z.begin(), z.end(), term_);
            return a != z.end() && b != z.end() && a < b;
        },
        5s, 5ms));

    // A hidden window is shown for the same time.
    Press(17);
    ASSERT_TRUE(WaitFor([&] { return !WinIsWindowVisible(term_); }, 10s, 5ms));
    int shown = FlippedFor(term_, [&] { return ClickOn(Item(20)); });
    EXPECT_GE(shown, 250);
    EXPECT_LE(shown, 700);
    EXPECT_FALSE(WinIsWindowVisible(term_));
}

TEST_F(MainBoxTest, FlashNeedsTheFocusOnTheFlashButtonOrTheList) {
    StartWithTerm();
    // The focus on another push button (Refresh): the command does not flash but
    // goes to the dialog's default processing, which dismisses (hides) the
    // dialog. The toggle posted after it shows that it was handled.
    ASSERT_TRUE(ClickOn(Item(18)));
    ASSERT_TRUE(WaitFor([&] { return WinQueryFocus(HWND_DESKTOP, FALSE) == Item(18); }, 5s, 5ms));
    Command(20);
    Command(24);
    bool hidden = false;
    ASSERT_TRUE(WaitFor(
        [&] {
            hidden = hidden || !WinIsWindowVisible(term_);
            return Checked(24);
        },
        10s, 1ms));
    EXPECT_FALSE(hidden);
    EXPECT_FALSE(WinIsWindowVisible(main_));
    Command(50);
    ASSERT_TRUE(WaitFor([&] { return WinIsWindowVisible(main_) != FALSE; }, 10s, 5ms));

    // Enter in the list flashes (LN_ENTER).
    int i = IndexOf(term_);
    ASSERT_GE(i, 0);
    ASSERT_TRUE(FocusList(SHORT(i)));
    int ms = FlippedFor(term_, [&] { return Key("Return"); });
    EXPECT_GE(ms, 250);
    EXPECT_LE(ms, 700);
}

TEST_F(MainBoxTest, KillEndsTheProcessWhenQuitGoesUnanswered) {
    StartWithTerm();
    Press(13);
    EXPECT_EQ(term.Wait(10s), 128 + 9);
    EXPECT_TRUE(WaitForEntry(term_, false));
}

// A raw X client writes a pm state on its window that claims the process
// and thread of a pm program. Kill on that window ends the raw client,
// the process the server knows for it, and never the one it named; the
// program's quit goes nowhere near the other program either.
TEST_F(MainBoxTest, KillActsOnTheProcessTheServerKnowsNotTheOneClaimed) {
    LinePeer victim("untrusted_pm_peer");
    ASSERT_TRUE(victim.Start());
    std::string vpid = victim.Ask("pid"), vtid = victim.Ask("tid");
    HWND victimFrame = HWND(strtoul(victim.Ask("frame").c_str(), nullptr, 16));
    ASSERT_NE(victimFrame, 0u);
    LinePeer liar("untrusted_rawx");
    ASSERT_TRUE(liar.Start());
    std::string id = liar.Ask("window liar");
    HWND liarWin = HWND(strtoul(id.c_str(), nullptr, 16));
    ASSERT_NE(liarWin, 0u);
    ASSERT_EQ(liar.Ask("state " + id + " " + vpid + " " + vtid), "ok");
    PID pid = 0;
    TID tid = 0;
    ASSERT_TRUE(WinQueryWindowProcess(liarWin, &pid, &tid));
    EXPECT_EQ(pid, PID(liar.p.Pid()));

    ASSERT_TRUE(StartHost());
    ASSERT_TRUE(WaitForEntry(liarWin));
    Select(SHORT(IndexOf(liarWin)));
    Press(13);
    EXPECT_EQ(liar.p.Wait(10s), 128 + 9);
    EXPECT_TRUE(WaitForEntry(liarWin, false));
    EXPECT_TRUE(victim.p.Running());
    EXPECT_EQ(victim.Ask("ping"), "pong");
    EXPECT_TRUE(WinIsWindow(hab, victimFrame));
}

TEST_F(MainBoxTest, KillOfAChildEntryAsksAndNoIsTheDefault) {
    StartWithTerm();
    Command(21);
    ASSERT_TRUE(WaitFor([&] { return Checked(21); }, 10s, 10ms));
    // The xterm's first child.
    int i = IndexOf(term_);
    ASSERT_GE(i, 0);
    std::vector<Entry> e = Entries();
    ASSERT_LT(size_t(i + 1), e.size());
    ASSERT_EQ(e[size_t(i + 1)].text[0], '-');
    HWND child = e[size_t(i + 1)].hwnd;
    Select(SHORT(i + 1));
    Press(13);
    HWND box = 0;
    ASSERT_TRUE(
        WaitFor([&] { return (box = MessageBoxTitled("Parlan - Warning!")) != 0; }, 10s, 10ms));
    ASSERT_TRUE(WaitFor([&] { return WinQueryActiveWindow(HWND_DESKTOP, FALSE) == box; }, 5s));
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(WaitFor([&] { return !WinIsWindow(hab, box); }, 10s, 10ms));
    // No: nothing was closed, nothing refreshed away.
    EXPECT_TRUE(term.Running());
    EXPECT_TRUE(WinIsWindow(hab, child));
    EXPECT_EQ(ItemHandle(Selection()), child);
}

TEST_F(MainBoxTest, AVanishedWindowGivesMessage8) {
    StartWithTerm();
    term.Kill();
    ASSERT_TRUE(WaitFor([&] { return !WinIsWindow(hab, term_); }, 10s, 10ms));
    for (USHORT id : {17, 15, 13, 20}) {
        SCOPED_TRACE(id);
        if (id == 20)
            ASSERT_TRUE(ClickOn(Item(20)));
        else
            Press(id);
        HWND box = 0;
        ASSERT_TRUE(
            WaitFor([&] { return (box = MessageBoxTitled("Parlan - Error #8")) != 0; }, 10s, 10ms));
        WinPostMsg(box, WM_COMMAND, MPFROMSHORT(MBID_OK), 0);
        ASSERT_TRUE(WaitFor([&] { return !WinIsWindow(hab, box); }, 10s, 10ms));
    }
}

TEST_F(MainBoxTest, EscapeDoesNotEndTheMainWindow) {
    ASSERT_TRUE(StartHost());
    ASSERT_TRUE(FocusList(0));
    ASSERT_TRUE(Key("Escape"));
    // The key after it arrives, so Escape was handled before.
    ASSERT_TRUE(Key("Down"));
    ASSERT_TRUE(WaitFor([&] { return Selection() == 1; }, 10s, 5ms));
    EXPECT_TRUE(WinIsWindowVisible(main_));
    EXPECT_TRUE(host.Running());
}

TEST_F(MainBoxTest, HomeAndEndInTheListGoToItsFirstAndLastEntry) {
    ASSERT_TRUE(StartHost());
    SHORT last = SHORT(Entries().size() - 1);
    ASSERT_GT(last, 1);
    ASSERT_TRUE(FocusList(1));
    struct Case {
        const char* key;
        SHORT selection;
    } cases[] = {{"End", last}, {"Home", 0}, {"ctrl+End", last}, {"ctrl+Home", 0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Key(c.key));
        EXPECT_TRUE(WaitFor([&] { return Selection() == c.selection; }, 10s, 5ms))
            << c.key << ": " << Selection();
    }
}

TEST_F(MainBoxTest, JumpActivatesTheLastWindowOfTheClassAndHandsOnTheMaximizedState) {
    Process peer;
    Process::Options o;
    o.captureOutput = true;
    o.pipeInput = true;
    ASSERT_TRUE(peer.Start({TestBinPath("class_frames"), "JumpClient", "X", "Y", "Z"}, o));
    std::string line;
    ASSERT_TRUE(peer.ReadLine(line, 20s));
    std::istringstream in(line.substr(6));
    HWND x = 0, y = 0, z = 0;
    in >> std::hex >> x >> y >> z;
    ASSERT_NE(z, 0u);
    ASSERT_TRUE(StartHost());
    WinSetWindowPos(x, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER | SWP_MAXIMIZE | SWP_ACTIVATE);
    ASSERT_TRUE(WaitFor(
        [&] {
            return WinQueryActiveWindow(HWND_DESKTOP, FALSE) == x &&
                   (WinQueryWindowULong(x, QWL_STYLE) & WS_MAXIMIZED);
        },
        10s, 5ms));

    Command(51);
    ASSERT_TRUE(WaitFor([&] { return WinQueryActiveWindow(HWND_DESKTOP, FALSE) == z; }, 10s, 5ms));
    EXPECT_TRUE(
        WaitFor([&] { return (WinQueryWindowULong(z, QWL_STYLE) & WS_MAXIMIZED) != 0; }, 5s, 5ms));
    EXPECT_FALSE(WinQueryWindowULong(x, QWL_STYLE) & WS_MAXIMIZED);
    EXPECT_FALSE(WinQueryWindowULong(y, QWL_STYLE) & WS_MAXIMIZED);
}

TEST_F(MainBoxTest, MinimizingHidesTheListAndRestoringRefreshesIt) {
    ASSERT_TRUE(StartHost());
    ASSERT_TRUE(WinIsWindowVisible(list_));
    WinSetWindowPos(main_, 0, 0, 0, 0, 0, SWP_MINIMIZE);
    ASSERT_TRUE(WaitFor([&] { return (WinQueryWindowULong(main_, QWL_STYLE) & WS_MINIMIZED) != 0; },
                        10s, 5ms));
    EXPECT_TRUE(WaitFor([&] { return !WinIsWindowVisible(list_); }, 5s, 5ms));

    Process logo;
    HWND l = StartClient(logo, {"xlogo", "-title", "logo one"}, "logo one");
    ASSERT_NE(l, 0u);
    EXPECT_LT(IndexOf(l), 0);
    WinSetWindowPos(main_, 0, 0, 0, 0, 0, SWP_RESTORE);
    EXPECT_TRUE(WaitForEntry(l));
    EXPECT_TRUE(WaitFor([&] { return WinIsWindowVisible(list_) != FALSE; }, 5s, 5ms));
}

TEST_F(MainBoxTest, ToggleHidesAndShowsTheMainWindowWithAFreshList) {
    ASSERT_TRUE(StartHost());
    Command(50);
    ASSERT_TRUE(WaitFor([&] { return !WinIsWindowVisible(main_); }, 10s, 5ms));
    Process logo;
    HWND l = StartClient(logo, {"xlogo", "-title", "logo one"}, "logo one");
    ASSERT_NE(l, 0u);
    Command(50);
    ASSERT_TRUE(WaitFor([&] { return WinIsWindowVisible(main_) != FALSE; }, 10s, 5ms));
    EXPECT_TRUE(WaitForEntry(l));
    EXPECT_EQ(TopWindows().front(), main_);
}

// The icons under a real window manager too (started first).
class MainBoxIcons : public MainBoxTest, public ::testing::WithParamInterface<std::string> {
  protected:
    void SetUp() override {
        MainBoxTest::SetUp();
        ASSERT_TRUE(wm.Start(GetParam())) << GetParam();
    }
    void TearDown() override {
        MainBoxTest::TearDown();
        wm.Stop();
    }
    pmtest::WindowManager wm;
};

TEST_P(MainBoxIcons, IconsStayWhereTheUserPutThemWhileCommand45IsOn) {
    Process peer;
    Process::Options o;
    o.captureOutput = true;
    o.pipeInput = true;
    ASSERT_TRUE(peer.Start({TestBinPath("class_frames"), "StayClient", "Icon"}, o));
    std::string line;
    ASSERT_TRUE(peer.ReadLine(line, 20s));
    HWND icon = HWND(strtoul(line.substr(6).c_str(), nullptr, 16));
    ASSERT_NE(icon, 0u);
    ASSERT_TRUE(StartHost());
    WinSetWindowPos(icon, 0, 0, 0, 0, 0, SWP_MINIMIZE);
    SWP at{};
    // Minimized and at its icon's size (a manager carries the size out a
    // moment after the style changed).
    ASSERT_TRUE(WaitFor(
        [&] {
            return (WinQueryWindowULong(icon, QWL_STYLE) & WS_MINIMIZED) &&
                   WinQueryWindowPos(icon, &at) &&
                   at.cx == WinQuerySysValue(HWND_DESKTOP, SV_CXICON) && at.y == 0;
        },
        10s, 5ms));
    auto placedAt = [&](LONG x, LONG y) {
        SWP now{};
        return WinQueryWindowPos(icon, &now) && now.x == x && now.y == y;
    };
    // The main window out of the way of the icon area.
    WinSetWindowPos(main_, 0, 400, 400, 0, 0, SWP_MOVE);
    ASSERT_TRUE(WaitFor(
        [&] {
            SWP m{};
            return WinQueryWindowPos(main_, &m) && m.x == 400;
        },
        5s, 5ms));
    // Staying put on (item 45 of the Goodies drop-down carries the check).
    auto stayPut = [&] {
        HWND bar = WinWindowFromID(main_, FID_MENU);
        MENUITEM mi{};
        if (!WinSendMsg(bar, MM_QUERYITEM, MPFROM2SHORT(3, FALSE), &mi) || !mi.hwndSubMenu)
            return false;
        return (SHORT1FROMMR(WinSendMsg(mi.hwndSubMenu, MM_QUERYITEMATTR, MPFROM2SHORT(45, FALSE),
                                        MPFROMSHORT(MIA_CHECKED))) &
                MIA_CHECKED) != 0;
    };
    if (!stayPut())
        Command(45);
    ASSERT_TRUE(WaitFor(stayPut, 5s, 5ms));
    // The user drags the icon 200 pixels to the right (X's y runs down),
    // holding it by its upper part (a manager's panel may cover the bottom
    // of the screen).
    LONG screenCy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    int px = int(at.x + at.cx / 2), py = int(screenCy - (at.y + at.cy - 4));
    ASSERT_TRUE(Xdo({"mousemove", std::to_string(px), std::to_string(py)}));
    ASSERT_TRUE(Xdo({"mousedown", "1"}));
    for (int step = 1; step <= 4; ++step)
        ASSERT_TRUE(Xdo({"mousemove", std::to_string(px + 50 * step), std::to_string(py)}));
    // The user lets go once the icon has followed: a press its program
    // takes only after the release is a click, which moves nothing. The
    // pointer stirs at the end, as a hand does, until whoever moves the
    // icon (pm, or a window manager that took the drag) has seen it there.
    WaitFor(
        [&] {
            Xdo({"mousemove", std::to_string(px + 201), std::to_string(py), "mousemove",
                 std::to_string(px + 200), std::to_string(py)});
            SWP now{};
            return WinQueryWindowPos(icon, &now) && now.x == at.x + 200;
        },
        2s, 20ms);
    SWP dropped{};
    EXPECT_TRUE(WaitFor(
        [&] { return WinQueryWindowPos(icon, &dropped) && dropped.x == at.x + 200; }, 10s, 5ms))
        << at.x << "," << at.y << " " << at.cx << "x" << at.cy << " now " << dropped.x << ","
        << dropped.y;
    ASSERT_TRUE(Xdo({"mouseup", "1"}));
    ASSERT_EQ(dropped.x, at.x + 200);
    // The library takes the place once the icon has come to rest; the
    // frame then minimizes there as well.
    ASSERT_TRUE(WaitFor(
        [&] {
            return SHORT(WinQueryWindowUShort(icon, QWS_XMINIMIZE)) == dropped.x &&
                   SHORT(WinQueryWindowUShort(icon, QWS_YMINIMIZE)) == dropped.y;
        },
        10s, 10ms));
    // Another program moves it: it goes back to where the user put it.
    ASSERT_TRUE(WaitFor(
        [&] {
            WinSetWindowPos(icon, 0, SHORT(dropped.x - 120), SHORT(dropped.y), 0, 0, SWP_MOVE);
            return WaitFor([&] { return placedAt(dropped.x, dropped.y); }, 2s, 10ms);
        },
        10s, 10ms));
    // Off again: a move sticks.
    Command(45);
    ASSERT_TRUE(WaitFor([&] { return !stayPut(); }, 5s, 5ms));
    WinSetWindowPos(icon, 0, SHORT(dropped.x - 120), SHORT(dropped.y), 0, 0, SWP_MOVE);
    ASSERT_TRUE(WaitFor([&] { return placedAt(dropped.x - 120, dropped.y); }, 5s, 5ms));
    EXPECT_FALSE(WaitFor([&] { return placedAt(dropped.x, dropped.y); }, 1500ms, 20ms))
        << "the icon went back although staying put was turned off";
}

INSTANTIATE_TEST_SUITE_P(Managers, MainBoxIcons, ::testing::ValuesIn(pmtest::WindowManagers()),
                         pmtest::WindowManagerName());

} // namespace
} // namespace mainwintest
