// Texts and menu items of any window: the title of another pm process's
// window and of foreign X windows, the system menu of a pmvio process, the
// menu operations on a menu of this process and of another one, and the
// scroll bar range that keeps the slider.
#include "winsystest.h"

using namespace winsystest;

namespace {

// The top-level windows of a process, in walk order.
std::vector<HWND> TopWindowsOf(PID pid) {
    WalkLog log;
    EnumWindowTree(HWND_DESKTOP, HWND_DESKTOP, RecordWalk, &log);
    std::vector<HWND> out;
    for (const auto& [h, depth] : log.seen) {
        PID p = 0;
        TID t = 0;
        if (depth == 0 && WinQueryWindowProcess(h, &p, &t) && p == pid)
            out.push_back(h);
    }
    return out;
}

// The texts of those windows that have one.
std::vector<std::string> TopTextsOf(PID pid) {
    std::vector<std::string> texts;
    for (HWND h : TopWindowsOf(pid)) {
        std::string t = TextAny(h);
        if (!t.empty())
            texts.push_back(t);
    }
    return texts;
}

std::string MenuText(HWND menu, USHORT item, USHORT itemBy, USHORT maxLength = 40) {
    std::vector<char> b(size_t(maxLength) + 1, 'x');
    USHORT n = QueryMenuItemText(menu, item, maxLength, b.data(), itemBy);
    EXPECT_EQ(strlen(b.data()), n);
    return std::string(b.data(), n);
}

} // namespace

class Texts : public WinsysPeerTest {};

TEST_F(Texts, TheTitleOfAnotherProcesssWindowIsReadAndCut) {
    HWND f = peer.Frame("Peer Title");
    ASSERT_NE(f, 0u);
    HWND kid = peer.Window(WinWindowFromID(f, FID_CLIENT), 3, "child text");
    ASSERT_NE(kid, 0u);
    struct Case {
        HWND hwnd;
        USHORT maxLength;
        const char* expected;
    };
    const Case cases[] = {{f, 100, "Peer Title"},
                          {f, 10, "Peer Title"},
                          {f, 4, "Peer"},
                          {f, 0, ""},
                          {kid, 100, "child text"}};
    for (const Case& c : cases)
        EXPECT_EQ(TextAny(c.hwnd, c.maxLength), c.expected) << Hex(c.hwnd) << " " << c.maxLength;
}

TEST_F(Texts, TheTitlesOfForeignWindowsAreRead) {
    Process xlogo, xterm;
    ASSERT_TRUE(xlogo.Start({"xlogo"}));
    ASSERT_TRUE(xterm.Start({"xterm", "-T", "Winsys Term", "-e", "sleep", "60"}));
    EXPECT_TRUE(WaitFor([&] {
        auto t = TopTextsOf(PID(xlogo.Pid()));
        return std::find(t.begin(), t.end(), "xlogo") != t.end();
    })) << "xlogo's title was not read";
    EXPECT_TRUE(WaitFor([&] {
        auto t = TopTextsOf(PID(xterm.Pid()));
        return std::find(t.begin(), t.end(), "Winsys Term") != t.end();
    })) << "xterm's title was not read";
    // Found by title as the program finds windows, and cut like any other.
    HWND term = FindWindowByClassText(HWND_DESKTOP, nullptr, "Winsys Term", FALSE);
    ASSERT_NE(term, 0u);
    PID pid = 0;
    TID tid = 0;
    ASSERT_TRUE(WinQueryWindowProcess(term, &pid, &tid));
    EXPECT_EQ(pid, PID(xterm.Pid()));
    EXPECT_EQ(TextAny(term, 6), "Winsys");
    xlogo.Kill();
    xterm.Kill();
    xlogo.Wait();
    xterm.Wait();
}

TEST_F(Texts, AForeignTitleIsCutAtEveryLengthInAWalkAndOutside) {
    std::string title;
    for (int i = 0; i < 300; ++i)
        title += char('a' + i % 26);
    Process xlogo;
    ASSERT_TRUE(xlogo.Start({"xlogo", "-title", title}));
    HWND logo = 0;
    ASSERT_TRUE(WaitFor([&] {
        for (HWND h : TopWindowsOf(PID(xlogo.Pid())))
            if (TextAny(h, 300) == title)
                logo = h;
        return logo != 0;
    }));
    const USHORT lengths[] = {0, 1, 49, 255, 256, 299, 300, 400};
    for (USHORT n : lengths)
        EXPECT_EQ(TextAny(logo, n), title.substr(0, n)) << "outside a walk, " << n;
    WalkLog log;
    std::vector<std::string> inWalk;
    log.onSeen = [&](HWND h) {
        if (h == logo)
            for (USHORT n : lengths)
                inWalk.push_back(TextAny(h, n));
    };
    EnumWindowTree(HWND_DESKTOP, HWND_DESKTOP, RecordWalk, &log);
    ASSERT_EQ(inWalk.size(), std::size(lengths));
    for (size_t i = 0; i < inWalk.size(); ++i)
        EXPECT_EQ(inWalk[i], title.substr(0, lengths[i])) << "in a walk, " << lengths[i];
    // Gone: no text, and the caller's buffer untouched.
    xlogo.Kill();
    xlogo.Wait();
    ASSERT_TRUE(WaitFor([&] { return !WinIsWindow(0, logo); }));
    char text[20] = "untouched";
    EXPECT_EQ(QueryWindowTextAny(logo, 10, text), 0);
    EXPECT_STREQ(text, "untouched");
}

// The system menu of a pmvio process.
class VioMenu : public WinsysTest {
  protected:
    void TearDown() override {
        vio.Kill();
        vio.Wait();
        WinsysTest::TearDown();
    }
    // Starts pmvio and waits for its frame: the parent of a VioShield
    // window of that process.
    bool StartVio() {
        Process::Options o;
        o.workingDir = TempDir();
        if (!vio.Start({BinPath("pmvio"), "sh", "-c", "sleep 60"}, o))
            return false;
        return WaitFor([&] {
            for (HWND at = HWND_DESKTOP;
                 (at = FindWindowByClassText(at, "VioShield", nullptr, FALSE)) != 0;) {
                PID p = 0;
                TID t = 0;
                if (WinQueryWindowProcess(at, &p, &t) && p == PID(vio.Pid())) {
                    frame = WinQueryWindow(at, QW_PARENT, FALSE);
                    return WinIsWindowVisible(frame) != 0;
                }
            }
            return false;
        });
    }
    Process vio;
    HWND frame = 0;
};

TEST_F(VioMenu, TheFontItemIsReadByPositionFromTheSystemMenusDropDown) {
    ASSERT_TRUE(StartVio());
    HWND sys = WinWindowFromID(frame, FID_SYSMENU);
    ASSERT_NE(sys, 0u);
    HWND drop = QueryMenuItemSubmenu(sys, 0, ITEM_BY_POSITION);
    ASSERT_NE(drop, 0u);
    EXPECT_EQ(MenuText(drop, 12, ITEM_BY_POSITION), "Large ~Font");
    EXPECT_EQ(MenuText(drop, 12, ITEM_BY_POSITION, 12), "Large ~Font"); // just fits
    // The same item by its identifier.
    USHORT id = SHORT1FROMMR(WinSendMsg(drop, MM_ITEMIDFROMPOSITION, MPFROMSHORT(12), 0));
    EXPECT_EQ(MenuText(drop, id, ITEM_BY_ID), "Large ~Font");
    // No submenu there, and no item at all further on.
    EXPECT_EQ(QueryMenuItemSubmenu(drop, 12, ITEM_BY_POSITION), 0u);
    EXPECT_EQ(QueryMenuItemSubmenu(drop, 99, ITEM_BY_POSITION), 0u);
    EXPECT_EQ(QueryMenuItemSubmenu(sys, 1, ITEM_BY_POSITION), 0u);
    EXPECT_EQ(MenuText(drop, 99, ITEM_BY_POSITION), "");
}

// The same menu in this process or in the peer: a drop-down with 10 "~Open",
// 11 "~Save" (checked), a separator and 12 "~More" whose submenu holds 121
// "Deep". What the menu holds is asked in the process that owns it.
class Menus : public WinsysPeerTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        WinsysPeerTest::SetUp();
        remote = GetParam();
        if (remote) {
            unsigned long m = 0, s = 0;
            ASSERT_EQ(sscanf(peer.Ask("menu").c_str(), "menu %lx %lx", &m, &s), 2);
            menu = HWND(m);
            sub = HWND(s);
        } else {
            menu = WinCreateWindow(HWND_DESKTOP, WC_MENU, "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1,
                                   nullptr, nullptr);
            sub = WinCreateWindow(HWND_DESKTOP, WC_MENU, "", 0, 0, 0, 0, 0, menu, HWND_TOP, 12,
                                  nullptr, nullptr);
            Insert(sub, 121, MIS_TEXT, 0, 0, "Deep");
            Insert(menu, 10, MIS_TEXT, 0, 0, "~Open");
            Insert(menu, 11, MIS_TEXT, MIA_CHECKED, 0, "~Save");
            Insert(menu, 0xFFFF, MIS_SEPARATOR, 0, 0, nullptr);
            Insert(menu, 12, MIS_TEXT, 0, sub, "~More");
        }
        ASSERT_TRUE(menu && sub);
    }
    static void Insert(HWND m, USHORT id, USHORT style, USHORT attr, HWND s, const char* text) {
        MENUITEM mi{MIT_END, style, attr, id, s, 0};
        WinSendMsg(m, MM_INSERTITEM, &mi, MPFROMP(text));
    }
    std::string TextThere(HWND m, USHORT id) {
        if (remote)
            return peer.Ask("text " + Hex(m) + " " + std::to_string(id)).substr(5);
        char t[200] = "";
        WinSendMsg(m, MM_QUERYITEMTEXT, MPFROM2SHORT(id, sizeof t), t);
        return t;
    }
    USHORT AttrThere(USHORT id) {
        if (remote) {
            unsigned a = 0xFFFF;
            sscanf(peer.Ask("attr " + Hex(menu) + " " + std::to_string(id)).c_str(), "attr %x", &a);
            return USHORT(a);
        }
        return SHORT1FROMMR(
            WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(id, FALSE), MPFROMSHORT(0xFFFF)));
    }
    int CountThere(HWND m) {
        if (remote)
            return atoi(peer.Ask("count " + Hex(m)).substr(6).c_str());
        return SHORT1FROMMR(WinSendMsg(m, MM_QUERYITEMCOUNT, 0, 0));
    }
    bool remote = false;
    HWND menu = 0, sub = 0;
};

TEST_P(Menus, SubmenusAndTextsByIdentifierAndByPosition) {
    struct Case {
        USHORT item, itemBy;
        HWND submenu;
        const char* text;
    };
    const Case cases[] = {
        {12, ITEM_BY_ID, sub, "~More"},
        {3, ITEM_BY_POSITION, sub, "~More"},
        {10, ITEM_BY_ID, 0, "~Open"},
        {1, ITEM_BY_POSITION, 0, "~Save"},
        {2, ITEM_BY_POSITION, 0, ""}, // the separator
        {99, ITEM_BY_ID, 0, ""},
        {4, ITEM_BY_POSITION, 0, ""},
        {USHORT(-1), ITEM_BY_POSITION, 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QueryMenuItemSubmenu(menu, c.item, c.itemBy), c.submenu)
            << c.item << (c.itemBy ? " by position" : " by id");
        EXPECT_EQ(MenuText(menu, c.item, c.itemBy), c.text)
            << c.item << (c.itemBy ? " by position" : " by id");
    }
    // Texts are cut to what the buffer holds.
    EXPECT_EQ(MenuText(menu, 10, ITEM_BY_ID, 3), "~O");
    EXPECT_EQ(MenuText(sub, 0, ITEM_BY_POSITION), "Deep");
}

TEST_P(Menus, AttributesAreSetAndQueriedUnderTheirMask) {
    EXPECT_EQ(QueryMenuItemAttr(menu, 11, ITEM_BY_ID), MIA_CHECKED);
    EXPECT_EQ(QueryMenuItemAttr(menu, 0, ITEM_BY_POSITION), 0);
    // Check 10, clear 11 by position, disable 12 by position.
    EXPECT_TRUE(SetMenuItemAttr(menu, 10, MAKEULONG(MIA_CHECKED, MIA_CHECKED), ITEM_BY_ID));
    EXPECT_TRUE(SetMenuItemAttr(menu, 1, MAKEULONG(MIA_CHECKED, 0), ITEM_BY_POSITION));
    EXPECT_TRUE(SetMenuItemAttr(menu, 3, MAKEULONG(MIA_DISABLED, MIA_DISABLED), ITEM_BY_POSITION));
    EXPECT_EQ(AttrThere(10), MIA_CHECKED);
    EXPECT_EQ(AttrThere(11), 0);
    EXPECT_EQ(AttrThere(12), MIA_DISABLED);
    EXPECT_EQ(QueryMenuItemAttr(menu, 3, ITEM_BY_POSITION), MIA_DISABLED);
    // Enabled again with the value 0.
    EXPECT_TRUE(SetMenuItemAttr(menu, 12, MAKEULONG(MIA_DISABLED, 0), ITEM_BY_ID));
    EXPECT_EQ(AttrThere(12), 0);
    // A bit outside the mask is kept but not reported.
    EXPECT_TRUE(SetMenuItemAttr(menu, 10, MAKEULONG(0x0100, 0x0100), ITEM_BY_ID));
    EXPECT_EQ(AttrThere(10), MIA_CHECKED | 0x0100);
    EXPECT_EQ(QueryMenuItemAttr(menu, 10, ITEM_BY_ID), MIA_CHECKED);
    // Nothing there: nothing set.
    EXPECT_FALSE(SetMenuItemAttr(menu, 99, MAKEULONG(MIA_CHECKED, MIA_CHECKED), ITEM_BY_ID));
    EXPECT_FALSE(SetMenuItemAttr(menu, 9, MAKEULONG(MIA_CHECKED, MIA_CHECKED), ITEM_BY_POSITION));
    EXPECT_EQ(QueryMenuItemAttr(menu, 99, ITEM_BY_ID), 0);
}

TEST_P(Menus, ItemsAreAddedAndRenamed) {
    EXPECT_EQ(AddMenuItem(menu, MIT_END, 13, MIS_TEXT, 0, 0, "~Added"), 4);
    EXPECT_EQ(AddMenuItem(menu, MIT_END, USHORT(-1), MIS_SEPARATOR, 0, 0, nullptr), 5);
    EXPECT_EQ(AddMenuItem(menu, 0, 14, MIS_TEXT, MIA_CHECKED, 0, "~First"), 0);
    EXPECT_EQ(CountThere(menu), 7);
    EXPECT_EQ(TextThere(menu, 13), "~Added");
    EXPECT_EQ(TextThere(menu, 14), "~First");
    EXPECT_EQ(AttrThere(14), MIA_CHECKED);
    EXPECT_EQ(MenuText(menu, 0, ITEM_BY_POSITION), "~First");

    EXPECT_TRUE(SetMenuItemText(menu, 10, "~Opened", ITEM_BY_ID));
    EXPECT_TRUE(SetMenuItemText(menu, 2, "Saved\tCtrl+S", ITEM_BY_POSITION)); // 11
    EXPECT_EQ(TextThere(menu, 10), "~Opened");
    EXPECT_EQ(TextThere(menu, 11), "Saved\tCtrl+S");
    EXPECT_FALSE(SetMenuItemText(menu, 99, "none", ITEM_BY_ID));
    EXPECT_FALSE(SetMenuItemText(menu, 20, "none", ITEM_BY_POSITION));
}

TEST_P(Menus, DeletingTheLastItemLeavesZero) {
    // Not in submenus: the submenu's item stays.
    EXPECT_EQ(DeleteMenuItem(menu, 121, ITEM_BY_ID), 4);
    EXPECT_EQ(CountThere(sub), 1);
    EXPECT_EQ(DeleteMenuItem(menu, 11, ITEM_BY_ID), 3);
    EXPECT_EQ(TextThere(menu, 11), "");
    EXPECT_EQ(DeleteMenuItem(menu, 1, ITEM_BY_POSITION), 2); // the separator
    EXPECT_EQ(DeleteMenuItem(menu, 0, ITEM_BY_POSITION), 1);
    EXPECT_EQ(CountThere(menu), 1);
    EXPECT_EQ(DeleteMenuItem(menu, 0, ITEM_BY_POSITION), 0);
    EXPECT_EQ(CountThere(menu), 0);
    // An empty menu stays empty.
    EXPECT_EQ(DeleteMenuItem(menu, 0, ITEM_BY_POSITION), 0);
    EXPECT_EQ(DeleteMenuItem(menu, 10, ITEM_BY_ID), 0);
}

INSTANTIATE_TEST_SUITE_P(OwnAndOther, Menus, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? "OfAnotherProcess" : "OfThisProcess";
                         });

class ScrollBars : public WinsysTest {};

TEST_F(ScrollBars, ANewRangeKeepsTheSliderWhereItIs) {
    HWND sb = WinCreateWindow(HWND_DESKTOP, WC_SCROLLBAR, "", WS_VISIBLE | SBS_HORZ, 0, 0, 200, 20,
                              0, HWND_TOP, 1, nullptr, nullptr);
    ASSERT_NE(sb, 0u);
    struct Case {
        SHORT pos, first, last;
        SHORT newFirst, newLast;
        SHORT expectedPos;
    };
    const Case cases[] = {
        {30, 0, 100, 0, 50, 30}, // inside the new range: stays
        {30, 0, 100, 10, 300, 30},
        {80, 0, 100, 0, 50, 50},   // outside: the bar keeps it inside
        {-5, -10, 10, -20, 0, -5}, // negative positions are kept as such
    };
    for (const Case& c : cases) {
        WinSendMsg(sb, SBM_SETSCROLLBAR, MPFROMSHORT(c.pos), MPFROM2SHORT(c.first, c.last));
        ASSERT_EQ(SHORT(SHORT1FROMMR(WinSendMsg(sb, SBM_QUERYPOS, 0, 0))), c.pos);
        SetScrollBarRange(sb, MAKEULONG(c.newFirst, c.newLast));
        MRESULT range = WinSendMsg(sb, SBM_QUERYRANGE, 0, 0);
        EXPECT_EQ(SHORT(LOUSHORT(uintptr_t(range))), c.newFirst);
        EXPECT_EQ(SHORT(HIUSHORT(uintptr_t(range))), c.newLast);
        EXPECT_EQ(SHORT(SHORT1FROMMR(WinSendMsg(sb, SBM_QUERYPOS, 0, 0))), c.expectedPos)
            << "from " << c.pos << " in " << c.first << ".." << c.last;
    }
}
