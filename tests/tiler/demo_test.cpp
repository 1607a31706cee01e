// The tiler demo: its dialog, the windows it makes and arranges, the end
// on a key press and the user's windows put back as they were.
#include "tilertest.h"

#include <gtest/gtest.h>

namespace tilertest {
namespace {

class DemoTest : public TilerTest {
  protected:
    // Opens the dialog and waits until keys typed go to its entry field.
    bool OpenDialog() {
        Command(ID_DEMO);
        bool open = WaitFor(
            [&] {
                for (HWND h : TopWindows())
                    if (HWND f = WinWindowFromID(h, ID_DEMO_COUNT); f && WinIsWindowVisible(h)) {
                        dialog = h;
                        field = f;
                        return XInputFocus() == f;
                    }
                return false;
            },
            10s, 10ms);
        if (!open)
            ADD_FAILURE() << "dialog " << std::hex << dialog << " field " << field << " X focus "
                          << XInputFocus() << " pm focus " << WinQueryFocus(HWND_DESKTOP, FALSE);
        return open;
    }
    void Toggle(USHORT id) { WinPostMsg(WinWindowFromID(dialog, id), BM_CLICK, 0, 0); }
    bool Checked(USHORT id) {
        return SHORT1FROMMR(WinSendMsg(WinWindowFromID(dialog, id), BM_QUERYCHECK, 0, 0)) != 0;
    }
    // Types the count over the selected first character, then Go.
    bool Go(const std::string& count) {
        return (count.empty() || Xdo({"type", "--", count})) && Xdo({"key", "Return"}) &&
               WaitFor([&] { return !WinIsWindow(hab, dialog) || !WinIsWindowVisible(dialog); },
                       10s, 10ms);
    }
    // The demo's windows: the program's frames titled "... WINDOW n".
    std::vector<HWND> DemoWindows(HWND parent = HWND_DESKTOP) {
        std::vector<HWND> v;
        HENUM e = WinBeginEnumWindows(parent);
        while (HWND h = WinGetNextWindow(e)) {
            WinLockWindow(h, FALSE);
            PID pid = 0;
            TID tid = 0;
            if (TextOf(h).find("WINDOW ") != std::string::npos &&
                WinQueryWindowProcess(h, &pid, &tid) && pid == PID(host.Pid()))
                v.push_back(h);
        }
        WinEndEnumWindows(e);
        return v;
    }
    // Waits until the demo has made all n of its windows.
    bool WaitDemoWindows(size_t n, HWND parent = HWND_DESKTOP) {
        return WaitFor([&] { return DemoWindows(parent).size() == n; }, 20s, 20ms);
    }
    // A key press, and the demo's end: its windows gone, the main window
    // back.
    bool EndDemo() {
        return Xdo({"key", "space"}) &&
               WaitFor(
                   [&] {
                       return DemoWindows().empty() && FindTop("Parent Window") == 0 &&
                              !(WinQueryWindowULong(main_, QWL_STYLE) & WS_MINIMIZED);
                   },
                   60s, 20ms);
    }
    HWND dialog = 0, field = 0;
};

struct CountCase {
    const char* typed;
    size_t windows;
};
std::ostream& operator<<(std::ostream& o, const CountCase& c) {
    return o << "\"" << c.typed << "\" -> " << c.windows;
}

class DemoCountTest : public DemoTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(DemoCountTest, TheDialogsCountDecidesTheWindows) {
    ASSERT_TRUE(StartPeer());
    std::vector<HWND> mine = Frames(1, "user");
    ASSERT_TRUE(StartTiler());
    ASSERT_TRUE(OpenDialog());
    EXPECT_TRUE(Checked(ID_DEMO_SOUND));
    // On the screen, its buttons too.
    EXPECT_GE(PosOf(dialog).y, 0);
    Toggle(ID_DEMO_SOUND);
    ASSERT_TRUE(WaitFor([&] { return !Checked(ID_DEMO_SOUND); }, 5s));
    ASSERT_TRUE(Go(GetParam().typed));
    if (GetParam().windows == 0) {
        // Nothing happened: a tiling after it finds the user's window as it
        // was, never minimized.
        Command(ID_TILE_BY_ROWS);
        EXPECT_TRUE(
            WaitPlaces(mine, RowsTable(1, 0, ScreenCx(), ScreenCy(), ScreenCy() - IconStrip())));
        EXPECT_TRUE(DemoWindows().empty());
        EXPECT_TRUE(BeepLog().empty());
        return;
    }
    ASSERT_TRUE(WaitDemoWindows(GetParam().windows));
    EXPECT_TRUE(WinQueryWindowULong(mine[0], QWL_STYLE) & WS_MINIMIZED);
    ASSERT_TRUE(EndDemo());
    EXPECT_FALSE(WinQueryWindowULong(mine[0], QWL_STYLE) & WS_MINIMIZED);
    // Without sound.
    EXPECT_TRUE(BeepLog().empty());
}

INSTANTIATE_TEST_SUITE_P(Typed, DemoCountTest,
                         ::testing::Values(CountCase{"0", 0}, CountCase{"1", 5}, CountCase{"-3", 5},
                                           CountCase{"ab", 5}, CountCase{"41", 5},
                                           CountCase{"2", 2}, CountCase{"", 5},
                                           CountCase{"40", 40}),
                         [](const auto& p) { return "Case" + std::to_string(p.index); });

TEST_F(DemoTest, CancelRunsNothing) {
    ASSERT_TRUE(StartPeer());
    std::vector<HWND> mine = Frames(1, "user");
    ASSERT_TRUE(StartTiler());
    ASSERT_TRUE(OpenDialog());
    ASSERT_TRUE(Xdo({"key", "Escape"}));
    ASSERT_TRUE(WaitFor([&] { return !WinIsWindow(hab, dialog) || !WinIsWindowVisible(dialog); },
                        10s, 10ms));
    Command(ID_TILE_BY_ROWS);
    EXPECT_TRUE(
        WaitPlaces(mine, RowsTable(1, 0, ScreenCx(), ScreenCy(), ScreenCy() - IconStrip())));
    EXPECT_TRUE(DemoWindows().empty());
}

// A key pressed while the rows are laid out ends the demo once they are:
// the beep log holds the notes of the rows and nothing after them. The
// user's windows come back as they were.
TEST_F(DemoTest, AKeyEndsTheDemoAfterTheRunningStep) {
    ASSERT_TRUE(StartPeer());
    std::vector<HWND> normal = Frames(1, "normal");
    std::vector<HWND> maximized = Frames(1, "maximized");
    std::vector<HWND> minimized = Frames(1, "minimized");
    ASSERT_TRUE(Peer("maximize", maximized[0]));
    ASSERT_TRUE(Peer("minimize", minimized[0]));
    ASSERT_TRUE(StartTiler());
    std::map<HWND, TreeEntry> before = Tree();
    ASSERT_TRUE(OpenDialog());
    ASSERT_TRUE(Go("10"));
    ASSERT_TRUE(WaitDemoWindows(10));
    EXPECT_TRUE(WinQueryWindowULong(maximized[0], QWL_STYLE) & WS_MINIMIZED);
    // The first note of the rows, then the key.
    ASSERT_EQ(WaitBeeps(1), std::vector<std::string>{"beep 336 100"});
    ASSERT_TRUE(EndDemo());
    std::vector<std::string> beeps = WaitBeeps(10);
    ASSERT_EQ(beeps.size(), 10u);
    EXPECT_EQ(beeps.back(), "beep 784 100");

    std::map<HWND, TreeEntry> after;
    ASSERT_TRUE(WaitFor(
        [&] {
            after = Tree();
            return after[normal[0]].r == before[normal[0]].r &&
                   (after[maximized[0]].style & WS_MAXIMIZED) && after[main_].r == before[main_].r;
        },
        10s, 20ms));
    EXPECT_TRUE(after[minimized[0]].style & WS_MINIMIZED);
    EXPECT_EQ(after[minimized[0]].r, before[minimized[0]].r);
    EXPECT_EQ(WaitBeeps(11, 1s).size(), 10u);
}

// Two windows: a cycle rotates twice, each rotation one plain beep.
TEST_F(DemoTest, TwoWindowsRotateTwicePerCycle) {
    ASSERT_TRUE(StartTiler());
    ASSERT_TRUE(OpenDialog());
    ASSERT_TRUE(Go("2"));
    ASSERT_TRUE(WaitDemoWindows(2));
    // Rows, columns and the two cascades: 8 notes; two rotations; then the
    // rows of the next cycle.
    std::vector<std::string> beeps = WaitBeeps(11, 60s);
    ASSERT_EQ(beeps.size(), 11u);
    EXPECT_EQ(std::count(beeps.begin(), beeps.begin() + 8, "beep 500 100"), 0);
    EXPECT_EQ(beeps[8], "beep 500 100");
    EXPECT_EQ(beeps[9], "beep 500 100");
    EXPECT_NE(beeps[10], "beep 500 100");
    ASSERT_TRUE(EndDemo());
}

// Forty child windows inside a "Parent Window": tiled within its client,
// rotated five times per cycle.
TEST_F(DemoTest, FortyChildWindowsInsideTheParentWindow) {
    ASSERT_TRUE(StartTiler());
    ASSERT_TRUE(OpenDialog());
    Toggle(ID_DEMO_CHILDREN);
    ASSERT_TRUE(WaitFor([&] { return Checked(ID_DEMO_CHILDREN); }, 5s));
    ASSERT_TRUE(Go("40"));
    HWND parent = 0;
    // The frame comes up in the program's process before its client does.
    HWND client = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            parent = FindTop("Parent Window");
            return parent && (client = WinWindowFromID(parent, FID_CLIENT)) != 0;
        },
        20s, 20ms));
    EXPECT_NE(WinWindowFromID(parent, FID_MINMAX), 0u);
    ASSERT_TRUE(WaitDemoWindows(40, client));
    EXPECT_TRUE(DemoWindows().empty());
    for (HWND w : DemoWindows(client))
        EXPECT_EQ(WinWindowFromID(w, FID_MINMAX), 0u);

    // The rows within the client: 40 notes.
    std::vector<std::string> beeps = WaitBeeps(40, 60s);
    ASSERT_EQ(beeps.size(), 40u);
    SWP c = PosOf(client);
    int border = int(WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER));
    int width = c.x + c.cx - border, top = c.y + c.cy - border;
    std::vector<HWND> byTitle(40);
    for (HWND w : DemoWindows(client)) {
        std::string t = TextOf(w);
        byTitle[size_t(std::stoi(t.substr(t.rfind(' ') + 1)) - 1)] = w;
    }
    EXPECT_TRUE(WaitPlaces(byTitle, RowsTable(40, 0, width, top, top)));

    // Four layouts of 40 notes, then five rotations, then the next rows.
    beeps = WaitBeeps(166, 120s);
    ASSERT_EQ(beeps.size(), 166u);
    for (size_t i = 160; i < 165; ++i)
        EXPECT_EQ(beeps[i], "beep 500 100") << i;
    EXPECT_NE(beeps[165], "beep 500 100");
    ASSERT_TRUE(EndDemo());
}

} // namespace
} // namespace tilertest
