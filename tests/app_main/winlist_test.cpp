// The window list of the main window: entry texts in the three display
// modes, sorting by handle, icon titles, the selection across a refresh and
// highlighting a window on request.
#include "mainwin.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>

namespace mainwintest {
namespace {

class WinListTest : public MainWinTest {};

// The entry the list must give a window at a depth, from what this process
// sees of the window.
std::string Expected(HWND hwnd, int depth, int mode) {
    static const char* const wc[] = {"WC_FRAME",    "WC_COMBOBOX",   "WC_BUTTON",  "WC_MENU",
                                     "WC_STATIC",   "WC_ENTRYFIELD", "WC_LISTBOX", "WC_SCROLLBAR",
                                     "WC_TITLEBAR", "WC_MLE"};
    std::string name = mode == 22 ? "" : TextOf(hwnd).substr(0, 49);
    bool isClass = false;
    if (name.empty()) {
        name = ClassOf(hwnd).substr(0, 48);
        for (int n = 1; n <= 10; ++n)
            if (name == "#" + std::to_string(n))
                name = wc[n - 1];
        isClass = true;
    }
    if (int(name.size()) + depth > 18)
        name = name.substr(0, size_t(std::max(0, 17 - depth))) + "...";
    std::string e = std::string(size_t(depth), '-') + name + HandleText(hwnd);
    if (isClass && mode != 22)
        e += " <-ClassName!";
    return e;
}

void Walk(HWND parent, int depth, int mode, bool iconTitles, std::vector<Entry>& out) {
    HENUM e = WinBeginEnumWindows(parent);
    while (HWND h = WinGetNextWindow(e)) {
        WinLockWindow(h, FALSE);
        if ((mode != 23 || depth == 0) && (iconTitles || ClassOf(h) != "#32765"))
            out.push_back({Expected(h, depth, mode), h});
        Walk(h, depth + 1, mode, iconTitles, out);
    }
    WinEndEnumWindows(e);
}

// The whole list a refresh must give. A refresh empties the list and asks
// window after window for its text, serving the test's questions between
// them, so only the whole list shows that it is over.
std::vector<Entry> ExpectedList(int mode, bool iconTitles = true) {
    std::vector<Entry> v;
    Walk(HWND_DESKTOP, 0, mode, iconTitles, v);
    return v;
}

TEST_F(WinListTest, EveryModeListsTheDesktopInWalkOrder) {
    Process logo1, logo2, term;
    HWND l1 = StartClient(logo1, {"xlogo", "-title", "logo one", "-geometry", "120x120+500+20"},
                          "logo one");
    HWND l2 = StartClient(
        logo2, {"xlogo", "-title", "A Rather Long Window Title", "-geometry", "120x120+640+20"},
        "A Rather Long Window Title");
    HWND t = StartClient(term, {"xterm", "-title", "term one", "-geometry", "40x10+500+300"},
                         "term one");
    ASSERT_NE(l1, 0u);
    ASSERT_NE(l2, 0u);
    ASSERT_NE(t, 0u);
    ASSERT_TRUE(StartHost());

    // Just top-level windows, by their titles, cut when they are long.
    Command(18);
    ASSERT_TRUE(WaitFor([&] { return Entries() == ExpectedList(23); }, 10s, 20ms));
    std::vector<Entry> top = Entries();
    EXPECT_NE(std::find(top.begin(), top.end(), Entry{"logo one" + HandleText(l1), l1}), top.end());
    EXPECT_NE(std::find(top.begin(), top.end(), Entry{"A Rather Long Win..." + HandleText(l2), l2}),
              top.end());
    EXPECT_NE(std::find(top.begin(), top.end(), Entry{"term one" + HandleText(t), t}), top.end());
    EXPECT_NE(std::find(top.begin(), top.end(), Entry{"Parlanizer" + HandleText(main_), main_}),
              top.end());
    for (const Entry& e : top)
        EXPECT_NE(e.text[0], '-') << e.text;
    EXPECT_TRUE(Checked(23));

    // The whole tree by window texts: a dash per level, classes for
    // windows without a text.
    Command(21);
    ASSERT_TRUE(WaitFor([&] { return Entries() == ExpectedList(21); }, 10s, 20ms));
    std::vector<Entry> tree = Entries();
    HWND flash = Item(20);
    EXPECT_NE(std::find(tree.begin(), tree.end(), Entry{"-~Flash" + HandleText(flash), flash}),
              tree.end());
    EXPECT_NE(std::find(tree.begin(), tree.end(),
                        Entry{"-WC_LISTBOX" + HandleText(list_) + " <-ClassName!", list_}),
              tree.end());
    EXPECT_TRUE(Checked(21));
    EXPECT_FALSE(Checked(23));
    EXPECT_GT(tree.size(), top.size());

    // Class names only, converted, without the stand-in mark.
    Command(22);
    ASSERT_TRUE(WaitFor([&] { return Entries() == ExpectedList(22); }, 10s, 20ms));
    std::vector<Entry> classes = Entries();
    EXPECT_NE(
        std::find(classes.begin(), classes.end(), Entry{"WC_FRAME" + HandleText(main_), main_}),
        classes.end());
    EXPECT_NE(
        std::find(classes.begin(), classes.end(), Entry{"-WC_BUTTON" + HandleText(flash), flash}),
        classes.end());
}

TEST_F(WinListTest, SortingByHandleAscendsAndKeepsEveryEntry) {
    Process logo1, logo2, term;
    ASSERT_NE(StartClient(logo1, {"xlogo", "-title", "logo one"}, "logo one"), 0u);
    ASSERT_NE(StartClient(logo2, {"xlogo", "-title", "logo two"}, "logo two"), 0u);
    ASSERT_NE(StartClient(term, {"xterm", "-title", "term one"}, "term one"), 0u);
    ASSERT_TRUE(StartHost());
    Command(21);
    ASSERT_TRUE(WaitFor([&] { return Entries() == ExpectedList(21); }, 10s, 20ms));
    std::vector<Entry> unsorted = Entries();

    std::vector<Entry> byHandle = unsorted;
    std::stable_sort(byHandle.begin(), byHandle.end(),
                     [](const Entry& a, const Entry& b) { return ULONG(a.hwnd) < ULONG(b.hwnd); });
    Command(24);
    ASSERT_TRUE(WaitFor([&] { return Checked(24); }, 10s, 10ms));
    EXPECT_TRUE(WaitFor([&] { return Entries() == byHandle; }, 10s, 20ms));
    std::vector<Entry> sorted = Entries();
    ASSERT_EQ(sorted.size(), unsorted.size());
    for (size_t i = 1; i < sorted.size(); ++i)
        EXPECT_LT(ULONG(sorted[i - 1].hwnd), ULONG(sorted[i].hwnd)) << sorted[i].text;
    EXPECT_EQ(sorted, byHandle);
    // The walk order comes back with the second toggle.
    Command(24);
    ASSERT_TRUE(WaitFor([&] { return !Checked(24); }, 10s, 10ms));
    EXPECT_TRUE(WaitFor([&] { return Entries() == unsorted; }, 5s, 20ms));
}

TEST_F(WinListTest, IconTitlesAreLeftOutWhenAsked) {
    Process peer;
    Process::Options o;
    o.captureOutput = true;
    o.pipeInput = true;
    ASSERT_TRUE(peer.Start({TestBinPath("class_frames"), "IconClient", "iconic one"}, o));
    std::string line;
    ASSERT_TRUE(peer.ReadLine(line, 20s));
    HWND frame = HWND(strtoul(line.c_str() + 6, nullptr, 16));
    ASSERT_NE(frame, 0u);
    WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_MINIMIZE);
    HWND title = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            title = WinQueryWindow(frame, QW_NEXT, FALSE);
            return title && ClassOf(title) == "#32765";
        },
        10s, 10ms));
    ASSERT_TRUE(StartHost());
    ASSERT_TRUE(WaitForEntry(title));
    ASSERT_FALSE(Checked(25));

    Command(25);
    ASSERT_TRUE(WaitFor([&] { return Checked(25); }, 10s, 10ms));
    EXPECT_TRUE(WaitFor([&] { return Entries() == ExpectedList(23, false); }, 10s, 20ms));
    EXPECT_LT(IndexOf(title), 0);
    EXPECT_GE(IndexOf(frame), 0);
    // Also among the class names.
    Command(22);
    ASSERT_TRUE(WaitFor([&] { return Checked(22); }, 10s, 10ms));
    EXPECT_TRUE(WaitFor([&] { return Entries() == ExpectedList(22, false); }, 10s, 20ms));
    EXPECT_GE(IndexOf(frame), 0);
    EXPECT_LT(IndexOf(title), 0);
    Command(25);
    ASSERT_TRUE(WaitFor([&] { return !Checked(25); }, 10s, 10ms));
    EXPECT_TRUE(WaitForEntry(title));
}

TEST_F(WinListTest, RefreshKeepsTheSelectionInPlace) {
    Process logo1, logo2, term;
    HWND l1 = StartClient(logo1, {"xlogo", "-title", "logo one"}, "logo one");
    ASSERT_NE(l1, 0u);
    ASSERT_NE(StartClient(logo2, {"xlogo", "-title", "logo two"}, "logo two"), 0u);
    ASSERT_NE(StartClient(term, {"xterm", "-title", "term one"}, "term one"), 0u);
    ASSERT_TRUE(StartHost());
    Command(21);
    ASSERT_TRUE(WaitFor([&] { return Checked(21); }, 10s, 10ms));
    ASSERT_TRUE(WaitFor([&] { return Entries() == ExpectedList(21); }, 10s, 20ms));
    std::vector<Entry> tree = Entries();
    ASSERT_GT(tree.size(), 20u);

    // An entry 5 lines below the top stays there. A new window above it
    // in the walk order moves its index, not its place on the screen.
    SHORT at = SHORT(tree.size() - 3);
    Select(at);
    WinSendMsg(list_, LM_SETTOPINDEX, MPFROMSHORT(at - 5), 0);
    ASSERT_EQ(TopIndex(), at - 5);
    HWND chosen = ItemHandle(at);
    Process logo3;
    HWND l3 = StartClient(logo3, {"xlogo", "-title", "logo three"}, "logo three");
    ASSERT_NE(l3, 0u);
    Command(18);
    ASSERT_TRUE(WaitForEntry(l3));
    SHORT sel = Selection();
    ASSERT_GE(sel, 0);
    EXPECT_EQ(ItemHandle(sel), chosen);
    EXPECT_GT(sel, at);
    EXPECT_EQ(sel - TopIndex(), 5);

    // A selected window that is gone leaves the selection on entry 0.
    int i = IndexOf(l1);
    ASSERT_GE(i, 0);
    Select(SHORT(i));
    logo1.Kill();
    ASSERT_TRUE(WaitFor([&] { return !WinIsWindow(hab, l1); }, 10s, 10ms));
    Command(18);
    ASSERT_TRUE(WaitForEntry(l1, false));
    EXPECT_EQ(Selection(), 0);
    EXPECT_EQ(TopIndex(), 0);
}

TEST_F(WinListTest, HighlightingAChildSwitchesToWindowTexts) {
    ASSERT_TRUE(StartHost());
    ASSERT_TRUE(Checked(23));
    HWND hide = Item(17);
    ASSERT_LT(IndexOf(hide), 0);
    WinPostMsg(main_, 0x1007 /* WMU_HIGHLIGHT */, MPFROMHWND(hide), 0);
    ASSERT_TRUE(WaitFor([&] { return Checked(21); }, 10s, 10ms));
    EXPECT_FALSE(Checked(23));
    ASSERT_TRUE(WaitFor([&] { return Selection() >= 0 && ItemHandle(Selection()) == hide; }, 5s));
    EXPECT_EQ(Entries()[size_t(Selection())].text, "-~Hide" + HandleText(hide));
    // The list shows again, and the changed mode is not written.
    EXPECT_TRUE(WinIsWindowVisible(list_));
    std::string out;
    ASSERT_EQ(RunCommand({BinPath("pmprf"), "get", "DoradoVE", "ParlanOptions"}, &out), 0);
    EXPECT_EQ(out.substr(0, 5), "17 00") << out;
}

TEST_F(WinListTest, HighlightingTheDesktopOrAVanishedWindowGivesMessage11) {
    Process logo;
    HWND l = StartClient(logo, {"xlogo", "-title", "logo one"}, "logo one");
    ASSERT_NE(l, 0u);
    ASSERT_TRUE(StartHost());
    ASSERT_TRUE(WaitForEntry(l));
    struct Case {
        const char* what;
        std::function<HWND()> window;
    } cases[] = {
        {"desktop", [&] { return WinQueryDesktopWindow(hab, 0); }},
        {"vanished",
         [&] {
             logo.Kill();
             WaitFor([&] { return !WinIsWindow(hab, l); }, 10s, 10ms);
             return l;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WinPostMsg(main_, 0x1007 /* WMU_HIGHLIGHT */, MPFROMHWND(c.window()), 0);
        HWND box = 0;
        ASSERT_TRUE(WaitFor([&] { return (box = MessageBoxTitled("Parlan - Error #11")) != 0; },
                            10s, 10ms));
        EXPECT_TRUE(Checked(23));
        WinPostMsg(box, WM_COMMAND, MPFROMSHORT(MBID_OK), 0);
        ASSERT_TRUE(WaitFor([&] { return !WinIsWindow(hab, box); }, 10s, 10ms));
    }
    // The vanished window's entry went with the refresh.
    EXPECT_LT(IndexOf(l), 0);
}

// A window of this process whose procedure, asked for its text while
// armed, has the program refresh its list before it answers: the program
// refreshes once more in the middle of its walk.
std::atomic<HWND> nestingMain{0};
std::atomic<bool> nestingArmed{false};
std::atomic<int> nestingAsked{0};

MRESULT NestingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_QUERYWINDOWPARAMS) {
        ++nestingAsked;
        if (nestingArmed.exchange(false))
            WinSendMsg(nestingMain, WM_COMMAND, MPFROMSHORT(18 /* ID_REFRESH */),
                       MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(WinListTest, ARefreshMadeDuringARefreshLeavesOneListOfTheOuter) {
    Process logo;
    ASSERT_NE(StartClient(logo, {"xlogo", "-title", "logo one"}, "logo one"), 0u);
    ASSERT_TRUE(StartHost());
    Command(21);
    ASSERT_TRUE(WaitFor([&] { return Checked(21); }, 10s, 10ms));
    ASSERT_TRUE(WinRegisterClass(hab, "NestingText", NestingProc, 0, 0));
    HWND nesting = WinCreateWindow(HWND_DESKTOP, "NestingText", "nesting", WS_VISIBLE, 5, 5, 40, 20,
                                   0, HWND_TOP, 1, nullptr, nullptr);
    ASSERT_NE(nesting, 0u);
    Command(18);
    ASSERT_TRUE(WaitForEntry(nesting));
    ASSERT_TRUE(WaitFor([&] { return Entries() == ExpectedList(21); }, 10s, 20ms));

    nestingMain = main_;
    nestingAsked = 0;
    nestingArmed = true;
    Command(18);
    // Asked by the outer walk, then by the inner one (the questions come
    // while this thread asks the program something).
    ASSERT_TRUE(WaitFor(
        [&] {
            ItemHandle(0);
            return nestingAsked >= 2;
        },
        10s, 10ms));
    std::vector<Entry> want = ExpectedList(21);
    EXPECT_TRUE(WaitFor([&] { return Entries() == want; }, 10s, 20ms));
    std::vector<Entry> got = Entries();
    EXPECT_EQ(std::count(got.begin(), got.end(), Entry{"nesting" + HandleText(nesting), nesting}),
              1);
    EXPECT_FALSE(nestingArmed);
    WinDestroyWindow(nesting);
}

} // namespace
} // namespace mainwintest
