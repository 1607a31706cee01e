// Programs of other X clients (xterm, xlogo, xcalc) under a window manager
// started first, and on a bare display: each is one top-level window in
// pm's view, and what pm asks of it (move, size, stacking, hide and show,
// minimize, maximize, restore, close) lands where pm asked, as the X
// server itself reports it.
#include "pm/pm.h"
#include "pmtest.h"
#include "queuetest.h"
#include "wininfo.h"
#include "wm.h"
#include "xwin.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <xcb/xcb.h>

namespace {

using namespace pmtest;

struct Top {
    HWND hwnd = 0;
    int count = 0; // desktop children with the title
};

// The desktop children whose text is title.
Top FindTop(const std::string& title) {
    Top t;
    HENUM e = WinBeginEnumWindows(HWND_DESKTOP);
    while (HWND h = WinGetNextWindow(e)) {
        WinLockWindow(h, FALSE);
        if (TextOf(h) == title) {
            t.hwnd = h;
            ++t.count;
        }
    }
    WinEndEnumWindows(e);
    return t;
}

// Every window below hwnd in pm's tree, in one walk.
int CountBelow(HWND hwnd) {
    int n = 0;
    HENUM e = WinBeginEnumWindows(hwnd);
    while (HWND h = WinGetNextWindow(e)) {
        WinLockWindow(h, FALSE);
        n += 1 + CountBelow(h);
    }
    WinEndEnumWindows(e);
    return n;
}

int CountXBelow(unsigned long id) {
    std::string out;
    if (RunCommand({"xwininfo", "-tree", "-id", XidText(id)}, &out, 5s) != 0)
        return -1;
    // One line a window below it, each starting with its id.
    std::istringstream in(out);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        size_t p = line.find_first_not_of(' ');
        n += p != std::string::npos && line.compare(p, 2, "0x") == 0;
    }
    return n;
}

// Writes a property on a window as another client could, with any type,
// format and length.
bool WriteProperty(unsigned long window, const char* prop, const char* type, int format,
                   const void* data, uint32_t count) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    auto atom = [&](const char* name) {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
        xcb_atom_t a = r ? r->atom : 0;
        free(r);
        return a;
    };
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window), atom(prop), atom(type),
                        uint8_t(format), count, data);
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
    return true;
}

uint32_t AtomOf(const char* name) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    uint32_t a = r ? r->atom : 0;
    free(r);
    xcb_disconnect(c);
    return a;
}

// A rectangle in pm coordinates (lower left, y up).
struct Rect {
    int x = 0, y = 0, cx = 0, cy = 0;
    bool operator==(const Rect&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Rect& r) {
    return o << "(" << r.x << "," << r.y << " " << r.cx << "x" << r.cy << ")";
}

class Managed : public PmQueueTest, public ::testing::WithParamInterface<std::string> {
  protected:
    void SetUp() override {
        PmQueueTest::SetUp();
        ASSERT_TRUE(wm.Start(GetParam())) << GetParam();
        screenCy = int(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
    }
    void TearDown() override {
        for (auto& [name, p] : programs)
            p.Kill();
        wm.Stop();
        PmQueueTest::TearDown();
    }

    // Starts a program titled title; its top-level window once it shows.
    HWND Start(const std::string& title, std::vector<std::string> argv) {
        argv.insert(argv.begin() + 1, {"-title", title});
        if (!programs[title].Start(argv))
            return 0;
        HWND h = 0;
        WaitFor(
            [&] {
                h = FindTop(title).hwnd;
                // Under a manager: once it is framed.
                return h && WinIsWindowVisible(h) && (!wm.Running() || ClientOf(h));
            },
            20s, 10ms);
        // Placed by the manager and sized by the program: settled.
        Rect last{};
        WaitFor(
            [&] {
                Rect r = XOuter(h, title);
                bool same = r == last;
                last = r;
                return same;
            },
            5s, 100ms);
        return h;
    }
    HWND StartTerm() { return Start("wm-term", {"xterm", "-geometry", "60x12+40+40"}); }

    // The program's own X window: the top under a manager presents it.
    unsigned long ClientOf(HWND top) {
        if (!wm.Running())
            return top;
        return WinWindowFromID(top, FID_CLIENT);
    }

    // Where the X server shows the program, frame included, in pm
    // coordinates: the program's window and the manager's frame extents
    // under a manager, the window itself with its border on a bare display.
    Rect XOuter(HWND top, const std::string& = "") {
        unsigned long client = ClientOf(top);
        XWin w = ReadXWin(client);
        int l = 0, r = 0, t = 0, b = 0;
        if (wm.Running()) {
            std::vector<long> e = XpropNumbers(client, "_NET_FRAME_EXTENTS");
            if (e.size() == 4) {
                l = int(e[0]);
                r = int(e[1]);
                t = int(e[2]);
                b = int(e[3]);
            }
            int x = w.x + w.border - l, y = w.y + w.border - t;
            int cx = w.w + l + r, cy = w.h + t + b;
            return {x, screenCy - (y + cy), cx, cy};
        }
        // Its own border is part of what the user sees of it.
        int cx = w.w + 2 * w.border, cy = w.h + 2 * w.border;
        return {w.x, screenCy - (w.y + cy), cx, cy};
    }

    static Rect PmRect(HWND h) {
        SWP s = PosOf(h);
        return {s.x, s.y, s.cx, s.cy};
    }

    // The size increments of the program's window (1 when it has none).
    std::pair<int, int> Increments(HWND top) {
        std::string out = XpropText(ClientOf(top), "WM_NORMAL_HINTS");
        size_t p = out.find("resize increment:");
        if (p == std::string::npos)
            return {1, 1};
        int w = 1, h = 1;
        sscanf(out.c_str() + p, "resize increment: %d by %d", &w, &h);
        return {w, h};
    }

    WindowManager wm;
    std::map<std::string, Process> programs;
    int screenCy = 0;
};

TEST_P(Managed, EachProgramIsOneTopLevelWindowWithItsTitleClassAndProcess) {
    struct Case {
        std::string title;
        std::vector<std::string> argv;
        std::string cls;
    } cases[] = {{"wm-term", {"xterm"}, "XTerm"},
                 {"wm-logo", {"xlogo"}, "XLogo"},
                 {"wm-calc", {"xcalc"}, "XCalc"}};
    for (Case& c : cases)
        ASSERT_NE(Start(c.title, c.argv), 0u) << c.title;
    for (Case& c : cases) {
        SCOPED_TRACE(c.title);
        Top t = FindTop(c.title);
        EXPECT_EQ(t.count, 1);
        EXPECT_EQ(ClassOf(t.hwnd), c.cls);
        PID pid = 0;
        TID tid = 0;
        ASSERT_TRUE(WinQueryWindowProcess(t.hwnd, &pid, &tid));
        EXPECT_EQ(pid, PID(programs[c.title].Pid()));
        EXPECT_EQ(WinQueryWindow(t.hwnd, QW_PARENT, FALSE), HWND_DESKTOP);
        // Nothing of the manager below it: the program's own windows only.
        unsigned long client = ClientOf(t.hwnd);
        ASSERT_NE(client, 0u);
        int own = CountXBelow(client);
        ASSERT_GE(own, 0);
        EXPECT_EQ(CountBelow(t.hwnd), own + (wm.Running() ? 1 : 0));
        if (wm.Running()) {
            // The program's window is the FID_CLIENT child of its frame.
            EXPECT_EQ(XTopOf(client), t.hwnd);
            EXPECT_EQ(WinQueryWindow(HWND(client), QW_PARENT, FALSE), t.hwnd);
            EXPECT_EQ(WinQueryWindowUShort(HWND(client), QWS_ID), USHORT(FID_CLIENT));
            EXPECT_EQ(ClassOf(HWND(client)), c.cls);
            EXPECT_EQ(TextOf(HWND(client)), ""); // the frame holds the title
        }
    }
    // The manager's hidden helpers and its check window are not listed.
    unsigned long check = SupportingWmCheck();
    for (HWND h : ChildrenOf(HWND_DESKTOP)) {
        EXPECT_NE(h, HWND(check));
        if (wm.Running() && !WinIsWindowVisible(h)) {
            PID pid = 0;
            TID tid = 0;
            WinQueryWindowProcess(h, &pid, &tid);
            EXPECT_NE(pid, PID(wm.Pid())) << std::hex << h;
        }
    }
}

TEST_P(Managed, MoveAndSizeLandExactlyWhereAsked) {
    HWND term = StartTerm();
    ASSERT_NE(term, 0u);
    auto [incW, incH] = Increments(term);
    Rect before = PmRect(term);
    EXPECT_EQ(XOuter(term), before);
    struct Case {
        const char* how;
        Rect to;
    } cases[] = {
        {"pos", {120, 200, before.cx + 10 * incW, before.cy + 4 * incH}},
        {"mult", {300, 100, before.cx + 2 * incW, before.cy + 2 * incH}},
        {"pos", {60, 300, before.cx, before.cy}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " to " + testing::PrintToString(c.to));
        SWP swp{SWP_MOVE | SWP_SIZE,
                SHORT(c.to.cy),
                SHORT(c.to.cx),
                SHORT(c.to.y),
                SHORT(c.to.x),
                0,
                term};
        if (std::string(c.how) == "pos")
            ASSERT_TRUE(WinSetWindowPos(term, 0, swp.x, swp.y, swp.cx, swp.cy, swp.fs));
        else
            ASSERT_TRUE(WinSetMultWindowPos(hab, &swp, 1));
        EXPECT_TRUE(WaitFor([&] { return XOuter(term) == c.to; }, 10s, 20ms))
            << "X shows " << XOuter(term);
        EXPECT_TRUE(WaitFor([&] { return PmRect(term) == c.to; }, 5s, 20ms))
            << "pm shows " << PmRect(term);
    }
}

TEST_P(Managed, RestackingPutsTheWindowWherePmAsked) {
    HWND term = StartTerm();
    HWND logo = Start("wm-logo", {"xlogo", "-geometry", "100x100+300+60"});
    HWND calc = Start("wm-calc", {"xcalc", "-geometry", "+500+60"});
    ASSERT_TRUE(term && logo && calc);
    // The order of the three as the X server stacks them, topmost first.
    auto order = [&] {
        std::vector<HWND> v;
        for (unsigned long id : XRootChildren())
            for (HWND h : {term, logo, calc})
                if (HWND(id) == h)
                    v.push_back(h);
        return v;
    };
    // The program's own window in its frame stands for the frame.
    HWND termClient = HWND(ClientOf(term));
    struct Case {
        const char* what;
        HWND hwnd, behind;
        HWND moved; // the top-level window that must move
    } cases[] = {
        {"term on top", term, HWND_TOP, term},
        {"term at the bottom", term, HWND_BOTTOM, term},
        {"logo behind calc", logo, calc, logo},
        {"calc behind term", calc, term, calc},
        {"logo on top", logo, HWND_TOP, logo},
        {"term's own window on top", termClient, HWND_TOP, term},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WinSetWindowPos(c.hwnd, c.behind, 0, 0, 0, 0, SWP_ZORDER));
        EXPECT_TRUE(WaitFor(
            [&] {
                std::vector<HWND> o = order();
                if (o.size() != 3)
                    return false;
                if (c.behind == HWND_TOP)
                    return o.front() == c.moved;
                if (c.behind == HWND_BOTTOM)
                    return o.back() == c.moved;
                auto s = std::find(o.begin(), o.end(), c.behind);
                return s != o.end() && s + 1 != o.end() && *(s + 1) == c.moved;
            },
            10s, 20ms))
            << std::hex << "term " << term << " logo " << logo << " calc " << calc << ": "
            << testing::PrintToString(order());
        // pm's view agrees with the server's.
        std::vector<HWND> pmOrder;
        for (HWND h : ChildrenOf(HWND_DESKTOP))
            if (h == term || h == logo || h == calc)
                pmOrder.push_back(h);
        EXPECT_EQ(pmOrder, order());
    }
}

TEST_P(Managed, AHiddenWindowComesBackWhereItWas) {
    HWND term = StartTerm();
    ASSERT_NE(term, 0u);
    ASSERT_TRUE(WinSetWindowPos(term, 0, 200, 250, 0, 0, SWP_MOVE));
    Rect place{200, 250, PmRect(term).cx, PmRect(term).cy};
    ASSERT_TRUE(WaitFor([&] { return XOuter(term) == place; }, 10s, 20ms));
    unsigned long client = ClientOf(term);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(WinShowWindow(term, FALSE));
        ASSERT_TRUE(WaitFor([&] { return ReadXWin(client).unmapped; }, 10s, 20ms));
        EXPECT_TRUE(WaitFor([&] { return !WinIsWindowVisible(term); }, 10s, 20ms));
        // Shown again through the handle pm handed out before.
        ASSERT_TRUE(WinShowWindow(term, TRUE));
        ASSERT_TRUE(WaitFor([&] { return ReadXWin(client).viewable; }, 10s, 20ms));
        Top t;
        ASSERT_TRUE(WaitFor(
            [&] {
                t = FindTop("wm-term");
                return t.hwnd && WinIsWindowVisible(t.hwnd) && XOuter(t.hwnd) == place;
            },
            10s, 20ms))
            << "X shows " << XOuter(t.hwnd) << " not " << place;
        EXPECT_EQ(t.count, 1);
        EXPECT_EQ(PmRect(t.hwnd), place);
        term = t.hwnd;
    }
}

// A show does not activate, and the window shown again stays where pm
// stacks it afterwards: a manager that focuses every window it maps and
// raises it a little later (fluxbox) neither keeps the focus on it nor
// raises it over the stacking asked after the show.
TEST_P(Managed, AShowKeepsTheActiveWindowAndTheOrderAskedAfter) {
    // The one to be active comes last: a manager may focus each window it
    // maps, a while after it has framed it.
    HWND logo = Start("wm-logo", {"xlogo", "-geometry", "120x100+300+80"});
    HWND term = StartTerm();
    ASSERT_TRUE(term && logo);
    unsigned long termClient = ClientOf(term), logoClient = ClientOf(logo);
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, term));
    ASSERT_TRUE(WaitFor([&] { return XInputFocus() == termClient; }, 10s, 20ms))
        << std::hex << "focus " << XInputFocus() << " (term " << termClient << ", logo "
        << logoClient << ")";
    ASSERT_TRUE(WinShowWindow(logo, FALSE));
    ASSERT_TRUE(WaitFor([&] { return ReadXWin(logoClient).unmapped; }, 10s, 20ms));

    ASSERT_TRUE(WinSetWindowPos(logo, 0, 0, 0, 0, 0, SWP_SHOW));
    logo = FindTop("wm-logo").hwnd;
    ASSERT_NE(logo, 0u);
    ASSERT_TRUE(WinSetWindowPos(logo, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER));
    // The two as the X server stacks them, topmost first.
    auto order = [&] {
        std::vector<HWND> v;
        for (unsigned long id : XRootChildren())
            if (HWND(id) == term || HWND(id) == logo)
                v.push_back(HWND(id));
        return v;
    };
    std::vector<HWND> asked = {term, logo};
    ASSERT_TRUE(WaitFor([&] { return order() == asked; }, 10s, 20ms))
        << testing::PrintToString(order());
    // The order holds for a second after, and the focus stays where it was.
    EXPECT_FALSE(WaitFor([&] { return order() != asked; }, 1s, 10ms))
        << "the order changed: " << testing::PrintToString(order());
    EXPECT_EQ(XInputFocus(), termClient) << std::hex << "logo " << logoClient;
}

// Records that ask for no WM_ADJUSTWINDOWPOS are read in one batch; under a
// manager the programs' windows of the frames must still be withdrawn and
// mapped again, not the frames unmapped behind the manager's back.
TEST_P(Managed, SeveralHiddenInOneCallComeBackWhereTheyWere) {
    HWND term = StartTerm();
    HWND logo = Start("wm-logo", {"xlogo", "-geometry", "120x100+400+80"});
    ASSERT_NE(term, 0u);
    ASSERT_NE(logo, 0u);
    std::vector<HWND> tops = {term, logo};
    std::vector<unsigned long> clients;
    std::vector<Rect> places;
    for (HWND h : tops) {
        clients.push_back(ClientOf(h));
        places.push_back(XOuter(h));
    }
    auto all = [&](auto pred) {
        for (unsigned long c : clients)
            if (!pred(ReadXWin(c)))
                return false;
        return true;
    };
    SWP swp[2] = {};
    for (int i = 0; i < 2; ++i) {
        swp[i].hwnd = tops[i];
        swp[i].fs = SWP_HIDE | SWP_NOADJUST | SWP_DEACTIVATE;
    }
    ASSERT_TRUE(WinSetMultWindowPos(hab, swp, 2));
    EXPECT_TRUE(WaitFor([&] { return all([](const XWin& w) { return w.unmapped; }); }, 10s, 20ms))
        << "the programs' windows are withdrawn";
    for (int i = 0; i < 2; ++i) {
        swp[i].hwnd = tops[i];
        swp[i].fs = SWP_SHOW | SWP_NOADJUST;
    }
    ASSERT_TRUE(WinSetMultWindowPos(hab, swp, 2));
    ASSERT_TRUE(WaitFor([&] { return all([](const XWin& w) { return w.viewable; }); }, 10s, 20ms))
        << "shown again through the handles pm handed out before";
    const char* titles[2] = {"wm-term", "wm-logo"};
    for (size_t i = 0; i < tops.size(); ++i) {
        Rect now{};
        EXPECT_TRUE(WaitFor(
            [&] {
                Top t = FindTop(titles[i]);
                now = t.hwnd ? XOuter(t.hwnd) : Rect{};
                return t.count == 1 && now == places[i];
            },
            10s, 20ms))
            << i << ": X shows " << now << " not " << places[i];
    }
}

TEST_P(Managed, MinimizeMaximizeAndRestoreRoundTrip) {
    HWND term = StartTerm();
    ASSERT_NE(term, 0u);
    ASSERT_TRUE(WinSetWindowPos(term, 0, 150, 220, 0, 0, SWP_MOVE));
    ASSERT_TRUE(WaitFor([&] { return PmRect(term).x == 150 && PmRect(term).y == 220; }, 10s))
        << PmRect(term);
    Rect normal = PmRect(term);
    unsigned long client = ClientOf(term);
    auto style = [&] { return WinQueryWindowULong(term, QWL_STYLE); };

    ASSERT_TRUE(WinSetWindowPos(term, 0, 0, 0, 0, 0, SWP_MINIMIZE));
    EXPECT_TRUE(WaitFor([&] { return (style() & WS_MINIMIZED) != 0; }, 10s, 20ms));
    EXPECT_NE(XpropText(client, "WM_STATE").find("Iconic"), std::string::npos);
    EXPECT_TRUE(ReadXWin(client).unmapped);
    EXPECT_EQ(WinQueryWindowUShort(term, QWS_XRESTORE), USHORT(normal.x));
    EXPECT_EQ(WinQueryWindowUShort(term, QWS_CYRESTORE), USHORT(normal.cy));

    ASSERT_TRUE(WinSetWindowPos(term, 0, 0, 0, 0, 0, SWP_RESTORE));
    EXPECT_TRUE(
        WaitFor([&] { return !(style() & WS_MINIMIZED) && ReadXWin(client).viewable; }, 10s, 20ms));
    // A manager may show the way back; done when pm sees it back too.
    EXPECT_TRUE(
        WaitFor([&] { return XOuter(term) == normal && PmRect(term) == normal; }, 10s, 20ms))
        << XOuter(term) << " not " << normal;

    ASSERT_TRUE(WinSetWindowPos(term, 0, 0, 0, 0, 0, SWP_MAXIMIZE));
    EXPECT_TRUE(WaitFor([&] { return (style() & WS_MAXIMIZED) != 0; }, 10s, 20ms));
    EXPECT_TRUE(WaitFor([&] { return PmRect(term).cx > normal.cx; }, 10s, 20ms));
    EXPECT_TRUE(WaitFor([&] { return XOuter(term) == PmRect(term); }, 10s, 20ms));
    // The restore words hold where it comes back to.
    EXPECT_EQ(WinQueryWindowUShort(term, QWS_XRESTORE), USHORT(normal.x));
    EXPECT_EQ(WinQueryWindowUShort(term, QWS_YRESTORE), USHORT(normal.y));
    EXPECT_EQ(WinQueryWindowUShort(term, QWS_CXRESTORE), USHORT(normal.cx));

    ASSERT_TRUE(WinSetWindowPos(term, 0, 0, 0, 0, 0, SWP_RESTORE));
    EXPECT_TRUE(WaitFor([&] { return !(style() & WS_MAXIMIZED); }, 10s, 20ms));
    EXPECT_TRUE(
        WaitFor([&] { return XOuter(term) == normal && PmRect(term) == normal; }, 10s, 20ms))
        << XOuter(term) << " not " << normal;
}

// Hidden, then minimized and moved while minimized, all through the handle
// pm handed out: under a manager the manager takes the window on as an
// icon (marked iconic on the root, it would be nobody's), and the icon
// moves, though managers move no icon; restored, it is at the new place.
TEST_P(Managed, AHiddenWindowIsMinimizedAndMovedAsAnIcon) {
    HWND logo = Start("wm-logo", {"xlogo", "-geometry", "120x100+400+80"});
    ASSERT_NE(logo, 0u);
    unsigned long client = ClientOf(logo);
    ASSERT_TRUE(WinShowWindow(logo, FALSE));
    ASSERT_TRUE(WaitFor([&] { return ReadXWin(client).unmapped; }, 10s, 20ms));
    ASSERT_TRUE(WaitFor([&] { return !WinIsWindowVisible(logo); }, 10s, 20ms));

    auto iconic = [&] {
        Top t = FindTop("wm-logo");
        return t.count == 1 && (WinQueryWindowULong(t.hwnd, QWL_STYLE) & WS_MINIMIZED) &&
               !WinIsWindowVisible(t.hwnd) && ReadXWin(client).unmapped &&
               XpropText(client, "WM_STATE").find("Iconic") != std::string::npos &&
               ClientOf(t.hwnd) == client; // in the manager's frame under one
    };
    ASSERT_TRUE(WinSetWindowPos(logo, 0, 0, 0, 0, 0, SWP_MINIMIZE));
    EXPECT_TRUE(WaitFor(iconic, 10s, 20ms));

    Rect to{300, 200, 160, 140};
    ASSERT_TRUE(WinSetWindowPos(logo, 0, SHORT(to.x), SHORT(to.y), SHORT(to.cx), SHORT(to.cy),
                                SWP_MOVE | SWP_SIZE));
    // Still an icon, at the new place (once a manager's animation of the
    // icon has ended).
    Rect icon{};
    EXPECT_TRUE(WaitFor(
        [&] {
            icon = PmRect(FindTop("wm-logo").hwnd);
            return iconic() && icon == to;
        },
        10s, 20ms))
        << icon << " not " << to;

    ASSERT_TRUE(WinSetWindowPos(logo, 0, 0, 0, 0, 0, SWP_RESTORE));
    Rect now{};
    EXPECT_TRUE(WaitFor(
        [&] {
            HWND h = FindTop("wm-logo").hwnd;
            now = h ? XOuter(h) : Rect{};
            return h && WinIsWindowVisible(h) && now == to && PmRect(h) == to;
        },
        10s, 20ms))
        << "X shows " << now << " not " << to;
}

TEST_P(Managed, CloseAsksTheProgram) {
    HWND logo = Start("wm-logo", {"xlogo"});
    ASSERT_NE(logo, 0u);
    ASSERT_TRUE(WinPostMsg(logo, WM_CLOSE, 0, 0));
    EXPECT_GE(programs["wm-logo"].Wait(10s), 0);
    EXPECT_TRUE(WaitFor([&] { return !WinIsWindow(hab, logo); }, 10s, 20ms));
    if (wm.Running()) {
        EXPECT_NE(SupportingWmCheck(), 0u);
    }
}

// What another client may have written on a window: only what has the
// right type, format and size counts, the rest reads as absent.
TEST_P(Managed, StatePropertiesOfTheWrongKindCountAsAbsent) {
    if (wm.Running())
        GTEST_SKIP() << "the manager owns these properties of its clients";
    HWND term = StartTerm();
    ASSERT_NE(term, 0u);
    auto style = [&] { return WinQueryWindowULong(term, QWL_STYLE); };
    uint32_t iconic[2] = {3, 0};
    uint32_t maxed[2] = {AtomOf("_NET_WM_STATE_MAXIMIZED_VERT"),
                         AtomOf("_NET_WM_STATE_MAXIMIZED_HORZ")};
    struct Case {
        const char* what;
        const char *prop, *type;
        int format;
        const void* data;
        uint32_t count;
        ULONG bit;  // the style bit it stands for
        bool right; // of the right kind
    } cases[] = {
        {"iconic", "WM_STATE", "WM_STATE", 32, iconic, 2, WS_MINIMIZED, true},
        {"iconic as cardinals", "WM_STATE", "CARDINAL", 32, iconic, 2, WS_MINIMIZED, false},
        {"iconic in 16 bits", "WM_STATE", "WM_STATE", 16, iconic, 2, WS_MINIMIZED, false},
        {"maximized", "_NET_WM_STATE", "ATOM", 32, maxed, 2, WS_MAXIMIZED, true},
        {"maximized as cardinals", "_NET_WM_STATE", "CARDINAL", 32, maxed, 2, WS_MAXIMIZED, false},
        {"half maximized", "_NET_WM_STATE", "ATOM", 32, maxed, 1, WS_MAXIMIZED, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteProperty(term, c.prop, c.type, c.format, c.data, c.count));
        EXPECT_EQ((style() & c.bit) != 0, c.right);
        RunCommand({"xprop", "-id", XidText(term), "-remove", c.prop});
    }
    int16_t six[6] = {1, 2, 3, 4, 77, 6};
    uint32_t wide[6] = {1, 2, 3, 4, 77, 6};
    struct Words {
        const char* what;
        const char* type;
        int format;
        const void* data;
        uint32_t count;
        USHORT xMinimize;
    } words[] = {
        {"six 16-bit integers", "INTEGER", 16, six, 6, 77},
        {"five of them", "INTEGER", 16, six, 5, 0},
        {"32-bit integers", "INTEGER", 32, wide, 6, 0},
        {"16-bit cardinals", "CARDINAL", 16, six, 6, 0},
    };
    for (const Words& w : words) {
        SCOPED_TRACE(w.what);
        ASSERT_TRUE(WriteProperty(term, "_PM_FRAME_WORDS", w.type, w.format, w.data, w.count));
        EXPECT_EQ(WinQueryWindowUShort(term, QWS_XMINIMIZE), w.xMinimize);
        // Neither minimized nor maximized: the restore words are its place.
        EXPECT_EQ(WinQueryWindowUShort(term, QWS_XRESTORE), USHORT(PmRect(term).x));
    }
    // Written through pm, read back.
    ASSERT_TRUE(WinSetWindowUShort(term, QWS_YMINIMIZE, 123));
    EXPECT_EQ(WinQueryWindowUShort(term, QWS_YMINIMIZE), 123);
}

INSTANTIATE_TEST_SUITE_P(Wm, Managed, ::testing::ValuesIn(WindowManagers()), WindowManagerName());

} // namespace
