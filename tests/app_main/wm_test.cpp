// The main window under a real window manager (started first), and the same
// checks on the bare display: its place and size, one set of decorations
// (pm's own), the Display drop-down never managed, hiding, showing,
// flashing and toggling leaving it where it was, minimize and restore, and
// a move by its title bar.
#include "mainwin.h"
#include "wm.h"
#include "xmapwatch.h"
#include "xwin.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>

namespace mainwintest {
namespace {

class MainUnderWm : public MainWinTest, public ::testing::WithParamInterface<std::string> {
  protected:
    void SetUp() override {
        MainWinTest::SetUp();
        ASSERT_TRUE(wm.Start(GetParam())) << GetParam();
        root = XRootId();
    }
    void TearDown() override {
        MainWinTest::TearDown();
        wm.Stop();
    }
    // The place and size the dialog template gives the main window, in X
    // terms on the root.
    XGeom TemplatePlace() {
        // x 75, y 76, cx 290, cy 108 dialog units.
        POINTL pt[2] = {{75, 76}, {290, 108}};
        WinMapDlgPoints(main_, pt, 2, TRUE);
        XGeom g;
        g.ok = true;
        LONG cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
        g.x = pt[0].x;
        g.w = pt[1].x;
        g.h = pt[1].y;
        g.y = cy - (pt[0].y + pt[1].y);
        return g;
    }
    // The main window is where X and pm say, and the program agrees.
    bool At(const XGeom& want) {
        XGeom got = XGeomOf(main_);
        SWP s = PosOf(main_);
        LONG cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
        return got == want && s.x == want.x && s.cx == want.w && s.cy == want.h &&
               cy - (s.y + s.cy) == want.y;
    }
    bool WaitAt(const XGeom& want) {
        bool ok = WaitFor([&] { return At(want); }, 10s, 10ms);
        if (!ok) {
            XGeom got = XGeomOf(main_);
            ADD_FAILURE() << "at " << got.x << "," << got.y << " " << got.w << "x" << got.h
                          << ", want " << want.x << "," << want.y << " " << want.w << "x" << want.h;
        }
        return ok;
    }
    pmtest::WindowManager wm;
    unsigned long root = 0;
};

TEST_P(MainUnderWm, ComesUpAtItsTemplatePlaceWithOnlyItsOwnFrame) {
    ASSERT_TRUE(StartHost());
    XGeom want = TemplatePlace();
    ASSERT_TRUE(WaitAt(want));
    // The frame controls are laid out for that size: the title bar along
    // the top, the list inside.
    HWND title = WinWindowFromID(main_, FID_TITLEBAR);
    ASSERT_NE(title, 0u);
    SWP t = PosOf(title), l = PosOf(list_);
    EXPECT_GT(t.cx, want.w / 2);
    EXPECT_GT(t.y, want.h / 2) << t.x << "," << t.y << " " << t.cx << "x" << t.cy << " in "
                               << PosOf(main_).cx << "x" << PosOf(main_).cy << " X "
                               << XGeomOf(title).y << " " << XGeomOf(main_).h;
    EXPECT_GT(l.cy, 20);
    // One set of decorations: the manager's frame is no larger than the
    // window and says it adds nothing.
    XGeom g = XGeomOf(main_);
    EXPECT_FALSE(g.overrideRedirect);
    if (wm.Running()) {
        EXPECT_NE(g.parent, root);
        XGeom frame = XGeomOf(g.parent);
        EXPECT_EQ(frame.w, g.w);
        EXPECT_EQ(frame.h, g.h);
        std::string extents = XProp(main_, "_NET_FRAME_EXTENTS");
        if (extents.find("=") != std::string::npos) {
            EXPECT_NE(extents.find("= 0, 0, 0, 0"), std::string::npos) << extents;
        }
    }
    EXPECT_NE(XProp(main_, "_MOTIF_WM_HINTS").find("0x2, 0x0, 0x0"), std::string::npos);
}

TEST_P(MainUnderWm, TheDisplayDropDownIsNeverManaged) {
    ASSERT_TRUE(StartHost());
    ASSERT_TRUE(WaitAt(TemplatePlace()));
    HWND bar = WinWindowFromID(main_, FID_MENU);
    MENUITEM mi{};
    ASSERT_TRUE(WinSendMsg(bar, MM_QUERYITEM, MPFROM2SHORT(0, FALSE), &mi));
    ASSERT_NE(mi.hwndSubMenu, 0u);
    // A click on "Display", at the left end of the action bar.
    SWP b = PosOf(bar);
    POINTL pt{20, b.cy / 2};
    WinMapWindowPoints(bar, HWND_DESKTOP, &pt, 1);
    LONG cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    ASSERT_TRUE(
        Xdo({"mousemove", std::to_string(pt.x), std::to_string(cy - 1 - pt.y), "click", "1"}));
    ASSERT_TRUE(WaitFor([&] { return WinIsWindowVisible(mi.hwndSubMenu) != FALSE; }, 10s, 10ms));
    XGeom g = XGeomOf(mi.hwndSubMenu);
    EXPECT_TRUE(g.overrideRedirect);
    EXPECT_EQ(g.parent, root);
    // Right below "Display".
    EXPECT_LE(std::labs(g.y - (cy - (pt.y - b.cy / 2))), 2) << g.y;
    EXPECT_EQ(XProp(root, "_NET_CLIENT_LIST").find(XHex(mi.hwndSubMenu)), std::string::npos);
    EXPECT_NE(XProp(mi.hwndSubMenu, "_NET_WM_WINDOW_TYPE").find("DROPDOWN_MENU"),
              std::string::npos);
    Key("Escape");
    EXPECT_TRUE(WaitFor([&] { return !WinIsWindowVisible(mi.hwndSubMenu); }, 10s, 10ms));
}

TEST_P(MainUnderWm, ToggleAndFlashLeaveItWhereItWas) {
    ASSERT_TRUE(StartHost());
    XGeom want = TemplatePlace();
    ASSERT_TRUE(WaitAt(want));
    // Ctrl+Shift+T hides it and shows it again.
    for (int round = 0; round < 2; ++round) {
        Command(50);
        ASSERT_TRUE(WaitFor([&] { return !WinIsWindowVisible(main_); }, 10s, 5ms));
        Command(50);
        ASSERT_TRUE(WaitFor([&] { return WinIsWindowVisible(main_) != FALSE; }, 10s, 5ms));
        ASSERT_TRUE(WaitAt(want));
    }
    // Flash of its own entry from the Flash button. The toggles refill the
    // list, and one made while the window was away leaves the selection on
    // another entry: its own is selected anew.
    ASSERT_TRUE(WaitFor(
        [&] {
            int i = IndexOf(main_);
            if (i < 0)
                return false;
            if (Selection() != i)
                Select(SHORT(i));
            return Selection() == i && ItemHandle(SHORT(i)) == main_;
        },
        10s, 10ms))
        << "its own entry is at " << IndexOf(main_) << ", selected " << Selection();
    // Hidden for 300 ms, which a poll of its state can miss under load.
    XMapWatch watch;
    ASSERT_TRUE(watch.Start(uint32_t(main_)));
    ASSERT_TRUE(ClickOn(Item(20)));
    ASSERT_TRUE(watch.WaitHiddenAndShown(10s))
        << "unmaps and maps seen: \"" << watch.Seen() << "\"; focus "
        << WinQueryFocus(HWND_DESKTOP, FALSE) << " (Flash " << Item(20) << "), X focus "
        << XInputFocus() << ", active " << WinQueryActiveWindow(HWND_DESKTOP, FALSE)
        << ", selected " << Selection() << " (" << ItemHandle(Selection()) << ", main " << main_
        << ")";
    ASSERT_TRUE(WaitFor([&] { return WinIsWindowVisible(main_) != FALSE; }, 10s, 5ms));
    EXPECT_TRUE(WaitAt(want));
}

TEST_P(MainUnderWm, HideAndShowOfAnotherPmFrameLeaveItWhereItWasWithoutTheFocus) {
    Process peer;
    Process::Options o;
    o.captureOutput = true;
    o.pipeInput = true;
    ASSERT_TRUE(peer.Start({TestBinPath("class_frames"), "WmClient", "Other frame"}, o));
    // Its line "ready HANDLE" (after anything else it may have printed).
    std::string line;
    do
        ASSERT_TRUE(peer.ReadLine(line, 20s));
    while (line.rfind("ready ", 0) != 0);
    HWND other = HWND(strtoul(line.substr(6).c_str(), nullptr, 16));
    ASSERT_NE(other, 0u);
    ASSERT_TRUE(StartHost());
    if (!WaitForEntry(other)) {
        std::string all;
        for (const Entry& e : Entries())
            all += e.text + "\n";
        FAIL() << "no entry for " << XHex(other) << " in\n" << all;
    }
    XGeom before;
    ASSERT_TRUE(WaitFor(
        [&] {
            before = XGeomOf(other);
            return before.ok && WinIsWindowVisible(other);
        },
        10s, 10ms));
    ASSERT_TRUE(FocusList(SHORT(IndexOf(other))));
    WinPostMsg(Item(17), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !WinIsWindowVisible(other); }, 10s, 5ms));
    WinPostMsg(Item(15), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return WinIsWindowVisible(other) != FALSE; }, 10s, 5ms));
    EXPECT_TRUE(WaitFor([&] { return XGeomOf(other) == before; }, 10s, 10ms))
        << XGeomOf(other).x << "," << XGeomOf(other).y;
    // Show raises it, but the keys stay with the main window's list.
    EXPECT_TRUE(WaitFor([&] { return WinQueryFocus(HWND_DESKTOP, FALSE) == list_; }, 5s, 10ms));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP, FALSE), main_);
    // A click gives it the focus, whatever manager runs.
    ASSERT_TRUE(ClickOn(other));
    EXPECT_TRUE(WaitFor(
        [&] {
            HWND f = WinQueryFocus(HWND_DESKTOP, FALSE);
            return WinQueryActiveWindow(HWND_DESKTOP, FALSE) == other && f &&
                   (f == other || WinIsChild(f, other));
        },
        10s, 10ms));
}

TEST_P(MainUnderWm, MinimizeAndRestoreRoundTrip) {
    ASSERT_TRUE(StartHost());
    XGeom want = TemplatePlace();
    ASSERT_TRUE(WaitAt(want));
    WinPostMsg(main_, WM_SYSCOMMAND, MPFROMSHORT(SC_MINIMIZE), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    LONG cxIcon = WinQuerySysValue(HWND_DESKTOP, SV_CXICON);
    LONG cyIcon = WinQuerySysValue(HWND_DESKTOP, SV_CYICON);
    LONG cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    XGeom icon;
    ASSERT_TRUE(WaitFor(
        [&] {
            icon = XGeomOf(main_);
            return (WinQueryWindowULong(main_, QWL_STYLE) & WS_MINIMIZED) && icon.w == cxIcon &&
                   icon.h == cyIcon && icon.y == cy - cyIcon;
        },
        10s, 10ms))
        << icon.x << "," << icon.y << " " << icon.w << "x" << icon.h;
    // Its title below it, never managed.
    HWND title = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            for (HWND h : TopWindows())
                if (ClassOf(h) == "#32765" && TextOf(h) == "Parlanizer" && WinIsWindowVisible(h))
                    title = h;
            return title != 0;
        },
        10s, 10ms));
    EXPECT_TRUE(XGeomOf(title).overrideRedirect);
    EXPECT_EQ(XGeomOf(title).parent, root);
    WinPostMsg(main_, WM_SYSCOMMAND, MPFROMSHORT(SC_RESTORE), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    EXPECT_TRUE(WaitAt(want));
    EXPECT_TRUE(
        WaitFor([&] { return !WinIsWindow(0, title) || !WinIsWindowVisible(title); }, 10s, 10ms));
}

TEST_P(MainUnderWm, MovesByItsTitleBarAndKeepsThePlace) {
    ASSERT_TRUE(StartHost());
    XGeom want = TemplatePlace();
    ASSERT_TRUE(WaitAt(want));
    HWND title = WinWindowFromID(main_, FID_TITLEBAR);
    SWP t = PosOf(title);
    POINTL pt{t.cx / 2, t.cy / 2};
    WinMapWindowPoints(title, HWND_DESKTOP, &pt, 1);
    LONG cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    long px = pt.x, py = cy - 1 - pt.y;
    ASSERT_TRUE(Xdo({"mousemove", std::to_string(px), std::to_string(py), "mousedown", "1"}));
    for (int step = 1; step <= 10; ++step)
        ASSERT_TRUE(
            Xdo({"mousemove", std::to_string(px + 6 * step), std::to_string(py - 4 * step)}));
    // The move is under way before the button comes up; the pointer keeps
    // stirring at the end, as a hand does, until whoever moves the window
    // has seen it there.
    XGeom moved = want;
    moved.x += 60;
    moved.y -= 40;
    std::string ex = std::to_string(px + 60), ey = std::to_string(py - 40);
    EXPECT_TRUE(WaitFor(
        [&] {
            Xdo({"mousemove", std::to_string(px + 61), ey, "mousemove", ex, ey});
            return XGeomOf(main_) == moved;
        },
        10s, 20ms))
        << XGeomOf(main_).x << "," << XGeomOf(main_).y;
    ASSERT_TRUE(Xdo({"mouseup", "1"}));
    EXPECT_TRUE(WaitAt(moved));
    // The program took the place as its own: minimized and restored, it
    // comes back there.
    WinPostMsg(main_, WM_SYSCOMMAND, MPFROMSHORT(SC_MINIMIZE), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    ASSERT_TRUE(WaitFor([&] { return (WinQueryWindowULong(main_, QWL_STYLE) & WS_MINIMIZED) != 0; },
                        10s, 10ms));
    WinPostMsg(main_, WM_SYSCOMMAND, MPFROMSHORT(SC_RESTORE), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    EXPECT_TRUE(WaitAt(moved));
}

INSTANTIATE_TEST_SUITE_P(Managers, MainUnderWm, ::testing::ValuesIn(pmtest::WindowManagers()),
                         pmtest::WindowManagerName());

} // namespace
} // namespace mainwintest
