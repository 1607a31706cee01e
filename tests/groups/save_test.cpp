// Saving: the record of a known desktop read back with pmprf and taken
// apart by its byte layout; the windows the save leaves out; an empty
// desktop; a desktop too large for one value; removing a group.
#include "grouptest.h"

#include <algorithm>

namespace grouptest {
namespace {

class SaveTest : public GroupTest {
  protected:
    const StoredEntry* Find(const StoredGroup& g, const std::string& text, const std::string& cls,
                            int instance = 1) {
        for (const StoredEntry& e : g.entries)
            if (e.text == text && e.cls == cls && e.instance == instance)
                return &e;
        return nullptr;
    }
    std::optional<StoredGroup> Saved(int g) {
        std::optional<Bytes> b = ProfileValue("WndGroup" + std::to_string(g));
        if (!b)
            return std::nullopt;
        return ParseGroup(*b);
    }
};

TEST_F(SaveTest, TheRecordOfAKnownDesktop) {
    Process logo;
    HWND xlogo = StartClient(logo, {"xlogo", "-title", "logo one", "-geometry", "120x90+600+40"},
                             "logo one");
    ASSERT_NE(xlogo, 0u);
    HWND alpha2 = PeerFrame(peerA, "GrpA", 100, 100, 300, 200, "alpha");
    HWND alpha1 = PeerFrame(peerA, "GrpA", 140, 120, 310, 210, "alpha");
    HWND beta = PeerFrame(peerB, "GrpB", 200, 300, 250, 150, "beta");
    HWND untitled = PeerFrame(peerB, "GrpB", 230, 330, 260, 160, "");
    HWND bare = PeerBare(peerB, 50, 400, 200, 100, "bare one");
    HWND gamma = PeerFrame(peerA, "GrpA", 300, 50, 200, 120, "gamma");
    HWND delta = PeerFrame(peerA, "GrpA", 320, 60, 210, 130, "delta");
    for (HWND h : {alpha1, alpha2, beta, untitled, bare, gamma, delta})
        ASSERT_NE(h, 0u);
    ASSERT_TRUE(WinSetWindowPos(beta, 0, 0, 0, 0, 0, SWP_MAXIMIZE));
    ASSERT_TRUE(WinSetWindowPos(gamma, 0, 0, 0, 0, 0, SWP_MINIMIZE));
    HWND gammaTitle = 0;
    // The icon title comes up once the frame is an icon; then it is hidden.
    ASSERT_TRUE(WaitFor(
        [&] {
            return ClassOf(gammaTitle = WinQueryWindow(gamma, QW_NEXT, FALSE)) == "#32765" &&
                   WinIsWindowVisible(gammaTitle);
        },
        10s, 5ms));
    ASSERT_TRUE(WinSetWindowPos(gammaTitle, 0, 0, 0, 0, 0, SWP_HIDE | SWP_NOADJUST));
    ASSERT_TRUE(WinSetWindowPos(delta, 0, 0, 0, 0, 0, SWP_HIDE));
    ASSERT_TRUE(WaitFor(
        [&] { return !WinIsWindowVisible(delta) && !WinIsWindowVisible(gammaTitle); }, 10s, 5ms));
    ASSERT_TRUE(StartHost());

    HWND box = OpenSaveBox();
    ASSERT_NE(box, 0u);
    size_t windowsBefore = TopWindows().size();
    ASSERT_TRUE(SaveWithBox(box, 3, "work"));
    size_t windowsAfter = TopWindows().size();
    std::optional<Bytes> bytes = ProfileValue("WndGroup3");
    ASSERT_TRUE(bytes);
    std::optional<StoredGroup> g = ParseGroup(*bytes);
    ASSERT_TRUE(g) << "not a whole record of " << bytes->size() << " bytes";

    // Header: every window enumerated, no "Start Programs", the colours.
    EXPECT_TRUE(g->windowCount == windowsBefore || g->windowCount == windowsAfter)
        << g->windowCount << " " << windowsBefore;
    EXPECT_EQ(g->programGroup, -1);
    ASSERT_EQ(g->colors.size(), 17u);
    for (int i = 0; i < 17; ++i) {
        EXPECT_EQ(g->colors[size_t(i)].first, -26 + i);
        EXPECT_EQ(g->colors[size_t(i)].second,
                  uint32_t(WinQuerySysColor(HWND_DESKTOP, -26 + i, 0)));
    }

    // The entries: the box, the main window, icon titles and menus stay out.
    for (const StoredEntry& e : g->entries) {
        EXPECT_NE(e.text, "Parlanizer");
        EXPECT_EQ(e.text.rfind("Currently Selected", 0), std::string::npos);
        EXPECT_NE(e.cls, "#32765");
        EXPECT_NE(e.cls, "#4");
        EXPECT_EQ(e.claimed, 0);
    }
    bool odd = false;
    for (const StoredEntry& e : g->entries)
        odd = odd || (e.offset % 2) == 1;
    EXPECT_TRUE(odd) << "no entry at an odd offset";

    struct Want {
        HWND h;
        std::string text, cls;
        int instance;
        char kind;
        uint16_t state;
    };
    const Want wants[] = {
        {alpha1, "alpha", "GrpA", 1, 'W', 0x04 | 0x08},
        {alpha2, "alpha", "GrpA", 2, 'W', 0x04 | 0x08},
        {beta, "beta", "GrpB", 1, 'W', 0x02 | 0x08},
        {untitled, "", "GrpB", 1, 'W', 0x04 | 0x08},
        {bare, "bare one", "#1", 1, 'N', 0x04 | 0x08},
        {gamma, "gamma", "GrpA", 1, 'W', 0x01 | 0x08 | 0x20},
        {delta, "delta", "GrpA", 1, 'W', 0x04 | 0x10},
        {xlogo, "logo one", ClassOf(xlogo), 1, 'N', 0x04 | 0x08},
    };
    std::vector<HWND> order;
    for (const Want& w : wants) {
        SCOPED_TRACE(w.text + " " + std::to_string(w.instance));
        const StoredEntry* e = Find(*g, w.text, w.cls, w.instance);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->kind, w.kind);
        EXPECT_EQ(e->state, w.state);
        SWP p = PosOf(w.h);
        EXPECT_EQ(e->rect[0], p.x);
        EXPECT_EQ(e->rect[1], p.y);
        EXPECT_EQ(e->rect[2], p.cx);
        EXPECT_EQ(e->rect[3], p.cy);
        if (w.state & 0x04) {
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(e->restore[i], e->rect[i]);
        } else {
            EXPECT_EQ(e->restore[0], int16_t(WinQueryWindowUShort(w.h, QWS_XRESTORE)));
            EXPECT_EQ(e->restore[1], int16_t(WinQueryWindowUShort(w.h, QWS_YRESTORE)));
            EXPECT_EQ(e->restore[2], int16_t(WinQueryWindowUShort(w.h, QWS_CXRESTORE)));
            EXPECT_EQ(e->restore[3], int16_t(WinQueryWindowUShort(w.h, QWS_CYRESTORE)));
        }
        EXPECT_EQ(e->minimize[0], int16_t(WinQueryWindowUShort(w.h, QWS_XMINIMIZE)));
        EXPECT_EQ(e->minimize[1], int16_t(WinQueryWindowUShort(w.h, QWS_YMINIMIZE)));
    }
    // The maximized frame keeps the rectangle it had before in its restore
    // words.
    const StoredEntry* b = Find(*g, "beta", "GrpB");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->restore[0], 200);
    EXPECT_EQ(b->restore[1], 300);
    EXPECT_EQ(b->restore[2], 250);
    EXPECT_EQ(b->restore[3], 150);

    // Entries stand in the desktop's z-order, topmost first.
    std::vector<HWND> mine;
    for (const Want& w : wants)
        mine.push_back(w.h);
    std::vector<HWND> z = Stacking(mine);
    std::vector<size_t> positions;
    for (HWND h : z)
        for (const Want& w : wants)
            if (w.h == h)
                positions.push_back(size_t(Find(*g, w.text, w.cls, w.instance) - &g->entries[0]));
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));

    // The names and the menu.
    std::optional<Bytes> names = ProfileValue("ParlanGroupNames");
    ASSERT_TRUE(names);
    ASSERT_EQ(names->size(), 110u);
    EXPECT_EQ((*names)[33], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&(*names)[35])), "work");
    HWND menu = GroupsMenu();
    EXPECT_EQ(ItemText(menu, 56), "Postion To Window Group #~3 (work)\tCtrl+Shift+3");
    EXPECT_EQ(ItemAttr(menu, 56, MIA_CHECKED), MIA_CHECKED);
    EXPECT_EQ(ItemText(SaveScreenMenu(), 29), "~Postion To Window Group #3 (work)\tCtrl+Shift+P");
    EXPECT_EQ(ItemAttr(SaveScreenMenu(), 29, MIA_DISABLED), 0);
    EXPECT_EQ(ItemAttr(SaveScreenMenu(), 30, MIA_DISABLED), 0);

    // With the program: its main window stands in the record, the box not.
    ASSERT_TRUE(SaveWithBox(box, 4, "", true));
    std::optional<StoredGroup> with = Saved(4);
    ASSERT_TRUE(with);
    EXPECT_NE(Find(*with, "Parlanizer", "#1"), nullptr);
    for (const StoredEntry& e : with->entries)
        EXPECT_EQ(e.text.rfind("Currently Selected", 0), std::string::npos);
    EXPECT_EQ(ItemText(menu, 57), "Postion To Window Group #~4 (unnamed)\tCtrl+Shift+4");
}

TEST_F(SaveTest, ADesktopWithNothingToStoreGivesTheHeaderAlone) {
    ASSERT_TRUE(StartHost());
    HWND box = OpenSaveBox();
    ASSERT_NE(box, 0u);
    ASSERT_TRUE(SaveWithBox(box, 1, "empty"));
    std::optional<Bytes> b = ProfileValue("WndGroup1");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->size(), 140u);
    std::optional<StoredGroup> g = ParseGroup(*b);
    ASSERT_TRUE(g);
    // The box and the main window (and their menus) were enumerated.
    EXPECT_GE(g->windowCount, 2);
}

TEST_F(SaveTest, ADesktopTooLargeForOneValueIsRefusedAndTheOldGroupStays) {
    ASSERT_TRUE(StartHost());
    HWND box = OpenSaveBox();
    ASSERT_NE(box, 0u);
    ASSERT_TRUE(SaveWithBox(box, 2, "small"));
    std::optional<Bytes> small = ProfileValue("WndGroup2");
    ASSERT_TRUE(small);
    std::optional<Bytes> names = ProfileValue("ParlanGroupNames");

    // 220 frames of 29 + 199 + 98 bytes each: more than 65,535.
    std::string cls(98, 'C'), title(199, 't');
    ASSERT_TRUE(peerA.Start());
    ASSERT_EQ(peerA.Ask("many 220 " + cls + " " + title), "220");
    WinPostMsg(WinWindowFromID(box, 1), BM_CLICK, 0, 0);
    EXPECT_EQ(TakeMessage(18, 30s), "Error allocating memory to save window data to OS2.INI!");
    Sync();
    EXPECT_EQ(ProfileValue("WndGroup2"), small);
    EXPECT_EQ(ProfileValue("ParlanGroupNames"), names);
    EXPECT_TRUE(WinIsWindowVisible(box));
}

TEST_F(SaveTest, RemovingTheOnlyGroupEmptiesTheMenu) {
    ASSERT_TRUE(StartHost());
    HWND box = OpenSaveBox();
    ASSERT_NE(box, 0u);
    ASSERT_TRUE(SaveWithBox(box, 5, ""));
    ASSERT_TRUE(ProfileValue("WndGroup5"));
    ASSERT_EQ(ItemText(GroupsMenu(), 58), "Postion To Window Group #~5 (unnamed)\tCtrl+Shift+5");
    // Group 5 is the current one: the box works on it after choosing it.
    WinPostMsg(WinWindowFromID(box, 58), BM_CLICK, 0, 0);
    ASSERT_TRUE(
        WaitFor([&] { return WinIsWindowEnabled(WinWindowFromID(box, 66)) != FALSE; }, 10s, 5ms));
    WinPostMsg(WinWindowFromID(box, 66), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return MenuItems(GroupsMenu()).empty(); }, 10s, 5ms));
    EXPECT_FALSE(ProfileValue("WndGroup5"));
    EXPECT_EQ(ItemText(SaveScreenMenu(), 29),
              "~Position To Last Restored Coordinates\tCtrl+Shift+P");
    EXPECT_EQ(ItemAttr(SaveScreenMenu(), 29, MIA_DISABLED), MIA_DISABLED);
    EXPECT_EQ(ItemAttr(SaveScreenMenu(), 30, MIA_DISABLED), MIA_DISABLED);
    std::optional<Bytes> names = ProfileValue("ParlanGroupNames");
    ASSERT_TRUE(names);
    EXPECT_EQ(*names, Bytes(110, 0));
    EXPECT_TRUE(CloseSaveBox(box));
}

} // namespace
} // namespace grouptest
