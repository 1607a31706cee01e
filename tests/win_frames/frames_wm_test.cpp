// Frames of this process under a real window manager (started first), and
// the same checks on the bare display: the size hints follow the style, a
// message box is a modal dialog of its owner with only its own frame,
// desktop menus are never managed, the activation follows the manager,
// sizing by the border, and the manager going and another coming.
#include "frames.h"
#include "wm.h"
#include "xpixel.h"
#include "xwin.h"

#include <atomic>
#include <thread>

namespace framestest {
namespace {

class FramesUnderWm : public FrameTest, public ::testing::WithParamInterface<std::string> {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_TRUE(wm.Start(GetParam())) << GetParam();
        root = XRootId();
    }
    void TearDown() override {
        wm.Stop();
        FrameTest::TearDown();
    }
    // The X geometry a pm rectangle stands for.
    XGeom Want(int x, int y, int cx, int cy) {
        XGeom g;
        g.ok = true;
        g.x = x;
        g.y = Sv(SV_CYSCREEN) - (y + cy);
        g.w = cx;
        g.h = cy;
        return g;
    }
    // X and pm agree that the frame is there.
    bool WaitAt(HWND f, const XGeom& want) {
        bool ok = PumpUntil([&] {
            SWP s = PosOf(f);
            return XGeomOf(f) == want && Want(s.x, s.y, s.cx, s.cy) == want;
        });
        if (!ok) {
            XGeom g = XGeomOf(f);
            std::string info;
            RunCommand({"xwininfo", "-id", XHex(f)}, &info);
            ADD_FAILURE() << "at " << g.x << "," << g.y << " " << g.w << "x" << g.h << ", want "
                          << want.x << "," << want.y << " " << want.w << "x" << want.h << "\n"
                          << info << XProp(f, "WM_STATE") << XProp(f, "WM_NORMAL_HINTS");
        }
        return ok;
    }
    // Only pm's own frame: no manager's frame larger than the window.
    void ExpectOneSetOfDecorations(HWND f) {
        XGeom g = XGeomOf(f);
        EXPECT_FALSE(g.overrideRedirect);
        if (!wm.Running())
            return;
        // The window may stand where pm put it before the manager has
        // taken it into its frame.
        PumpUntil([&] { return (g = XGeomOf(f)).parent != root; });
        ASSERT_NE(g.parent, root);
        XGeom frame = XGeomOf(g.parent);
        EXPECT_EQ(frame.w, g.w);
        EXPECT_EQ(frame.h, g.h);
    }
    pmtest::WindowManager wm;
    unsigned long root = 0;
};

TEST_P(FramesUnderWm, SizeHintsFollowTheStyleAndTheSizeIsTaken) {
    struct Case {
        ULONG fcf;
        bool fixed;
    } cases[] = {{kStd, false}, {FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, true}};
    for (const Case& k : cases) {
        HWND f = Std(k.fcf, "Hinted", nullptr, 100, 150, 300, 200);
        ASSERT_NE(f, 0u);
        ASSERT_TRUE(WaitAt(f, Want(100, 150, 300, 200)));
        ExpectOneSetOfDecorations(f);
        std::string hints = XProp(f, "WM_NORMAL_HINTS");
        EXPECT_NE(hints.find("user specified location"), std::string::npos) << hints;
        EXPECT_EQ(hints.find("minimum size: 300 by 200") != std::string::npos, k.fixed) << hints;
        // pm sizes it; the manager takes the size (the hints go first).
        WinSetWindowPos(f, 0, 0, 0, 340, 220, SWP_SIZE);
        EXPECT_TRUE(WaitAt(f, Want(100, 150, 340, 220)));
        if (k.fixed) {
            EXPECT_NE(XProp(f, "WM_NORMAL_HINTS").find("maximum size: 340 by 220"),
                      std::string::npos);
        }
        WinDestroyWindow(f);
    }
}

TEST_P(FramesUnderWm, AMessageBoxIsAModalDialogOfItsOwnerWithOnlyItsOwnFrame) {
    HWND owner = Std(kStd, "Owner", nullptr, 100, 150, 400, 300);
    ASSERT_NE(owner, 0u);
    ASSERT_TRUE(WaitAt(owner, Want(100, 150, 400, 300)));
    std::atomic<USHORT> result{0};
    std::atomic<bool> over{false};
    // The box runs on a thread of its own; this one keeps serving the
    // owner's messages until that thread is done.
    std::thread box([&] {
        HAB h = WinInitialize(0);
        HMQ q = WinCreateMsgQueue(h, 0);
        result = WinMessageBox(HWND_DESKTOP, owner, "Are you there?", "Asking", 0,
                               MB_OKCANCEL | MB_APPLMODAL | MB_MOVEABLE);
        WinDestroyMsgQueue(q);
        WinTerminate(h);
        over = true;
    });
    HWND mb = 0;
    ASSERT_TRUE(PumpUntil([&] {
        for (HWND h : ChildrenOfClass(HWND_DESKTOP, "#1"))
            if (TextOf(h) == "Asking" && WinIsWindowVisible(h))
                mb = h;
        return mb != 0 && XGeomOf(mb).ok && (!wm.Running() || XGeomOf(mb).parent != root);
    }));
    ExpectOneSetOfDecorations(mb);
    EXPECT_NE(XProp(mb, "_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_DIALOG"),
              std::string::npos);
    EXPECT_NE(XProp(mb, "WM_TRANSIENT_FOR").find(XHex(owner)), std::string::npos);
    EXPECT_NE(XProp(mb, "_NET_WM_STATE").find("_NET_WM_STATE_MODAL"), std::string::npos);
    WinPostMsg(mb, WM_COMMAND, MPFROMSHORT(MBID_OK), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
    EXPECT_TRUE(PumpUntil([&] { return over.load(); }, 20s));
    box.join();
    EXPECT_EQ(result, MBID_OK);
}

TEST_P(FramesUnderWm, APopupMenuAndAComboListAreNeverManaged) {
    HWND f = Std(kStd, "Menus", nullptr, 100, 150, 400, 300);
    ASSERT_NE(f, 0u);
    ASSERT_TRUE(WaitAt(f, Want(100, 150, 400, 300)));
    HWND menu = WinCreateWindow(HWND_DESKTOP, WC_MENU, "", 0, 0, 0, 0, 0, f, HWND_TOP, 77, nullptr,
                                nullptr);
    ASSERT_NE(menu, 0u);
    MENUITEM mi{};
    mi.iPosition = MIT_END;
    mi.afStyle = MIS_TEXT;
    mi.id = 1;
    WinSendMsg(menu, MM_INSERTITEM, &mi, const_cast<char*>("First"));
    ASSERT_TRUE(WinPopupMenu(HWND_DESKTOP, f, menu, 200, 300, 0, PU_KEYBOARD | PU_MOUSEBUTTON1));
    ASSERT_TRUE(PumpUntil([&] { return WinIsWindowVisible(menu) != FALSE; }));
    XGeom g = XGeomOf(menu);
    EXPECT_TRUE(g.overrideRedirect);
    EXPECT_EQ(g.parent, root);
    EXPECT_EQ(g.x, 200);
    EXPECT_EQ(XProp(XRootId(), "_NET_CLIENT_LIST").find(XHex(menu)), std::string::npos);
    EXPECT_NE(XProp(menu, "_NET_WM_WINDOW_TYPE").find("POPUP_MENU"), std::string::npos);
    Xdo({"key", "Escape"});
    EXPECT_TRUE(PumpUntil([&] { return !WinIsWindowVisible(menu); }));

    // A drop-down combo box's list lies on the desktop, owned by the combo.
    HWND client = WinWindowFromID(f, FID_CLIENT);
    HWND combo = WinCreateWindow(client, WC_COMBOBOX, "", WS_VISIBLE | CBS_DROPDOWN, 10, 10, 150,
                                 100, client, HWND_TOP, 5, nullptr, nullptr);
    ASSERT_NE(combo, 0u);
    HWND list = 0;
    for (HWND h : ChildrenOfClass(HWND_DESKTOP, "#7"))
        if (WinQueryWindow(h, QW_OWNER, FALSE) == combo)
            list = h;
    ASSERT_NE(list, 0u);
    EXPECT_TRUE(XGeomOf(list).overrideRedirect);
    EXPECT_EQ(XGeomOf(list).parent, root);
    EXPECT_NE(XProp(list, "_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_COMBO"),
              std::string::npos);
}

TEST_P(FramesUnderWm, SizesByItsBorder) {
    HWND f = Std(kStd, "Sized", nullptr, 100, 150, 300, 200);
    ASSERT_NE(f, 0u);
    ASSERT_TRUE(WaitAt(f, Want(100, 150, 300, 200)));
    // The lower right corner, inside the sizing border.
    LONG px = 100 + 300 - 2, py = 150 + 1;
    ASSERT_TRUE(MoveTo(px, py));
    ASSERT_TRUE(Xdo({"mousedown", "1"}));
    std::string ex = std::to_string(px + 40), ey = XY(py - 30);
    // Down and to the right; the pointer stirs at the end until whoever
    // sizes the frame has seen it there (a manager that sizes an outline,
    // as fluxbox does, shows nothing until the button comes up: a second
    // of stirring then).
    XGeom want = Want(100, 120, 340, 230);
    PumpUntil(
        [&] {
            Xdo({"mousemove", std::to_string(px + 41), ey, "mousemove", ex, ey});
            return XGeomOf(f) == want;
        },
        1s);
    Xdo({"mouseup", "1"});
    EXPECT_TRUE(WaitAt(f, want));
    // The controls were laid out for the new size: the title bar spans it.
    EXPECT_TRUE(PumpUntil([&] { return PosOf(WinWindowFromID(f, FID_TITLEBAR)).y > 200; }));
}

TEST_P(FramesUnderWm, MaximizesMinimizesAndRestoresWhereItWas) {
    HWND f = Std(kStd, "States", nullptr, 100, 150, 300, 200);
    ASSERT_NE(f, 0u);
    XGeom normal = Want(100, 150, 300, 200);
    ASSERT_TRUE(WaitAt(f, normal));
    // Maximized: the full-screen area, the border outside the screen.
    WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_MAXIMIZE);
    int bcx = int(Sv(SV_CXSIZEBORDER)), bcy = int(Sv(SV_CYSIZEBORDER));
    int full = int(Sv(SV_CYFULLSCREEN));
    XGeom max = Want(-bcx, int(Sv(SV_CYSCREEN)) - full - bcy, int(Sv(SV_CXFULLSCREEN)) + 2 * bcx,
                     full + 2 * bcy);
    EXPECT_TRUE(WaitAt(f, max));
    EXPECT_TRUE(WinQueryWindowULong(f, QWL_STYLE) & WS_MAXIMIZED);
    // Minimized from there: an icon in the strip at the bottom.
    WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_MINIMIZE);
    EXPECT_TRUE(PumpUntil([&] {
        XGeom g = XGeomOf(f);
        return g.w == Sv(SV_CXICON) && g.h == Sv(SV_CYICON) &&
               g.y == Sv(SV_CYSCREEN) - Sv(SV_CYICON);
    }));
    // Restored: maximized again, then the normal place.
    WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_RESTORE);
    EXPECT_TRUE(WaitAt(f, max));
    WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_RESTORE);
    EXPECT_TRUE(WaitAt(f, normal));
    ExpectOneSetOfDecorations(f);
}

INSTANTIATE_TEST_SUITE_P(Managers, FramesUnderWm, ::testing::ValuesIn(pmtest::WindowManagers()),
                         pmtest::WindowManagerName());

// Only under a manager: the manager's own activation and its coming and going.
using FramesWithWm = FramesUnderWm;

TEST_P(FramesWithWm, TheActiveWindowFollowsTheManager) {
    HWND a = Std(kStd, "First", nullptr, 100, 150, 300, 200);
    HWND b = Std(kStd, "Second", nullptr, 500, 150, 300, 200);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    ASSERT_TRUE(WaitAt(b, Want(500, 150, 300, 200)));
    // The manager activates the first (as its task bar would).
    ASSERT_TRUE(Xdo({"windowactivate", XHex(a)}));
    ASSERT_TRUE(PumpUntil([&] { return WinQueryActiveWindow(HWND_DESKTOP, FALSE) == a; }));
    // The title bars show it.
    uint32_t active = ULONG(WinQuerySysColor(HWND_DESKTOP, SYSCLR_ACTIVETITLE, 0)) & 0xFFFFFF;
    auto titleColour = [&](HWND f) {
        SWP t = PosOf(WinWindowFromID(f, FID_TITLEBAR));
        POINTL pt{t.cx / 2, 2};
        WinMapWindowPoints(WinWindowFromID(f, FID_TITLEBAR), HWND_DESKTOP, &pt, 1);
        uint32_t rgb = 0;
        RootPixel(int(pt.x), int(Sv(SV_CYSCREEN) - 1 - pt.y), rgb);
        return rgb;
    };
    EXPECT_TRUE(PumpUntil([&] { return titleColour(a) == active && titleColour(b) != active; }))
        << std::hex << titleColour(a) << " " << titleColour(b) << " " << active;
    // pm's own activation goes through the manager, which agrees.
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, b));
    EXPECT_TRUE(PumpUntil([&] {
        return XProp(root, "_NET_ACTIVE_WINDOW").find(XHex(b)) != std::string::npos &&
               WinQueryActiveWindow(HWND_DESKTOP, FALSE) == b;
    }));
    EXPECT_TRUE(PumpUntil([&] { return titleColour(b) == active && titleColour(a) != active; }));
}

TEST_P(FramesWithWm, SurvivesTheManagerGoingAndAnotherComing) {
    HWND f = Std(kStd, "Lasting", nullptr, 100, 150, 300, 200);
    ASSERT_NE(f, 0u);
    XGeom want = Want(100, 150, 300, 200);
    ASSERT_TRUE(WaitAt(f, want));
    wm.Stop();
    EXPECT_TRUE(PumpUntil([&] { return XGeomOf(f).parent == root; }));
    EXPECT_TRUE(WaitAt(f, want));
    // Another manager takes over the desktop.
    std::string other = GetParam() == "openbox" ? "fluxbox" : "openbox";
    ASSERT_TRUE(wm.Start(other));
    EXPECT_TRUE(PumpUntil([&] { return XGeomOf(f).parent != root; }));
    EXPECT_TRUE(WaitAt(f, want));
    ExpectOneSetOfDecorations(f);
    // And pm still moves it where it asks.
    WinSetWindowPos(f, 0, 200, 250, 0, 0, SWP_MOVE);
    EXPECT_TRUE(WaitAt(f, Want(200, 250, 300, 200)));
}

INSTANTIATE_TEST_SUITE_P(Managers, FramesWithWm, ::testing::ValuesIn(pmtest::RealWindowManagers()),
                         pmtest::WindowManagerName());

} // namespace
} // namespace framestest
