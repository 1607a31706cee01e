// The dialog's keys with real input: Tab and Shift+Tab among the tab stops,
// arrows within a group, Enter, Escape and mnemonics.
#include "dlgtest.h"

using namespace dlgtest;

namespace {

class DialogKeys : public DlgTest {
  protected:
    void SetUp() override {
        DlgTest::SetUp();
        dlg = Open();
        ASSERT_TRUE(dlg);
        ASSERT_TRUE(WaitFocus(dlg, kEntry));
    }
    void TearDown() override {
        if (dlg)
            WinDestroyWindow(dlg);
        DlgTest::TearDown();
    }
    // The commands the dialog got, as ids with their source.
    std::vector<std::pair<USHORT, USHORT>> Commands() {
        std::vector<std::pair<USHORT, USHORT>> v;
        for (const DlgEvent& e : DlgEvents(WM_COMMAND))
            v.emplace_back(USHORT(e.mp1 & 0xFFFF), USHORT(e.mp2 & 0xFFFF));
        return v;
    }
    HWND dlg = 0;
};

} // namespace

TEST_F(DialogKeys, TabAndShiftTabWalkTheTabStopsAndTheDefaultEmphasisFollows) {
    // Hidden and disabled tab stops are passed over; the walk wraps.
    struct Step {
        const char* key;
        USHORT focus;
        USHORT defaultButton; // the push button with the default emphasis
    } steps[] = {
        {"Tab", kRed, kOk},
        {"Tab", kOk, kOk},
        {"Tab", kCancel, kCancel},
        {"Tab", kEntry, kOk},
        {"shift+Tab", kCancel, kCancel},
        {"shift+Tab", kOk, kOk},
        {"shift+Tab", kRed, kOk},
        {"shift+Tab", kEntry, kOk},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(Key(s.key));
        ASSERT_TRUE(WaitFocus(dlg, s.focus)) << s.key << " to " << s.focus << ", at " << FocusId();
        EXPECT_TRUE(HasDefault(Item(dlg, s.defaultButton))) << s.key << " to " << s.focus;
        USHORT other = s.defaultButton == kOk ? kCancel : kOk;
        EXPECT_FALSE(HasDefault(Item(dlg, other))) << s.key << " to " << s.focus;
    }
    EXPECT_TRUE(Commands().empty()) << "moving the focus clicks nothing";
}

TEST_F(DialogKeys, ArrowsMoveWithinTheGroupAndChooseRadioButtons) {
    ASSERT_TRUE(Key("Tab"));
    ASSERT_TRUE(WaitFocus(dlg, kRed));
    struct Step {
        const char* key;
        USHORT focus;
    } steps[] = {
        {"Down", kGreen}, {"Right", kBlue}, {"Down", kRed}, {"Up", kBlue}, {"Left", kGreen}};
    for (const Step& s : steps) {
        ASSERT_TRUE(Key(s.key));
        ASSERT_TRUE(WaitFocus(dlg, s.focus)) << s.key << " to " << s.focus << ", at " << FocusId();
    }
    // Each radio button the arrows reached was clicked, once a visit.
    EXPECT_EQ(ControlEvents(Item(dlg, kGreen), BM_CLICK).size(), 2u);
    EXPECT_EQ(ControlEvents(Item(dlg, kBlue), BM_CLICK).size(), 2u);
    EXPECT_EQ(ControlEvents(Item(dlg, kRed), BM_CLICK).size(), 1u);
    // The group ends at the push buttons.
    EXPECT_EQ(WinEnumDlgItem(dlg, Item(dlg, kBlue), EDI_LASTGROUPITEM, FALSE), Item(dlg, kBlue));
    EXPECT_EQ(WinEnumDlgItem(dlg, Item(dlg, kGreen), EDI_FIRSTGROUPITEM, FALSE), Item(dlg, kRed));
    EXPECT_EQ(WinEnumDlgItem(dlg, Item(dlg, kOk), EDI_NEXTGROUPITEM, FALSE), Item(dlg, kCancel));
}

TEST_F(DialogKeys, EnterPressesTheDefaultButtonAndEscapeCancels) {
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(PumpUntil([&] { return Commands().size() == 1; }));
    EXPECT_EQ(Commands()[0], std::make_pair(USHORT(kOk), USHORT(CMDSRC_PUSHBUTTON)));
    EXPECT_EQ(ControlEvents(Item(dlg, kOk), BM_CLICK).size(), 1u);
    // The command dismissed the dialog (WinDefDlgProc).
    EXPECT_FALSE(WinIsWindowVisible(dlg));
    EXPECT_EQ(WinQueryWindowUShort(dlg, QWS_RESULT), kOk);

    WinDestroyWindow(dlg);
    ClearDlgEvents();
    dlg = Open();
    ASSERT_TRUE(WaitFocus(dlg, kEntry));
    ASSERT_TRUE(Key("Escape"));
    ASSERT_TRUE(PumpUntil([&] { return Commands().size() == 1; }));
    EXPECT_EQ(Commands()[0], std::make_pair(USHORT(DID_CANCEL), USHORT(CMDSRC_ACCELERATOR)));
    EXPECT_EQ(WinQueryWindowUShort(dlg, QWS_RESULT), DID_CANCEL);
}

TEST_F(DialogKeys, MnemonicsClickButtonsAndLabelsLeadToTheirField) {
    // In the entry field a plain letter is typed, not a mnemonic.
    ASSERT_TRUE(Key("c"));
    ASSERT_TRUE(PumpUntil([&] {
        char t[16] = "";
        WinQueryWindowText(Item(dlg, kEntry), sizeof t, t);
        return std::string(t) == "c";
    }));
    EXPECT_TRUE(Commands().empty());
    // With Alt it is one: Cancel is focused and clicked.
    ASSERT_TRUE(Key("alt+c"));
    ASSERT_TRUE(PumpUntil([&] { return Commands().size() == 1; }));
    EXPECT_EQ(Commands()[0].first, kCancel);
    EXPECT_EQ(FocusId(), kCancel);
    EXPECT_TRUE(HasDefault(Item(dlg, kCancel)));
}

TEST_F(DialogKeys, PlainLettersAreMnemonicsOutsideEntryFields) {
    ASSERT_TRUE(Key("Tab"));
    ASSERT_TRUE(WaitFocus(dlg, kRed));
    // A radio button's mnemonic focuses and clicks it.
    ASSERT_TRUE(Key("l"));
    ASSERT_TRUE(WaitFocus(dlg, kBlue));
    EXPECT_EQ(ControlEvents(Item(dlg, kBlue), BM_CLICK).size(), 1u);
    // The label's mnemonic leads to the field after it; its text is selected.
    size_t selections = ControlEvents(Item(dlg, kEntry), EM_SETSEL).size();
    ASSERT_TRUE(Key("n"));
    ASSERT_TRUE(WaitFocus(dlg, kEntry));
    EXPECT_EQ(ControlEvents(Item(dlg, kEntry), EM_SETSEL).size(), selections + 1);
    // Hidden and disabled buttons do not answer theirs.
    ASSERT_TRUE(Key("Tab"));
    ASSERT_TRUE(WaitFocus(dlg, kRed));
    ASSERT_TRUE(Key("a"));
    ASSERT_TRUE(Key("h"));
    ASSERT_TRUE(Key("o"));
    ASSERT_TRUE(PumpUntil([&] { return !Commands().empty(); }));
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(Commands()[0].first, kOk);
    EXPECT_TRUE(ControlEvents(Item(dlg, kHidden), BM_CLICK).empty());
    EXPECT_TRUE(ControlEvents(Item(dlg, kDisabled), BM_CLICK).empty());
}
