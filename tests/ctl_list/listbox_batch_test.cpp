// Many items at once (LM_PMINSERTITEMS): texts and handles where the record
// puts them, the selection kept on its item, bad records refused whole,
// the items beyond a full list left out, and the scroll bar told once
// painting is on again.
#include "listtest.h"

#include <cstring>

using namespace ctltest;

namespace {

struct Entry {
    ULONG handle;
    std::string text;
};

// The record as the message reads it; cut, when not 0, shortens cb to
// that many bytes without cutting the bytes themselves.
std::string Record(const std::vector<Entry>& entries, ULONG cut = 0) {
    std::string r(sizeof(LBINSERT), '\0');
    for (const Entry& e : entries) {
        LBINSERTENTRY head = {e.handle, ULONG(e.text.size())};
        r.append(reinterpret_cast<const char*>(&head), sizeof head);
        r += e.text;
    }
    LBINSERT h = {cut ? cut : ULONG(r.size()), ULONG(entries.size())};
    memcpy(&r[0], &h, sizeof h);
    return r;
}

class ListBoxBatch : public ListTest {
  protected:
    SHORT InsertMany(const std::string& record, SHORT where = LIT_END) {
        return Ret(WinSendMsg(list, LM_PMINSERTITEMS, MPFROMSHORT(USHORT(where)),
                              MPFROMP(const_cast<char*>(record.data()))));
    }
    std::vector<ULONG> Handles() {
        std::vector<ULONG> v;
        SHORT n = Ret(WinSendMsg(list, LM_QUERYITEMCOUNT, 0, 0));
        for (SHORT i = 0; i < n; ++i)
            v.push_back(ULONG(LONGFROMMR(WinSendMsg(list, LM_QUERYITEMHANDLE, MPFROMSHORT(i), 0))));
        return v;
    }
};

TEST_F(ListBoxBatch, ItemsComeWithTheirHandlesWhereTheRecordSays) {
    ASSERT_TRUE(MakeList());
    Add("first");
    Add("last");
    WinSendMsg(list, LM_SETITEMHANDLE, MPFROMSHORT(1), MPFROMLONG(7));
    WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
    ASSERT_EQ(Selection(), 1);

    // Between the two: the selection moves on with "last".
    EXPECT_EQ(InsertMany(Record({{0xA0001, "one"}, {0xA0002, ""}, {0xA0003, "three"}}), 1), 1);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"first", "one", "", "three", "last"}));
    EXPECT_EQ(Handles(), (std::vector<ULONG>{0, 0xA0001, 0xA0002, 0xA0003, 7}));
    EXPECT_EQ(Selection(), 4);

    // At the end, and texts with bytes a NUL-ended text could not carry
    // up to its length only.
    std::string odd("a\0b", 3);
    EXPECT_EQ(InsertMany(Record({{1, "x"}, {2, odd}})), 5);
    EXPECT_EQ(Ret(WinSendMsg(list, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(6), 0)), 3);
    EXPECT_EQ(Text(5), "x");
    EXPECT_EQ(Selection(), 4) << "an insert after it leaves the selection";

    // None at all is nothing and answers where they would have gone.
    EXPECT_EQ(InsertMany(Record({}), 2), 2);
    EXPECT_EQ(Ret(WinSendMsg(list, LM_QUERYITEMCOUNT, 0, 0)), 7);
}

TEST_F(ListBoxBatch, ABadRecordOrIndexInsertsNothing) {
    ASSERT_TRUE(MakeList());
    Add("kept");
    std::string good = Record({{1, "alpha"}, {2, "beta"}});
    std::string lying = good;
    LBINSERT more = {ULONG(lying.size()), 3}; // one entry more than it holds
    memcpy(&lying[0], &more, sizeof more);
    struct Case {
        const char* what;
        std::string record;
        SHORT where;
        bool null;
    } cases[] = {
        {"no record", "", LIT_END, true},
        {"cb shorter than the head", Record({{1, "alpha"}}, 4), LIT_END, false},
        {"the last text cut off", Record({{1, "alpha"}, {2, "beta"}}, ULONG(good.size() - 1)),
         LIT_END, false},
        {"the last entry's head cut off",
         Record({{1, "alpha"}, {2, "beta"}},
                ULONG(sizeof(LBINSERT) + sizeof(LBINSERTENTRY) + 5 + 4)),
         LIT_END, false},
        {"more entries counted than there are", lying, LIT_END, false},
        {"an index past the end", good, 2, false},
        {"a sorting code", good, LIT_SORTASCENDING, false},
        {"a negative index", good, -7, false},
    };
    for (const Case& c : cases) {
        MRESULT r = WinSendMsg(list, LM_PMINSERTITEMS, MPFROMSHORT(USHORT(c.where)),
                               c.null ? nullptr : MPFROMP(const_cast<char*>(c.record.data())));
        EXPECT_EQ(Ret(r), LIT_ERROR) << c.what;
        EXPECT_EQ(Texts(), std::vector<std::string>{"kept"}) << c.what;
    }
    EXPECT_EQ(InsertMany(good, 1), 1) << "the good record itself is taken";
    EXPECT_EQ(Texts(), (std::vector<std::string>{"kept", "alpha", "beta"}));
}

TEST_F(ListBoxBatch, AFullListKeepsTheFirstItemsThatFit) {
    ASSERT_TRUE(MakeList());
    std::vector<Entry> many;
    for (ULONG i = 0; i < 0x7FFF - 3; ++i)
        many.push_back({i, "n"});
    ASSERT_EQ(InsertMany(Record(many)), 0);
    EXPECT_EQ(InsertMany(Record({{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}, {5, "e"}})), LIT_MEMERROR);
    EXPECT_EQ(Ret(WinSendMsg(list, LM_QUERYITEMCOUNT, 0, 0)), 0x7FFF);
    EXPECT_EQ(Text(0x7FFF - 3), "a");
    EXPECT_EQ(Text(0x7FFF - 1), "c");
    EXPECT_EQ(InsertMany(Record({{6, "f"}})), LIT_MEMERROR);
    EXPECT_EQ(Add("g"), LIT_MEMERROR) << "one at a time alike";
}

TEST_F(ListBoxBatch, AFillWithPaintingOffReachesTheScrollBarOnceItIsOn) {
    ASSERT_TRUE(MakeList());
    int page = Lay().visibleItems;
    ASSERT_GT(page, 2);
    int shown = 0; // what the bar shows
    for (int items : {300, 2, page + 10}) {
        std::vector<Entry> v;
        for (int i = 0; i < items; ++i)
            v.push_back({ULONG(i), "item " + std::to_string(i)});
        ASSERT_TRUE(WinEnableWindowUpdate(list, FALSE));
        WinSendMsg(list, LM_DELETEALL, 0, 0);
        ASSERT_EQ(InsertMany(Record(v)), 0);
        EXPECT_EQ(BarLast(), shown) << "the bar waits while painting is off";
        ASSERT_TRUE(WinEnableWindowUpdate(list, TRUE));
        shown = std::max(0, items - page);
        EXPECT_EQ(BarLast(), shown) << items << " items";
    }
    // With painting on the bar follows at once.
    std::vector<Entry> v(20, Entry{0, "more"});
    ASSERT_EQ(InsertMany(Record(v)), page + 10);
    EXPECT_EQ(BarLast(), page + 30 - page);
}

} // namespace
