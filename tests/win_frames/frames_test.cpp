// Standard frames: their controls and ids, the layout inside the border,
// border changes at run time, titles, icons, the system menu and the
// system commands.
#include "frames.h"

#include <iterator>

using namespace framestest;

TEST_F(FrameTest, StandardFrameHasExactlyTheControlsItAskedFor) {
    HWND client = 0;
    HWND f = Std(kStd, "Hello", &client);
    ASSERT_NE(f, 0u);
    EXPECT_EQ(ClassOf(f), "#1");
    EXPECT_EQ(ChildIds(f), (std::set<USHORT>{FID_SYSMENU, FID_TITLEBAR, FID_MINMAX, FID_CLIENT}));
    EXPECT_EQ(WinWindowFromID(f, FID_CLIENT), client);
    EXPECT_EQ(ClassOf(client), "Client");
    EXPECT_EQ(ClassOf(WinWindowFromID(f, FID_TITLEBAR)), "#9");
    EXPECT_EQ(ClassOf(WinWindowFromID(f, FID_SYSMENU)), "#4");
    EXPECT_EQ(TextOf(WinWindowFromID(f, FID_TITLEBAR)), "Hello");
    EXPECT_EQ(WinQueryWindow(client, QW_OWNER, FALSE), f);
    EXPECT_TRUE(WinQueryWindowULong(f, QWL_STYLE) & FS_SIZEBORDER);
    EXPECT_TRUE(WinIsWindowVisible(f));
    // The client heard of its creation and its size.
    std::vector<ULONG> got = MessagesOf(client);
    EXPECT_NE(std::find(got.begin(), got.end(), ULONG(WM_CREATE)), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), ULONG(WM_SIZE)), got.end());
}

TEST_F(FrameTest, TheControlsFollowTheCreationFlags) {
    struct Case {
        ULONG fcf;
        std::set<USHORT> ids;
        ULONG fs; // frame style bits the flags give
    } cases[] = {
        {0, {FID_CLIENT}, 0},
        {FCF_TITLEBAR | FCF_BORDER, {FID_TITLEBAR, FID_CLIENT}, FS_BORDER},
        {FCF_SYSMENU | FCF_DLGBORDER, {FID_SYSMENU, FID_CLIENT}, FS_DLGBORDER},
        {FCF_MINBUTTON, {FID_MINMAX, FID_CLIENT}, 0},
        {FCF_MAXBUTTON | FCF_TASKLIST, {FID_MINMAX, FID_CLIENT}, FS_TASKLIST},
        {FCF_MENU, {FID_MENU, FID_CLIENT}, 0},
        {FCF_VERTSCROLL | FCF_HORZSCROLL | FCF_NOBYTEALIGN,
         {FID_VERTSCROLL, FID_HORZSCROLL, FID_CLIENT},
         FS_NOBYTEALIGN},
        {FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER,
         {FID_SYSMENU, FID_TITLEBAR, FID_CLIENT},
         FS_SIZEBORDER},
    };
    for (const Case& c : cases) {
        HWND f = Std(c.fcf);
        ASSERT_NE(f, 0u) << std::hex << c.fcf;
        EXPECT_EQ(ChildIds(f), c.ids) << std::hex << c.fcf;
        EXPECT_EQ(WinQueryWindowULong(f, QWL_STYLE) & 0xFFFF, c.fs) << std::hex << c.fcf;
        EXPECT_EQ(SHORT1FROMMR(WinSendMsg(f, WM_QUERYFRAMECTLCOUNT, 0, 0)), c.ids.size());
        EXPECT_EQ(WinWindowFromID(f, FID_MINMAX) != 0, (c.fcf & FCF_MINMAX) != 0);
        WinDestroyWindow(f);
    }
    // Without a client class there is no client.
    ULONG fcf = FCF_TITLEBAR;
    HWND client = 1;
    HWND f = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, nullptr, "t", 0, 0, 0, &client);
    ASSERT_NE(f, 0u);
    EXPECT_EQ(client, 0u);
    EXPECT_EQ(ChildIds(f), (std::set<USHORT>{FID_TITLEBAR}));
    // A client class nobody registered: no frame either.
    fcf = FCF_TITLEBAR;
    EXPECT_EQ(WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "NoSuchClass", "t", 0, 0, 0, &client), 0u);
}

TEST_F(FrameTest, ControlsAreLaidOutInsideTheBorder) {
    HWND client = 0;
    ULONG fcf = kStd | FCF_MENU | FCF_VERTSCROLL | FCF_HORZSCROLL;
    HWND f = Std(fcf, "Layout", &client, 50, 60, 400, 300);
    ASSERT_NE(f, 0u);
    int b = int(Sv(SV_CXSIZEBORDER)), t = int(Sv(SV_CYTITLEBAR)), mm = int(Sv(SV_CXMINMAXBUTTON));
    int menu = int(Sv(SV_CYMENU)), vs = int(Sv(SV_CXVSCROLL)), hs = int(Sv(SV_CYHSCROLL));
    auto at = [&](USHORT id) { return Rect4(PosOf(WinWindowFromID(f, id))); };
    EXPECT_EQ(at(FID_SYSMENU), (std::vector<int>{b, 300 - b - t, t, t}));
    EXPECT_EQ(at(FID_MINMAX), (std::vector<int>{400 - b - 2 * mm, 300 - b - t, 2 * mm, t}));
    EXPECT_EQ(at(FID_TITLEBAR),
              (std::vector<int>{b + t, 300 - b - t, 400 - 2 * b - t - 2 * mm, t}));
    EXPECT_EQ(at(FID_MENU), (std::vector<int>{b, 300 - b - t - menu, 400 - 2 * b, menu}));
    EXPECT_EQ(at(FID_HORZSCROLL), (std::vector<int>{b, b, 400 - 2 * b - vs, hs}));
    int top = 300 - b - t - menu;
    EXPECT_EQ(at(FID_VERTSCROLL), (std::vector<int>{400 - b - vs, b + hs, vs, top - b - hs}));
    EXPECT_EQ(at(FID_CLIENT), (std::vector<int>{b, b + hs, 400 - 2 * b - vs, top - b - hs}));
    // Sizing the frame lays it out again.
    ASSERT_TRUE(WinSetWindowPos(f, 0, 0, 0, 500, 350, SWP_SIZE));
    EXPECT_EQ(at(FID_CLIENT),
              (std::vector<int>{b, b + hs, 500 - 2 * b - vs, 350 - b - t - menu - b - hs}));
    // WM_FORMATFRAME tells the client rectangle without moving anything.
    std::vector<SWP> swps(8);
    RECTL rc{};
    int n = SHORT1FROMMR(WinSendMsg(f, WM_FORMATFRAME, swps.data(), &rc));
    EXPECT_EQ(n, 7);
    EXPECT_EQ(std::vector<LONG>({rc.xLeft, rc.yBottom, rc.xRight, rc.yTop}),
              std::vector<LONG>({b, b + hs, 500 - b - vs, 350 - b - t - menu}));
}

TEST_F(FrameTest, SizingBorderComesAndGoesAtRunTime) {
    HWND client = 0;
    HWND f = Std(FCF_TITLEBAR | FCF_SIZEBORDER, "B", &client, 10, 10, 200, 150);
    ASSERT_NE(f, 0u);
    int b = int(Sv(SV_CXSIZEBORDER)), t = int(Sv(SV_CYTITLEBAR));
    EXPECT_EQ(Rect4(PosOf(client)), (std::vector<int>{b, b, 200 - 2 * b, 150 - 2 * b - t}));
    POINTL bs{};
    ASSERT_TRUE(WinSendMsg(f, WM_QUERYBORDERSIZE, &bs, 0));
    EXPECT_EQ(bs.x, b);
    // Without FS_SIZEBORDER (and no other border) the controls reach the edge.
    ULONG style = WinQueryWindowULong(f, QWL_STYLE);
    ASSERT_TRUE(WinSetWindowULong(f, QWL_STYLE, style & ~FS_SIZEBORDER));
    WinSendMsg(f, WM_UPDATEFRAME, MPFROMLONG(FCF_SIZEBORDER), 0);
    EXPECT_EQ(Rect4(PosOf(client)), (std::vector<int>{0, 0, 200, 150 - t}));
    // Back, with a border size of its own.
    ASSERT_TRUE(WinSetWindowULong(f, QWL_STYLE, style));
    ASSERT_TRUE(WinSendMsg(f, WM_SETBORDERSIZE, MPFROMSHORT(7), MPFROMSHORT(6)));
    WinSendMsg(f, WM_UPDATEFRAME, MPFROMLONG(FCF_SIZEBORDER), 0);
    EXPECT_EQ(Rect4(PosOf(client)), (std::vector<int>{7, 6, 200 - 14, 150 - 12 - t}));
}

TEST_F(FrameTest, ActivationGivesTheFocusToTheClient) {
    HWND client = 0;
    HWND f = Std(kStd, "Focus", &client);
    ASSERT_NE(f, 0u);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP, FALSE), f);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), client);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, f));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), client);
}

TEST_F(FrameTest, TitleIconAndShellPosition) {
    HWND f = Std(kStd, "First");
    ASSERT_NE(f, 0u);
    ASSERT_TRUE(WinSetWindowText(f, "Second"));
    EXPECT_EQ(TextOf(f), "Second");
    EXPECT_EQ(TextOf(WinWindowFromID(f, FID_TITLEBAR)), "Second");
    EXPECT_EQ(LONGFROMMR(WinSendMsg(f, WM_QUERYICON, 0, 0)), 0u);
    HPOINTER icon = WinQuerySysPointer(HWND_DESKTOP, SPTR_APPICON, FALSE);
    ASSERT_TRUE(WinSendMsg(f, WM_SETICON, MPFROMLONG(icon), 0));
    EXPECT_EQ(LONGFROMMR(WinSendMsg(f, WM_QUERYICON, 0, 0)), icon);

    // Shell positions cascade and stay on the desktop, above the icon strip.
    ULONG fcf = kStd | FCF_SHELLPOSITION;
    HWND a = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &fcf, "Client", "A", 0, 0, 0, nullptr);
    HWND c = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &fcf, "Client", "C", 0, 0, 0, nullptr);
    ASSERT_TRUE(a && c);
    SWP pa = PosOf(a), pc = PosOf(c);
    EXPECT_GT(pa.cx, 0);
    EXPECT_GT(pa.cy, 0);
    EXPECT_EQ(pa.cx, pc.cx);
    EXPECT_GT(pc.x, pa.x);
    EXPECT_LT(pc.y, pa.y);
    EXPECT_GE(pc.y, Sv(SV_CYSCREEN) - Sv(SV_CYFULLSCREEN));
    EXPECT_LE(pa.y + pa.cy, Sv(SV_CYSCREEN));
    EXPECT_TRUE(WinIsWindowVisible(a));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP, FALSE), c);
}

TEST_F(FrameTest, SystemMenuIsAMenuWithADropDown) {
    HWND f = Std(kStd);
    ASSERT_NE(f, 0u);
    HWND sys = WinWindowFromID(f, FID_SYSMENU);
    ASSERT_NE(sys, 0u);
    EXPECT_EQ(ClassOf(sys), "#4");
    // One item at position 0, whose submenu is the drop-down with the
    // standard commands in their order, owned by the system menu.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(sys, MM_QUERYITEMCOUNT, 0, 0)), 1);
    USHORT top = USHORT(SHORT1FROMMR(WinSendMsg(sys, MM_ITEMIDFROMPOSITION, 0, 0)));
    MENUITEM mi{};
    ASSERT_TRUE(SHORT1FROMMR(WinSendMsg(sys, MM_QUERYITEM, MPFROM2SHORT(top, FALSE), &mi)));
    HWND drop = mi.hwndSubMenu;
    ASSERT_NE(drop, 0u);
    EXPECT_EQ(ClassOf(drop), "#4");
    EXPECT_EQ(WinQueryWindow(drop, QW_OWNER, FALSE), sys);
    const USHORT ids[] = {SC_RESTORE, SC_MOVE,  SC_SIZE, SC_MINIMIZE,   SC_MAXIMIZE,
                          0xFFFF,     SC_CLOSE, 0xFFFF,  SC_TASKMANAGER};
    ASSERT_EQ(SHORT1FROMMR(WinSendMsg(drop, MM_QUERYITEMCOUNT, 0, 0)), SHORT(std::size(ids)));
    for (size_t i = 0; i < std::size(ids); ++i)
        EXPECT_EQ(USHORT(SHORT1FROMMR(WinSendMsg(drop, MM_ITEMIDFROMPOSITION, MPFROMSHORT(i), 0))),
                  ids[i])
            << "position " << i;
    char text[40] = {};
    WinSendMsg(drop, MM_QUERYITEMTEXT, MPFROM2SHORT(SC_CLOSE, sizeof text), text);
    EXPECT_STREQ(text, "~Close\tAlt+F4");
    EXPECT_EQ(WinWindowFromID(WinQueryWindow(f, QW_PARENT, FALSE), FID_SYSMENU), 0u);
}

TEST_F(FrameTest, MinMaxIsAMenuWhoseButtonsFollowTheFramesState) {
    HWND f = Std(kStd, "MinMax", nullptr, 40, 80, 260, 180);
    ASSERT_NE(f, 0u);
    HWND mm = WinWindowFromID(f, FID_MINMAX);
    ASSERT_NE(mm, 0u);
    EXPECT_EQ(ClassOf(mm), "#4");
    EXPECT_EQ(WinQueryWindow(mm, QW_OWNER, FALSE), f);
    auto items = [&] {
        std::vector<USHORT> ids;
        SHORT n = SHORT(SHORT1FROMMR(WinSendMsg(mm, MM_QUERYITEMCOUNT, 0, 0)));
        for (SHORT i = 0; i < n; ++i)
            ids.push_back(
                USHORT(SHORT1FROMMR(WinSendMsg(mm, MM_ITEMIDFROMPOSITION, MPFROMSHORT(i), 0))));
        return ids;
    };
    EXPECT_EQ(items(), (std::vector<USHORT>{SC_MINIMIZE, SC_MAXIMIZE}));
    MENUITEM mi{};
    ASSERT_TRUE(SHORT1FROMMR(WinSendMsg(mm, MM_QUERYITEM, MPFROM2SHORT(SC_MAXIMIZE, FALSE), &mi)));
    EXPECT_EQ(mi.afStyle & (MIS_BITMAP | MIS_SYSCOMMAND), MIS_BITMAP | MIS_SYSCOMMAND);
    // Restore takes the place of the button whose state the frame is in.
    struct Case {
        USHORT command;
        std::vector<USHORT> ids;
    } cases[] = {
        {SC_MAXIMIZE, {SC_MINIMIZE, SC_RESTORE}},
        {SC_MINIMIZE, {SC_RESTORE, SC_MAXIMIZE}},
        {SC_RESTORE, {SC_MINIMIZE, SC_RESTORE}}, // back to maximized
        {SC_RESTORE, {SC_MINIMIZE, SC_MAXIMIZE}},
    };
    for (const Case& c : cases) {
        WinSendMsg(f, WM_SYSCOMMAND, MPFROMSHORT(c.command), MPFROM2SHORT(CMDSRC_MENU, FALSE));
        EXPECT_TRUE(PumpUntil([&] { return items() == c.ids; })) << "after " << c.command;
    }
    // A frame with only one of the buttons has only that item.
    HWND g = Std(FCF_TITLEBAR | FCF_MAXBUTTON | FCF_SIZEBORDER, "Max", nullptr);
    ASSERT_NE(g, 0u);
    mm = WinWindowFromID(g, FID_MINMAX);
    EXPECT_EQ(items(), std::vector<USHORT>{SC_MAXIMIZE});
}

TEST_F(FrameTest, SystemCommandsCloseMinimizeMaximizeAndRestore) {
    HWND client = 0;
    HWND f = Std(kStd, "Cmd", &client, 40, 80, 260, 180);
    ASSERT_NE(f, 0u);
    // SC_CLOSE goes to the client as WM_CLOSE.
    WinPostMsg(f, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    ASSERT_TRUE(PumpUntil([&] {
        std::vector<ULONG> m = MessagesOf(client);
        return std::find(m.begin(), m.end(), ULONG(WM_CLOSE)) != m.end();
    }));
    // The client's default answer ends the loop; the frame itself stays.
    EXPECT_TRUE(WinIsWindow(hab, f));
    WinSendMsg(f, WM_SYSCOMMAND, MPFROMSHORT(SC_MAXIMIZE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    EXPECT_TRUE(WinQueryWindowULong(f, QWL_STYLE) & WS_MAXIMIZED);
    WinSendMsg(f, WM_SYSCOMMAND, MPFROMSHORT(SC_MINIMIZE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    EXPECT_TRUE(WinQueryWindowULong(f, QWL_STYLE) & WS_MINIMIZED);
    EXPECT_FALSE(WinQueryWindowULong(f, QWL_STYLE) & WS_MAXIMIZED);
    // Minimized from maximized, the first restore maximizes, the next restores.
    WinSendMsg(f, WM_SYSCOMMAND, MPFROMSHORT(SC_RESTORE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    EXPECT_EQ(WinQueryWindowULong(f, QWL_STYLE) & (WS_MINIMIZED | WS_MAXIMIZED), WS_MAXIMIZED);
    WinSendMsg(f, WM_SYSCOMMAND, MPFROMSHORT(SC_RESTORE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    EXPECT_FALSE(WinQueryWindowULong(f, QWL_STYLE) & (WS_MINIMIZED | WS_MAXIMIZED));
    EXPECT_EQ(Rect4(PosOf(f)), (std::vector<int>{40, 80, 260, 180}));
}

TEST_F(FrameTest, KeyboardMoveAndSizeFromTheSystemCommands) {
    HWND f = Std(kStd, "Keys", nullptr, 100, 100, 200, 150);
    ASSERT_NE(f, 0u);
    WinSendMsg(f, WM_SYSCOMMAND, MPFROMSHORT(SC_MOVE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    ASSERT_TRUE(Xdo({"key", "Right", "Right", "Up", "Return"}));
    ASSERT_TRUE(PumpUntil([&] { return PosOf(f).x == 116 && PosOf(f).y == 108; }))
        << PosOf(f).x << "," << PosOf(f).y;
    WinSendMsg(f, WM_SYSCOMMAND, MPFROMSHORT(SC_SIZE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    ASSERT_TRUE(Xdo({"key", "Right", "Escape"}));
    // Escape puts it back where the sizing began.
    ASSERT_TRUE(PumpUntil([&] { return WinQueryCapture(HWND_DESKTOP, FALSE) == 0u; }));
    EXPECT_EQ(Rect4(PosOf(f)), (std::vector<int>{116, 108, 200, 150}));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), WinWindowFromID(f, FID_CLIENT));
}
