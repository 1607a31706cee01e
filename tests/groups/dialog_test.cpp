// The Save Screen box and the group menu, and the group popup at the
// pointer by hot key and by a click on the bare desktop.
#include "grouptest.h"

#include <sys/stat.h>

namespace grouptest {
namespace {

class SaveBoxTest : public GroupTest {
  protected:
    USHORT Checked(HWND box) {
        for (USHORT id = 53; id <= 62; ++id)
            if (SHORT1FROMMR(WinSendMsg(WinWindowFromID(box, id), BM_QUERYCHECK, 0, 0)))
                return id;
        return 0;
    }
    std::vector<USHORT> GroupItems() {
        std::vector<USHORT> ids;
        for (auto& [id, text] : MenuItems(GroupsMenu()))
            ids.push_back(id);
        return ids;
    }
    // Saved groups with their data, before the program starts.
    void Saved(const std::map<int, std::string>& names) {
        ASSERT_TRUE(WriteNames(names));
        for (auto& [g, name] : names)
            ASSERT_TRUE(WriteValue("WndGroup" + std::to_string(g), HeaderBytes(0, -1)));
    }
};

TEST_F(SaveBoxTest, WithNothingSavedItOpensOnGroupOneUnnamed) {
    ASSERT_TRUE(StartHost());
    EXPECT_EQ(ItemAttr(SaveScreenMenu(), 29, MIA_DISABLED), MIA_DISABLED);
    EXPECT_EQ(ItemAttr(SaveScreenMenu(), 30, MIA_DISABLED), MIA_DISABLED);
    HWND box = OpenSaveBox();
    ASSERT_NE(box, 0u);
    EXPECT_EQ(Checked(box), 54);
    EXPECT_FALSE(WinIsWindowEnabled(WinWindowFromID(box, 65)));
    EXPECT_FALSE(WinIsWindowEnabled(WinWindowFromID(box, 66)));
    EXPECT_EQ(TextOf(box), "Currently Selected \"Window Group\" Name Is: \"UNNAMED\"");
    // While it is open, "~Save Screen..." is disabled and the box cannot be
    // hidden.
    EXPECT_EQ(ItemAttr(SaveScreenMenu(), 27, MIA_DISABLED), MIA_DISABLED);
    WinSetWindowPos(box, 0, 0, 0, 0, 0, SWP_HIDE);
    Sync();
    EXPECT_TRUE(WinIsWindowVisible(box));
    // More than eight characters cannot be typed.
    HWND field = WinWindowFromID(box, 63);
    ASSERT_TRUE(WaitFor([&] { return HWND(XInputFocus()) == field; }, 10s, 5ms));
    ASSERT_TRUE(Xdo({"type", "--delay", "20", "123456789ab"}));
    Sync();
    EXPECT_EQ(TextOf(field), "12345678");
}

TEST_F(SaveBoxTest, ItOpensOnTheFirstFreeGroupAndShowsItsName) {
    Saved({{1, "one"}, {2, "two"}, {3, "three"}});
    ASSERT_TRUE(StartHost());
    HWND box = OpenSaveBox();
    ASSERT_NE(box, 0u);
    EXPECT_EQ(Checked(box), 57);
    EXPECT_FALSE(WinIsWindowEnabled(WinWindowFromID(box, 65)));
    // Choosing a saved group shows its name and enables rename and remove.
    WinPostMsg(WinWindowFromID(box, 55), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return Checked(box) == 55; }, 10s, 5ms));
    EXPECT_TRUE(WaitFor([&] { return TextOf(WinWindowFromID(box, 63)) == "two"; }, 10s, 5ms));
    EXPECT_TRUE(WinIsWindowEnabled(WinWindowFromID(box, 65)));
    EXPECT_TRUE(WinIsWindowEnabled(WinWindowFromID(box, 66)));
    EXPECT_EQ(TextOf(box), "Currently Selected \"Window Group\" Name Is: \"two\"");
}

TEST_F(SaveBoxTest, ItemsStandInTheOrderOneToNineThenZero) {
    ASSERT_TRUE(StartHost());
    HWND box = OpenSaveBox();
    ASSERT_NE(box, 0u);
    ASSERT_TRUE(SaveWithBox(box, 2, "two"));
    // The first group saved is the current one, named by item 29.
    EXPECT_EQ(ItemAttr(GroupsMenu(), 55, MIA_CHECKED), MIA_CHECKED);
    EXPECT_EQ(ItemText(SaveScreenMenu(), 29), "~Postion To Window Group #2 (two)\tCtrl+Shift+P");
    ASSERT_TRUE(SaveWithBox(box, 7, "seven"));
    ASSERT_TRUE(SaveWithBox(box, 0, "zero"));
    EXPECT_EQ(GroupItems(), (std::vector<USHORT>{55, 60, 53}));
    ASSERT_TRUE(SaveWithBox(box, 5, ""));
    EXPECT_EQ(GroupItems(), (std::vector<USHORT>{55, 58, 60, 53}));
    EXPECT_EQ(ItemAttr(GroupsMenu(), 55, MIA_CHECKED), MIA_CHECKED);
    EXPECT_EQ(ItemAttr(GroupsMenu(), 58, MIA_CHECKED), 0);

    // Saving group 5 again with an empty field keeps a name it has.
    WinPostMsg(WinWindowFromID(box, 58), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return Checked(box) == 58; }, 10s, 5ms));
    ASSERT_TRUE(SaveWithBox(box, 5, "five"));
    WinPostMsg(WinWindowFromID(box, 58), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return Checked(box) == 58; }, 10s, 5ms));
    ASSERT_TRUE(SaveWithBox(box, 5, ""));
    EXPECT_EQ(ItemText(GroupsMenu(), 58), "Postion To Window Group #~5 (five)\tCtrl+Shift+5");
}

TEST_F(SaveBoxTest, RenamingToTheSameNameWritesNothing) {
    Saved({{4, "four"}});
    ASSERT_TRUE(StartHost());
    HWND box = OpenSaveBox();
    ASSERT_NE(box, 0u);
    WinPostMsg(WinWindowFromID(box, 57), BM_CLICK, 0, 0);
    HWND field = WinWindowFromID(box, 63);
    ASSERT_TRUE(WaitFor([&] { return TextOf(field) == "four"; }, 10s, 5ms));
    WinPostMsg(WinWindowFromID(box, 65), BM_CLICK, 0, 0);
    // The box re-initialises after the rename.
    ASSERT_TRUE(WaitFor([&] { return Checked(box) == 54; }, 10s, 5ms));
    Sync();
    std::optional<Bytes> names = ProfileValue("ParlanGroupNames");
    ASSERT_TRUE(names);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&(*names)[46])), "four");
    EXPECT_EQ(ItemText(GroupsMenu(), 57), "Postion To Window Group #~4 (four)\tCtrl+Shift+4");

    // A new name is written and shown, also by item 29.
    WinPostMsg(WinWindowFromID(box, 57), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return TextOf(field) == "four"; }, 10s, 5ms));
    ASSERT_TRUE(WaitFor([&] { return HWND(XInputFocus()) == field; }, 10s, 5ms));
    ASSERT_TRUE(Key("ctrl+a") && Key("BackSpace"));
    ASSERT_TRUE(Xdo({"type", "--delay", "20", "vier"}));
    ASSERT_TRUE(WaitFor([&] { return TextOf(field) == "vier"; }, 10s, 5ms));
    WinPostMsg(WinWindowFromID(box, 65), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitFor(
        [&] {
            return ItemText(GroupsMenu(), 57) == "Postion To Window Group #~4 (vier)\tCtrl+Shift+4";
        },
        10s, 5ms));
    EXPECT_EQ(ItemText(SaveScreenMenu(), 29), "~Postion To Window Group #4 (vier)\tCtrl+Shift+P");
    names = ProfileValue("ParlanGroupNames");
    ASSERT_TRUE(names);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&(*names)[46])), "vier");
}

TEST_F(SaveBoxTest, RemovingTheCurrentGroupMovesTheCheckMark) {
    Saved({{3, "a"}, {8, "b"}, {0, "c"}});
    ASSERT_TRUE(StartHost());
    EXPECT_EQ(ItemAttr(GroupsMenu(), 56, MIA_CHECKED), MIA_CHECKED);
    HWND box = OpenSaveBox();
    ASSERT_NE(box, 0u);
    for (std::pair<USHORT, USHORT> step : {std::pair<USHORT, USHORT>{56, 61}, {61, 53}}) {
        // Named copies: lambdas cannot capture structured bindings in every compiler.
        const USHORT box_id = step.first, next = step.second;
        WinPostMsg(WinWindowFromID(box, box_id), BM_CLICK, 0, 0);
        ASSERT_TRUE(WaitFor([&] { return WinIsWindowEnabled(WinWindowFromID(box, 66)) != FALSE; },
                            10s, 5ms));
        ASSERT_EQ(Checked(box), box_id);
        WinPostMsg(WinWindowFromID(box, 66), BM_CLICK, 0, 0);
        ASSERT_TRUE(WaitFor(
            [&] {
                return !WinSendMsg(GroupsMenu(), MM_ISITEMVALID, MPFROM2SHORT(box_id, FALSE), 0);
            },
            10s, 5ms));
        EXPECT_FALSE(ProfileValue("WndGroup" + std::to_string(box_id - 53)));
        EXPECT_EQ(ItemAttr(GroupsMenu(), next, MIA_CHECKED), MIA_CHECKED);
        EXPECT_EQ(ItemText(SaveScreenMenu(), 29)[0], '~');
        EXPECT_EQ(ItemText(SaveScreenMenu(), 29).back(), 'P');
        EXPECT_NE(ItemText(SaveScreenMenu(), 29).find(std::to_string(next - 53)),
                  std::string::npos);
    }
}

TEST_F(SaveBoxTest, LeavingPutsTheMainWindowBack) {
    ASSERT_TRUE(StartHost());
    SWP at = PosOf(main_);
    HWND box = OpenSaveBox();
    ASSERT_NE(box, 0u);
    ASSERT_TRUE(WinSetWindowPos(main_, 0, 5, 6, 0, 0, SWP_MOVE));
    Command(50); // hidden
    ASSERT_TRUE(WaitFor([&] { return !WinIsWindowVisible(main_); }, 10s, 5ms));
    ASSERT_TRUE(CloseSaveBox(box));
    EXPECT_TRUE(WaitFor(
        [&] {
            SWP now = PosOf(main_);
            return now.x == at.x && now.y == at.y && WinIsWindowVisible(main_);
        },
        10s, 5ms));
}

// ---- The popup ----

class PopupTest : public GroupTest {
  protected:
    // The popup's drop-down: a shown menu at the desktop's level.
    HWND ShownDropDown() {
        for (HWND h : TopWindows())
            if (ClassOf(h) == "#4" && WinIsWindowVisible(h))
                return h;
        return 0;
    }
    HWND PopupFrame() {
        for (HWND h : TopWindows())
            if (ClassOf(h) == "#1" && WinQueryWindowUShort(h, QWS_ID) == 8 &&
                WinWindowFromID(h, 0xFF9D))
                return h;
        return 0;
    }
    void MovePointer(int x, int y) {
        LONG cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
        ASSERT_TRUE(Xdo({"mousemove", std::to_string(x), std::to_string(cy - 1 - y)}));
        ASSERT_TRUE(WaitFor(
            [&] {
                POINTL p{};
                WinQueryPointerPos(HWND_DESKTOP, &p);
                return p.x == x && p.y == y;
            },
            5s, 5ms));
    }
    // The popup's drop-down, once it is shown and takes the keys.
    HWND WaitForPopup() {
        HWND drop = 0;
        WaitFor([&] { return (drop = ShownDropDown()) != 0 && HWND(XInputFocus()) == drop; }, 10s,
                5ms);
        return drop;
    }
    // Chooses an item with the keys, as the popup opens with its first
    // item selected: Down to the item, then Enter.
    bool ChooseItem(HWND drop, USHORT id) {
        int steps = 0;
        for (auto& [item, text] : MenuItems(drop)) {
            if (item == id) {
                for (int i = 0; i < steps; ++i)
                    if (!Key("Down"))
                        return false;
                return Key("Return");
            }
            if (item != 0xFFFF)
                ++steps;
        }
        return false;
    }
};

TEST_F(PopupTest, TheHotKeyOpensItAtThePointerWithTheGroups) {
    ASSERT_TRUE(WriteNames({{2, "two"}, {0, ""}}));
    ASSERT_TRUE(WriteValue("WndGroup2", HeaderBytes(0, -1)));
    ASSERT_TRUE(WriteValue("WndGroup0", HeaderBytes(0, -1)));
    ASSERT_TRUE(StartHost());
    MovePointer(300, 400);
    ASSERT_TRUE(Key("ctrl+shift+l"));
    HWND drop = WaitForPopup();
    ASSERT_NE(drop, 0u);
    std::vector<std::pair<USHORT, std::string>> items = MenuItems(drop);
    std::vector<std::pair<USHORT, std::string>> want = {
        {50, "~Hide Parlan"},
        {0xFFFF, ""},
        {38, "DeroDize ~NOW!!"},
        {0xFFFF, ""},
        {55, "Postion To Window Group #~2 (two)\tCtrl+Shift+2"},
        {53, "Postion To Window Group #~0 (unnamed)\tCtrl+Shift+0"},
    };
    EXPECT_EQ(items, want);
    EXPECT_EQ(ItemAttr(drop, 55, MIA_CHECKED), MIA_CHECKED);
    EXPECT_EQ(ItemAttr(drop, 53, MIA_CHECKED), 0);
    // At the pointer; the popup's own frame never shows.
    SWP d = PosOf(drop);
    EXPECT_LE(std::abs(d.x - 300), 40) << d.x;
    EXPECT_LE(std::abs(d.y + d.cy - 400), 40) << d.y << " " << d.cy;
    HWND frame = PopupFrame();
    ASSERT_NE(frame, 0u);
    EXPECT_FALSE(WinIsWindowVisible(frame));
    // Escape leaves it without a command.
    ASSERT_TRUE(Key("Escape"));
    EXPECT_TRUE(WaitFor([&] { return !WinIsWindow(hab, frame) && !ShownDropDown(); }, 10s, 5ms));
    EXPECT_TRUE(WinIsWindowVisible(main_));
}

TEST_F(PopupTest, ChoosingAGroupRepositionsAndMovesTheCheckMark) {
    HWND w = PeerFrame(peerA, "GrpA", 10, 10, 200, 100, "moved");
    ASSERT_NE(w, 0u);
    SWP to{};
    to.x = 350, to.y = 250, to.cx = 180, to.cy = 130;
    Bytes r = HeaderBytes(1, -1);
    Bytes e = EntryOf('W', 0x0C, 1, to, "moved", "GrpA");
    r.insert(r.end(), e.begin(), e.end());
    ASSERT_TRUE(WriteNames({{2, "two"}, {0, "zero"}}));
    ASSERT_TRUE(WriteValue("WndGroup2", HeaderBytes(0, -1)));
    ASSERT_TRUE(WriteValue("WndGroup0", r));
    ASSERT_TRUE(StartHost());
    MovePointer(600, 600);
    ASSERT_TRUE(Key("ctrl+shift+l"));
    HWND drop = WaitForPopup();
    ASSERT_NE(drop, 0u);
    ASSERT_TRUE(ChooseItem(drop, 53));
    EXPECT_TRUE(WaitFor([&] { return PosOf(w).x == 350 && PosOf(w).cy == 130; }, 10s, 5ms));
    EXPECT_TRUE(
        WaitFor([&] { return ItemAttr(GroupsMenu(), 53, MIA_CHECKED) == MIA_CHECKED; }, 10s, 5ms));
    EXPECT_EQ(ItemAttr(GroupsMenu(), 55, MIA_CHECKED), 0);
    EXPECT_EQ(ItemText(SaveScreenMenu(), 29), "~Postion To Window Group #0 (zero)\tCtrl+Shift+P");
    // The current group again: repositions, the check mark stays.
    ASSERT_TRUE(WinSetWindowPos(w, 0, 20, 20, 0, 0, SWP_MOVE));
    Command(53);
    EXPECT_TRUE(WaitFor([&] { return PosOf(w).x == 350; }, 10s, 5ms));
    EXPECT_EQ(ItemAttr(GroupsMenu(), 53, MIA_CHECKED), MIA_CHECKED);
}

TEST_F(PopupTest, AClickOnTheBareDesktopOpensItAndItHidesAndShowsTheMainWindow) {
    ASSERT_TRUE(StartHost());
    for (const char* text : {"~Hide Parlan", "~Show Parlan"}) {
        SCOPED_TRACE(text);
        MovePointer(900, 700);
        ASSERT_TRUE(Xdo({"click", "1"}));
        HWND drop = WaitForPopup();
        ASSERT_NE(drop, 0u);
        std::vector<std::pair<USHORT, std::string>> items = MenuItems(drop);
        // Without groups: the toggle, DeroDize NOW and a separator.
        std::vector<std::pair<USHORT, std::string>> want = {
            {50, text}, {38, "DeroDize ~NOW!!"}, {0xFFFF, ""}};
        EXPECT_EQ(items, want);
        bool visible = WinIsWindowVisible(main_) != FALSE;
        ASSERT_TRUE(ChooseItem(drop, 50));
        EXPECT_TRUE(
            WaitFor([&] { return (WinIsWindowVisible(main_) != FALSE) != visible; }, 10s, 5ms));
        EXPECT_TRUE(WaitFor([&] { return !ShownDropDown() && !PopupFrame(); }, 10s, 5ms));
    }
}

} // namespace
} // namespace grouptest

namespace grouptest {
namespace {

TEST_F(PopupTest, AClickElsewhereClosesItWithoutACommand) {
    ASSERT_TRUE(StartHost());
    MovePointer(200, 300);
    ASSERT_TRUE(Key("ctrl+shift+l"));
    HWND drop = WaitForPopup();
    ASSERT_NE(drop, 0u);
    MovePointer(900, 100);
    ASSERT_TRUE(Xdo({"click", "1"}));
    EXPECT_TRUE(WaitFor([&] { return !ShownDropDown() && !PopupFrame(); }, 10s, 5ms));
    Sync();
    // Nothing was chosen and nothing opened again.
    EXPECT_TRUE(WinIsWindowVisible(main_));
    EXPECT_EQ(ShownDropDown(), 0u);
    EXPECT_EQ(PopupFrame(), 0u);
}

} // namespace
} // namespace grouptest
