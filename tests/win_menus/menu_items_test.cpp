// The menu's items through its messages: insert, delete, query, positions
// and identifiers, texts and attributes; menus from templates.
#include "menutest.h"

using namespace menutest;

namespace {

class MenuItems : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        owner = MakeIn(0, 0, 50, 50);
        menu = MakeDropDown(owner);
        ASSERT_TRUE(owner && menu);
    }
    HWND owner = 0, menu = 0;
};

} // namespace

TEST_F(MenuItems, InsertGivesPositionsAndIdsFollowThem) {
    EXPECT_EQ(Insert(menu, MIT_END, 10, MIS_TEXT, 0, 0, "~One"), 0);
    EXPECT_EQ(Insert(menu, MIT_END, 20, MIS_TEXT, 0, 0, "~Two"), 1);
    EXPECT_EQ(Insert(menu, 0, 5, MIS_TEXT, 0, 0, "~Zero"), 0);
    EXPECT_EQ(Insert(menu, 99, 30, MIS_TEXT, 0, 0, "Far"), 3) << "beyond the end appends";
    EXPECT_EQ(Insert(menu, 2, USHORT(-1), MIS_SEPARATOR), 2);
    EXPECT_EQ(Short(WinSendMsg(menu, MM_INSERTITEM, nullptr, nullptr)), USHORT(MIT_ERROR));
    EXPECT_EQ(Short(WinSendMsg(menu, MM_QUERYITEMCOUNT, 0, 0)), 5);
    const USHORT order[] = {5, 10, USHORT(-1), 20, 30};
    for (int pos = 0; pos < 5; ++pos) {
        SCOPED_TRACE(pos);
        EXPECT_EQ(Short(WinSendMsg(menu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(pos), 0)), order[pos]);
        if (order[pos] != USHORT(-1)) {
            EXPECT_EQ(
                Short(WinSendMsg(menu, MM_ITEMPOSITIONFROMID, MPFROM2SHORT(order[pos], FALSE), 0)),
                pos);
        }
    }
    EXPECT_EQ(Short(WinSendMsg(menu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(5), 0)), USHORT(MIT_ERROR));
    EXPECT_EQ(Short(WinSendMsg(menu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(-2), 0)),
              USHORT(MIT_ERROR));
    EXPECT_EQ(Short(WinSendMsg(menu, MM_ITEMPOSITIONFROMID, MPFROM2SHORT(77, TRUE), 0)),
              USHORT(MIT_NOTFOUND));
}

TEST_F(MenuItems, QueryItemFillsTheRecordAndRefusesMissingItems) {
    HWND sub = MakeDropDown(menu, 2);
    ASSERT_TRUE(sub);
    Insert(sub, MIT_END, 21, MIS_TEXT, MIA_CHECKED, 0, "Deep");
    Insert(menu, MIT_END, 1, MIS_TEXT, MIA_DISABLED, 0, "Plain");
    Insert(menu, MIT_END, 2, MIS_TEXT, 0, sub, "Sub");
    MENUITEM mi;
    memset(&mi, 0xAB, sizeof mi);
    ASSERT_TRUE(Short(WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(1, FALSE), &mi)));
    EXPECT_EQ(mi.iPosition, 0);
    EXPECT_EQ(mi.id, 1);
    EXPECT_EQ(mi.afStyle, MIS_TEXT);
    EXPECT_EQ(mi.afAttribute, MIA_DISABLED);
    EXPECT_EQ(mi.hwndSubMenu, 0u) << "an item without a submenu";
    EXPECT_EQ(mi.hItem, 0u);
    ASSERT_TRUE(Short(WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(2, FALSE), &mi)));
    EXPECT_EQ(mi.hwndSubMenu, sub);
    EXPECT_NE(mi.afStyle & MIS_SUBMENU, 0);
    MENUITEM untouched;
    memset(&untouched, 0xAB, sizeof untouched);
    mi = untouched;
    EXPECT_FALSE(Short(WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(99, TRUE), &mi)));
    EXPECT_EQ(memcmp(&mi, &untouched, sizeof mi), 0);
    // A submenu's item: only when submenus are searched.
    EXPECT_FALSE(Short(WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(21, FALSE), &mi)));
    ASSERT_TRUE(Short(WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(21, TRUE), &mi)));
    EXPECT_EQ(mi.iPosition, 0);
    EXPECT_EQ(mi.afAttribute, MIA_CHECKED);
    EXPECT_EQ(sizeof(MENUITEM), 16u);
}

TEST_F(MenuItems, DeleteReturnsWhatIsLeftAndTakesTheSubmenuAlong) {
    HWND sub = MakeDropDown(menu, 3);
    Insert(sub, MIT_END, 31, MIS_TEXT, 0, 0, "In sub");
    Insert(menu, MIT_END, 1, MIS_TEXT, 0, 0, "a");
    Insert(menu, MIT_END, 2, MIS_TEXT, 0, 0, "b");
    Insert(menu, MIT_END, 3, MIS_TEXT, 0, sub, "c");
    EXPECT_EQ(Short(WinSendMsg(menu, MM_DELETEITEM, MPFROM2SHORT(31, TRUE), 0)), 0)
        << "the submenu's last item";
    EXPECT_EQ(Short(WinSendMsg(menu, MM_DELETEITEM, MPFROM2SHORT(99, FALSE), 0)), 3);
    EXPECT_EQ(Short(WinSendMsg(menu, MM_REMOVEITEM, MPFROM2SHORT(3, FALSE), 0)), 2);
    EXPECT_TRUE(WinIsWindow(hab, sub)) << "a removed item's submenu stays";
    EXPECT_EQ(Insert(menu, MIT_END, 3, MIS_TEXT, 0, sub, "c"), 2);
    EXPECT_EQ(Short(WinSendMsg(menu, MM_DELETEITEM, MPFROM2SHORT(3, FALSE), 0)), 2);
    EXPECT_FALSE(WinIsWindow(hab, sub)) << "a deleted item's submenu goes";
    EXPECT_EQ(Short(WinSendMsg(menu, MM_DELETEITEM, MPFROM2SHORT(1, FALSE), 0)), 1);
    EXPECT_EQ(Short(WinSendMsg(menu, MM_DELETEITEM, MPFROM2SHORT(2, FALSE), 0)), 0);
    EXPECT_EQ(Short(WinSendMsg(menu, MM_QUERYITEMCOUNT, 0, 0)), 0);
}

TEST_F(MenuItems, AttributesAreSetAndQueriedUnderTheirMasks) {
    Insert(menu, MIT_END, 7, MIS_TEXT, MIA_CHECKED | MIA_NODISMISS, 0, "x");
    struct Case {
        USHORT mask, value; // MM_SETITEMATTR
        USHORT queryMask;
        USHORT expect;
    };
    const Case cases[] = {
        {0, 0, 0xF020, MIA_CHECKED | MIA_NODISMISS},
        {MIA_DISABLED, MIA_DISABLED, 0xF020, MIA_CHECKED | MIA_NODISMISS | MIA_DISABLED},
        {MIA_CHECKED, 0, MIA_CHECKED, 0},
        {MIA_CHECKED, MIA_CHECKED, MIA_CHECKED | MIA_DISABLED, MIA_CHECKED | MIA_DISABLED},
        // Values outside the mask change nothing.
        {MIA_DISABLED, MIA_CHECKED, 0xF020, MIA_CHECKED | MIA_NODISMISS},
        {MIA_CHECKED | MIA_DISABLED, MIA_DISABLED, MIA_CHECKED | MIA_DISABLED, MIA_DISABLED},
        {MIA_FRAMED | MIA_HILITED, MIA_FRAMED | MIA_HILITED, MIA_HILITED, MIA_HILITED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.mask << " " << c.value);
        if (c.mask) {
            EXPECT_TRUE(Short(WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(7, FALSE),
                                         MPFROM2SHORT(c.mask, c.value))));
        }
        EXPECT_EQ(Short(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(7, FALSE),
                                   MPFROMSHORT(c.queryMask))),
                  c.expect);
    }
    EXPECT_FALSE(Short(WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(8, TRUE),
                                  MPFROM2SHORT(MIA_CHECKED, MIA_CHECKED))));
    EXPECT_EQ(Short(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(8, TRUE), MPFROMSHORT(0xFFFF))),
              0);
}

TEST_F(MenuItems, TextsAreCutToTheBufferAndCanBeChanged) {
    Insert(menu, MIT_END, 4, MIS_TEXT, 0, 0, "Small ~Font");
    Insert(menu, MIT_END, 5, MIS_SEPARATOR, 0, 0, "ignored");
    EXPECT_EQ(ItemText(menu, 4, 14), "Small ~Font");
    EXPECT_EQ(Short(WinSendMsg(menu, MM_QUERYITEMTEXTLENGTH, MPFROMSHORT(4), 0)), 11);
    char buf[8];
    memset(buf, 'x', sizeof buf);
    EXPECT_EQ(Short(WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(4, 6), buf)), 5);
    EXPECT_STREQ(buf, "Small") << "the count includes the terminating zero";
    EXPECT_EQ(buf[6], 'x');
    EXPECT_EQ(ItemText(menu, 5), "") << "a separator has no text";
    EXPECT_EQ(Short(WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(99, 10), buf)), 0);
    EXPECT_TRUE(
        Short(WinSendMsg(menu, MM_SETITEMTEXT, MPFROMSHORT(4), MPFROMP("Large ~Font\tAlt+L"))));
    EXPECT_EQ(ItemText(menu, 4), "Large ~Font\tAlt+L");
    EXPECT_FALSE(Short(WinSendMsg(menu, MM_SETITEMTEXT, MPFROMSHORT(98), MPFROMP("x"))));
    EXPECT_TRUE(Short(WinSendMsg(menu, MM_SETITEMHANDLE, MPFROMSHORT(4), MPFROMLONG(0x1234))));
    MENUITEM mi{};
    WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(4, FALSE), &mi);
    EXPECT_EQ(mi.hItem, 0x1234u);
}

TEST_F(MenuItems, ValidItemsAreThoseThatCanBeChosen) {
    HWND sub = MakeDropDown(menu, 2);
    Insert(sub, MIT_END, 21, MIS_TEXT, 0, 0, "deep");
    Insert(menu, MIT_END, 1, MIS_TEXT, 0, 0, "ok");
    Insert(menu, MIT_END, 2, MIS_TEXT, 0, sub, "sub");
    Insert(menu, MIT_END, 3, MIS_TEXT, MIA_DISABLED, 0, "off");
    Insert(menu, MIT_END, 4, MIS_SEPARATOR);
    struct Case {
        USHORT id;
        BOOL deep, valid;
    } cases[] = {{1, FALSE, TRUE},  {3, FALSE, FALSE},  {4, FALSE, FALSE},
                 {99, TRUE, FALSE}, {21, FALSE, FALSE}, {21, TRUE, TRUE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Short(WinSendMsg(menu, MM_ISITEMVALID, MPFROM2SHORT(c.id, c.deep), 0)), c.valid);
    }
    WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(2, FALSE),
               MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED));
    EXPECT_FALSE(Short(WinSendMsg(menu, MM_ISITEMVALID, MPFROM2SHORT(21, TRUE), 0)))
        << "below a disabled item";
}

TEST_F(MenuItems, SelectionIsQueriedAndCleared) {
    Insert(menu, MIT_END, 1, MIS_TEXT, 0, 0, "a");
    Insert(menu, MIT_END, 2, MIS_TEXT, 0, 0, "b");
    EXPECT_EQ(Short(WinSendMsg(menu, MM_QUERYSELITEMID, 0, 0)), USHORT(MIT_NONE));
    EXPECT_TRUE(Short(WinSendMsg(menu, MM_SELECTITEM, MPFROM2SHORT(2, FALSE), 0)));
    EXPECT_EQ(Short(WinSendMsg(menu, MM_QUERYSELITEMID, 0, 0)), 2);
    EXPECT_FALSE(Short(WinSendMsg(menu, MM_SELECTITEM, MPFROM2SHORT(9, FALSE), 0)));
    EXPECT_TRUE(Short(WinSendMsg(menu, MM_SELECTITEM, MPFROM2SHORT(MIT_NONE, FALSE), 0)));
    EXPECT_EQ(Short(WinSendMsg(menu, MM_QUERYSELITEMID, 0, 0)), USHORT(MIT_NONE));
}

namespace {

const MENUTEMPLATEITEM kTemplate[] = {
    {0, MIS_TEXT, 0, 1, "~File"},
    {1, MIS_TEXT, 0, 101, "~Open..."},
    {1, MIS_SEPARATOR, 0, 0xFFFF, nullptr},
    {1, MIS_TEXT, MIA_CHECKED, 102, "~Wrap"},
    {2, MIS_TEXT, 0, 1021, "~Deeper"},
    {0, MIS_TEXT, MIA_DISABLED, 2, "~Edit"},
    {0, MIS_TEXT | MIS_HELP, 0, 3, "F1=Help"},
    {-1, 0, 0, 0, nullptr},
};
const MENUTEMPLATEITEM kBadTemplate[] = {
    {0, MIS_TEXT, 0, 1, "a"},
    {2, MIS_TEXT, 0, 2, "too deep"},
    {-1, 0, 0, 0, nullptr},
};
const PMRESOURCE kResources[] = {
    {RT_MENU, 7, kTemplate, sizeof kTemplate},
    {RT_MENU, 8, kBadTemplate, sizeof kBadTemplate},
    {0, 0, nullptr, 0},
};

} // namespace

extern "C" const PMRESOURCE* PMRESOURCES(void) {
    return kResources;
}

TEST_F(MenuItems, TemplatesBecomeMenusWithSubmenus) {
    HWND host = MakeIn(0, 100, 200, 100);
    HWND bar = WinLoadMenu(host, 0, 7);
    ASSERT_NE(bar, 0u);
    EXPECT_EQ(WinQueryWindow(bar, QW_PARENT, FALSE), host);
    EXPECT_EQ(WinQueryWindowUShort(bar, QWS_ID), 0x8005);
    EXPECT_NE(WinQueryWindowULong(bar, QWL_STYLE) & MS_ACTIONBAR, 0u);
    EXPECT_EQ(Short(WinSendMsg(bar, MM_QUERYITEMCOUNT, 0, 0)), 3);
    MENUITEM mi{};
    ASSERT_TRUE(Short(WinSendMsg(bar, MM_QUERYITEM, MPFROM2SHORT(1, FALSE), &mi)));
    HWND file = mi.hwndSubMenu;
    ASSERT_NE(file, 0u);
    EXPECT_FALSE(WinIsWindowVisible(file));
    EXPECT_EQ(Short(WinSendMsg(file, MM_QUERYITEMCOUNT, 0, 0)), 3);
    EXPECT_EQ(ItemText(file, 101), "~Open...");
    EXPECT_EQ(
        Short(WinSendMsg(bar, MM_QUERYITEMATTR, MPFROM2SHORT(102, TRUE), MPFROMSHORT(0xF020))),
        MIA_CHECKED);
    EXPECT_EQ(ItemText(bar, 1021), "~Deeper");
    EXPECT_EQ(Short(WinSendMsg(bar, MM_QUERYITEMATTR, MPFROM2SHORT(2, FALSE), MPFROMSHORT(0xF020))),
              MIA_DISABLED);
    ASSERT_TRUE(Short(WinSendMsg(bar, MM_QUERYITEM, MPFROM2SHORT(3, FALSE), &mi)));
    EXPECT_EQ(mi.afStyle, MIS_TEXT | MIS_HELP);
    EXPECT_EQ(WinLoadMenu(host, 0, 8), 0u) << "levels that do not nest";
    EXPECT_EQ(WinLoadMenu(host, 0, 9), 0u) << "no such template";
    // Destroying the bar takes its submenus along.
    ASSERT_TRUE(WinDestroyWindow(bar));
    EXPECT_FALSE(WinIsWindow(hab, file));
}

TEST_F(MenuItems, AStandardFrameTakesItsActionBarFromTheMenuTemplate) {
    ULONG fcf = FCF_TITLEBAR | FCF_MENU | FCF_BORDER;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, nullptr, "Templated", 0, 0, 7, nullptr);
    ASSERT_NE(frame, 0u);
    HWND bar = WinWindowFromID(frame, FID_MENU);
    ASSERT_NE(bar, 0u);
    EXPECT_NE(WinQueryWindowULong(bar, QWL_STYLE) & MS_ACTIONBAR, 0u);
    EXPECT_EQ(Short(WinSendMsg(bar, MM_QUERYITEMCOUNT, 0, 0)), 3);
    // Without a template of that number the action bar is there, empty.
    HWND bare = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, nullptr, "Bare", 0, 0, 99, nullptr);
    ASSERT_NE(bare, 0u);
    HWND empty = WinWindowFromID(bare, FID_MENU);
    ASSERT_NE(empty, 0u);
    EXPECT_EQ(Short(WinSendMsg(empty, MM_QUERYITEMCOUNT, 0, 0)), 0);
    WinDestroyWindow(frame);
    WinDestroyWindow(bare);
}
