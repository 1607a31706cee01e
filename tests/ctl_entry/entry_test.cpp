// The entry field with real typing and mouse input: what it keeps, what it
// draws, and what its owner hears.
#include "ctltest.h"

#include "controls/control.h"
#include "gpi/look/entry.h"

#include <algorithm>

using namespace ctltest;

namespace {

constexpr USHORT kId = 10;

class Entry : public CtlTest {
  protected:
    HWND Field(ULONG style = 0, const char* text = "", int cx = 300, void* data = nullptr) {
        return Make(WC_ENTRYFIELD, style, 20, 100, cx, 24, text, kId, data);
    }
    // A field with the focus and a text, the cursor at the end.
    HWND Focused(ULONG style, const std::string& text, int cx = 300) {
        HWND f = Field(style, "", cx);
        if (!f || !Focus(f))
            return 0;
        WinSetWindowText(f, text.c_str());
        WinSendMsg(f, EM_SETSEL, MPFROM2SHORT(text.size(), text.size()), 0);
        ClearLog();
        return f;
    }
    int Alarms() {
        std::vector<std::string> log = BeepLog();
        return int(std::count(log.begin(), log.end(), "alarm WARNING"));
    }
    // The desktop point of the gap before character i of a field.
    POINTL GapPoint(HWND f, const std::string& text, int i) {
        SWP swp{};
        WinQueryWindowPos(f, &swp);
        const pm::look::Font& font = pm::look::Font::System();
        pm::look::Rect tr = pm::look::EntryTextRect(pm::look::Rect{0, 0, swp.cx, swp.cy}, false);
        pm::look::EntryState s;
        s.text = text;
        POINTL p{tr.x + pm::look::EntryCharX(s, i, font), swp.cy / 2};
        WinMapWindowPoints(f, HWND_DESKTOP, &p, 1);
        return p;
    }
    // Pixels of a field that differ from the field's background.
    int Ink(const std::vector<uint32_t>& px) {
        return int(std::count_if(px.begin(), px.end(), [&](uint32_t p) { return p != px[0]; }));
    }
};

TEST_F(Entry, TypedTextGoesInAndTheOwnerHearsOfIt) {
    HWND f = Field();
    ASSERT_TRUE(f);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(f, WM_QUERYDLGCODE, 0, 0)), DLGC_ENTRYFIELD);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(f, EM_QUERYTEXTLIMIT, 0, 0)), 32) << "the default limit";
    ASSERT_TRUE(Focus(f));
    EXPECT_TRUE(PumpUntil([&] { return Count(EN_SETFOCUS) == 1; }));
    ASSERT_TRUE(Type("ab c"));
    ASSERT_TRUE(WaitText(f, "ab c"));
    EXPECT_EQ(Count(EN_CHANGE), 4);
    EXPECT_EQ(Sel(f), std::make_pair(4, 4));
    EXPECT_TRUE(SHORT1FROMMR(WinSendMsg(f, EM_QUERYCHANGED, 0, 0)));
    EXPECT_FALSE(SHORT1FROMMR(WinSendMsg(f, EM_QUERYCHANGED, 0, 0))) << "once per change";
    HWND other = Field(0, "", 100);
    ASSERT_TRUE(Focus(other));
    EXPECT_TRUE(PumpUntil([&] { return Count(EN_KILLFOCUS) == 1; }));
}

TEST_F(Entry, ALimitOfEightRefusesTheNinthCharacter) {
    HWND f = Focused(0, "");
    ASSERT_TRUE(f);
    WinSendMsg(f, EM_SETTEXTLIMIT, MPFROMSHORT(8), 0);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(f, EM_QUERYTEXTLIMIT, 0, 0)), 8);
    ASSERT_TRUE(Type("123456789"));
    ASSERT_TRUE(PumpUntil([&] { return Count(EN_OVERFLOW) == 1; }));
    EXPECT_EQ(Text(f), "12345678");
    EXPECT_EQ(Alarms(), 1);
    EXPECT_EQ(Count(EN_CHANGE), 8) << "the refused character changed nothing";
}

TEST_F(Entry, InsertAndOverwrite) {
    struct Case {
        bool toggle;
        const char* want;
    } cases[] = {{false, "abXYcdef"}, {true, "abXYef"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        HWND f = Focused(0, "abcdef");
        ASSERT_TRUE(f);
        WinSendMsg(f, EM_SETSEL, MPFROM2SHORT(2, 2), 0);
        if (c.toggle) {
            ASSERT_TRUE(Keys({"Insert"}));
            ASSERT_TRUE(PumpUntil([&] { return Count(EN_INSERTMODETOGGLE) == 1; }));
        }
        ASSERT_TRUE(Type("XY"));
        EXPECT_TRUE(WaitText(f, c.want));
        EXPECT_EQ(Sel(f), std::make_pair(4, 4));
        WinDestroyWindow(f);
    }
}

TEST_F(Entry, OverwriteFillsAFullFieldUpToItsLimitAndNoFurther) {
    HWND f = Focused(0, "abcd");
    ASSERT_TRUE(f);
    WinSendMsg(f, EM_SETTEXTLIMIT, MPFROMSHORT(4), 0);
    ASSERT_TRUE(Keys({"Insert"}));
    ASSERT_TRUE(PumpUntil([&] { return Count(EN_INSERTMODETOGGLE) == 1; }));
    // Inside the full field each character takes the place of one.
    WinSendMsg(f, EM_SETSEL, MPFROM2SHORT(2, 2), 0);
    ASSERT_TRUE(Type("XY"));
    ASSERT_TRUE(WaitText(f, "abXY"));
    EXPECT_EQ(Sel(f), std::make_pair(4, 4));
    EXPECT_EQ(Count(EN_OVERFLOW), 0);
    // At its end there is nothing to overwrite: the limit refuses it.
    ASSERT_TRUE(Type("Z"));
    ASSERT_TRUE(PumpUntil([&] { return Count(EN_OVERFLOW) == 1; }));
    EXPECT_EQ(Text(f), "abXY");
    EXPECT_EQ(Sel(f), std::make_pair(4, 4));
    EXPECT_EQ(Alarms(), 1);
}

TEST_F(Entry, EditingKeys) {
    struct Case {
        std::vector<std::string> keys;
        const char* typed;
        const char* want;
    } cases[] = {
        {{"Home"}, "X", "Xhello world"},
        {{"BackSpace"}, "", "hello worl"},
        {{"Home", "Delete"}, "", "ello world"},
        {{"Left", "Left", "shift+Left", "shift+Left"}, "Z", "hello wZld"},
        {{"shift+Home"}, "Q", "Q"},
        {{"Home", "shift+End", "Delete"}, "", ""},
        {{"Home", "Right", "shift+Right", "BackSpace"}, "", "hllo world"},
        {{"ctrl+Left"}, "new ", "hello new world"},
        {{"Home", "ctrl+shift+Right"}, "bye ", "bye world"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        HWND f = Focused(0, "hello world");
        ASSERT_TRUE(f);
        ASSERT_TRUE(Keys(c.keys));
        if (*c.typed) {
            ASSERT_TRUE(Type(c.typed));
        }
        EXPECT_TRUE(WaitText(f, c.want)) << Text(f);
        WinDestroyWindow(f);
    }
}

TEST_F(Entry, ShiftSelectionThenTypingReplacesIt) {
    HWND f = Focused(0, "abcdef");
    ASSERT_TRUE(f);
    ASSERT_TRUE(Keys({"Left", "shift+Left", "shift+Left", "shift+Left"}));
    ASSERT_TRUE(PumpUntil([&] { return Sel(f) == std::make_pair(2, 5); }));
    ASSERT_TRUE(Type("-"));
    EXPECT_TRUE(WaitText(f, "ab-f"));
    EXPECT_EQ(Sel(f), std::make_pair(3, 3));
}

TEST_F(Entry, SetSelAndQuerySel) {
    struct Case {
        int first, last;
        std::pair<int, int> want;
    } cases[] = {{1, 3, {1, 3}}, {3, 1, {1, 3}}, {0, 100, {0, 6}}, {4, 4, {4, 4}}, {9, 9, {6, 6}}};
    HWND f = Field(0, "abcdef");
    ASSERT_TRUE(f);
    for (const Case& c : cases) {
        EXPECT_TRUE(SHORT1FROMMR(WinSendMsg(f, EM_SETSEL, MPFROM2SHORT(c.first, c.last), 0)));
        EXPECT_EQ(Sel(f), c.want) << c.first << ".." << c.last;
    }
}

TEST_F(Entry, ControlDataSetsTheLimitAndTheSelection) {
    ENTRYFDATA d{sizeof(ENTRYFDATA), 5, 1, 3};
    HWND f = Field(0, "abcdefgh", 300, &d);
    ASSERT_TRUE(f);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(f, EM_QUERYTEXTLIMIT, 0, 0)), 5);
    EXPECT_EQ(Text(f), "abcde") << "the initial text is kept to the limit";
    EXPECT_EQ(Sel(f), std::make_pair(1, 3));
}

TEST_F(Entry, ATextLongerThanTheLimitKeepsOnlyTheLimit) {
    struct Case {
        int limit; // 0: the default
        std::string text;
        std::string want;
    } cases[] = {
        {0, std::string(40, 'x'), std::string(32, 'x')},
        {5, "abcdefg", "abcde"},
        {5, "abc", "abc"},
        {0, "", ""},
    };
    for (const Case& c : cases) {
        HWND f = Field();
        ASSERT_TRUE(f);
        if (c.limit)
            WinSendMsg(f, EM_SETTEXTLIMIT, MPFROMSHORT(c.limit), 0);
        EXPECT_TRUE(WinSetWindowText(f, c.text.c_str()));
        EXPECT_EQ(Text(f), c.want);
        EXPECT_EQ(WinQueryWindowTextLength(f), SHORT(c.want.size()));
        WinDestroyWindow(f);
    }
    HWND f = Field(0, "abcdefgh");
    WinSendMsg(f, EM_SETTEXTLIMIT, MPFROMSHORT(3), 0);
    EXPECT_EQ(Text(f), "abc") << "a lower limit cuts the text";
}

TEST_F(Entry, ReadOnlyRefusesTypingButCopies) {
    HWND f = Focused(ES_READONLY, "fixed");
    ASSERT_TRUE(f);
    EXPECT_TRUE(SHORT1FROMMR(WinSendMsg(f, EM_QUERYREADONLY, 0, 0)));
    ASSERT_TRUE(Type("xy"));
    ASSERT_TRUE(Keys({"BackSpace", "shift+Home"}));
    // The selection moved, so the keys before it were taken too.
    ASSERT_TRUE(PumpUntil([&] { return Sel(f) == std::make_pair(0, 5); }));
    EXPECT_EQ(Text(f), "fixed");
    EXPECT_EQ(Count(EN_CHANGE), 0);
    EXPECT_FALSE(SHORT1FROMMR(WinSendMsg(f, EM_CLEAR, 0, 0)));
    EXPECT_FALSE(SHORT1FROMMR(WinSendMsg(f, EM_CUT, 0, 0)));
    EXPECT_EQ(Text(f), "fixed");
    ASSERT_TRUE(SHORT1FROMMR(WinSendMsg(f, EM_COPY, 0, 0)));
    std::string got;
    EXPECT_TRUE(XclipOut(got));
    EXPECT_EQ(got, "fixed");
    // Writable again.
    WinSendMsg(f, EM_SETREADONLY, MPFROMSHORT(FALSE), 0);
    ASSERT_TRUE(Type("z"));
    EXPECT_TRUE(WaitText(f, "z"));
}

TEST_F(Entry, UnreadableDrawsAsterisksAndCopiesNothing) {
    const int cx = 200, cy = 24;
    HWND secret = Make(WC_ENTRYFIELD, ES_UNREADABLE, 20, 200, cx, cy, "secret", 11);
    HWND stars = Make(WC_ENTRYFIELD, 0, 20, 150, cx, cy, "******", 12);
    HWND plain = Make(WC_ENTRYFIELD, 0, 20, 100, cx, cy, "secret", 13);
    ASSERT_TRUE(secret && stars && plain);
    std::vector<uint32_t> a, b, c;
    ASSERT_TRUE(PumpUntil([&] {
        a = WindowPixels(secret, cx, cy);
        b = WindowPixels(stars, cx, cy);
        c = WindowPixels(plain, cx, cy);
        return !a.empty() && Ink(a) > 0 && Ink(c) > 0 && a == b;
    })) << "the unreadable field looks like a field of asterisks";
    EXPECT_NE(a, c) << "and not like its letters";
    EXPECT_EQ(Text(secret), "secret") << "the owner reads the real text";
    // Copying gives nothing: the clipboard keeps what it had.
    ASSERT_TRUE(SetClipboard("before"));
    WinSendMsg(secret, EM_SETSEL, MPFROM2SHORT(0, 6), 0);
    EXPECT_FALSE(SHORT1FROMMR(WinSendMsg(secret, EM_COPY, 0, 0)));
    EXPECT_FALSE(SHORT1FROMMR(WinSendMsg(secret, EM_CUT, 0, 0)));
    EXPECT_EQ(Text(secret), "secret");
    std::string got;
    EXPECT_TRUE(XclipOut(got));
    EXPECT_EQ(got, "before");
}

TEST_F(Entry, AutoTabSendsTabToTheOwnerWhenTheFieldFills) {
    HWND f = Focused(ES_AUTOTAB, "");
    ASSERT_TRUE(f);
    WinSendMsg(f, EM_SETTEXTLIMIT, MPFROMSHORT(3), 0);
    ASSERT_TRUE(Type("abc"));
    ASSERT_TRUE(WaitText(f, "abc"));
    auto tabs = [&] {
        int n = 0;
        for (const Got& g : GotOf(owner, WM_CHAR))
            if ((g.mp2 >> 16) == VK_TAB && (g.mp1 & KC_VIRTUALKEY) && !(g.mp1 & KC_KEYUP))
                ++n;
        return n;
    };
    EXPECT_TRUE(PumpUntil([&] { return tabs() == 1; }));
    // Without the style a full field stays where it is.
    HWND g = Focused(0, "");
    WinSendMsg(g, EM_SETTEXTLIMIT, MPFROMSHORT(3), 0);
    ASSERT_TRUE(Type("abc"));
    ASSERT_TRUE(WaitText(g, "abc"));
    EXPECT_EQ(tabs(), 0);
}

TEST_F(Entry, KeysItDoesNotUseGoToTheOwner) {
    struct Case {
        const char* key;
        USHORT vk;
    } cases[] = {{"Return", VK_NEWLINE},
                 {"Escape", VK_ESC},
                 {"Tab", VK_TAB},
                 {"Up", VK_UP},
                 {"Down", VK_DOWN}};
    HWND f = Focused(0, "text");
    ASSERT_TRUE(f);
    for (const Case& c : cases) {
        ASSERT_TRUE(Keys({c.key}));
        EXPECT_TRUE(PumpUntil([&] {
            for (const Got& g : GotOf(owner, WM_CHAR))
                if ((g.mp2 >> 16) == c.vk && !(g.mp1 & KC_KEYUP))
                    return true;
            return false;
        })) << c.key;
    }
    EXPECT_EQ(Text(f), "text");
}

TEST_F(Entry, AutoScrollMovesTheFirstCharacter) {
    struct Case {
        ULONG style;
        bool scrolls;
    } cases[] = {{ES_AUTOSCROLL, true}, {ES_AUTOSCROLL | ES_MARGIN, true}, {0, false}};
    const std::string text = "abcdefghijklmnopqrstuvwxyz";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        HWND f = Focused(c.style, "", 60);
        ASSERT_TRUE(f);
        ASSERT_TRUE(Type(text));
        ASSERT_TRUE(WaitText(f, text));
        int first = SHORT1FROMMR(WinSendMsg(f, EM_QUERYFIRSTCHAR, 0, 0));
        if (c.scrolls) {
            EXPECT_GT(first, 10);
            EXPECT_GT(Count(EN_SCROLL), 0);
            // Home brings the start back into view.
            ASSERT_TRUE(Keys({"Home"}));
            EXPECT_TRUE(PumpUntil(
                [&] { return SHORT1FROMMR(WinSendMsg(f, EM_QUERYFIRSTCHAR, 0, 0)) == 0; }));
        } else {
            EXPECT_EQ(first, 0);
            EXPECT_EQ(Count(EN_SCROLL), 0);
        }
        WinSendMsg(f, EM_SETFIRSTCHAR, MPFROMSHORT(5), 0);
        EXPECT_EQ(SHORT1FROMMR(WinSendMsg(f, EM_QUERYFIRSTCHAR, 0, 0)), 5);
        WinDestroyWindow(f);
        ClearLog();
    }
}

TEST_F(Entry, MouseDragSelectsAndDoubleClickSelectsAll) {
    const std::string text = "abcdefgh";
    HWND f = Field(0, text.c_str());
    ASSERT_TRUE(f);
    POINTL from = GapPoint(f, text, 1), to = GapPoint(f, text, 5);
    ASSERT_TRUE(MoveTo(int(from.x), int(from.y)));
    ASSERT_TRUE(Xdo({"mousedown", "1"}));
    ASSERT_TRUE(PumpUntil([&] { return WinQueryFocus(HWND_DESKTOP, FALSE) == f; }))
        << "a click gives the field the focus";
    ASSERT_TRUE(MoveTo(int(to.x), int(to.y)));
    ASSERT_TRUE(Xdo({"mouseup", "1"}));
    EXPECT_TRUE(PumpUntil([&] { return Sel(f) == std::make_pair(1, 5); }));
    EXPECT_TRUE(PumpUntil([&] { return WinQueryCapture(HWND_DESKTOP, FALSE) == 0; }));
    ASSERT_TRUE(Type("-"));
    EXPECT_TRUE(WaitText(f, "a-fgh"));
    // A double click selects the word under the pointer.
    const std::string words = "one two three";
    WinSetWindowText(f, words.c_str());
    POINTL in = GapPoint(f, words, 5);
    ASSERT_TRUE(MoveTo(int(in.x), int(in.y)));
    ASSERT_TRUE(Xdo({"click", "--repeat", "2", "--delay", "40", "1"}));
    EXPECT_TRUE(PumpUntil([&] { return Sel(f) == std::make_pair(4, 7); }));
    ASSERT_TRUE(Type("2"));
    EXPECT_TRUE(WaitText(f, "one 2 three"));
}

TEST_F(Entry, AlignmentPlacesTheText) {
    struct Case {
        ULONG style;
        int minLeft, maxLeft; // where the ink begins, in percent of the width
    } cases[] = {{ES_LEFT, 0, 5}, {ES_CENTER, 35, 50}, {ES_RIGHT, 70, 100}};
    const int cx = 300, cy = 24;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        HWND f = Make(WC_ENTRYFIELD, c.style, 20, 100, cx, cy, "mmmm");
        ASSERT_TRUE(f);
        int left = -1;
        ASSERT_TRUE(PumpUntil([&] {
            std::vector<uint32_t> px = WindowPixels(f, cx, cy);
            if (px.empty() || Ink(px) == 0)
                return false;
            left = cx;
            for (int y = 0; y < cy; ++y)
                for (int x = 0; x < cx; ++x)
                    if (px[size_t(y * cx + x)] != px[0])
                        left = std::min(left, x);
            return true;
        }));
        EXPECT_GE(left * 100 / cx, c.minLeft);
        EXPECT_LE(left * 100 / cx, c.maxLeft);
        WinDestroyWindow(f);
    }
}

TEST_F(Entry, TheCursorBlinksWhileTheFieldHasTheFocus) {
    const int cx = 120, cy = 24;
    HWND f = Make(WC_ENTRYFIELD, 0, 20, 100, cx, cy, "");
    ASSERT_TRUE(f);
    // Without the focus an empty field shows nothing but its background.
    std::vector<uint32_t> px;
    ASSERT_TRUE(PumpUntil([&] { return !(px = WindowPixels(f, cx, cy)).empty(); }));
    EXPECT_EQ(Ink(px), 0);
    ASSERT_TRUE(Focus(f));
    bool on = false, off = false;
    EXPECT_TRUE(PumpUntil(
        [&] {
            px = WindowPixels(f, cx, cy);
            if (px.empty())
                return false;
            (Ink(px) > 0 ? on : off) = true;
            return on && off;
        },
        5s))
        << "on " << on << ", off " << off;
}

TEST_F(Entry, ADisabledFieldIsGreyed) {
    const int cx = 200, cy = 24;
    HWND on = Make(WC_ENTRYFIELD, 0, 20, 150, cx, cy, "text", 11);
    HWND off = Make(WC_ENTRYFIELD, WS_DISABLED, 20, 100, cx, cy, "text", 12);
    ASSERT_TRUE(on && off);
    // Text is smoothed, so the darkest pixel of the ink stands for its colour.
    auto level = [](uint32_t c) {
        return int((c >> 16) & 0xFF) + int((c >> 8) & 0xFF) + int(c & 0xFF);
    };
    auto darkest = [&](const std::vector<uint32_t>& px) {
        int d = 3 * 255;
        for (uint32_t c : px)
            d = std::min(d, level(c));
        return d;
    };
    pm::look::Palette p = pm::controls::SystemPalette();
    std::vector<uint32_t> a, b;
    ASSERT_TRUE(PumpUntil([&] {
        a = WindowPixels(on, cx, cy);
        b = WindowPixels(off, cx, cy);
        return !a.empty() && !b.empty() && Ink(a) > 0 && Ink(b) > 0;
    }));
    EXPECT_LE(darkest(a), level(p.windowText.ToLong()) + 60);
    EXPECT_GE(darkest(b), level(p.disabledText.ToLong()) - 30) << "nothing darker than grey";
    EXPECT_GT(darkest(b), darkest(a) + 100);
    // Enabled again, it draws as the other.
    WinEnableWindow(off, TRUE);
    EXPECT_TRUE(PumpUntil([&] { return WindowPixels(off, cx, cy) == a; }));
}

} // namespace
