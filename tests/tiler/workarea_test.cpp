// The desktop's tiling area on a real desktop: the work area the window
// manager announces, panels that reserve strips, and several monitors.
#include "tilertest.h"

#include <gtest/gtest.h>

namespace tilertest {
namespace {

bool SetRootProperty(const std::string& name, const std::string& format, const std::string& value) {
    return RunCommand({"xprop", "-root", "-f", name, format, "-set", name, value}) == 0;
}

// Two monitors side by side, each half of the screen.
bool TwoMonitors(int cx, int cy) {
    std::string half = std::to_string(cx / 2) + "/200x" + std::to_string(cy) + "/200";
    return RunCommand({"xrandr", "--setmonitor", "left", half + "+0+0", "none"}) == 0 &&
           RunCommand({"xrandr", "--setmonitor", "right",
                       half + "+" + std::to_string(cx / 2) + "+0", "none"}) == 0;
}

class WorkAreaTest : public TilerTest {
  protected:
    // Two frames of the peer; the first active.
    void TwoFrames(int x) {
        ASSERT_TRUE(StartPeer());
        w = Frames(2, "w");
        ASSERT_EQ(w.size(), 2u);
        ASSERT_TRUE(StartTiler());
        WinSetWindowPos(w[0], 0, SHORT(x), 300, 200, 150, SWP_MOVE);
        ASSERT_TRUE(Peer("activate", w[0]));
        ASSERT_TRUE(WaitFor([&] { return WinQueryActiveWindow(HWND_DESKTOP, FALSE) == w[0]; }, 5s));
    }
    std::vector<HWND> w;
};

TEST_F(WorkAreaTest, TheAnnouncedWorkAreaLeavesTheTopStripFree) {
    ASSERT_TRUE(SetRootProperty("_NET_WORKAREA", "32c",
                                "0, 40, " + std::to_string(ScreenCx()) + ", " +
                                    std::to_string(ScreenCy() - 40)));
    TwoFrames(100);
    Command(32);
    int top = ScreenCy() - 40;
    EXPECT_TRUE(WaitPlaces(w, RowsTable(2, 0, ScreenCx(), top, top - IconStrip())));
}

// What another client wrote on the root is checked: a work area of the
// wrong type, format or length, or off the screen, is not taken.
TEST_F(WorkAreaTest, AWorkAreaThatMakesNoSenseIsNotTaken) {
    struct Case {
        const char* format;
        std::string value;
    } cases[] = {
        {"8s", "0 40 1024 728"},  {"32c", "0, 40, 1024"},      {"32c", "5000, 40, 1024, 728"},
        {"32c", "0, 40, 0, 728"}, {"32a", "0, 40, 1024, 728"},
    };
    TwoFrames(100);
    std::vector<Rect> whole = RowsTable(2, 0, ScreenCx(), ScreenCy(), ScreenCy() - IconStrip());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.value);
        ASSERT_TRUE(RunCommand({"xprop", "-root", "-remove", "_NET_WORKAREA"}) == 0);
        if (std::string(c.format) != "32a")
            ASSERT_TRUE(SetRootProperty("_NET_WORKAREA", c.format, c.value));
        else
            ASSERT_TRUE(SetRootProperty("_NET_WORKAREA", "32a", "WM_NAME, WM_CLASS"));
        WinSetWindowPos(w[1], 0, 300, 300, 100, 100, SWP_MOVE | SWP_SIZE);
        Command(32);
        EXPECT_TRUE(WaitPlaces(w, whole));
    }
}

TEST_F(WorkAreaTest, TilingStaysOnTheActiveWindowsMonitor) {
    ASSERT_TRUE(TwoMonitors(ScreenCx(), ScreenCy()));
    int half = ScreenCx() / 2;
    TwoFrames(half + 100);
    Command(32);
    EXPECT_TRUE(WaitPlaces(w, RowsTable(2, half, half, ScreenCy(), ScreenCy() - IconStrip())));
    Command(34);
    // The cascade's windows on the right monitor too.
    int step = 24, cx = half + step - 2 * step;
    int cy = ScreenCy() - IconStrip() + step - 2 * step;
    EXPECT_TRUE(
        WaitPlaces(w, {{half + step, IconStrip(), cx, cy}, {half, IconStrip() + step, cx, cy}}));

    // Moved to the left monitor, the active window takes the tiling there.
    WinSetWindowPos(w[0], 0, 100, 300, 200, 150, SWP_MOVE | SWP_SIZE);
    Command(33);
    EXPECT_TRUE(WaitPlaces(w, ColumnsTable(2, 0, half, ScreenCy(), ScreenCy() - IconStrip())));
}

// Forty windows at their least width do not fit a half screen's cascade:
// it turns at the monitor's side as it does at the bottom, and no window
// crosses onto the other monitor.
TEST_F(WorkAreaTest, ACascadeStaysOnANarrowMonitor) {
    ASSERT_TRUE(TwoMonitors(ScreenCx(), ScreenCy()));
    int half = ScreenCx() / 2;
    ASSERT_TRUE(StartPeer());
    std::vector<HWND> many = Frames(40, "n");
    ASSERT_EQ(many.size(), 40u);
    ASSERT_TRUE(StartTiler());
    WinSetWindowPos(many[0], 0, SHORT(half + 100), 300, 200, 150, SWP_MOVE | SWP_SIZE);
    ASSERT_TRUE(Peer("activate", many[0]));
    ASSERT_TRUE(WaitFor([&] { return WinQueryActiveWindow(HWND_DESKTOP, FALSE) == many[0]; }, 5s));
    for (USHORT cascade : {ID_CASCADE_TO_RIGHT, ID_CASCADE_TO_LEFT}) {
        Command(cascade);
        std::map<HWND, TreeEntry> t;
        ASSERT_TRUE(WaitFor(
            [&] {
                t = Tree();
                for (HWND h : many)
                    if (t[h].r.cx != 133 || t[h].r.cy != 28)
                        return false;
                return true;
            },
            15s, 20ms));
        // The first run: from the monitor's left edge, 16 windows until
        // the next would pass its right edge.
        int step = 24;
        if (cascade == ID_CASCADE_TO_RIGHT) {
            EXPECT_EQ(t[many[39]].r.x, half);
            EXPECT_EQ(t[many[24]].r.x, half + 15 * step);
            EXPECT_EQ(t[many[23]].r.x, ScreenCx() - 133);
        }
        for (HWND h : many) {
            EXPECT_GE(t[h].r.x, half);
            EXPECT_LE(t[h].r.x + t[h].r.cx, ScreenCx());
            EXPECT_GE(t[h].r.y, IconStrip());
            EXPECT_LE(t[h].r.y + t[h].r.cy, ScreenCy());
        }
    }
}

TEST_F(WorkAreaTest, APanelOnOneMonitorReservesItsStripThere) {
    ASSERT_TRUE(TwoMonitors(ScreenCx(), ScreenCy()));
    int half = ScreenCx() / 2;
    // A panel 30 high along the top of the right monitor.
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
    TwoFrames(half + 100);
    Command(32);
    int top = ScreenCy() - 30;
    EXPECT_TRUE(WaitPlaces(w, RowsTable(2, half, half, top, top - IconStrip())));
    // The left monitor has no panel.
    WinSetWindowPos(w[0], 0, 100, 300, 200, 150, SWP_MOVE);
    Command(32);
    EXPECT_TRUE(WaitPlaces(w, RowsTable(2, 0, half, ScreenCy(), ScreenCy() - IconStrip())));
    // Gone, the panel leaves its strip.
    panel.CloseInput();
    ASSERT_EQ(panel.Wait(), 0);
    WinSetWindowPos(w[0], 0, half + 100, 300, 200, 150, SWP_MOVE);
    Command(32);
    EXPECT_TRUE(WaitPlaces(w, RowsTable(2, half, half, ScreenCy(), ScreenCy() - IconStrip())));
}

} // namespace
} // namespace tilertest
