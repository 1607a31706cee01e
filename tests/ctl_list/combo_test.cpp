// The combo box: its messages reach its list and field, a selection in
// the list puts the item's text into the field, and the drop-down list
// opens and closes with the mouse and the keyboard.
#include "ctltest.h"

#include "gpi/look/combo.h"
#include "gpi/look/listbox.h"

#include <cstring>

using namespace ctltest;

namespace {

constexpr USHORT kComboId = 30;
const char* kFruit[] = {"apple", "banana", "cherry", "damson", "elder", "fig"};

std::vector<ULONG>& FieldLog() {
    static std::vector<ULONG> v;
    return v;
}
PFNWP fieldNext = nullptr;

// Records the entry field messages that reach the combo box's field.
MRESULT SpyField(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg >= EM_QUERYCHANGED && msg <= EM_QUERYTEXTLIMIT)
        FieldLog().push_back(msg);
    return fieldNext(hwnd, msg, mp1, mp2);
}

class ComboBox : public CtlTest {
  protected:
    HWND Make(ULONG kind) {
        combo = Control(WC_COMBOBOX, kind, 20, 100, 200, 150, kComboId);
        if (!combo)
            return 0;
        for (const char* t : kFruit)
            WinSendMsg(combo, LM_INSERTITEM, MPFROMSHORT(USHORT(LIT_END)), MPFROMP((char*)t));
        field = WinWindowFromID(combo, CBID_EDIT);
        return combo;
    }
    // The dropped or simple list: the window that answers the combo's
    // list messages.
    HWND List() {
        HWND child = WinWindowFromID(combo, CBID_LIST);
        if (child)
            return child;
        HENUM e = WinBeginEnumWindows(HWND_DESKTOP);
        HWND found = 0;
        for (HWND w; !found && (w = WinGetNextWindow(e)) != 0;)
            if (WinQueryWindow(w, QW_OWNER, FALSE) == combo &&
                WinQueryWindowUShort(w, QWS_ID) == CBID_LIST)
                found = w;
        WinEndEnumWindows(e);
        return found;
    }
    std::string FieldText() {
        char buf[64] = "";
        WinQueryWindowText(field, sizeof buf, buf);
        return buf;
    }
    bool Showing() { return SHORT1FROMMR(WinSendMsg(combo, CBM_ISLISTSHOWING, 0, 0)) != 0; }
    SHORT Selection() {
        return SHORT(
            SHORT1FROMMR(WinSendMsg(combo, LM_QUERYSELECTION, MPFROMSHORT(USHORT(LIT_FIRST)), 0)));
    }
    pm::look::Point ItemPoint(HWND list, int i) {
        SWP swp{};
        WinQueryWindowPos(list, &swp);
        const pm::look::Font& f = pm::look::Font::System();
        pm::look::ListBoxLayout l = pm::look::LayoutListBox(pm::look::Rect{0, 0, swp.cx, swp.cy},
                                                            true, f, pm::look::SystemMetrics(f));
        SHORT top = SHORT(SHORT1FROMMR(WinSendMsg(list, LM_QUERYTOPINDEX, 0, 0)));
        pm::look::Rect r = pm::look::ListBoxItemRect(l, top, i);
        return {r.x + r.cx / 2, r.y + r.cy / 2};
    }
    bool ClickButton() {
        SWP swp{};
        WinQueryWindowPos(combo, &swp);
        const pm::look::Font& f = pm::look::Font::System();
        pm::look::ComboLayout l =
            pm::look::LayoutComboBox(pm::look::Rect{0, 0, swp.cx, swp.cy},
                                     pm::look::ComboKind::DropDown, f, pm::look::SystemMetrics(f));
        return ClickIn(combo, l.button.x + l.button.cx / 2, l.button.y + l.button.cy / 2);
    }
    HWND combo = 0, field = 0;
};

TEST_F(ComboBox, ListAndFieldMessagesGoToTheirParts) {
    ASSERT_TRUE(Make(CBS_DROPDOWN));
    ASSERT_TRUE(field);
    char cls[8] = "";
    WinQueryClassName(field, sizeof cls, cls);
    EXPECT_STREQ(cls, "#6");
    HWND list = List();
    ASSERT_TRUE(list);
    WinQueryClassName(list, sizeof cls, cls);
    EXPECT_STREQ(cls, "#7");
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(combo, LM_QUERYITEMCOUNT, 0, 0)), std::size(kFruit));
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, 0, 0)), std::size(kFruit));
    char buf[16] = "";
    WinSendMsg(combo, LM_QUERYITEMTEXT, MPFROM2SHORT(2, sizeof buf), buf);
    EXPECT_STREQ(buf, "cherry");
    ASSERT_TRUE(WinSetWindowText(combo, "typed"));
    EXPECT_EQ(FieldText(), "typed") << "the combo box's text is its field's";
    WinQueryWindowText(combo, sizeof buf, buf);
    EXPECT_STREQ(buf, "typed");
    FieldLog().clear();
    fieldNext = WinSubclassWindow(field, SpyField);
    ASSERT_TRUE(fieldNext);
    WinSendMsg(combo, EM_SETTEXTLIMIT, MPFROMSHORT(20), 0);
    WinSendMsg(combo, EM_SETSEL, MPFROM2SHORT(0, 3), 0);
    EXPECT_EQ(FieldLog(), (std::vector<ULONG>{EM_SETTEXTLIMIT, EM_SETSEL}));
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(combo, WM_QUERYDLGCODE, 0, 0)), 0);
    // The drop-down kinds are as high as their field; the list is dropped.
    SWP swp{};
    WinQueryWindowPos(combo, &swp);
    EXPECT_EQ(swp.cy, pm::look::ComboFieldHeight(pm::look::Font::System()));
    EXPECT_EQ(swp.y + swp.cy, 250) << "the top edge stays";
    EXPECT_FALSE(Showing());
}

TEST_F(ComboBox, ASelectionInTheListPutsItsTextInTheField) {
    ASSERT_TRUE(Make(CBS_SIMPLE));
    HWND list = List();
    ASSERT_EQ(WinQueryWindow(list, QW_PARENT, FALSE), combo) << "the simple kind's list is a child";
    EXPECT_TRUE(Showing());
    WinSendMsg(combo, LM_SELECTITEM, MPFROMSHORT(3), MPFROMSHORT(TRUE));
    EXPECT_EQ(FieldText(), "damson");
    EXPECT_EQ(CountOf(kComboId, CBN_LBSELECT), 1u);
    EXPECT_EQ(CountOf(kComboId, CBN_EFCHANGE), 0u) << "not a change by the user";
    pm::look::Point p = ItemPoint(list, 1);
    ASSERT_TRUE(ClickIn(list, p.x, p.y));
    ASSERT_TRUE(PumpUntil([&] { return CountOf(kComboId, CBN_LBSELECT) == 2; }));
    EXPECT_EQ(FieldText(), "banana");
    EXPECT_EQ(Selection(), 1);
    ASSERT_TRUE(Xdo({"click", "--repeat", "2", "--delay", "40", "1"}));
    ASSERT_TRUE(PumpUntil([&] { return CountOf(kComboId, CBN_ENTER) == 1; }))
        << "a double click in the list";
    // The field keeps the focus and passes the arrows to the list.
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, combo));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), field);
    ASSERT_TRUE(Key("Down"));
    ASSERT_TRUE(PumpUntil([&] { return FieldText() == "cherry"; }));
    std::vector<Notice> n = Notices(kComboId);
    ASSERT_FALSE(n.empty());
    EXPECT_EQ(n.back().from, combo);
}

TEST_F(ComboBox, TheDropDownOpensAboveAllAndClosesOnAChoice) {
    ASSERT_TRUE(Make(CBS_DROPDOWN));
    HWND list = List();
    EXPECT_EQ(WinQueryWindow(list, QW_PARENT, FALSE), HWND_DESKTOP)
        << "the dropped list is a top-level window";
    ASSERT_TRUE(ClickButton());
    ASSERT_TRUE(PumpUntil([&] { return WinIsWindowVisible(list) != 0; }));
    EXPECT_TRUE(Showing());
    EXPECT_EQ(CountOf(kComboId, CBN_SHOWLIST), 1u);
    SWP cs{}, ls{};
    WinQueryWindowPos(combo, &cs);
    WinQueryWindowPos(list, &ls);
    POINTL corner{0, 0};
    WinMapWindowPoints(combo, HWND_DESKTOP, &corner, 1);
    EXPECT_EQ(ls.y + ls.cy, corner.y) << "it hangs below the field";
    EXPECT_EQ(ls.x, corner.x);
    EXPECT_EQ(ls.cx, cs.cx);
    // Above the host, which it overlaps.
    POINTL mid{ls.x + ls.cx / 2, ls.y + ls.cy / 2};
    EXPECT_EQ(WinWindowFromPoint(HWND_DESKTOP, &mid, FALSE, FALSE), list);
    pm::look::Point p = ItemPoint(list, 4);
    ASSERT_TRUE(ClickIn(list, p.x, p.y));
    ASSERT_TRUE(PumpUntil([&] { return !WinIsWindowVisible(list); })) << "a choice closes it";
    EXPECT_EQ(FieldText(), "elder");
    EXPECT_EQ(Selection(), 4);
    EXPECT_EQ(CountOf(kComboId, CBN_LBSELECT), 1u);
    EXPECT_FALSE(Showing());
    EXPECT_NE(WinQueryCapture(HWND_DESKTOP, FALSE), list) << "the mouse is given back";
}

TEST_F(ComboBox, EscapeAndAClickElsewhereCloseTheListWithoutAChoice) {
    ASSERT_TRUE(Make(CBS_DROPDOWN));
    HWND list = List();
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, field));
    ASSERT_TRUE(Key("alt+Down"));
    ASSERT_TRUE(PumpUntil([&] { return WinIsWindowVisible(list) != 0; }));
    ASSERT_TRUE(Key("Down"));
    ASSERT_TRUE(PumpUntil([&] { return FieldText() == "apple"; })) << "arrows walk the list";
    ASSERT_TRUE(Key("Escape"));
    ASSERT_TRUE(PumpUntil([&] { return !WinIsWindowVisible(list); }));
    EXPECT_EQ(KeysAtHost(), 0u) << "the combo box used every key";
    // A click elsewhere.
    WinSendMsg(combo, CBM_SHOWLIST, MPFROMSHORT(TRUE), 0);
    ASSERT_TRUE(WinIsWindowVisible(list));
    ASSERT_TRUE(ClickIn(host, 400, 50));
    ASSERT_TRUE(PumpUntil([&] { return !WinIsWindowVisible(list); }));
    EXPECT_EQ(Selection(), 0);
    EXPECT_TRUE(GotOf(host, WM_BUTTON1DOWN).empty()) << "the closing click goes nowhere else";
    // The button closes it again too.
    ASSERT_TRUE(ClickButton());
    ASSERT_TRUE(PumpUntil([&] { return WinIsWindowVisible(list) != 0; }));
    ASSERT_TRUE(ClickButton());
    ASSERT_TRUE(PumpUntil([&] { return !WinIsWindowVisible(list); }));
    ASSERT_TRUE(Key("F4"));
    ASSERT_TRUE(PumpUntil([&] { return WinIsWindowVisible(list) != 0; }));
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(PumpUntil([&] { return !WinIsWindowVisible(list); }));
    EXPECT_EQ(CountOf(kComboId, CBN_ENTER), 1u);
    EXPECT_EQ(CountOf(kComboId, CBN_SHOWLIST), 4u);
}

TEST_F(ComboBox, ADropDownListShowsTheChoiceAndDropsOnAClickOnIt) {
    ASSERT_TRUE(Make(CBS_DROPDOWNLIST));
    HWND list = List();
    EXPECT_TRUE(WinQueryWindowULong(field, QWL_STYLE) & ES_READONLY);
    SWP fs{};
    WinQueryWindowPos(field, &fs);
    ASSERT_TRUE(ClickIn(field, fs.cx / 2, fs.cy / 2));
    ASSERT_TRUE(PumpUntil([&] { return WinIsWindowVisible(list) != 0; }));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), field);
    ASSERT_TRUE(Key("End"));
    ASSERT_TRUE(PumpUntil([&] { return FieldText() == "fig"; }));
    ASSERT_TRUE(Key("c"));
    ASSERT_TRUE(PumpUntil([&] { return FieldText() == "cherry"; })) << "a letter jumps";
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(PumpUntil([&] { return !WinIsWindowVisible(list); }));
    EXPECT_EQ(Selection(), 2);
}

TEST_F(ComboBox, DestroyingTheComboBoxTakesItsDroppedListAlong) {
    ASSERT_TRUE(Make(CBS_DROPDOWN));
    HWND list = List();
    WinSendMsg(combo, CBM_SHOWLIST, MPFROMSHORT(TRUE), 0);
    ASSERT_TRUE(WinDestroyWindow(combo));
    EXPECT_FALSE(WinIsWindow(hab, list));
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP, FALSE), 0u);
}

} // namespace
