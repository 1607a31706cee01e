// The multi-line entry field with real typing and mouse input: lines,
// cursor keys, selection, its messages and what its owner hears.
#include "ctltest.h"

#include "controls/mle.h"

#include <algorithm>

using namespace ctltest;

namespace {

constexpr USHORT kId = 20;

class Mle : public CtlTest {
  protected:
    HWND Editor(ULONG style = 0, const char* text = "", int cx = 300, int cy = 120) {
        return Make(WC_MLE, style, 20, 60, cx, cy, text, kId);
    }
    HWND Focused(ULONG style, const std::string& text, int cx = 300, int cy = 120) {
        HWND m = Editor(style, "", cx, cy);
        if (!m || !Focus(m))
            return 0;
        WinSetWindowText(m, text.c_str());
        ClearLog();
        return m;
    }
    long Send(HWND m, ULONG msg, long mp1 = 0, long mp2 = 0) {
        return long(LONGFROMMR(WinSendMsg(m, msg, MPFROMLONG(mp1), MPFROMLONG(mp2))));
    }
    long Insert(HWND m, const char* text) {
        return long(LONGFROMMR(WinSendMsg(m, MLM_INSERT, MPFROMP(text), 0)));
    }
    std::pair<long, long> AnchorCursor(HWND m) {
        return {Send(m, MLM_QUERYSEL, MLFQS_ANCHORSEL), Send(m, MLM_QUERYSEL, MLFQS_CURSORSEL)};
    }
    // The desktop point of the gap before position pos, in the middle of
    // its line.
    POINTL GapPoint(HWND m, int pos) {
        namespace mle = pm::controls::mle;
        mle::Mle* r = mle::Find(m);
        SWP swp{};
        WinQueryWindowPos(m, &swp);
        pm::look::Rect a = mle::TextArea(m);
        int line = mle::LineOf(m, *r, pos);
        int x = a.x + mle::XOf(m, *r, pos) - r->xOffset;
        int y = a.y + (line - r->top) * mle::LineHeight() + mle::LineHeight() / 2;
        POINTL p{x, swp.cy - 1 - y};
        WinMapWindowPoints(m, HWND_DESKTOP, &p, 1);
        return p;
    }
};

TEST_F(Mle, TypingWithEnterMakesLines) {
    HWND m = Editor();
    ASSERT_TRUE(m);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(m, WM_QUERYDLGCODE, 0, 0)), DLGC_MLE);
    ASSERT_TRUE(Focus(m));
    EXPECT_TRUE(PumpUntil([&] { return Count(MLN_SETFOCUS, kId) == 1; }));
    ASSERT_TRUE(Type("first"));
    ASSERT_TRUE(Keys({"Return"}));
    ASSERT_TRUE(Type("second"));
    ASSERT_TRUE(Keys({"KP_Enter"}));
    ASSERT_TRUE(Type("third line"));
    ASSERT_TRUE(WaitText(m, "first\nsecond\nthird line")) << Text(m);
    EXPECT_EQ(Send(m, MLM_QUERYLINECOUNT), 3);
    EXPECT_EQ(Send(m, MLM_QUERYTEXTLENGTH), 23);
    EXPECT_EQ(Send(m, MLM_CHARFROMLINE, 2), 13);
    EXPECT_EQ(Send(m, MLM_LINEFROMCHAR, 8), 1);
    EXPECT_EQ(Send(m, MLM_QUERYLINELENGTH, 8), 6);
    EXPECT_EQ(AnchorCursor(m), std::make_pair(23L, 23L));
    EXPECT_EQ(Count(MLN_CHANGE, kId), 23);
    EXPECT_TRUE(Send(m, MLM_QUERYCHANGED));
    EXPECT_TRUE(Send(m, MLM_SETCHANGED, FALSE)) << "answers the old state";
    EXPECT_FALSE(Send(m, MLM_QUERYCHANGED));
    // Keys it does not use go to the owner.
    ASSERT_TRUE(Keys({"Escape"}));
    EXPECT_TRUE(PumpUntil([&] {
        for (const Got& g : GotOf(owner, WM_CHAR))
            if ((g.mp2 >> 16) == VK_ESC)
                return true;
        return false;
    }));
    HWND other = Editor(0, "", 50, 50);
    ASSERT_TRUE(Focus(other));
    EXPECT_TRUE(PumpUntil([&] { return Count(MLN_KILLFOCUS, kId) == 1; }));
}

TEST_F(Mle, CursorKeys) {
    // Digits have one width in the system font, so a column stays a column.
    const std::string text = "123\n45678\n90";
    struct Case {
        std::vector<std::string> keys;
        const char* typed;
        const char* want;
    } cases[] = {
        {{"ctrl+Home"}, "X", "X123\n45678\n90"},
        {{"ctrl+End"}, "X", "123\n45678\n90X"},
        {{"ctrl+Home", "Down", "End"}, "X", "123\n45678X\n90"},
        {{"ctrl+Home", "End", "Down"}, "X", "123\n456X78\n90"},
        {{"ctrl+Home", "End", "Down", "Down"}, "X", "123\n45678\n90X"},
        {{"ctrl+End", "Up"}, "X", "123\n45X678\n90"},
        {{"ctrl+End", "Up", "Up", "Left"}, "X", "1X23\n45678\n90"},
        {{"ctrl+Home", "Right", "shift+Down"}, "X", "1X5678\n90"},
        {{"ctrl+End", "shift+Up", "shift+Home"}, "X", "123\nX"},
        {{"ctrl+Home", "End", "Delete"}, "", "12345678\n90"},
        {{"ctrl+End", "Home", "BackSpace"}, "", "123\n4567890"},
        {{"ctrl+Home", "End", "Insert"}, "XY", "123XY\n45678\n90"}, // not over the line end
        {{"ctrl+Home", "Insert"}, "XY", "XY3\n45678\n90"},
        {{"ctrl+Home", "Down", "Return"}, "", "123\n\n45678\n90"},
        {{"ctrl+Home", "ctrl+Right", "ctrl+Right"}, "X", "123\n45678\nX90"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        HWND m = Focused(0, text);
        ASSERT_TRUE(m);
        ASSERT_TRUE(Keys(c.keys));
        if (*c.typed) {
            ASSERT_TRUE(Type(c.typed));
        }
        EXPECT_TRUE(WaitText(m, c.want)) << Text(m);
        WinDestroyWindow(m);
    }
}

TEST_F(Mle, InsertAndSelectionMessages) {
    HWND m = Editor(0, "hello world");
    ASSERT_TRUE(m);
    EXPECT_TRUE(Send(m, MLM_SETSEL, 5, 2));
    EXPECT_EQ(Sel(m, MLM_QUERYSEL), std::make_pair(2, 5));
    EXPECT_EQ(Send(m, MLM_QUERYSEL, MLFQS_MINSEL), 2);
    EXPECT_EQ(Send(m, MLM_QUERYSEL, MLFQS_MAXSEL), 5);
    EXPECT_EQ(AnchorCursor(m), std::make_pair(5L, 2L));
    // MLM_INSERT replaces the selection; line ends of any kind become "\n".
    EXPECT_EQ(Insert(m, "XY"), 2);
    EXPECT_EQ(Text(m), "heXY world");
    EXPECT_EQ(AnchorCursor(m), std::make_pair(4L, 4L));
    EXPECT_EQ(Insert(m, "\r\nnew\r\n"), 5);
    EXPECT_EQ(Text(m), "heXY\nnew\n world");
    EXPECT_EQ(Send(m, MLM_QUERYLINECOUNT), 3);
    // Positions past the end are the end.
    Send(m, MLM_SETSEL, 0, 1000);
    EXPECT_EQ(Sel(m, MLM_QUERYSEL), std::make_pair(0, 15));
    Send(m, MLM_SETSEL, 4, 9);
    EXPECT_EQ(Send(m, MLM_CLEAR), 5);
    EXPECT_EQ(Text(m), "heXY world");
    EXPECT_EQ(Send(m, MLM_DELETE, 0, 2), 2);
    EXPECT_EQ(Text(m), "XY world");
    EXPECT_EQ(Send(m, MLM_DELETE, 7, 100), 1) << "only what is there";
    EXPECT_EQ(Text(m), "XY worl");
    // The clipboard.
    Send(m, MLM_SETSEL, 3, 7);
    EXPECT_EQ(Send(m, MLM_COPY), 4);
    std::string got;
    EXPECT_TRUE(XclipOut(got));
    EXPECT_EQ(got, "worl");
    Send(m, MLM_SETSEL, 0, 2);
    EXPECT_EQ(Send(m, MLM_CUT), 2);
    EXPECT_EQ(Text(m), " worl");
    EXPECT_TRUE(XclipOut(got));
    EXPECT_EQ(got, "XY");
    XclipIn xclip;
    ASSERT_TRUE(xclip.Start("two\r\nlines"));
    Send(m, MLM_SETSEL, 5, 5);
    EXPECT_EQ(Send(m, MLM_PASTE), 9);
    EXPECT_EQ(Text(m), " worltwo\nlines");
}

TEST_F(Mle, MouseSelects) {
    HWND m = Editor(0, "first line\nsecond line\nthird");
    ASSERT_TRUE(m);
    POINTL from = GapPoint(m, 2), to = GapPoint(m, 14);
    ASSERT_TRUE(MoveTo(int(from.x), int(from.y)));
    ASSERT_TRUE(Xdo({"mousedown", "1"}));
    ASSERT_TRUE(PumpUntil([&] { return WinQueryFocus(HWND_DESKTOP, FALSE) == m; }));
    ASSERT_TRUE(MoveTo(int(to.x), int(to.y)));
    ASSERT_TRUE(Xdo({"mouseup", "1"}));
    EXPECT_TRUE(PumpUntil([&] { return AnchorCursor(m) == std::make_pair(2L, 14L); }));
    ASSERT_TRUE(Type("-"));
    EXPECT_TRUE(WaitText(m, "fi-ond line\nthird"));
    POINTL word = GapPoint(m, 8);
    ASSERT_TRUE(MoveTo(int(word.x), int(word.y)));
    ASSERT_TRUE(Xdo({"click", "--repeat", "2", "--delay", "40", "1"}));
    EXPECT_TRUE(PumpUntil([&] { return Sel(m, MLM_QUERYSEL) == std::make_pair(7, 11); }))
        << "a double click selects the word";
}

TEST_F(Mle, TheTextLimitRefusesMore) {
    HWND m = Focused(0, "");
    ASSERT_TRUE(m);
    EXPECT_EQ(Send(m, MLM_QUERYTEXTLIMIT), 4096) << "the default limit";
    EXPECT_TRUE(Send(m, MLM_SETTEXTLIMIT, 8));
    EXPECT_EQ(Send(m, MLM_QUERYTEXTLIMIT), 8);
    ASSERT_TRUE(Type("abcd"));
    ASSERT_TRUE(Keys({"Return"}));
    ASSERT_TRUE(Type("efghij"));
    ASSERT_TRUE(PumpUntil([&] { return Count(MLN_TEXTOVERFLOW, kId) == 3; }));
    EXPECT_EQ(Text(m), "abcd\nefg") << "the line end counts";
    // An insertion is cut to what fits.
    Send(m, MLM_SETSEL, 0, 0);
    Send(m, MLM_SETTEXTLIMIT, 10);
    EXPECT_EQ(Insert(m, "123"), 2);
    EXPECT_EQ(Text(m), "12abcd\nefg");
    // A lower limit keeps the text; -1 is no limit.
    EXPECT_FALSE(Send(m, MLM_SETTEXTLIMIT, 4));
    EXPECT_EQ(Text(m), "12abcd\nefg");
    Send(m, MLM_SETTEXTLIMIT, -1);
    std::string big(5000, 'x');
    EXPECT_EQ(Insert(m, big.c_str()), 5000);
}

TEST_F(Mle, ReadOnlyRefusesTyping) {
    HWND m = Focused(MLS_READONLY, "fixed\ntext");
    ASSERT_TRUE(m);
    EXPECT_TRUE(Send(m, MLM_QUERYREADONLY));
    ASSERT_TRUE(Type("xy"));
    ASSERT_TRUE(Keys({"BackSpace", "Delete", "Return", "ctrl+End"}));
    // The cursor moved, so the keys before it were taken too.
    ASSERT_TRUE(PumpUntil([&] { return AnchorCursor(m) == std::make_pair(10L, 10L); }));
    EXPECT_EQ(Text(m), "fixed\ntext");
    EXPECT_EQ(Count(MLN_CHANGE, kId), 0);
    EXPECT_EQ(Insert(m, "no"), 0);
    EXPECT_TRUE(PumpUntil([&] {
        for (const Got& g : GotOf(owner, WM_CHAR))
            if ((g.mp2 >> 16) == VK_NEWLINE)
                return true;
        return false;
    })) << "Enter goes to the owner";
    EXPECT_TRUE(Send(m, MLM_SETREADONLY, FALSE)) << "answers the old state";
    EXPECT_FALSE(WinQueryWindowULong(m, QWL_STYLE) & MLS_READONLY);
    ASSERT_TRUE(Type("!"));
    EXPECT_TRUE(WaitText(m, "fixed\ntext!"));
}

TEST_F(Mle, WordWrapBreaksDisplayLinesOnly) {
    const std::string text = "one two three four five six seven eight nine ten";
    HWND m = Editor(MLS_WORDWRAP, text.c_str(), 90, 120);
    ASSERT_TRUE(m);
    long lines = Send(m, MLM_QUERYLINECOUNT);
    EXPECT_GT(lines, 3);
    EXPECT_EQ(Text(m), text) << "no line ends go into the text";
    // Every display line starts at a word.
    for (long i = 1; i < lines; ++i) {
        long start = Send(m, MLM_CHARFROMLINE, i);
        ASSERT_GT(start, 0);
        EXPECT_EQ(text[size_t(start - 1)], ' ') << "line " << i;
    }
    EXPECT_TRUE(Send(m, MLM_QUERYWRAP));
    Send(m, MLM_SETWRAP, FALSE);
    EXPECT_EQ(Send(m, MLM_QUERYLINECOUNT), 1);
    EXPECT_FALSE(WinQueryWindowULong(m, QWL_STYLE) & MLS_WORDWRAP);
    // A word wider than the field breaks where it must.
    HWND narrow = Editor(MLS_WORDWRAP, "abcdefghijklmnopqrstuvwxyz", 40, 120);
    EXPECT_GT(Send(narrow, MLM_QUERYLINECOUNT), 1);
}

TEST_F(Mle, ScrollsToTheCursorAndWithItsBars) {
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "line " + std::to_string(i) + (i < 29 ? "\n" : "");
    HWND m = Focused(MLS_VSCROLL | MLS_HSCROLL | MLS_BORDER, text, 200, 100);
    ASSERT_TRUE(m);
    HWND vbar = WinWindowFromID(m, pm::controls::mle::kVBarId);
    HWND hbar = WinWindowFromID(m, pm::controls::mle::kHBarId);
    ASSERT_TRUE(vbar && hbar);
    EXPECT_EQ(Send(vbar, SBM_QUERYPOS), 0);
    ASSERT_TRUE(Keys({"ctrl+End"}));
    ASSERT_TRUE(PumpUntil([&] { return Send(vbar, SBM_QUERYPOS) > 20; }));
    EXPECT_GT(Count(MLN_VSCROLL, kId), 0);
    long last = Send(vbar, SBM_QUERYPOS);
    // The bar's commands scroll without moving the cursor.
    WinSendMsg(m, WM_VSCROLL, MPFROMSHORT(pm::controls::mle::kVBarId),
               MPFROM2SHORT(0, SB_SLIDERPOSITION));
    EXPECT_EQ(Send(vbar, SBM_QUERYPOS), 0);
    WinSendMsg(m, WM_VSCROLL, MPFROMSHORT(pm::controls::mle::kVBarId),
               MPFROM2SHORT(0, SB_LINEDOWN));
    EXPECT_EQ(Send(vbar, SBM_QUERYPOS), 1);
    WinSendMsg(m, WM_VSCROLL, MPFROMSHORT(pm::controls::mle::kVBarId),
               MPFROM2SHORT(1000, SB_SLIDERPOSITION));
    EXPECT_EQ(Send(vbar, SBM_QUERYPOS), last) << "kept in range";
    EXPECT_EQ(AnchorCursor(m).second, long(text.size()));
    // A long line scrolls sideways as the cursor goes along it.
    ASSERT_TRUE(Type(" and a long tail that goes past the right edge"));
    EXPECT_TRUE(PumpUntil([&] { return Send(hbar, SBM_QUERYPOS) > 0; }));
    EXPECT_GT(Count(MLN_HSCROLL, kId), 0);
    ASSERT_TRUE(Keys({"Home"}));
    EXPECT_TRUE(PumpUntil([&] { return Send(hbar, SBM_QUERYPOS) == 0; }));
}

} // namespace
