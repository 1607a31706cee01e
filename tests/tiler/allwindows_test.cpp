// Hide all, show all, iconize all and un-iconize all on the windows of
// other processes.
#include "tilertest.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace tilertest {
namespace {

class AllWindowsTest : public TilerTest {
  protected:
    HWND Hidden(const std::string& cmd, const std::string& title) {
        std::string a = peer.Ask(cmd + " " + title);
        unsigned long h = 0;
        return sscanf(a.c_str(), "hwnd %lx", &h) == 1 ? HWND(h) : 0;
    }
    // The desktop's children that are visible, by handle.
    std::set<HWND> VisibleTops() {
        std::set<HWND> v;
        for (auto& [h, e] : Tree())
            if (e.depth == 0 && e.visible)
                v.insert(h);
        return v;
    }
};

TEST_F(AllWindowsTest, HideAllLeavesOnlyTheMainWindowAndShowAllBringsThemBack) {
    ASSERT_TRUE(StartPeer());
    std::vector<HWND> w = Frames(3, "h");
    HWND untitled = Hidden("hidden", "");
    ASSERT_TRUE(Peer("show", untitled));
    Process logo;
    HWND xlogo = StartClient(logo, {"xlogo", "-title", "a logo"}, "a logo");
    ASSERT_NE(xlogo, 0u);
    // Windows that show all leaves alone.
    HWND invisible = Hidden("hidden", "Invisible Window");
    HWND taskList = Hidden("hidden", "Task List");
    HWND surrogate = Hidden("surrogate", "Surrogate");
    ASSERT_TRUE(invisible && taskList && surrogate);
    // The shell, with its drop-down of groups.
    Process shell;
    ASSERT_TRUE(shell.Start({BinPath("pmshell")}));
    HWND shellFrame = 0;
    ASSERT_TRUE(WaitFor([&] { return (shellFrame = FindTop("Start Programs")) != 0; }, 20s, 10ms));
    ASSERT_TRUE(StartTiler());

    Command(ID_HIDE_ALL);
    ASSERT_TRUE(WaitFor([&] { return VisibleTops() == std::set<HWND>{main_}; }, 10s, 20ms));

    Command(ID_SHOW_ALL);
    std::set<HWND> back = {w[0], w[1], w[2], untitled, xlogo, shellFrame};
    ASSERT_TRUE(WaitFor(
        [&] {
            std::set<HWND> v = VisibleTops();
            for (HWND h : back)
                if (!v.count(h))
                    return false;
            return true;
        },
        10s, 20ms));
    std::set<HWND> v = VisibleTops();
    for (HWND h : {invisible, taskList, surrogate})
        EXPECT_FALSE(v.count(h)) << TextOf(h);
    // Closed menus and drop-down lists (of the program, the peer, the
    // shell) stay closed.
    for (auto& [h, e] : Tree()) {
        if (e.depth == 0 && e.visible) {
            EXPECT_NE(e.cls, "#4") << std::hex << h;
            EXPECT_NE(e.cls, "#7") << std::hex << h;
        }
    }
}

TEST_F(AllWindowsTest, ShowAllWithEveryWindowShownChangesNothing) {
    ASSERT_TRUE(StartPeer());
    std::vector<HWND> w = Frames(3, "v");
    ASSERT_TRUE(StartTiler());
    std::vector<HWND> z = TopWindows();
    std::map<HWND, TreeEntry> before = Tree();
    Command(ID_SHOW_ALL);
    // The toggle after it shows the command was carried out.
    Command(ID_TOGGLE_MAIN);
    ASSERT_TRUE(WaitFor([&] { return !WinIsWindowVisible(main_); }, 10s));
    std::map<HWND, TreeEntry> after = Tree();
    for (auto& [h, e] : before)
        if (h != main_ && e.depth == 0) {
            EXPECT_EQ(after[h].visible, e.visible) << std::hex << h;
            EXPECT_EQ(after[h].r, e.r) << std::hex << h;
        }
    std::vector<HWND> z2 = TopWindows();
    z.erase(std::remove(z.begin(), z.end(), main_), z.end());
    z2.erase(std::remove(z2.begin(), z2.end(), main_), z2.end());
    EXPECT_EQ(z2, z);
}

TEST_F(AllWindowsTest, HideAllKeepsTheMinimizedMainWindowsIconTitle) {
    ASSERT_TRUE(StartPeer());
    std::vector<HWND> w = Frames(2, "h");
    ASSERT_TRUE(StartTiler());
    WinSetWindowPos(main_, 0, 0, 0, 0, 0, SWP_MINIMIZE);
    HWND title = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            title = WinQueryWindow(main_, QW_NEXT, FALSE);
            return title && ClassOf(title) == "#32765" && WinIsWindowVisible(title);
        },
        10s, 10ms));
    Command(ID_HIDE_ALL);
    ASSERT_TRUE(WaitFor([&] { return VisibleTops() == std::set<HWND>{main_, title}; }, 10s, 20ms));
}

TEST_F(AllWindowsTest, IconizeAllAndUniconizeAll) {
    ASSERT_TRUE(StartPeer());
    std::vector<HWND> w = Frames(4, "i");
    std::vector<HWND> dialog = Frames(1, "dialog", "10B"); // sizing border, no min/max buttons
    std::vector<HWND> already = Frames(1, "already");
    HWND hidden = Hidden("hidden", "hidden one");
    HWND hiddenNormal = Hidden("hidden", "hidden two");
    ASSERT_TRUE(Peer("minimize", already[0]));
    ASSERT_TRUE(Peer("minimize", hidden));
    ASSERT_TRUE(StartTiler());
    std::map<HWND, TreeEntry> before = Tree();

    Command(ID_ICONIZE_ALL);
    std::map<HWND, TreeEntry> t;
    // Every icon in a place of its own: the icons may be seen minimized
    // before the last of them has reached its slot.
    std::set<int> xs;
    WaitFor(
        [&] {
            t = Tree();
            xs = {t[already[0]].r.x};
            for (HWND h : w) {
                if (!(t[h].style & WS_MINIMIZED) || t[h].r.y != 0)
                    return false;
                xs.insert(t[h].r.x);
            }
            return xs.size() == 5u;
        },
        10s, 20ms);
    for (HWND h : w) {
        EXPECT_TRUE(t[h].style & WS_MINIMIZED);
        EXPECT_EQ(t[h].r.y, 0);
    }
    EXPECT_EQ(xs.size(), 5u);
    EXPECT_EQ(t[already[0]].r, before[already[0]].r);
    EXPECT_EQ(t[dialog[0]].r, before[dialog[0]].r);
    EXPECT_FALSE(t[dialog[0]].style & WS_MINIMIZED);
    EXPECT_FALSE(t[main_].style & WS_MINIMIZED);
    EXPECT_FALSE(t[hiddenNormal].style & WS_MINIMIZED);
    EXPECT_EQ(t[hiddenNormal].r, before[hiddenNormal].r);

    Command(ID_UNICONIZE_ALL);
    ASSERT_TRUE(WaitFor(
        [&] {
            t = Tree();
            for (HWND h : {w[0], w[1], w[2], w[3], already[0]})
                if (t[h].style & WS_MINIMIZED)
                    return false;
            for (HWND h : w)
                if (!(t[h].r == before[h].r))
                    return false;
            return true;
        },
        10s, 20ms));
    // Hidden, the minimized window stays minimized.
    EXPECT_TRUE(t[hidden].style & WS_MINIMIZED);
    EXPECT_FALSE(t[hidden].visible);
}

} // namespace
} // namespace tilertest
