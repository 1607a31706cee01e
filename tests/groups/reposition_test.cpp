// Repositioning: a real desktop of X clients, frames of two other pm
// processes, a pmvio window and pmshell's "Start Programs" saved to a
// group, disarranged and restored by the hot key; how entries find their
// windows; the repositioning flags; colours and the program group of a
// record without entries; damaged records.
#include "grouptest.h"

#include "default_options.h"
#include "wm.h"
#include "xstack.h"
#include "xwin.h"

#include <algorithm>

namespace grouptest {
namespace {

struct Place {
    SWP swp;
    bool visible;
    ULONG minMax;
};

class RepositionTest : public GroupTest {
  protected:
    Place PlaceOf(HWND h) {
        return {PosOf(h), WinIsWindowVisible(h) != FALSE,
                ULONG(WinQueryWindowULong(h, QWL_STYLE) & (WS_MINIMIZED | WS_MAXIMIZED))};
    }
    static bool Same(const Place& a, const Place& b) {
        return a.swp.x == b.swp.x && a.swp.y == b.swp.y && a.swp.cx == b.swp.cx &&
               a.swp.cy == b.swp.cy && a.visible == b.visible && a.minMax == b.minMax;
    }
    static std::string Show(const Place& p) {
        char b[96];
        snprintf(b, sizeof b, "%d %d %d %d %s %s", p.swp.x, p.swp.y, p.swp.cx, p.swp.cy,
                 p.visible ? "visible" : "hidden",
                 p.minMax & WS_MINIMIZED   ? "min"
                 : p.minMax & WS_MAXIMIZED ? "max"
                                           : "normal");
        return b;
    }
    // The options as the defaults with these repositioning flags.
    bool WriteOptionsWith(uint16_t reposFlags, bool sound = false) {
        if (!WriteDefaultOptions())
            return false;
        std::optional<Bytes> o = ProfileValue("ParlanOptions");
        if (!o || o->size() != 58)
            return false;
        (*o)[52] = uint8_t(reposFlags);
        (*o)[53] = uint8_t(reposFlags >> 8);
        if (sound)
            (*o)[2] |= 0x01;
        return WriteValue("ParlanOptions", *o);
    }
    void Reposition(int g) { Command(USHORT(53 + g)); }
    HWND StarterGroups(HWND starter) {
        HWND bar = WinWindowFromID(starter, FID_MENU);
        USHORT id = SHORT1FROMMR(WinSendMsg(bar, MM_ITEMIDFROMPOSITION, MPFROMSHORT(1), 0));
        MENUITEM mi{};
        if (!WinSendMsg(bar, MM_QUERYITEM, MPFROM2SHORT(id, FALSE), &mi))
            return 0;
        return mi.hwndSubMenu;
    }
    USHORT CheckedGroup(HWND groups) {
        SHORT n = SHORT(SHORT1FROMMR(WinSendMsg(groups, MM_QUERYITEMCOUNT, 0, 0)));
        for (SHORT i = 4; i < n; ++i) {
            USHORT id = SHORT1FROMMR(WinSendMsg(groups, MM_ITEMIDFROMPOSITION, MPFROMSHORT(i), 0));
            if (ItemAttr(groups, id, MIA_CHECKED) & MIA_CHECKED)
                return id;
        }
        return 0;
    }
    USHORT GroupAt(HWND groups, SHORT pos) {
        return SHORT1FROMMR(WinSendMsg(groups, MM_ITEMIDFROMPOSITION, MPFROMSHORT(pos), 0));
    }
    // The VIO frame's font item and its text, read from this process.
    USHORT FontItem(HWND vio) {
        HWND sys = WinWindowFromID(vio, FID_SYSMENU);
        MENUITEM mi{};
        USHORT id = SHORT1FROMMR(WinSendMsg(sys, MM_ITEMIDFROMPOSITION, MPFROMSHORT(0), 0));
        if (!WinSendMsg(sys, MM_QUERYITEM, MPFROM2SHORT(id, FALSE), &mi) || !mi.hwndSubMenu)
            return 0;
        vioMenu_ = mi.hwndSubMenu;
        return SHORT1FROMMR(WinSendMsg(vioMenu_, MM_ITEMIDFROMPOSITION, MPFROMSHORT(12), 0));
    }
    std::string FontText(HWND vio) {
        USHORT id = FontItem(vio);
        return id ? ItemText(vioMenu_, id) : std::string();
    }
    HWND VioFrame(PID pid) {
        for (HWND h : TopWindows()) {
            PID p = 0;
            TID t = 0;
            HWND c = WinWindowFromID(h, FID_CLIENT);
            if (c && WinQueryWindowProcess(h, &p, &t) && p == pid && ClassOf(c) == "VioShield")
                return h;
        }
        return 0;
    }
    void ScenarioUnder(const std::string& wmName, bool foreignStates);
    HWND vioMenu_ = 0;
};

// The whole desktop comes back: places, states, visibility, stacking, the
// VIO font, the program group and the colours.
void RepositionTest::ScenarioUnder(const std::string& wmName, bool foreignStates) {
    WindowManager wm;
    ASSERT_TRUE(wm.Start(wmName));
    ASSERT_TRUE(WinWriteProfileString(0, (PSZ) "PMSHELL", (PSZ) "Groups", (PSZ) "3"));
    WinWriteProfileString(0, (PSZ) "PMSHELL", (PSZ) "Group0", (PSZ) "First");
    WinWriteProfileString(0, (PSZ) "PMSHELL", (PSZ) "Group1", (PSZ) "Second");
    WinWriteProfileString(0, (PSZ) "PMSHELL", (PSZ) "Group2", (PSZ) "Third");
    WinWriteProfileString(0, (PSZ) "PMSHELL", (PSZ) "Selected", (PSZ) "1");

    Process term, logo1, logo2, shell, vio;
    HWND xterm = StartClient(term, {"xterm", "-title", "term one", "-geometry", "40x10+500+300"},
                             "term one");
    HWND xlogo1 = StartClient(logo1, {"xlogo", "-title", "logo one", "-geometry", "120x90+600+40"},
                              "logo one");
    HWND xlogo2 = StartClient(logo2, {"xlogo", "-title", "logo two", "-geometry", "110x80+40+40"},
                              "logo two");
    // A second xterm, saved maximized, where X clients change state.
    Process term2;
    HWND xterm2 = 0;
    if (foreignStates)
        xterm2 = StartClient(term2, {"xterm", "-title", "term two", "-geometry", "30x8+700+200"},
                             "term two");
    ASSERT_TRUE(shell.Start({BinPath("pmshell")}));
    HWND starter = 0;
    ASSERT_TRUE(WaitFor([&] { return (starter = FindTop("Start Programs")) != 0; }, 20s, 10ms));
    Process::Options vo;
    vo.env = {"PM_SESSION_TITLE=vio one"};
    vo.workingDir = TempDir();
    ASSERT_TRUE(vio.Start({BinPath("pmvio"), "/bin/sh"}, vo));
    HWND vioFrame = 0;
    ASSERT_TRUE(WaitFor([&] { return (vioFrame = VioFrame(PID(vio.Pid()))) != 0; }, 20s, 10ms));
    // pmshell and pmvio each activate their window as they come up, and
    // take the focus back for a while when a manager moves it elsewhere:
    // the program starts once the last of them has it.
    ASSERT_TRUE(WaitFor(
        [&] {
            HWND x = HWND(XInputFocus());
            return WinQueryActiveWindow(HWND_DESKTOP, FALSE) == vioFrame && x &&
                   (x == vioFrame || WinIsChild(x, vioFrame));
        },
        20s, 10ms))
        << "the VIO window did not take the focus";
    HWND alpha = PeerFrame(peerA, "GrpA", 100, 100, 300, 200, "alpha");
    HWND delta = PeerFrame(peerA, "GrpA", 420, 120, 220, 140, "delta");
    HWND beta = PeerFrame(peerB, "GrpB", 200, 300, 250, 150, "beta");
    HWND gamma = PeerFrame(peerB, "GrpB", 300, 420, 200, 120, "gamma");
    for (HWND h : {xterm, xlogo1, xlogo2, alpha, delta, beta, gamma})
        ASSERT_NE(h, 0u);
    if (foreignStates) {
        ASSERT_NE(xterm2, 0u);
    }
    ASSERT_TRUE(WinSetWindowPos(beta, 0, 0, 0, 0, 0, SWP_MAXIMIZE));
    ASSERT_TRUE(WinSetWindowPos(gamma, 0, 0, 0, 0, 0, SWP_MINIMIZE));
    ASSERT_TRUE(WinSetWindowPos(delta, 0, 0, 0, 0, 0, SWP_HIDE));
    // X clients are saved minimized and maximized too.
    if (foreignStates) {
        ASSERT_TRUE(WinSetWindowPos(xlogo2, 0, 0, 0, 0, 0, SWP_MINIMIZE));
        ASSERT_TRUE(WinSetWindowPos(xterm2, 0, 0, 0, 0, 0, SWP_MAXIMIZE));
        ASSERT_TRUE(WaitFor([&] { return PlaceOf(xlogo2).minMax == WS_MINIMIZED; }, 10s, 10ms));
        ASSERT_TRUE(WaitFor([&] { return PlaceOf(xterm2).minMax == WS_MAXIMIZED; }, 10s, 10ms));
    }
    ASSERT_TRUE(WinSetWindowPos(vioFrame, 0, 60, 380, 0, 0, SWP_MOVE));
    ASSERT_TRUE(WinSetWindowPos(starter, 0, 500, 500, 300, 200, SWP_MOVE | SWP_SIZE));
    HWND programGroups = StarterGroups(starter);
    ASSERT_NE(programGroups, 0u);
    ASSERT_TRUE(WaitFor([&] { return CheckedGroup(programGroups) != 0; }, 10s, 10ms));
    USHORT savedProgramGroup = CheckedGroup(programGroups);
    std::string savedFont = FontText(vioFrame);
    ASSERT_TRUE(savedFont == "Large ~Font" || savedFont == "Small ~Font") << savedFont;
    ASSERT_TRUE(StartHost());

    std::vector<HWND> all = {xterm, xlogo1, xlogo2, alpha, delta, beta, gamma, vioFrame, starter};
    if (foreignStates)
        all.push_back(xterm2);
    // Under a manager an X client stands on the desktop by the manager's
    // frame, which it may get later or anew (after a hide): its handle is
    // looked up by its title (they differ) whenever it is used.
    std::vector<std::string> names = {"term one", "logo one", "logo two", "alpha",         "delta",
                                      "beta",     "gamma",    "vio one",  "Start Programs"};
    if (foreignStates)
        names.push_back("term two");
    auto now = [&](size_t i) {
        HWND found = 0;
        for (HWND h : TopWindows())
            if (!found && ClassOf(h) != "#32765" && TextOf(h) == names[i])
                found = h;
        return found;
    };
    // The windows' titles in the desktop's order, topmost first.
    auto order = [&] {
        std::vector<std::string> t;
        for (HWND h : TopWindows())
            if (ClassOf(h) != "#32765" && // an icon title bears its window's title
                std::find(names.begin(), names.end(), TextOf(h)) != names.end())
                t.push_back(TextOf(h));
        return t;
    };
    HWND box = OpenSaveBox();
    ASSERT_NE(box, 0u);
    ASSERT_TRUE(SaveWithBox(box, 3, "desk"));
    ASSERT_TRUE(CloseSaveBox(box));
    std::vector<Place> saved;
    for (size_t i = 0; i < all.size(); ++i)
        saved.push_back(PlaceOf(now(i)));
    std::vector<std::string> savedTitles = order();
    xterm = now(0), xlogo1 = now(1), xlogo2 = now(2);
    if (foreignStates)
        xterm2 = now(9);
    std::vector<std::pair<int32_t, uint32_t>> savedColors;
    LONG savedBackground = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BACKGROUND, 0);

    // Disarranged: moved, sized, minimized, maximized, hidden, shown,
    // restacked; the font toggled, another program group, other colours.
    ASSERT_TRUE(WinSetWindowPos(alpha, 0, 0, 0, 0, 0, SWP_MINIMIZE));
    ASSERT_TRUE(WinSetWindowPos(alpha, 0, 0, 0, 0, 0, SWP_HIDE));
    ASSERT_TRUE(WinSetWindowPos(beta, 0, 0, 0, 0, 0, SWP_RESTORE));
    ASSERT_TRUE(WinSetWindowPos(beta, 0, 10, 10, 150, 100, SWP_MOVE | SWP_SIZE));
    ASSERT_TRUE(WinSetWindowPos(gamma, 0, 0, 0, 0, 0, SWP_RESTORE));
    ASSERT_TRUE(WinSetWindowPos(gamma, 0, 0, 0, 0, 0, SWP_MAXIMIZE));
    ASSERT_TRUE(WinSetWindowPos(delta, 0, 0, 0, 0, 0, SWP_SHOW));
    ASSERT_TRUE(WinSetWindowPos(delta, 0, 0, 0, 0, 0, SWP_MAXIMIZE));
    if (foreignStates) {
        ASSERT_TRUE(WinSetWindowPos(xterm, 0, 0, 0, 0, 0, SWP_MINIMIZE));
        ASSERT_TRUE(WinSetWindowPos(xlogo1, 0, 0, 0, 0, 0, SWP_MAXIMIZE));
        ASSERT_TRUE(WaitFor([&] { return PlaceOf(xlogo1).minMax == WS_MAXIMIZED; }, 10s, 10ms));
        ASSERT_TRUE(WinSetWindowPos(xlogo1, 0, 0, 0, 0, 0, SWP_HIDE));
        ASSERT_TRUE(WinSetWindowPos(xlogo2, 0, 0, 0, 0, 0, SWP_RESTORE));
        ASSERT_TRUE(WaitFor([&] { return PlaceOf(xlogo2).minMax == 0; }, 10s, 10ms));
        ASSERT_TRUE(WinSetWindowPos(xlogo2, 0, 300, 200, 200, 150, SWP_MOVE | SWP_SIZE));
        ASSERT_TRUE(WinSetWindowPos(xterm2, 0, 0, 0, 0, 0, SWP_RESTORE));
        ASSERT_TRUE(WaitFor([&] { return PlaceOf(xterm2).minMax == 0; }, 10s, 10ms));
        ASSERT_TRUE(WinSetWindowPos(xterm2, 0, 0, 0, 0, 0, SWP_MINIMIZE));
    } else {
        ASSERT_TRUE(WinSetWindowPos(xterm, 0, 20, 500, 0, 0, SWP_MOVE));
        ASSERT_TRUE(WinSetWindowPos(xlogo1, 0, 0, 0, 0, 0, SWP_HIDE));
        ASSERT_TRUE(WinSetWindowPos(xlogo2, 0, 300, 200, 200, 150, SWP_MOVE | SWP_SIZE));
    }
    ASSERT_TRUE(WinSetWindowPos(vioFrame, 0, 400, 40, 0, 0, SWP_MOVE));
    ASSERT_TRUE(WinSetWindowPos(starter, 0, 40, 200, 260, 180, SWP_MOVE | SWP_SIZE));
    for (auto it = savedTitles.rbegin(); it != savedTitles.rend(); ++it)
        WinSetWindowPos(now(size_t(std::find(names.begin(), names.end(), *it) - names.begin())),
                        HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
    WinSendMsg(vioFrame, WM_SYSCOMMAND, MPFROMSHORT(FontItem(vioFrame)),
               MPFROM2SHORT(CMDSRC_MENU, FALSE));
    ASSERT_TRUE(WaitFor([&] { return FontText(vioFrame) != savedFont; }, 10s, 10ms));
    USHORT other = GroupAt(programGroups, savedProgramGroup == GroupAt(programGroups, 4) ? 5 : 4);
    WinSendMsg(starter, WM_COMMAND, MPFROMSHORT(other), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    ASSERT_TRUE(WaitFor([&] { return CheckedGroup(programGroups) == other; }, 10s, 10ms));
    LONG changed[2] = {SYSCLR_BACKGROUND, LONG(savedBackground ^ 0x00FF00)};
    ASSERT_TRUE(WinSetSysColors(HWND_DESKTOP, 0, LCOLF_INDRGB, 0, 2, changed));
    Sync();
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_FALSE(Same(PlaceOf(now(i)), saved[i])) << names[i] << " " << Show(saved[i]);
    }

    // The manager's own windows above its frames (fluxbox's toolbar) are
    // left where the manager keeps them.
    std::vector<uint32_t> managerOnTop = ManagerWindowsAboveItsFrames();
    if (wmName == "fluxbox") {
        EXPECT_TRUE(WaitFor(
            [&] {
                managerOnTop = ManagerWindowsAboveItsFrames();
                return !managerOnTop.empty();
            },
            10s, 20ms))
            << "no toolbar above the frames";
    }

    // Ctrl+Shift+3, as the user types it.
    ASSERT_TRUE(Key("ctrl+shift+3"));
    bool back = WaitFor(
        [&] {
            for (size_t i = 0; i < all.size(); ++i)
                if (!Same(PlaceOf(now(i)), saved[i]))
                    return false;
            return order() == savedTitles && FontText(vioFrame) == savedFont &&
                   CheckedGroup(programGroups) == savedProgramGroup &&
                   WinQuerySysColor(HWND_DESKTOP, SYSCLR_BACKGROUND, 0) == savedBackground;
        },
        30s, 20ms);
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_TRUE(Same(PlaceOf(now(i)), saved[i]))
            << names[i] << ": " << Show(PlaceOf(now(i))) << " saved " << Show(saved[i]);
    EXPECT_EQ(order(), savedTitles);
    // A manager may restack a window on its own a little later (fluxbox
    // raises the window it gave the focus a quarter of a second after):
    // the order holds for a second after the restore.
    EXPECT_FALSE(WaitFor([&] { return order() != savedTitles; }, 1s, 20ms)) << "the order changed";
    std::vector<uint32_t> managerOnTopAfter = ManagerWindowsAboveItsFrames();
    for (uint32_t w : managerOnTop) {
        bool stillAbove = std::find(managerOnTopAfter.begin(), managerOnTopAfter.end(), w) !=
                          managerOnTopAfter.end();
        EXPECT_TRUE(stillAbove) << XHex(w) << " of the manager is no longer above its frames";
    }
    EXPECT_EQ(FontText(vioFrame), savedFont);
    EXPECT_EQ(CheckedGroup(programGroups), savedProgramGroup);
    EXPECT_EQ(WinQuerySysColor(HWND_DESKTOP, SYSCLR_BACKGROUND, 0), savedBackground);
    EXPECT_TRUE(back);
    // The group that was restored is the current one.
    EXPECT_EQ(ItemAttr(GroupsMenu(), 56, MIA_CHECKED), MIA_CHECKED);
    EXPECT_EQ(ItemText(SaveScreenMenu(), 29), "~Postion To Window Group #3 (desk)\tCtrl+Shift+P");
}

struct ScenarioCase {
    std::string manager;
    bool foreignStates; // X clients minimized and maximized as well
};

void PrintTo(const ScenarioCase& c, std::ostream* os) {
    *os << (c.manager.empty() ? "bare display" : c.manager)
        << (c.foreignStates ? ", X clients minimized and maximized" : "");
}

class DesktopScenarioTest : public RepositionTest,
                            public ::testing::WithParamInterface<ScenarioCase> {};

// On a bare display and under a window manager.
TEST_P(DesktopScenarioTest, TheSavedDesktopComesBackByTheHotKey) {
    ScenarioUnder(GetParam().manager, GetParam().foreignStates);
}

std::string ScenarioName(const ::testing::TestParamInfo<ScenarioCase>& param) {
    return param.param.manager.empty() ? std::string("Bare") : param.param.manager;
}

INSTANTIATE_TEST_SUITE_P(Managers, DesktopScenarioTest,
                         ::testing::Values(ScenarioCase{"", true}, ScenarioCase{"openbox", false}),
                         ScenarioName);

// Under openbox with X clients minimized and maximized too: one that was
// maximized and then hidden comes back where it was saved, one saved
// minimized that was restored and moved goes back to its icon's place.
TEST_F(RepositionTest, XClientsMinimizedAndMaximizedComeBackUnderOpenbox) {
    ScenarioUnder("openbox", true);
}

// Under fluxbox, which focuses every window it maps (it has no
// _NET_WM_USER_TIME to be told otherwise) and raises a window it saw take
// the focus a quarter of a second later: the X client that the restore
// shows again must not end on top out of the order, under load too.
TEST_F(RepositionTest, TheSavedDesktopComesBackUnderFluxbox) {
    ScenarioUnder("fluxbox", false);
}

// The restore leaves the manager's own windows (fluxbox's toolbar, which a
// saved group holds as children of the desktop without text or class)
// where the manager keeps them, and the group's frames come back in their
// order below it.
TEST_F(RepositionTest, TheManagersToolbarStaysAboveTheFramesUnderFluxbox) {
    WindowManager wm;
    ASSERT_TRUE(wm.Start("fluxbox"));
    ASSERT_TRUE(WriteNames({{3, "bar"}}));
    ASSERT_TRUE(StartHost());
    HWND lower = PeerFrame(peerA, "GrpA", 100, 100, 300, 200, "lower");
    HWND upper = PeerFrame(peerB, "GrpB", 200, 150, 300, 200, "upper");
    ASSERT_NE(lower, 0u);
    ASSERT_NE(upper, 0u);
    auto below = [&](HWND a, HWND b) {
        std::vector<HWND> tops = TopWindows();
        auto ia = std::find(tops.begin(), tops.end(), a),
             ib = std::find(tops.begin(), tops.end(), b);
        return ia != tops.end() && ib != tops.end() && ia > ib;
    };
    // The frame that came last is on top.
    ASSERT_TRUE(WaitFor([&] { return below(lower, upper); }, 10s, 10ms));
    // The manager puts its toolbar up as it likes, under load after the frames.
    std::vector<uint32_t> toolbar;
    ASSERT_TRUE(WaitFor(
        [&] {
            toolbar = ManagerWindowsAboveItsFrames();
            return !toolbar.empty();
        },
        10s, 20ms))
        << "no toolbar above the frames";

    // Saved the other way round, with the manager's windows at their places.
    Bytes r = HeaderBytes(uint16_t(2 + toolbar.size()), -1);
    auto add = [&](const Bytes& e) { r.insert(r.end(), e.begin(), e.end()); };
    add(EntryOf('W', 0x0C, 1, PosOf(lower), "lower", "GrpA"));
    add(EntryOf('W', 0x0C, 1, PosOf(upper), "upper", "GrpB"));
    for (size_t i = 0; i < toolbar.size(); ++i)
        add(EntryOf('N', 0x0C, uint16_t(i + 1), PosOf(HWND(toolbar[i])), "", ""));
    ASSERT_TRUE(WriteValue("WndGroup3", r));

    Reposition(3);
    EXPECT_TRUE(WaitFor([&] { return below(upper, lower); }, 20s, 10ms));
    std::vector<uint32_t> after = ManagerWindowsAboveItsFrames();
    for (uint32_t w : toolbar) {
        bool stillAbove = std::find(after.begin(), after.end(), w) != after.end();
        EXPECT_TRUE(stillAbove) << XHex(w) << " of the manager is no longer above its frames";
    }
}

// How entries find their windows: by instance; a changed title by the
// class unless a later entry claims it; nothing twice; the reports of
// entries not found.
TEST_F(RepositionTest, EntriesFindTheirWindows) {
    ASSERT_TRUE(WriteNames({{6, "match"}}));
    HWND lower = PeerFrame(peerA, "GrpA", 10, 10, 200, 100, "alpha");
    HWND upper = PeerFrame(peerA, "GrpA", 20, 20, 200, 100, "alpha");
    HWND editB = PeerFrame(peerB, "GrpD", 30, 30, 200, 100, "edit B");
    HWND editC = PeerFrame(peerB, "GrpD", 40, 40, 200, 100, "edit C");
    HWND bare = PeerBare(peerB, 50, 50, 200, 100, "bare now");
    for (HWND h : {lower, upper, editB, editC, bare})
        ASSERT_NE(h, 0u);
    // The walk meets "edit B" first: it lies above "edit C".
    ASSERT_TRUE(WinSetWindowPos(editB, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER));
    SWP upperAt = PosOf(upper), bareAt = PosOf(bare);

    auto at = [](int x, int y) {
        SWP s{};
        s.x = SHORT(x);
        s.y = SHORT(y);
        s.cx = 180;
        s.cy = 90;
        return s;
    };
    Bytes r = HeaderBytes(20, -1);
    auto add = [&](const Bytes& e) { r.insert(r.end(), e.begin(), e.end()); };
    add(EntryOf('W', 0x0C, 2, at(500, 500), "alpha", "GrpA"));
    add(EntryOf('W', 0x0C, 1, at(510, 400), "edit A", "GrpD"));
    add(EntryOf('W', 0x0C, 1, at(520, 300), "edit B", "GrpD"));
    add(EntryOf('W', 0x0C, 1, at(530, 200), "edit Z", "GrpD"));
    for (int n : {4, 11, 12, 13, 21, 22})
        add(EntryOf('N', 0x0C, uint16_t(n), at(600, 100), "bare then", "#1"));
    add(EntryOf('W', 0x0C, 1, at(600, 100), "", "GrpZ"));
    ASSERT_TRUE(WriteValue("WndGroup6", r));
    ASSERT_TRUE(StartHost());
    Command(28); // verbose
    Sync();

    Reposition(6);
    const char* prefix = "Parlan could not find a ";
    // The first box is answered with the mouse: the mouse is free for it.
    EXPECT_EQ(TakeMessage(15, 10s, true),
              std::string(prefix) +
                  "1st instance of a window with the title text displayed below!\n\nedit Z");
    for (const char* n : {"4th", "11th", "12th", "13th", "21st", "22nd"})
        EXPECT_EQ(TakeMessage(15), std::string(prefix) + n +
                                       " instance of a window with the title text displayed "
                                       "below!\n\nbare then");
    EXPECT_EQ(TakeMessage(15), std::string(prefix) +
                                   "1st instance of a window with the window class displayed "
                                   "below!\n\nGrpZ");
    Sync();
    auto placed = [&](HWND h, int x, int y) {
        SWP p = PosOf(h);
        return p.x == x && p.y == y && p.cx == 180 && p.cy == 90;
    };
    EXPECT_TRUE(placed(lower, 500, 500));
    EXPECT_TRUE(placed(editC, 510, 400)) << "the changed title is found by its class";
    EXPECT_TRUE(placed(editB, 520, 300)) << "the later entry keeps its window";
    SWP u = PosOf(upper), b = PosOf(bare);
    EXPECT_TRUE(u.x == upperAt.x && u.y == upperAt.y && u.cx == upperAt.cx);
    EXPECT_TRUE(b.x == bareAt.x && b.y == bareAt.y && b.cx == bareAt.cx);
    // One alarm for every report.
    std::vector<std::string> log = BeepLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "alarm WARNING"), 8) << log.size();
    // Success moves the check mark to the group.
    EXPECT_EQ(ItemAttr(GroupsMenu(), 59, MIA_CHECKED), MIA_CHECKED);
}

TEST_F(RepositionTest, WithoutVerboseNothingIsReported) {
    ASSERT_TRUE(WriteNames({{6, ""}}));
    HWND w = PeerFrame(peerA, "GrpA", 10, 10, 200, 100, "there");
    ASSERT_NE(w, 0u);
    SWP to{};
    to.x = 300;
    to.y = 310;
    to.cx = 150;
    to.cy = 120;
    Bytes r = HeaderBytes(3, -1);
    for (const Bytes& e :
         {EntryOf('W', 0x0C, 1, to, "gone", "GrpQ"), EntryOf('W', 0x0C, 1, to, "there", "GrpA")})
        r.insert(r.end(), e.begin(), e.end());
    ASSERT_TRUE(WriteValue("WndGroup6", r));
    ASSERT_TRUE(StartHost());
    Reposition(6);
    ASSERT_TRUE(WaitFor([&] { return PosOf(w).x == 300 && PosOf(w).cy == 120; }, 10s, 10ms));
    Sync();
    EXPECT_EQ(FindTop("Parlan - Error #15"), 0u);
}

// With the repositioning sound on, every window repositioned beeps once.
TEST_F(RepositionTest, TheSoundBeepsOncePerWindow) {
    ASSERT_TRUE(WriteNames({{6, ""}}));
    HWND a = PeerFrame(peerA, "GrpA", 10, 10, 200, 100, "one");
    HWND b = PeerFrame(peerA, "GrpA", 30, 30, 200, 100, "two");
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    SWP to{};
    to.x = 300, to.y = 310, to.cx = 150, to.cy = 120;
    Bytes r = HeaderBytes(3, -1);
    for (const Bytes& e :
         {EntryOf('W', 0x0C, 1, to, "one", "GrpA"), EntryOf('W', 0x0C, 1, to, "two", "GrpA"),
          EntryOf('W', 0x0C, 1, to, "none", "GrpQ")})
        r.insert(r.end(), e.begin(), e.end());
    ASSERT_TRUE(WriteValue("WndGroup6", r));
    ASSERT_TRUE(WriteOptionsWith(0, true));
    ASSERT_TRUE(StartHost(false));
    Reposition(6);
    ASSERT_TRUE(WaitFor(
        [&] {
            std::vector<std::string> log = BeepLog();
            return std::count(log.begin(), log.end(), "beep 500 50") >= 2;
        },
        10s, 10ms));
    Sync();
    std::vector<std::string> log = BeepLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "beep 500 50"), 2);
    EXPECT_EQ(PosOf(a).x, 300);
    EXPECT_EQ(PosOf(b).x, 300);
}

// REPOS_BYPASS_ACTIVE and REPOS_KEEP_FOCUS with the active window one of
// the group's.
struct FlagCase {
    uint16_t flags;
    bool activeMoves;
    bool activeStaysActive;
};

class RepositionFlagsTest : public RepositionTest,
                            public ::testing::WithParamInterface<FlagCase> {};

TEST_P(RepositionFlagsTest, TheActiveWindow) {
    const FlagCase c = GetParam();
    ASSERT_TRUE(WriteNames({{6, ""}}));
    HWND first = PeerFrame(peerA, "GrpA", 10, 10, 200, 100, "first");
    HWND active = PeerFrame(peerA, "GrpA", 30, 30, 200, 100, "active");
    ASSERT_NE(first, 0u);
    ASSERT_NE(active, 0u);
    SWP a{}, f{};
    a.x = 400, a.y = 300, a.cx = 160, a.cy = 110;
    f.x = 100, f.y = 400, f.cx = 170, f.cy = 120;
    Bytes r = HeaderBytes(2, -1);
    for (const Bytes& e :
         {EntryOf('W', 0x0C, 1, f, "first", "GrpA"), EntryOf('W', 0x0C, 1, a, "active", "GrpA")})
        r.insert(r.end(), e.begin(), e.end());
    ASSERT_TRUE(WriteValue("WndGroup6", r));
    ASSERT_TRUE(WriteOptionsWith(c.flags));
    ASSERT_TRUE(StartHost(false));
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, active));
    ASSERT_TRUE(
        WaitFor([&] { return WinQueryActiveWindow(HWND_DESKTOP, FALSE) == active; }, 10s, 5ms));
    SWP before = PosOf(active);
    Reposition(6);
    ASSERT_TRUE(
        WaitFor([&] { return PosOf(first).x == 100 && PosOf(first).cy == 120; }, 10s, 10ms));
    Sync();
    SWP now = PosOf(active);
    if (c.activeMoves)
        EXPECT_TRUE(now.x == 400 && now.y == 300 && now.cx == 160 && now.cy == 110);
    else
        EXPECT_TRUE(now.x == before.x && now.y == before.y && now.cx == before.cx);
    HWND expected = c.activeStaysActive ? active : first;
    EXPECT_TRUE(
        WaitFor([&] { return WinQueryActiveWindow(HWND_DESKTOP, FALSE) == expected; }, 10s, 5ms));
    if (c.activeStaysActive) {
        EXPECT_EQ(Stacking({first, active, main_}).front(), active);
    }
}

std::string FlagCaseName(const ::testing::TestParamInfo<FlagCase>& param) {
    static const char* const names[] = {"None", "KeepFocus", "BypassActive",
                                        "BypassActiveAndKeepFocus"};
    return names[param.param.flags & 3];
}

INSTANTIATE_TEST_SUITE_P(Flags, RepositionFlagsTest,
                         ::testing::Values(FlagCase{0, true, false}, FlagCase{0x02, false, false},
                                           FlagCase{0x01, true, true}, FlagCase{0x03, false, true}),
                         FlagCaseName);

// A record without entries still sets the colours (unless
// REPOS_KEEP_COLORS) and the program group.
class HeaderAloneTest : public RepositionTest, public ::testing::WithParamInterface<uint16_t> {};

TEST_P(HeaderAloneTest, SetsColoursAndTheProgramGroup) {
    const uint16_t flags = GetParam();
    ASSERT_TRUE(WinWriteProfileString(0, (PSZ) "PMSHELL", (PSZ) "Groups", (PSZ) "3"));
    WinWriteProfileString(0, (PSZ) "PMSHELL", (PSZ) "Group0", (PSZ) "First");
    WinWriteProfileString(0, (PSZ) "PMSHELL", (PSZ) "Group1", (PSZ) "Second");
    WinWriteProfileString(0, (PSZ) "PMSHELL", (PSZ) "Group2", (PSZ) "Third");
    WinWriteProfileString(0, (PSZ) "PMSHELL", (PSZ) "Selected", (PSZ) "0");
    Process shell;
    ASSERT_TRUE(shell.Start({BinPath("pmshell")}));
    HWND starter = 0;
    ASSERT_TRUE(WaitFor([&] { return (starter = FindTop("Start Programs")) != 0; }, 20s, 10ms));
    HWND groups = StarterGroups(starter);
    ASSERT_TRUE(WaitFor([&] { return CheckedGroup(groups) != 0; }, 10s, 10ms));
    USHORT third = GroupAt(groups, 6);
    ASSERT_NE(CheckedGroup(groups), third);

    std::vector<std::pair<int32_t, uint32_t>> colors;
    for (int i = 0; i < 17; ++i)
        colors.push_back({-26 + i, uint32_t(WinQuerySysColor(HWND_DESKTOP, -26 + i, 0))});
    LONG before = WinQuerySysColor(HWND_DESKTOP, SYSCLR_APPWORKSPACE, 0);
    colors[size_t(SYSCLR_APPWORKSPACE + 26)].second = uint32_t(before ^ 0x3030FF);
    ASSERT_TRUE(WriteNames({{2, ""}}));
    Bytes r = HeaderBytes(0, int16_t(third), colors);
    ASSERT_EQ(r.size(), 140u);
    ASSERT_TRUE(WriteValue("WndGroup2", r));
    ASSERT_TRUE(WriteOptionsWith(flags));
    ASSERT_TRUE(StartHost(false));
    Reposition(2);
    ASSERT_TRUE(WaitFor([&] { return CheckedGroup(groups) == third; }, 10s, 10ms));
    Sync();
    if (flags & 4)
        EXPECT_EQ(WinQuerySysColor(HWND_DESKTOP, SYSCLR_APPWORKSPACE, 0), before);
    else
        EXPECT_EQ(WinQuerySysColor(HWND_DESKTOP, SYSCLR_APPWORKSPACE, 0), LONG(before ^ 0x3030FF));
}

std::string ColourCaseName(const ::testing::TestParamInfo<uint16_t>& param) {
    return param.param ? "ColoursKept" : "ColoursSet";
}

INSTANTIATE_TEST_SUITE_P(KeepColors, HeaderAloneTest, ::testing::Values(uint16_t(0), uint16_t(4)),
                         ColourCaseName);

// Damaged values are refused with the "No data" report and change
// nothing; a windowCount below the entries is read by what it holds.
TEST_F(RepositionTest, DamagedRecordsAreRefused) {
    HWND w = PeerFrame(peerA, "GrpA", 10, 10, 200, 100, "victim");
    ASSERT_NE(w, 0u);
    SWP to{};
    to.x = 320, to.y = 330, to.cx = 150, to.cy = 120;
    Bytes entry = EntryOf('W', 0x0C, 1, to, "victim", "GrpA");
    Bytes good = HeaderBytes(1, -1);
    good.insert(good.end(), entry.begin(), entry.end());
    Bytes garbage(65535);
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = uint8_t((i * 2654435761u) >> 11);
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"0 bytes", Bytes()},
        {"a header cut short", Bytes(good.begin(), good.begin() + 100)},
        {"the entry cut short", Bytes(good.begin(), good.end() - 4)},
        {"the class without its NUL", Bytes(good.begin(), good.end() - 1)},
        {"64 KB of garbage", garbage},
    };
    ASSERT_TRUE(WriteNames({{7, ""}}));
    ASSERT_TRUE(StartHost());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteValue("WndGroup7", c.bytes));
        Reposition(7);
        EXPECT_EQ(TakeMessage(20),
                  "No data for Window Group #7\nwas found in OS2.INI file.\nTry resaving.");
        Sync();
        EXPECT_EQ(PosOf(w).x, 10);
    }
    Bytes smallCount = good;
    smallCount[0] = 0;
    ASSERT_TRUE(WriteValue("WndGroup7", smallCount));
    Reposition(7);
    EXPECT_TRUE(WaitFor([&] { return PosOf(w).x == 320 && PosOf(w).cy == 120; }, 10s, 10ms));
}

TEST_F(RepositionTest, NoSavedGroupSaysSo) {
    ASSERT_TRUE(StartHost());
    Reposition(3);
    EXPECT_EQ(TakeMessage(21), "There are no saved Window Groups to restore!");
    Command(29);
    EXPECT_EQ(TakeMessage(21), "There are no saved Window Groups to restore!");
}

} // namespace
} // namespace grouptest
