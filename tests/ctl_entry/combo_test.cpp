// The combo box's field is an entry field: typing into the kinds that have
// one changes the combo box's text and tells its owner.
#include "ctltest.h"

using namespace ctltest;

namespace {

constexpr USHORT kComboId = 30;

class ComboField : public CtlTest {};

TEST_F(ComboField, TypingGoesIntoTheFieldOfTheKindsThatHaveOne) {
    struct Case {
        ULONG kind;
        bool typed; // the drop-down list only shows the list's choice
    } cases[] = {{CBS_DROPDOWN, true}, {CBS_SIMPLE, true}, {CBS_DROPDOWNLIST, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        HWND combo = Make(WC_COMBOBOX, c.kind, 20, 60, 200, 150, "", kComboId);
        ASSERT_TRUE(combo);
        for (const char* t : {"apple", "banana"})
            WinSendMsg(combo, LM_INSERTITEM, MPFROMSHORT(USHORT(LIT_END)), MPFROMP((char*)t));
        HWND field = WinWindowFromID(combo, CBID_EDIT);
        ASSERT_TRUE(field);
        ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, combo));
        ASSERT_TRUE(PumpUntil([&] { return WinQueryFocus(HWND_DESKTOP, FALSE) == field; }));
        ClearLog();
        if (c.typed) {
            ASSERT_TRUE(Type("kiwi"));
            ASSERT_TRUE(Keys({"BackSpace"}));
            EXPECT_TRUE(WaitText(combo, "kiw")) << Text(combo);
            EXPECT_EQ(Text(field), "kiw");
            EXPECT_EQ(Count(CBN_EFCHANGE, kComboId), 5) << "one for each key";
            EXPECT_EQ(Sel(combo), std::make_pair(3, 3)) << "EM_QUERYSEL reaches the field";
        } else {
            // A letter picks the list's item, which the field then shows.
            ASSERT_TRUE(Type("b"));
            EXPECT_TRUE(WaitText(field, "banana")) << Text(field);
            EXPECT_EQ(Count(CBN_EFCHANGE, kComboId), 0) << "not typed into the field";
        }
        WinDestroyWindow(combo);
    }
}

} // namespace
