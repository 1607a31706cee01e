// Tiling under real window managers: the clients are asked through the
// manager with its frames counted, so that the frames of the tiled windows
// touch, none overlaps another and none leaves the work area.
#include "tilertest.h"
#include "wm.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sstream>

namespace tilertest {
namespace {

// Four numbers of a CARDINAL property as xprop prints them; empty when unset.
std::vector<int> XpropCardinals(const std::vector<std::string>& where, const char* name) {
    std::vector<std::string> argv = {"xprop"};
    argv.insert(argv.end(), where.begin(), where.end());
    argv.push_back(name);
    std::string out;
    std::vector<int> v;
    if (RunCommand(argv, &out) != 0 || out.find(" = ") == std::string::npos)
        return v;
    std::istringstream in(out.substr(out.find(" = ") + 3));
    int n;
    char comma;
    while (in >> n) {
        v.push_back(n);
        in >> comma;
    }
    return v;
}

// A window's size steps: the resize increments of its program's
// WM_NORMAL_HINTS as xprop prints them, 1 x 1 when it has none.
struct Steps {
    int cx = 1, cy = 1;
};

Steps SizeSteps(HWND h) {
    Steps s;
    // Under a manager the frame presents the program's window as its client.
    HWND program = WinWindowFromID(h, FID_CLIENT);
    char id[16];
    snprintf(id, sizeof id, "0x%lx", (unsigned long)(program ? program : h));
    std::string out;
    if (RunCommand({"xprop", "-id", id, "WM_NORMAL_HINTS"}, &out) != 0)
        return s;
    size_t at = out.find("resize increment: ");
    if (at != std::string::npos &&
        sscanf(out.c_str() + at, "resize increment: %d by %d", &s.cx, &s.cy) == 2) {
        s.cx = std::max(s.cx, 1);
        s.cy = std::max(s.cy, 1);
    }
    return s;
}

// Whether every outer frame stands in a cell of its own at the cell's
// upper left corner, as large as its steps allow: one without steps fills
// the cell exactly, one with steps is less than one step short of it.
// cellOf[i] is the cell window i stands in, -1 when none.
bool FitCells(const std::vector<Rect>& outer, const std::vector<Steps>& steps,
              const std::vector<Rect>& cells, std::vector<int>& cellOf) {
    std::vector<bool> taken(cells.size(), false);
    bool all = true;
    for (size_t i = 0; i < outer.size(); ++i) {
        const Rect& r = outer[i];
        cellOf[i] = -1;
        for (size_t k = 0; k < cells.size() && cellOf[i] < 0; ++k) {
            const Rect& c = cells[k];
            if (!taken[k] && r.x == c.x && r.y + r.cy == c.y + c.cy && r.cx <= c.cx &&
                r.cy <= c.cy && r.cx > c.cx - steps[i].cx && r.cy > c.cy - steps[i].cy) {
                taken[k] = true;
                cellOf[i] = int(k);
            }
        }
        all = all && cellOf[i] >= 0;
    }
    return all;
}

class WmTilingTest : public TilerTest, public ::testing::WithParamInterface<std::string> {
  protected:
    // The outer rectangle of a window, its manager's frame included, in
    // desktop coordinates.
    bool Outer(HWND h, Rect& r) {
        if (!XRect(h, r))
            return false;
        char id[16];
        snprintf(id, sizeof id, "0x%lx", (unsigned long)h);
        std::vector<int> e = XpropCardinals({"-id", id}, "_NET_FRAME_EXTENTS");
        if (e.size() >= 4) {
            r.x -= e[0];
            r.cx += e[0] + e[1];
            r.y -= e[3];
            r.cy += e[2] + e[3];
        }
        return true;
    }
    // The tiling area: the manager's work area, the icon strip left free.
    void Area(int& left, int& width, int& top, int& bottom) {
        left = 0;
        width = ScreenCx();
        top = ScreenCy();
        bottom = 0;
        std::vector<int> wa = XpropCardinals({"-root"}, "_NET_WORKAREA");
        if (wm.Running() && wa.size() >= 4) {
            left = wa[0];
            width = wa[2];
            top = ScreenCy() - wa[1];
            bottom = ScreenCy() - (wa[1] + wa[3]);
        }
        bottom = std::max(bottom, IconStrip());
    }
    // A window of the given _NET_WM_WINDOW_TYPE (ATOM, 32 bits) at x, y on
    // the screen; its handle once the desktop lists it.
    HWND StartTyped(Process& p, const std::string& title, int x, int y, const char* kind) {
        Process::Options o;
        o.captureOutput = true;
        o.pipeInput = true;
        std::string line;
        if (!p.Start({TestBinPath("typed_window"), title, std::to_string(x), std::to_string(y),
                      "ATOM", "32", kind},
                     o) ||
            !p.ReadLine(line) || line.rfind("ready", 0) != 0)
            return 0;
        HWND h = 0;
        WaitFor([&] { return (h = FindTop(title)) != 0; }, 10s, 10ms);
        return h;
    }
    // Waits until a new window's outer rectangle holds still for a moment
    // and, under a manager, its frame's extents are announced: the manager
    // has framed, decorated and placed it.
    bool Settled(HWND h) {
        Rect last{-1, -1, -1, -1};
        return WaitFor(
            [&] {
                Rect r;
                if (!Outer(h, r))
                    return false;
                bool same = r == last;
                last = r;
                if (!same || !wm.Running())
                    return same;
                HWND program = WinWindowFromID(h, FID_CLIENT);
                char id[16];
                snprintf(id, sizeof id, "0x%lx", (unsigned long)(program ? program : h));
                return XpropCardinals({"-id", id}, "_NET_FRAME_EXTENTS").size() == 4;
            },
            10s, 100ms);
    }
    // Three pm frames, a VIO window, xterm and xlogo tiled by rows and by
    // columns, at once or (with sound) one after the other.
    void TileSixWindows(bool sound);
    WindowManager wm;
};

void WmTilingTest::TileSixWindows(bool sound) {
    ASSERT_TRUE(wm.Start(GetParam()));
    ASSERT_TRUE(StartPeer());
    std::vector<HWND> w = Frames(3, "wm");
    ASSERT_EQ(w.size(), 3u);
    Process vio;
    Process::Options vo;
    vo.env = {"PM_SESSION_TITLE=a vio"};
    ASSERT_TRUE(vio.Start({BinPath("pmvio"), "/bin/sh", "-c", "sleep 600"}, vo));
    HWND vioFrame = 0;
    ASSERT_TRUE(WaitFor([&] { return (vioFrame = FindTop("a vio")) != 0; }, 20s, 10ms));
    w.push_back(vioFrame);
    Process term, logo;
    HWND xterm = StartClient(term, {"xterm", "-title", "a term"}, "a term");
    HWND xlogo = StartClient(logo, {"xlogo", "-title", "a logo"}, "a logo");
    ASSERT_NE(xterm, 0u);
    ASSERT_NE(xlogo, 0u);
    ASSERT_TRUE(StartTiler(sound));
    std::vector<HWND> all = w;
    all.push_back(xterm);
    all.push_back(xlogo);

    int left, width, top, bottom;
    Area(left, width, top, bottom);

    // The size steps of each window (1 x 1: none); xterm has character
    // cells.
    std::vector<Steps> steps;
    for (HWND h : all)
        steps.push_back(SizeSteps(h));
    EXPECT_GT(steps[all.size() - 2].cx, 1) << "xterm announces no size steps";

    for (USHORT layout : {ID_TILE_BY_ROWS, ID_TILE_BY_COLUMNS}) {
        SCOPED_TRACE(layout == ID_TILE_BY_ROWS ? "rows" : "columns");
        Command(layout);
        std::vector<Rect> cells = layout == ID_TILE_BY_ROWS
                                      ? RowsTable(6, left, width, top, top - bottom)
                                      : ColumnsTable(6, left, width, top, top - bottom);
        std::vector<Rect> outer(all.size());
        std::vector<int> cellOf(all.size(), -1);
        bool settled = WaitFor(
            [&] {
                for (size_t i = 0; i < all.size(); ++i)
                    if (!Outer(all[i], outer[i]))
                        return false;
                return FitCells(outer, steps, cells, cellOf);
            },
            15s, 50ms);
        for (size_t i = 0; i < all.size(); ++i) {
            const Rect& r = outer[i];
            EXPECT_GE(r.x, left) << i;
            EXPECT_LE(r.x + r.cx, left + width) << i;
            EXPECT_GE(r.y, bottom) << i;
            EXPECT_LE(r.y + r.cy, top) << i;
            for (size_t j = i + 1; j < all.size(); ++j) {
                const Rect& s = outer[j];
                bool apart = r.x + r.cx <= s.x || s.x + s.cx <= r.x || r.y + r.cy <= s.y ||
                             s.y + s.cy <= r.y;
                EXPECT_TRUE(apart)
                    << i << " " << ToString(r) << " overlaps " << j << " " << ToString(s);
            }
        }
        EXPECT_TRUE(settled) << "the frames are not the table's cells";
        if (!settled) {
            for (size_t i = 0; i < all.size(); ++i)
                ADD_FAILURE() << "window " << i << " at " << ToString(outer[i]) << " steps "
                              << steps[i].cx << "x" << steps[i].cy << ", cell "
                              << (cellOf[i] >= 0 ? ToString(cells[size_t(cellOf[i])]) : "none");
            for (const Rect& c : cells)
                ADD_FAILURE() << "cell " << ToString(c);
        }
    }
}

TEST_P(WmTilingTest, TiledFramesTouchWithoutOverlapInsideTheWorkArea) {
    TileSixWindows(false);
}

// One window after the other, each sized and then moved: each request
// builds on the one before, which the manager may not have carried out yet.
TEST_P(WmTilingTest, TiledOneByOneWithSoundTheFramesTouchToo) {
    TileSixWindows(true);
}

// A dock without fixed size hints and, under fluxbox, the manager's own
// tool bar are not the user's windows: layouts and hide all leave them
// where they are, while a window that says it is a normal one is tiled.
TEST_P(WmTilingTest, DocksAndTheManagersToolBarAreLeftAlone) {
    ASSERT_TRUE(wm.Start(GetParam()));
    ASSERT_TRUE(StartPeer());
    std::vector<HWND> w = Frames(2, "d");
    ASSERT_EQ(w.size(), 2u);
    Process dockProcess, normalProcess;
    HWND dock = StartTyped(dockProcess, "a dock", 300, 200, "_NET_WM_WINDOW_TYPE_DOCK");
    HWND normal = StartTyped(normalProcess, "a normal", 40, 40, "_NET_WM_WINDOW_TYPE_NORMAL");
    ASSERT_NE(dock, 0u);
    ASSERT_NE(normal, 0u);
    EXPECT_EQ(PmQueryWindowType(dock), PMWT_DOCK);
    EXPECT_EQ(PmQueryWindowType(normal), PMWT_NORMAL);
    EXPECT_TRUE(WinQueryWindowULong(dock, QWL_STYLE) & FS_SIZEBORDER) << "a sizeable dock";
    // The manager's own windows on the desktop, if it shows any.
    std::vector<HWND> own;
    for (HWND h : TopWindows())
        if (PmQueryWindowType(h) == PMWT_MANAGER)
            own.push_back(h);
    if (GetParam() == "fluxbox") {
        EXPECT_FALSE(own.empty()) << "fluxbox's tool bar";
    }
    std::vector<HWND> fixed = own;
    fixed.push_back(dock);
    std::vector<Rect> before(fixed.size());
    for (size_t i = 0; i < fixed.size(); ++i)
        ASSERT_TRUE(Outer(fixed[i], before[i]));
    ASSERT_TRUE(StartTiler());

    int left, width, top, bottom;
    Area(left, width, top, bottom);
    Command(ID_TILE_BY_ROWS);
    std::vector<HWND> tiled = {w[0], w[1], normal};
    std::vector<Rect> cells = RowsTable(3, left, width, top, top - bottom);
    std::vector<Rect> outer(tiled.size());
    std::vector<int> cellOf(tiled.size(), -1);
    EXPECT_TRUE(WaitFor(
        [&] {
            for (size_t i = 0; i < tiled.size(); ++i)
                if (!Outer(tiled[i], outer[i]))
                    return false;
            return FitCells(outer, std::vector<Steps>(tiled.size()), cells, cellOf);
        },
        15s, 50ms))
        << "three windows take the three cells";
    for (size_t i = 0; i < fixed.size(); ++i) {
        Rect now;
        ASSERT_TRUE(Outer(fixed[i], now));
        EXPECT_EQ(now, before[i]) << i << " moved to " << ToString(now);
    }

    // A program's window withdrawn from its manager comes back in a new
    // frame: it is looked up by its title each time.
    auto shown = [&](bool visible) {
        HWND n = FindTop("a normal");
        if (visible != (n && WinIsWindowVisible(n)))
            return false;
        for (HWND h : {w[0], w[1]})
            if (visible != bool(WinIsWindowVisible(h)))
                return false;
        return true;
    };
    Command(ID_HIDE_ALL);
    EXPECT_TRUE(WaitFor([&] { return shown(false); }, 10s, 20ms)) << "hidden";
    for (HWND h : fixed)
        EXPECT_TRUE(WinIsWindowVisible(h)) << std::hex << h << " hidden";
    Command(ID_SHOW_ALL);
    EXPECT_TRUE(WaitFor([&] { return shown(true); }, 10s, 20ms)) << "shown";
    for (HWND h : fixed)
        EXPECT_TRUE(WinIsWindowVisible(h)) << std::hex << h;
}

// What a program says its window is, read as any client may have written
// it: a type list of the wrong property type or format counts as none, the
// first kind known in the list wins. Asked alone and inside an enumeration
// (where the walk read it with the rest).
class WindowKindTest : public TilerTest {};

TEST_F(WindowKindTest, TheTypeAProgramGivesIsCheckedAsItIsRead) {
    const char* const dock = "_NET_WM_WINDOW_TYPE_DOCK";
    struct Case {
        const char* type;
        const char* format;
        std::vector<std::string> names;
        USHORT want;
    } cases[] = {
        {"none", "32", {}, PMWT_NORMAL},
        {"ATOM", "32", {"_NET_WM_WINDOW_TYPE_NORMAL"}, PMWT_NORMAL},
        {"ATOM", "32", {"_NET_WM_WINDOW_TYPE_DIALOG"}, PMWT_DIALOG},
        {"ATOM", "32", {"_NET_WM_WINDOW_TYPE_UTILITY"}, PMWT_UTILITY},
        {"ATOM", "32", {dock}, PMWT_DOCK},
        {"ATOM", "32", {"_NET_WM_WINDOW_TYPE_DESKTOP"}, PMWT_DESKTOP},
        {"ATOM", "32", {"_NET_WM_WINDOW_TYPE_TOOLBAR"}, PMWT_TOOLBAR},
        {"ATOM", "32", {"_NET_WM_WINDOW_TYPE_MENU"}, PMWT_MENU},
        {"ATOM", "32", {"_NET_WM_WINDOW_TYPE_SPLASH"}, PMWT_SPLASH},
        {"ATOM", "32", {"_NET_WM_WINDOW_TYPE_NOTIFICATION"}, PMWT_NOTIFICATION},
        // An extension's kind first, then one known.
        {"ATOM", "32", {"_PMTEST_WINDOW_TYPE_OWN", dock}, PMWT_DOCK},
        {"ATOM", "32", {"_NET_WM_WINDOW_TYPE_DIALOG", dock}, PMWT_DIALOG},
        {"ATOM", "32", {}, PMWT_NORMAL},
        // Not a list of atoms.
        {"CARDINAL", "32", {dock}, PMWT_NORMAL},
        {"ATOM", "16", {dock, dock}, PMWT_NORMAL},
        {"ATOM", "8", {dock, dock, dock, dock}, PMWT_NORMAL},
    };
    std::vector<std::unique_ptr<Process>> windows;
    std::vector<HWND> hwnds;
    for (const Case& c : cases) {
        auto p = std::make_unique<Process>();
        Process::Options o;
        o.captureOutput = true;
        o.pipeInput = true;
        std::vector<std::string> argv = {
            TestBinPath("typed_window"), "kind", "10", "10", c.type, c.format};
        argv.insert(argv.end(), c.names.begin(), c.names.end());
        ASSERT_TRUE(p->Start(argv, o));
        windows.push_back(std::move(p));
    }
    for (auto& p : windows) {
        std::string line;
        unsigned long id = 0;
        ASSERT_TRUE(p->ReadLine(line) && sscanf(line.c_str(), "ready %lu", &id) == 1) << line;
        hwnds.push_back(HWND(id));
    }
    std::map<HWND, USHORT> walked;
    HENUM e = WinBeginEnumWindows(HWND_DESKTOP);
    while (HWND h = WinGetNextWindow(e)) {
        WinLockWindow(h, FALSE);
        walked[h] = PmQueryWindowType(h);
    }
    WinEndEnumWindows(e);
    for (size_t i = 0; i < hwnds.size(); ++i) {
        const Case& c = cases[i];
        std::string what = std::string(c.type) + "/" + c.format;
        for (const std::string& n : c.names)
            what += " " + n;
        EXPECT_EQ(PmQueryWindowType(hwnds[i]), c.want) << what;
        ASSERT_TRUE(walked.count(hwnds[i])) << what;
        EXPECT_EQ(walked[hwnds[i]], c.want) << what << ", in the walk";
    }
    // pm's windows are the user's.
    ASSERT_TRUE(StartPeer());
    std::vector<HWND> frames = Frames(1, "k");
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(PmQueryWindowType(frames[0]), PMWT_NORMAL);
    EXPECT_EQ(PmQueryWindowType(HWND_DESKTOP), PMWT_ERROR);
    EXPECT_EQ(PmQueryWindowType(HWND(0x7fffff0)), PMWT_ERROR);
}

// Several programs' windows placed in one call, as a group restore places
// them (no WM_ADJUSTWINDOWPOS, their views read together): under a manager
// each frame lands where it is asked, its extents counted, and the
// manager is asked rather than its frames pushed.
TEST_P(WmTilingTest, WindowsPlacedTogetherLandWhereAsked) {
    ASSERT_TRUE(wm.Start(GetParam()));
    Process logo, other;
    HWND xlogo = StartClient(logo, {"xlogo", "-title", "a logo"}, "a logo");
    HWND normal = StartTyped(other, "a normal", 40, 40, "_NET_WM_WINDOW_TYPE_NORMAL");
    ASSERT_NE(xlogo, 0u);
    ASSERT_NE(normal, 0u);
    // Each framed and decorated, as the manager placed it.
    for (HWND h : {xlogo, normal})
        ASSERT_TRUE(Settled(h));
    std::vector<Rect> want = {{100, 150, 300, 200}, {450, 300, 250, 260}};
    SWP swp[2] = {};
    HWND hwnds[2] = {xlogo, normal};
    for (int i = 0; i < 2; ++i) {
        swp[i].hwnd = hwnds[i];
        swp[i].fs = SWP_MOVE | SWP_SIZE | SWP_NOADJUST;
        swp[i].x = SHORT(want[size_t(i)].x);
        swp[i].y = SHORT(want[size_t(i)].y);
        swp[i].cx = SHORT(want[size_t(i)].cx);
        swp[i].cy = SHORT(want[size_t(i)].cy);
    }
    ASSERT_TRUE(WinSetMultWindowPos(hab, swp, 2));
    Rect r[2];
    EXPECT_TRUE(WaitFor(
        [&] {
            for (int i = 0; i < 2; ++i)
                if (!Outer(hwnds[i], r[i]) || !(r[i] == want[size_t(i)]))
                    return false;
            return true;
        },
        10s, 20ms))
        << ToString(r[0]) << " and " << ToString(r[1]);
    // pm's view of them is the same.
    for (int i = 0; i < 2; ++i) {
        SWP now{};
        WinQueryWindowPos(hwnds[i], &now);
        EXPECT_EQ((Rect{now.x, now.y, now.cx, now.cy}), want[size_t(i)]) << i;
    }
}

// Two monitors side by side and a panel along the top of the right one:
// tiling lays the windows out on the active window's monitor, below the
// panel's strip.
TEST_P(WmTilingTest, APanelOnTheActiveWindowsMonitorIsLeftFree) {
    int half = ScreenCx() / 2;
    std::string size = std::to_string(half) + "/200x" + std::to_string(ScreenCy()) + "/200";
    ASSERT_EQ(RunCommand({"xrandr", "--setmonitor", "left", size + "+0+0", "none"}), 0);
    ASSERT_EQ(RunCommand({"xrandr", "--setmonitor", "right",
                          size + "+" + std::to_string(half) + "+0", "none"}),
              0);
    ASSERT_TRUE(wm.Start(GetParam()));
    Process panel;
    Process::Options o;
    o.captureOutput = true;
    o.pipeInput = true;
    std::string right = std::to_string(half), end = std::to_string(ScreenCx() - 1);
    ASSERT_TRUE(panel.Start({TestBinPath("strut_panel"), right, "0", right, "30", "0", "0", "30",
                             "0", "0", "0", "0", "0", right, end, "0", "0"},
                            o));
    std::string line;
    ASSERT_TRUE(panel.ReadLine(line) && line == "ready");
    ASSERT_TRUE(StartPeer());
    std::vector<HWND> w = Frames(2, "p");
    ASSERT_EQ(w.size(), 2u);
    ASSERT_TRUE(StartTiler());
    WinSetWindowPos(w[0], 0, SHORT(half + 100), 300, 200, 150, SWP_MOVE | SWP_SIZE);
    ASSERT_TRUE(Peer("activate", w[0]));
    ASSERT_TRUE(WaitFor([&] { return WinQueryActiveWindow(HWND_DESKTOP, FALSE) == w[0]; }, 5s));
    Command(ID_TILE_BY_ROWS);
    int top = ScreenCy() - 30;
    std::vector<Rect> cells = RowsTable(2, half, half, top, top - IconStrip());
    std::vector<Rect> outer(2);
    bool settled = WaitFor(
        [&] {
            for (size_t i = 0; i < 2; ++i)
                if (!Outer(w[i], outer[i]) || !(outer[i] == cells[i]))
                    return false;
            return true;
        },
        15s, 50ms);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(outer[i], cells[i]) << ToString(outer[i]) << " not " << ToString(cells[i]);
    EXPECT_TRUE(settled);
}

INSTANTIATE_TEST_SUITE_P(Wm, WmTilingTest, ::testing::ValuesIn(WindowManagers()),
                         WindowManagerName());

} // namespace
} // namespace tilertest
