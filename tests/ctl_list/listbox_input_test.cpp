// The list box with real input: clicks, double clicks, drags, the
// keyboard, the focus notices, and its scroll bar scrolling it.
#include "listtest.h"

#include "gpi/look/scrollbar.h"

using namespace ctltest;

namespace {

class ListBoxInput : public ListTest {
  protected:
    void SetUp() override {
        ListTest::SetUp();
        ASSERT_TRUE(MakeList());
        page = Lay().visibleItems;
        ASSERT_GT(page, 3);
    }
    bool Notified(USHORT code, size_t n = 1) {
        return PumpUntil([&] { return CountOf(kListId, code) >= n; });
    }
    int page = 0;
};

TEST_F(ListBoxInput, AClickSelectsAndTakesTheFocus) {
    AddNumbered(5);
    ASSERT_TRUE(ClickItem(2));
    ASSERT_TRUE(Notified(LN_SELECT));
    EXPECT_EQ(Selection(), 2);
    ASSERT_TRUE(PumpUntil([&] { return WinQueryFocus(HWND_DESKTOP, FALSE) == list; }));
    EXPECT_EQ(CountOf(kListId, LN_SETFOCUS), 1u);
    ASSERT_TRUE(ClickItem(4));
    ASSERT_TRUE(Notified(LN_SELECT, 2));
    EXPECT_EQ(Selections(), std::vector<SHORT>{4});
    // A click below the last item selects nothing.
    SWP swp{};
    WinQueryWindowPos(list, &swp);
    ASSERT_TRUE(ClickIn(list, 20, swp.cy - 4));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Selection(), 4);
    WinSetFocus(HWND_DESKTOP, host);
    EXPECT_EQ(CountOf(kListId, LN_KILLFOCUS), 1u);
    EXPECT_EQ(CountOf(kListId, LN_ENTER), 0u);
}

TEST_F(ListBoxInput, EnterAndADoubleClickAreLnEnter) {
    AddNumbered(5);
    ASSERT_TRUE(MoveIn(list, ItemPoint(3).x, ItemPoint(3).y));
    ASSERT_TRUE(Xdo({"click", "--repeat", "2", "--delay", "40", "1"}));
    ASSERT_TRUE(Notified(LN_ENTER));
    EXPECT_EQ(Selection(), 3) << "the double-clicked item is the selected one";
    std::vector<Notice> n = Notices(kListId);
    ASSERT_FALSE(n.empty());
    EXPECT_EQ(n.back().code, LN_ENTER);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, list));
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(Notified(LN_ENTER, 2));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(KeysAtHost(), 0u) << "the box keeps the Enter it used";
}

TEST_F(ListBoxInput, KeyboardMovesTheSelectionAndKeepsItInView) {
    const char* names[] = {"apple", "banana", "cherry", "date",  "elder", "fig",   "grape",
                           "guava", "kiwi",   "lemon",  "lime",  "mango", "melon", "nut",
                           "olive", "orange", "papaya", "peach", "pear",  "plum",  "quince"};
    for (const char* t : names)
        Add(t);
    int last = int(std::size(names)) - 1;
    ASSERT_GT(last, page + 2);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, list));
    struct Case {
        const char* key;
        SHORT sel;
    } cases[] = {
        {"Down", 0}, // the first key lands on the first item
        {"Down", 1},
        {"End", SHORT(last)},
        {"Up", SHORT(last - 1)},
        {"Home", 0},
        {"ctrl+End", SHORT(last)},
        {"ctrl+Home", 0},
        {"Next", SHORT(page - 1)},
        {"Prior", 0},
        {"g", 6},
        {"g", 7},
        {"g", 6}, // round the end to the first one again
        {"M", 11},
        {"z", 11}, // no item starts with it
        {"Up", 10},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Key(c.key)) << c.key;
        ASSERT_TRUE(Settle()) << c.key;
        EXPECT_EQ(Selection(), c.sel) << c.key;
        SHORT top = Top();
        EXPECT_TRUE(c.sel >= top && c.sel < top + page) << c.key << ": top " << top;
        EXPECT_EQ(BarPos(), top) << c.key;
    }
    ClearLog();
    ASSERT_TRUE(Key("Tab"));
    ASSERT_TRUE(PumpUntil([&] { return KeysAtHost() == 1; }))
        << "a key the box does not use goes on to its owner";
}

TEST_F(ListBoxInput, ADragMovesTheSelectionWithThePointer) {
    AddNumbered(8);
    pm::look::Point a = ItemPoint(1), b = ItemPoint(5);
    ASSERT_TRUE(MoveIn(list, a.x, a.y));
    ASSERT_TRUE(Xdo({"mousedown", "1"}));
    ASSERT_TRUE(Notified(LN_SELECT));
    ASSERT_TRUE(MoveIn(list, b.x, b.y));
    ASSERT_TRUE(PumpUntil([&] { return Selection() == 5; }));
    ASSERT_TRUE(Xdo({"mouseup", "1"}));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Selections(), std::vector<SHORT>{5});
    EXPECT_NE(WinQueryCapture(HWND_DESKTOP, FALSE), list) << "the mouse is given back";
}

TEST_F(ListBoxInput, MultipleSelectionTogglesWithClicksSpaceAndDrags) {
    WinDestroyWindow(list);
    ASSERT_TRUE(MakeList(LS_MULTIPLESEL));
    AddNumbered(10);
    ASSERT_TRUE(ClickItem(1));
    ASSERT_TRUE(Notified(LN_SELECT));
    ASSERT_TRUE(ClickItem(3));
    ASSERT_TRUE(Notified(LN_SELECT, 2));
    EXPECT_EQ(Selections(), (std::vector<SHORT>{1, 3}));
    ASSERT_TRUE(ClickItem(1));
    ASSERT_TRUE(Notified(LN_SELECT, 3));
    EXPECT_EQ(Selections(), std::vector<SHORT>{3}) << "a click toggles";
    ASSERT_TRUE(Key("Down")); // the cursor moves, the selection stays
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Selections(), std::vector<SHORT>{3});
    ASSERT_TRUE(Key("space"));
    ASSERT_TRUE(Notified(LN_SELECT, 4));
    EXPECT_EQ(Selections(), (std::vector<SHORT>{2, 3}));
    // A drag from an unselected item selects what it passes.
    pm::look::Point a = ItemPoint(5);
    ASSERT_TRUE(MoveIn(list, a.x, a.y));
    ASSERT_TRUE(Xdo({"mousedown", "1"}));
    ASSERT_TRUE(Settle());
    for (int i = 6; i <= 8; ++i) {
        pm::look::Point p = ItemPoint(i);
        ASSERT_TRUE(MoveIn(list, p.x, p.y));
        ASSERT_TRUE(Settle());
    }
    ASSERT_TRUE(Xdo({"mouseup", "1"}));
    ASSERT_TRUE(PumpUntil([&] { return Selections().size() == 6; }));
    EXPECT_EQ(Selections(), (std::vector<SHORT>{2, 3, 5, 6, 7, 8}));
}

TEST_F(ListBoxInput, TheScrollBarScrollsTheListAndAutotrackFollowsTheSlider) {
    AddNumbered(60);
    HWND bar = Bar();
    SWP bs{};
    WinQueryWindowPos(bar, &bs);
    const pm::look::Font& f = pm::look::Font::System();
    auto parts = [&] {
        pm::look::ScrollBarState s;
        s.pos = BarPos();
        s.max = BarLast();
        s.visible = page; // the list's thumb: page items of 60
        return pm::look::LayoutScrollBar(pm::look::Rect{0, 0, bs.cx, bs.cy}, s,
                                         pm::look::SystemMetrics(f));
    };
    pm::look::ScrollBarGeometry g = parts();
    ASSERT_TRUE(ClickIn(bar, bs.cx / 2, g.lineDown.y + g.lineDown.cy / 2));
    ASSERT_TRUE(PumpUntil([&] { return Top() == 1; }));
    EXPECT_EQ(BarPos(), 1);
    ASSERT_TRUE(ClickIn(bar, bs.cx / 2, g.pageDown.y + g.pageDown.cy / 2));
    ASSERT_TRUE(PumpUntil([&] { return Top() == 1 + page; }));
    EXPECT_EQ(BarPos(), 1 + page);
    EXPECT_GE(CountOf(kListId, LN_SCROLL), 2u);
    // The program gives the bar SBS_AUTOTRACK; then the list follows the
    // slider while it is dragged, before the drop.
    WinSetWindowULong(bar, QWL_STYLE, WinQueryWindowULong(bar, QWL_STYLE) | SBS_AUTOTRACK);
    g = parts();
    int x = bs.cx / 2, y = g.slider.y + g.slider.cy / 2;
    SHORT before = Top();
    ASSERT_TRUE(MoveIn(bar, x, y));
    ASSERT_TRUE(Xdo({"mousedown", "1"}));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(MoveIn(bar, x, y + 25));
    ASSERT_TRUE(PumpUntil([&] { return Top() > before; })) << "the list follows the slider";
    EXPECT_EQ(BarPos(), Top());
    SHORT tracked = Top();
    ASSERT_TRUE(Xdo({"mouseup", "1"}));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Top(), tracked) << "dropped where it was dragged";
}

} // namespace
