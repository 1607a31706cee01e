// The list box by message: items, texts, handles and counts, sorted
// insertion, selection and what the owner hears of it, searching, the top
// index and the scroll bar child that follows it, and five thousand items.
#include "listtest.h"

#include <algorithm>

#include <unistd.h>

using namespace ctltest;

namespace {

class ListBox : public ListTest {};

TEST_F(ListBox, ItemTextsHandlesAndCountsWithBadInput) {
    ASSERT_TRUE(MakeList());
    EXPECT_EQ(Add("alpha"), 0);
    EXPECT_EQ(Add("gamma"), 1);
    EXPECT_EQ(Add("beta", 1), 1) << "inserted at a position";
    EXPECT_EQ(Add("delta", 3), 3) << "a position just past the end is the end";
    EXPECT_TRUE(Ret(WinSendMsg(list, LM_SETITEMHANDLE, MPFROMSHORT(1), MPFROMLONG(0xCAFEF00D))));
    EXPECT_TRUE(Ret(WinSendMsg(list, LM_SETITEMTEXT, MPFROMSHORT(3), MPFROMP((char*)"Delta"))));
    char buf[16];
    struct Case {
        const char* what;
        ULONG msg;
        MPARAM mp1, mp2;
        LONG want;
    } cases[] = {
        {"count", LM_QUERYITEMCOUNT, 0, 0, 4},
        {"length", LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(2), 0, 5},
        {"length of a bad index", LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(4), 0, LIT_ERROR},
        {"length of a negative index", LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(USHORT(-1)), 0,
         LIT_ERROR},
        {"text", LM_QUERYITEMTEXT, MPFROM2SHORT(3, 16), buf, 5},
        {"text cut to the buffer", LM_QUERYITEMTEXT, MPFROM2SHORT(0, 3), buf, 2},
        {"text of a bad index", LM_QUERYITEMTEXT, MPFROM2SHORT(9, 16), buf, 0},
        {"handle", LM_QUERYITEMHANDLE, MPFROMSHORT(1), 0, LONG(0xCAFEF00D)},
        {"handle never set", LM_QUERYITEMHANDLE, MPFROMSHORT(0), 0, 0},
        {"handle of a bad index", LM_QUERYITEMHANDLE, MPFROMSHORT(7), 0, 0},
        {"set the handle of a bad index", LM_SETITEMHANDLE, MPFROMSHORT(7), MPFROMLONG(5), FALSE},
        {"set the text of a bad index", LM_SETITEMTEXT, MPFROMSHORT(7), MPFROMP((char*)"x"), FALSE},
        {"insert beyond the end", LM_INSERTITEM, MPFROMSHORT(9), MPFROMP((char*)"x"), LIT_ERROR},
        {"insert at a bad code", LM_INSERTITEM, MPFROMSHORT(USHORT(-7)), MPFROMP((char*)"x"),
         LIT_ERROR},
        {"insert without a text", LM_INSERTITEM, MPFROMSHORT(USHORT(LIT_END)), 0, LIT_ERROR},
        {"delete a bad index", LM_DELETEITEM, MPFROMSHORT(4), 0, LIT_ERROR},
        {"nothing changed", LM_QUERYITEMCOUNT, 0, 0, 4},
    };
    for (const Case& c : cases) {
        MRESULT r = WinSendMsg(list, c.msg, c.mp1, c.mp2);
        LONG got = c.msg == LM_QUERYITEMHANDLE ? LONG(LONGFROMMR(r)) : Ret(r);
        EXPECT_EQ(got, c.want) << c.what;
    }
    EXPECT_EQ(Text(0, 3), "al") << "cut texts end in a zero";
    EXPECT_EQ(Text(9), "") << "a bad index gives an empty text";
    EXPECT_EQ(Texts(), (std::vector<std::string>{"alpha", "beta", "gamma", "Delta"}));
    EXPECT_EQ(Ret(WinSendMsg(list, LM_DELETEITEM, MPFROMSHORT(1), 0)), 3) << "what remains";
    EXPECT_EQ(Texts(), (std::vector<std::string>{"alpha", "gamma", "Delta"}));
    EXPECT_EQ(LONGFROMMR(WinSendMsg(list, LM_QUERYITEMHANDLE, MPFROMSHORT(0), 0)), 0u)
        << "handles go with their items";
    EXPECT_TRUE(Ret(WinSendMsg(list, LM_DELETEALL, 0, 0)));
    EXPECT_EQ(Ret(WinSendMsg(list, LM_QUERYITEMCOUNT, 0, 0)), 0);
    EXPECT_EQ(Top(), LIT_NONE);
}

TEST_F(ListBox, SortedInsertionIgnoresLetterCase) {
    struct Case {
        SHORT how;
        std::vector<std::string> want;
        std::vector<SHORT> at; // where each one went when it came
    } cases[] = {
        {LIT_SORTASCENDING, {"Apple", "apple", "banana", "Cherry", "pear"}, {0, 0, 1, 0, 0}},
        {LIT_SORTDESCENDING, {"pear", "Cherry", "banana", "apple", "Apple"}, {0, 1, 1, 3, 4}},
    };
    const char* in[] = {"pear", "banana", "Cherry", "apple", "Apple"};
    for (const Case& c : cases) {
        WinDestroyWindow(list);
        ASSERT_TRUE(MakeList());
        std::vector<SHORT> at;
        for (const char* t : in)
            at.push_back(Add(t, c.how));
        EXPECT_EQ(Texts(), c.want) << c.how;
        EXPECT_EQ(at, (std::vector<SHORT>{0, c.at[1], c.at[2], c.at[3], c.at[4]})) << c.how;
    }
}

TEST_F(ListBox, SelectionByMessageAndWhatTheOwnerHears) {
    ASSERT_TRUE(MakeList());
    AddNumbered(5);
    EXPECT_EQ(Selection(), LIT_NONE);
    EXPECT_TRUE(Ret(WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE))));
    EXPECT_EQ(Selection(), 1);
    EXPECT_TRUE(Ret(WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(3), MPFROMSHORT(TRUE))));
    EXPECT_EQ(Selections(), std::vector<SHORT>{3}) << "one selection takes the place of the other";
    WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(3), MPFROMSHORT(TRUE));
    EXPECT_EQ(CountOf(kListId, LN_SELECT), 2u) << "no change, no notice";
    EXPECT_FALSE(Ret(WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(5), MPFROMSHORT(TRUE))));
    EXPECT_EQ(Selection(), 3);
    // Items inserted and deleted before the selection move it.
    Add("new", 0);
    EXPECT_EQ(Selection(), 4);
    WinSendMsg(list, LM_DELETEITEM, MPFROMSHORT(1), 0);
    EXPECT_EQ(Selection(), 3);
    EXPECT_EQ(Text(Selection()), "item 3");
    EXPECT_TRUE(Ret(WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(3), MPFROMSHORT(FALSE))));
    EXPECT_EQ(Selection(), LIT_NONE);
    EXPECT_EQ(CountOf(kListId, LN_SELECT), 3u);
    std::vector<Notice> n = Notices(kListId);
    ASSERT_FALSE(n.empty());
    EXPECT_EQ(n.back().from, list) << "mp2 is the list box";
    // Deleting the selected item takes the selection away.
    WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(2), MPFROMSHORT(TRUE));
    WinSendMsg(list, LM_DELETEITEM, MPFROMSHORT(2), 0);
    EXPECT_EQ(Selection(), LIT_NONE);
}

TEST_F(ListBox, AnInsertAtOrAroundTheSelectedIndexKeepsTheSelectionOnItsItem) {
    ASSERT_TRUE(MakeList());
    struct Case {
        SHORT where;
        SHORT selection; // where "item 2" is afterwards
    } cases[] = {
        {1, 3},       // before it
        {2, 3},       // at its index: the new item comes before it
        {3, 2},       // right after it
        {LIT_END, 2}, // at the end
    };
    for (const Case& c : cases) {
        WinSendMsg(list, LM_DELETEALL, 0, 0);
        AddNumbered(5);
        ASSERT_TRUE(Ret(WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(2), MPFROMSHORT(TRUE))));
        Add("new", c.where);
        EXPECT_EQ(Selection(), c.selection) << "insert at " << c.where;
        EXPECT_EQ(Text(Selection()), "item 2") << "insert at " << c.where;
        EXPECT_EQ(Selections(), std::vector<SHORT>{c.selection}) << "insert at " << c.where;
    }
}

TEST_F(ListBox, MultipleSelectionQueriesFromAnIndex) {
    ASSERT_TRUE(MakeList(LS_MULTIPLESEL));
    AddNumbered(6);
    for (SHORT i : {4, 0, 2})
        WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(i), MPFROMSHORT(TRUE));
    EXPECT_EQ(Selections(), (std::vector<SHORT>{0, 2, 4}));
    EXPECT_EQ(Selection(2), 4) << "the next selection after an index";
    EXPECT_EQ(Selection(4), LIT_NONE);
    WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(2), MPFROMSHORT(FALSE));
    EXPECT_EQ(Selections(), (std::vector<SHORT>{0, 4}));
    EXPECT_EQ(CountOf(kListId, LN_SELECT), 4u);
    WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(USHORT(LIT_NONE)), MPFROMSHORT(FALSE));
    EXPECT_EQ(Selection(), LIT_NONE);
    EXPECT_EQ(CountOf(kListId, LN_SELECT), 5u) << "one notice for deselecting all";
}

TEST_F(ListBox, SearchStringFlagsStartAndWrap) {
    ASSERT_TRUE(MakeList());
    for (const char* t : {"Apple", "apricot", "Banana", "grape", "Pineapple"})
        Add(t);
    struct Case {
        USHORT flags;
        SHORT start;
        const char* text;
        SHORT want;
    } cases[] = {
        {0, LIT_FIRST, "banana", 2},
        {LSS_CASESENSITIVE, LIT_FIRST, "banana", LIT_NONE},
        {LSS_CASESENSITIVE, LIT_FIRST, "Banana", 2},
        {0, LIT_FIRST, "ban", LIT_NONE},
        {LSS_PREFIX, LIT_FIRST, "AP", 0},
        {LSS_PREFIX, 0, "ap", 1},
        {LSS_PREFIX, 1, "ap", 0},
        {LSS_PREFIX | LSS_CASESENSITIVE, LIT_FIRST, "ap", 1},
        {LSS_SUBSTRING, 0, "apple", 4},
        {LSS_SUBSTRING, 4, "apple", 0},
        {LSS_SUBSTRING | LSS_CASESENSITIVE, 0, "Apple", 0},
        {LSS_SUBSTRING, 2, "ap", 3},
        {LSS_PREFIX, LIT_FIRST, "zz", LIT_NONE},
        {LSS_PREFIX, 5, "ap", LIT_ERROR},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ret(WinSendMsg(list, LM_SEARCHSTRING, MPFROM2SHORT(c.flags, USHORT(c.start)),
                                 MPFROMP(c.text))),
                  c.want)
            << c.text << " flags " << c.flags << " from " << c.start;
}

TEST_F(ListBox, AFillWithPaintingOffReachesTheScrollBarOnceItIsOn) {
    // As the window list refreshes: painting off, everything deleted and
    // filled anew, a top index set, painting on again.
    ASSERT_TRUE(MakeList());
    int page = Lay().visibleItems;
    ASSERT_GT(page, 2);
    AddNumbered(5);
    struct Case {
        int items;
        SHORT top; // -1: none set
    } cases[] = {{200, -1}, {300, 120}, {3, -1}, {page + 10, 4}};
    for (const Case& c : cases) {
        ASSERT_TRUE(WinEnableWindowUpdate(list, FALSE));
        WinSendMsg(list, LM_DELETEALL, 0, 0);
        AddNumbered(c.items);
        if (c.top >= 0)
            WinSendMsg(list, LM_SETTOPINDEX, MPFROMSHORT(c.top), 0);
        ASSERT_TRUE(WinEnableWindowUpdate(list, TRUE));
        int last = std::max(0, c.items - page);
        EXPECT_EQ(BarLast(), last) << c.items << " items";
        EXPECT_EQ(BarPos(), c.top >= 0 ? std::min<int>(c.top, last) : 0) << c.items << " items";
        EXPECT_EQ(Ret(WinSendMsg(list, LM_QUERYITEMCOUNT, 0, 0)), c.items);
    }
}

TEST_F(ListBox, TheTopmostChildIsAScrollBarThatFollowsTheList) {
    ASSERT_TRUE(MakeList());
    HWND bar = Bar();
    ASSERT_TRUE(bar);
    char cls[16] = "";
    WinQueryClassName(bar, sizeof cls, cls);
    EXPECT_STREQ(cls, "#8");
    EXPECT_TRUE(WinQueryWindowULong(bar, QWL_STYLE) & SBS_VERT);
    EXPECT_EQ(WinQueryWindow(bar, QW_PARENT, FALSE), list);
    int page = Lay().visibleItems;
    ASSERT_GT(page, 2);
    AddNumbered(page - 1);
    EXPECT_EQ(BarLast(), 0) << "everything on view: nothing to scroll";
    AddNumbered(40, "more ");
    int last = page - 1 + 40 - page;
    EXPECT_EQ(BarLast(), last);
    struct Case {
        SHORT top, want;
    } cases[] = {{10, 10}, {0, 0}, {SHORT(last + 5), SHORT(last)}};
    for (const Case& c : cases) {
        EXPECT_TRUE(Ret(WinSendMsg(list, LM_SETTOPINDEX, MPFROMSHORT(c.top), 0)));
        EXPECT_EQ(Top(), c.want);
        EXPECT_EQ(BarPos(), c.want) << "the slider shows the top index";
    }
    EXPECT_FALSE(Ret(WinSendMsg(list, LM_SETTOPINDEX, MPFROMSHORT(500), 0)));
    EXPECT_EQ(CountOf(kListId, LN_SCROLL), 3u);
    // Selecting an item out of view scrolls to it.
    WinSendMsg(list, LM_SETTOPINDEX, MPFROMSHORT(0), 0);
    WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(30), MPFROMSHORT(TRUE));
    EXPECT_EQ(Top(), 30 - page + 1);
    EXPECT_EQ(BarPos(), Top());
    // Taller items: fewer on view, more to scroll.
    int h = Lay().itemHeight;
    EXPECT_TRUE(Ret(WinSendMsg(list, LM_SETITEMHEIGHT, MPFROMSHORT(USHORT(2 * h)), 0)));
    int tallPage = Lay().itemArea.cy / (2 * h);
    EXPECT_EQ(BarLast(), page - 1 + 40 - tallPage);
    // Deleting items pulls the top index back into range.
    WinSendMsg(list, LM_SETTOPINDEX, MPFROMSHORT(USHORT(BarLast())), 0);
    while (Ret(WinSendMsg(list, LM_QUERYITEMCOUNT, 0, 0)) > 3)
        WinSendMsg(list, LM_DELETEITEM, MPFROMSHORT(0), 0);
    EXPECT_EQ(Top(), 0);
    EXPECT_EQ(BarLast(), 0);
    EXPECT_EQ(BarPos(), 0);
}

TEST_F(ListBox, FiveThousandItemsFillAndScrollWithinACpuBound) {
    ASSERT_TRUE(MakeList(0, 200, 300));
    ASSERT_TRUE(PumpUntil([&] { return WinIsWindowShowing(list) != 0; }));
    Pump();
    const int n = 5000;
    std::vector<std::string> texts;
    for (int i = 0; i < n; ++i)
        texts.push_back("window entry number " + std::to_string(i));
    long before = CpuTicks(getpid());
    ASSERT_GE(before, 0);
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(Ret(WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(USHORT(LIT_END)),
                                 MPFROMP(texts[size_t(i)].data()))),
                  i);
    Pump(); // the one paint
    for (int i = 0; i < n; ++i)
        WinSendMsg(list, LM_SETTOPINDEX, MPFROMSHORT(USHORT(i)), 0);
    Pump();
    // Down through every item with the keys, as a user holding Down.
    WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
    MPARAM down = MPFROM2SHORT(0, VK_DOWN);
    for (int i = 1; i < n; ++i)
        WinSendMsg(list, WM_CHAR, MPFROMSHORT(KC_VIRTUALKEY), down);
    Pump();
    long used = CpuTicks(getpid()) - before;
    long hz = sysconf(_SC_CLK_TCK);
    EXPECT_EQ(Ret(WinSendMsg(list, LM_QUERYITEMCOUNT, 0, 0)), n);
    EXPECT_EQ(Selection(), n - 1);
    EXPECT_EQ(Top(), n - Lay().visibleItems);
    EXPECT_EQ(BarPos(), Top());
    EXPECT_EQ(Text(4321), "window entry number 4321");
    // Well under a second even under the address sanitizer; painting or
    // talking to the server per message would take many times as long.
    RecordProperty("cpu_ticks", int(used));
    EXPECT_LT(used, hz / 2) << used << " ticks of " << hz << " a second";
}

} // namespace
