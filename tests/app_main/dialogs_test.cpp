// The preference and help boxes on the real program: their texts, their
// check boxes, what Save and Cancel leave in the profile (read back with
// pmprf and after a restart), the key help with its second box and its
// busy beep, and the about box.
#include "mainwin.h"

#include <fstream>
#include <sstream>

namespace mainwintest {
namespace {

class DialogsTest : public MainWinTest {
  protected:
    // The box titled title, once it is up and visible.
    HWND WaitForBox(const std::string& title) {
        HWND box = 0;
        WaitFor(
            [&] {
                box = FindTop(title);
                return box && WinIsWindowVisible(box);
            },
            10s, 5ms);
        return box;
    }
    HWND WaitForBoxGone(HWND box) {
        WaitFor([&] { return !WinIsWindow(hab, box) || !WinIsWindowVisible(box); }, 10s, 5ms);
        return WinIsWindow(hab, box) && WinIsWindowVisible(box) ? box : 0;
    }
    bool IsChecked(HWND box, USHORT id) {
        return SHORT1FROMMR(WinSendMsg(WinWindowFromID(box, id), BM_QUERYCHECK, 0, 0)) == 1;
    }
    // The 16-bit word at offset of the stored options record.
    int StoredWord(size_t offset) {
        std::string out;
        if (RunCommand({BinPath("pmprf"), "get", "DoradoVE", "ParlanOptions"}, &out) != 0)
            return -1;
        std::istringstream in(out);
        std::vector<int> bytes;
        for (std::string b; in >> b;)
            bytes.push_back(std::stoi(b, nullptr, 16));
        if (bytes.size() != 58)
            return -1;
        return bytes[offset] | bytes[offset + 1] << 8;
    }
    std::string ProfileBytes() {
        std::ifstream in(ProfilePath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The texts of every control of a box, in creation order.
    std::vector<std::string> Texts(HWND box) {
        std::vector<std::string> texts;
        for (HWND h : ChildrenOf(box))
            if (ClassOf(h) == "#3" || ClassOf(h) == "#5")
                if (std::string t = TextOf(h); !t.empty())
                    texts.push_back(t);
        return texts;
    }
    // Clicks a check box and waits for its new state.
    bool Click(HWND box, USHORT id, bool expected) {
        return ClickOn(WinWindowFromID(box, id)) &&
               WaitFor([&] { return IsChecked(box, id) == expected; }, 5s, 5ms);
    }
    static constexpr size_t kSoundFlags = 2;
    static constexpr size_t kRepositionFlags = 52;
};

bool Contains(const std::vector<std::string>& all, const std::vector<std::string>& wanted) {
    for (const auto& w : wanted)
        if (std::find(all.begin(), all.end(), w) == all.end())
            return false;
    return true;
}

TEST_F(DialogsTest, TheSoundBoxShowsTheFlagsAndTheTuneAndBeepExcludeEachOther) {
    ASSERT_TRUE(StartHost());
    Command(47);
    HWND box = WaitForBox("Parlan Sound Options");
    ASSERT_NE(box, 0u);
    EXPECT_TRUE(Contains(Texts(box), {"~Save", "C~ancel", "Make sound when repositioning",
                                      "\"bouncing\" the cursor in \"DeroDize\", select",
                                      "If nothing is selected, no sound will be used.",
                                      "Play a tune on Auto-DeroDize start",
                                      "Just beep on Auto-DeroDize start"}));
    // The defaults: tune and bounce.
    EXPECT_FALSE(IsChecked(box, 30));
    EXPECT_TRUE(IsChecked(box, 31));
    EXPECT_TRUE(IsChecked(box, 32));
    EXPECT_FALSE(IsChecked(box, 33));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), WinWindowFromID(box, 30));
    // Beep unchecks the tune; clicking the checked beep leaves both off.
    ASSERT_TRUE(Click(box, 33, true));
    EXPECT_FALSE(IsChecked(box, 32));
    ASSERT_TRUE(Click(box, 33, false));
    EXPECT_FALSE(IsChecked(box, 32));
    ASSERT_TRUE(Click(box, 30, true));
    ASSERT_TRUE(Click(box, 31, false));
    ASSERT_TRUE(ClickOn(WinWindowFromID(box, 1)));
    EXPECT_EQ(WaitForBoxGone(box), 0u);
    EXPECT_TRUE(WaitFor([&] { return StoredWord(kSoundFlags) == 0x01; }, 5s));
    EXPECT_EQ(StoredWord(kSoundFlags), 0x01);
}

TEST_F(DialogsTest, SavingTheSoundBoxWithNothingCheckedStoresZero) {
    ASSERT_TRUE(StartHost());
    Command(47);
    HWND box = WaitForBox("Parlan Sound Options");
    ASSERT_NE(box, 0u);
    ASSERT_TRUE(Click(box, 31, false));
    ASSERT_TRUE(Click(box, 32, false));
    // Enter presses the default button, Save.
    ASSERT_TRUE(Key("Return"));
    EXPECT_EQ(WaitForBoxGone(box), 0u);
    EXPECT_TRUE(WaitFor([&] { return StoredWord(kSoundFlags) == 0; }, 5s));
}

TEST_F(DialogsTest, CancelEscapeAndCloseWriteNothing) {
    ASSERT_TRUE(StartHost());
    const std::string before = ProfileBytes();
    struct Case {
        USHORT command;
        const char* title;
        USHORT check;
        std::function<bool(HWND)> end;
    } cases[] = {
        {47, "Parlan Sound Options", 30,
         [&](HWND box) { return ClickOn(WinWindowFromID(box, 2)); }},
        {49, "Parlan Repositioning Options", 50, [&](HWND) { return Key("Escape"); }},
        {49, "Parlan Repositioning Options", 52,
         [&](HWND box) { return WinPostMsg(box, WM_CLOSE, 0, 0) != FALSE; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        HWND focus = WinQueryFocus(HWND_DESKTOP, FALSE);
        Command(c.command);
        HWND box = WaitForBox(c.title);
        ASSERT_NE(box, 0u);
        ASSERT_TRUE(Click(box, c.check, true));
        ASSERT_TRUE(c.end(box));
        EXPECT_EQ(WaitForBoxGone(box), 0u);
        // The focus goes back to where it was.
        EXPECT_TRUE(WaitFor([&] { return WinQueryFocus(HWND_DESKTOP, FALSE) == focus; }, 5s));
    }
    EXPECT_EQ(ProfileBytes(), before);
}

TEST_F(DialogsTest, RepositioningFlagsAreSavedAndShownAgainAfterARestart) {
    ASSERT_TRUE(StartHost());
    Command(49);
    HWND box = WaitForBox("Parlan Repositioning Options");
    ASSERT_NE(box, 0u);
    EXPECT_TRUE(
        Contains(Texts(box), {"Keep focus with active window when repositioning",
                              "Do not reposition active window when repositioning",
                              "Do not change screen colors when repositioning",
                              "the current screen colors will *not* be changed to the colors ",
                              "which where saved with the window group to be repositioned."}));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), WinWindowFromID(box, 50));
    ASSERT_TRUE(Click(box, 50, true));
    ASSERT_TRUE(Click(box, 52, true));
    ASSERT_TRUE(ClickOn(WinWindowFromID(box, 1)));
    EXPECT_EQ(WaitForBoxGone(box), 0u);
    ASSERT_TRUE(WaitFor([&] { return StoredWord(kRepositionFlags) == 0x05; }, 5s));

    // The program ends by its Cancel command and starts again on the same
    // profile: the box shows what was saved.
    Command(DID_CANCEL);
    // WinTerminate's TRUE is the exit code of a normal run.
    ASSERT_EQ(host.Wait(20s), 1);
    main_ = 0;
    Process::Options o;
    o.env = {std::string("LIBPATH=") + PM_LIB_DIR};
    ASSERT_TRUE(host.Start({BinPath("doradove")}, o));
    ASSERT_TRUE(WaitFor(
        [&] {
            main_ = FindTop("Parlanizer");
            return main_ && WinIsWindowVisible(main_);
        },
        20s, 10ms));
    Command(49);
    box = WaitForBox("Parlan Repositioning Options");
    ASSERT_NE(box, 0u);
    EXPECT_TRUE(IsChecked(box, 50));
    EXPECT_FALSE(IsChecked(box, 51));
    EXPECT_TRUE(IsChecked(box, 52));
    // Saving it unchanged rewrites nothing.
    const std::string before = ProfileBytes();
    ASSERT_TRUE(Key("Return"));
    EXPECT_EQ(WaitForBoxGone(box), 0u);
    EXPECT_EQ(ProfileBytes(), before);
}

TEST_F(DialogsTest, TheKeyHelpOpensTheParameterListAndASecondRequestOnlyBeeps) {
    ASSERT_TRUE(StartHost());
    WinPostMsg(main_, WM_HELP, 0, 0);
    HWND help = WaitForBox("Parlan Help Facility");
    ASSERT_NE(help, 0u);
    EXPECT_TRUE(Contains(Texts(help), {"~More", "~Done", "Key Combinations For Parlan",
                                       "Ctrl+Shift+T[oggle hide/show of Parlan]",
                                       "**** To tile within parent, use \"Alt\"+above keys ****",
                                       "DblClk or <Enter> in ListBox to \"Flash\" window."}));
    EXPECT_EQ(TextOf(WinWindowFromID(help, 256)), "Ctrl+Shift+J[ump to next window w/this class]");
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), WinWindowFromID(help, 1));
    // The system menu is trimmed.
    HWND sysMenu = WinWindowFromID(help, FID_SYSMENU);
    ASSERT_NE(sysMenu, 0u);

    // A second request while it is open: one alarm, no second box.
    const size_t beeps = BeepLog().size();
    WinPostMsg(main_, WM_HELP, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return BeepLog().size() > beeps; }, 5s));
    EXPECT_EQ(BeepLog().back().rfind("alarm", 0), 0u) << BeepLog().back();

    // Enter presses "~More": the parameter list comes up on top of it.
    ASSERT_TRUE(Key("Return"));
    HWND parameters = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            for (HWND h : TopWindows())
                if (h != help && TextOf(h) == "Parlan Help Facility" && WinIsWindowVisible(h))
                    parameters = h;
            return parameters != 0;
        },
        10s, 5ms));
    EXPECT_TRUE(Contains(Texts(parameters), {"Valid Parlan Startup Parameters",
                                             "/P[osition windows to last restored screen]",
                                             "/K[ill Parlan] (supersedes \"/N\" parameter)"}));
    EXPECT_EQ(WinQueryWindow(parameters, QW_OWNER, FALSE), help);
    EXPECT_TRUE(WinIsWindowVisible(help));
    // Done closes it and the key help stays; Escape then ends the help.
    ASSERT_TRUE(WaitFor(
        [&] { return WinQueryFocus(HWND_DESKTOP, FALSE) == WinWindowFromID(parameters, 1); }, 5s,
        5ms));
    ASSERT_TRUE(Key("Return"));
    EXPECT_EQ(WaitForBoxGone(parameters), 0u);
    EXPECT_TRUE(WinIsWindowVisible(help));
    ASSERT_TRUE(WaitFor(
        [&] { return WinQueryFocus(HWND_DESKTOP, FALSE) == WinWindowFromID(help, 1); }, 5s, 5ms));
    ASSERT_TRUE(Key("Escape"));
    EXPECT_EQ(WaitForBoxGone(help), 0u);

    // Closed, the help can be asked for again.
    WinPostMsg(main_, WM_HELP, 0, 0);
    help = WaitForBox("Parlan Help Facility");
    ASSERT_NE(help, 0u);
    WinPostMsg(help, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForBoxGone(help), 0u);
}

TEST_F(DialogsTest, TheAboutBoxHasNoSystemMenuAndEndsWithOk) {
    ASSERT_TRUE(StartHost());
    const size_t before = TopWindows().size();
    Command(26);
    HWND about = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            for (HWND h : TopWindows())
                if (WinIsWindowVisible(h) && WinWindowFromID(h, 1) &&
                    TextOf(WinWindowFromID(h, 1)) == "~Ok")
                    about = h;
            return about != 0;
        },
        10s, 5ms));
    EXPECT_GE(TopWindows().size(), before);
    EXPECT_EQ(WinWindowFromID(about, FID_SYSMENU), 0u);
    EXPECT_EQ(WinWindowFromID(about, FID_TITLEBAR), 0u);
    EXPECT_TRUE(Contains(Texts(about),
                         {"Parlanizer", "Version 07/16/90", "For more info see DIVARIVU RARAR"}));
    ASSERT_TRUE(ClickOn(WinWindowFromID(about, 1)));
    EXPECT_EQ(WaitForBoxGone(about), 0u);
}

} // namespace
} // namespace mainwintest
