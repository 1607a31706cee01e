// The scroll bar with real input: what the owner is told for clicks on the
// arrows and the shaft, for held buttons, slider drags with and without
// autotracking, and for keys; and the range, position and thumb messages.
#include "ctltest.h"

#include "gpi/look/scrollbar.h"

#include <future>

using namespace ctltest;

namespace {

constexpr USHORT kBarId = 42;
constexpr int kAcross = 20, kLength = 200;

class ScrollBar : public CtlTest {
  protected:
    HWND Vert(ULONG style = 0, PVOID ctl = nullptr) {
        return Control(WC_SCROLLBAR, SBS_VERT | style, 100, 100, kAcross, kLength, kBarId, ctl);
    }
    HWND Horz(ULONG style = 0) {
        return Control(WC_SCROLLBAR, SBS_HORZ | style, 100, 50, kLength, kAcross, kBarId);
    }
    // The parts of a bar as it lays itself out (a fixed slider).
    pm::look::ScrollBarGeometry Parts(HWND bar, bool vertical) {
        pm::look::ScrollBarState s;
        s.vertical = vertical;
        s.pos = SHORT(SHORT1FROMMR(WinSendMsg(bar, SBM_QUERYPOS, 0, 0)));
        MRESULT range = WinSendMsg(bar, SBM_QUERYRANGE, 0, 0);
        s.min = SHORT(SHORT1FROMMR(range));
        s.max = SHORT(LONGFROMMR(range) >> 16);
        return pm::look::LayoutScrollBar(vertical ? pm::look::Rect{0, 0, kAcross, kLength}
                                                  : pm::look::Rect{0, 0, kLength, kAcross},
                                         s, pm::look::SystemMetrics(pm::look::Font::System()));
    }
    static pm::look::Point Mid(const pm::look::Rect& r) { return {r.x + r.cx / 2, r.y + r.cy / 2}; }
    bool EndSeen(size_t n = 1) {
        return PumpUntil([&] {
            size_t ends = 0;
            for (const Scroll& s : Scrolls())
                ends += s.cmd == SB_ENDSCROLL;
            return ends >= n;
        });
    }
    SHORT Pos(HWND bar) { return SHORT(SHORT1FROMMR(WinSendMsg(bar, SBM_QUERYPOS, 0, 0))); }
    // The owner moves the slider as PM programs do: by one on a line, by
    // ten on a page, to the slider's place while it is tracked.
    void OwnerAnswers() {
        OnScroll() = [](HWND owner, ULONG, MPARAM mp1, MPARAM mp2) {
            HWND bar = WinWindowFromID(owner, SHORT1FROMMP(mp1));
            SHORT pos = SHORT(SHORT1FROMMR(WinSendMsg(bar, SBM_QUERYPOS, 0, 0)));
            switch (SHORT2FROMMP(mp2)) {
            case SB_LINEUP: --pos; break;
            case SB_LINEDOWN: ++pos; break;
            case SB_PAGEUP: pos -= 10; break;
            case SB_PAGEDOWN: pos += 10; break;
            case SB_SLIDERTRACK:
            case SB_SLIDERPOSITION: pos = SHORT(SHORT1FROMMP(mp2)); break;
            default: return;
            }
            WinSendMsg(bar, SBM_SETPOS, MPFROMSHORT(pos), 0);
        };
    }
};

TEST_F(ScrollBar, RangePositionAndThumbMessages) {
    SBCDATA cd{sizeof(SBCDATA), 0, 10, 50, 30, 5, 45};
    HWND bar = Vert(0, &cd);
    ASSERT_TRUE(bar);
    EXPECT_EQ(Pos(bar), 30) << "the control data gives the first state";
    EXPECT_EQ(LONGFROMMR(WinSendMsg(bar, SBM_QUERYRANGE, 0, 0)), MAKEULONG(10, 50));
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar, WM_QUERYDLGCODE, 0, 0)), DLGC_SCROLLBAR);
    struct Case {
        const char* what;
        ULONG msg;
        MPARAM mp1, mp2;
        SHORT pos, first, last;
    } cases[] = {
        {"set all", SBM_SETSCROLLBAR, MPFROMSHORT(5), MPFROM2SHORT(0, 100), 5, 0, 100},
        {"set position", SBM_SETPOS, MPFROMSHORT(70), 0, 70, 0, 100},
        {"position above the range", SBM_SETPOS, MPFROMSHORT(500), 0, 100, 0, 100},
        {"negative position below", SBM_SETPOS, MPFROMSHORT(USHORT(-5)), 0, 0, 0, 100},
        {"a smaller range takes the position in", SBM_SETSCROLLBAR, MPFROMSHORT(90),
         MPFROM2SHORT(0, 20), 20, 0, 20},
        {"negative range", SBM_SETSCROLLBAR, MPFROMLONG(ULONG(-3)),
         MPFROM2SHORT(USHORT(-10), USHORT(-1)), -3, -10, -1},
        {"a reversed range is put in order", SBM_SETSCROLLBAR, MPFROMSHORT(4), MPFROM2SHORT(9, 2),
         4, 2, 9},
        {"an empty range", SBM_SETSCROLLBAR, MPFROMSHORT(8), MPFROM2SHORT(3, 3), 3, 3, 3},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(SHORT1FROMMR(WinSendMsg(bar, c.msg, c.mp1, c.mp2))) << c.what;
        EXPECT_EQ(Pos(bar), c.pos) << c.what;
        MRESULT r = WinSendMsg(bar, SBM_QUERYRANGE, 0, 0);
        EXPECT_EQ(SHORT(SHORT1FROMMR(r)), c.first) << c.what;
        EXPECT_EQ(SHORT(LONGFROMMR(r) >> 16), c.last) << c.what;
    }
    EXPECT_TRUE(SHORT1FROMMR(WinSendMsg(bar, SBM_SETTHUMBSIZE, MPFROM2SHORT(10, 100), 0)));
    EXPECT_FALSE(SHORT1FROMMR(WinSendMsg(bar, SBM_SETTHUMBSIZE, MPFROM2SHORT(USHORT(-1), 100), 0)));
}

TEST_F(ScrollBar, ClicksOnArrowsAndShaftTellTheOwnerWithoutMovingTheSlider) {
    HWND bar = Vert();
    WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(50), MPFROM2SHORT(0, 100));
    pm::look::ScrollBarGeometry g = Parts(bar, true);
    struct Case {
        const char* part;
        pm::look::Rect r;
        USHORT cmd;
    } cases[] = {{"up arrow", g.lineUp, SB_LINEUP},
                 {"down arrow", g.lineDown, SB_LINEDOWN},
                 {"shaft above the slider", g.pageUp, SB_PAGEUP},
                 {"shaft below the slider", g.pageDown, SB_PAGEDOWN}};
    for (const Case& c : cases) {
        ClearLog();
        pm::look::Point m = Mid(c.r);
        ASSERT_TRUE(ClickIn(bar, m.x, m.y)) << c.part;
        ASSERT_TRUE(EndSeen()) << c.part;
        ASSERT_TRUE(Settle());
        std::vector<Scroll> want = {{WM_VSCROLL, kBarId, 50, c.cmd},
                                    {WM_VSCROLL, kBarId, 50, SB_ENDSCROLL}};
        EXPECT_EQ(Scrolls(), want) << c.part;
        EXPECT_EQ(Pos(bar), 50) << "the owner moves the slider, not the bar: " << c.part;
    }
    // A click on the slider alone drops it where it was.
    ClearLog();
    pm::look::Point m = Mid(g.slider);
    ASSERT_TRUE(ClickIn(bar, m.x, m.y));
    ASSERT_TRUE(EndSeen());
    std::vector<Scroll> want = {{WM_VSCROLL, kBarId, 50, SB_SLIDERPOSITION},
                                {WM_VSCROLL, kBarId, 50, SB_ENDSCROLL}};
    EXPECT_EQ(Scrolls(), want);
}

TEST_F(ScrollBar, AHeldArrowRepeatsUntilReleased) {
    HWND bar = Vert();
    WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 100));
    OwnerAnswers();
    pm::look::Point m = Mid(Parts(bar, true).lineDown);
    ASSERT_TRUE(MoveIn(bar, m.x, m.y));
    ASSERT_TRUE(Xdo({"mousedown", "1"}));
    ASSERT_TRUE(PumpUntil([&] { return Scrolls().size() >= 4; }))
        << "the timer repeats the command while the button is down";
    ASSERT_TRUE(Xdo({"mouseup", "1"}));
    ASSERT_TRUE(EndSeen());
    ASSERT_TRUE(Settle());
    std::vector<Scroll> s = Scrolls();
    ASSERT_GE(s.size(), 5u);
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        EXPECT_EQ(s[i].cmd, SB_LINEDOWN) << i;
        EXPECT_EQ(s[i].pos, SHORT(i)) << "each one after the owner's answer to the last";
    }
    EXPECT_EQ(s.back().cmd, SB_ENDSCROLL);
    EXPECT_EQ(Pos(bar), SHORT(s.size() - 1));
}

TEST_F(ScrollBar, AHeldShaftPagesUntilTheSliderReachesThePointer) {
    HWND bar = Vert();
    WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 100));
    OwnerAnswers();
    pm::look::ScrollBarGeometry g = Parts(bar, true);
    // Two thirds down the shaft: the slider gets there after a few pages.
    int y = g.shaftStart + g.shaftLength * 2 / 3;
    ASSERT_TRUE(MoveIn(bar, kAcross / 2, y));
    ASSERT_TRUE(Xdo({"mousedown", "1"}));
    ASSERT_TRUE(PumpUntil([&] {
        pm::look::ScrollBarGeometry now = Parts(bar, true);
        return now.slider.Contains({kAcross / 2, y});
    })) << "paging goes on to the pointer";
    size_t pages = Scrolls().size();
    // Held for several more repeat periods, it pages no more.
    PumpFor(600ms);
    EXPECT_EQ(Scrolls().size(), pages);
    ASSERT_TRUE(Xdo({"mouseup", "1"}));
    ASSERT_TRUE(EndSeen());
    std::vector<Scroll> s = Scrolls();
    ASSERT_GE(s.size(), 3u);
    for (size_t i = 0; i + 1 < s.size(); ++i)
        EXPECT_EQ(s[i].cmd, SB_PAGEDOWN);
    EXPECT_EQ(s.back().cmd, SB_ENDSCROLL);
}

// Drags the slider down by two steps; the positions the look gives for the
// slider's places after each step.
struct Drag {
    SHORT first, second;
};

class ScrollBarDrag : public ScrollBar {
  protected:
    Drag DragSlider(HWND bar, bool waitForTrack) {
        pm::look::ScrollBarGeometry g = Parts(bar, true);
        pm::look::ScrollBarState s;
        s.min = 0;
        s.max = 100;
        pm::look::Point m = Mid(g.slider);
        Drag d{SHORT(pm::look::ScrollPosFromSlider(g, s, g.sliderStart + 30)),
               SHORT(pm::look::ScrollPosFromSlider(g, s, g.sliderStart + 70))};
        EXPECT_TRUE(MoveIn(bar, m.x, m.y));
        EXPECT_TRUE(Xdo({"mousedown", "1"}));
        EXPECT_TRUE(Settle());
        EXPECT_TRUE(MoveIn(bar, m.x, m.y + 30));
        if (waitForTrack) {
            EXPECT_TRUE(PumpUntil([&] { return Scrolls().size() == 1; }));
        } else {
            EXPECT_TRUE(Settle());
        }
        EXPECT_TRUE(MoveIn(bar, m.x, m.y + 70));
        if (waitForTrack) {
            EXPECT_TRUE(PumpUntil([&] { return Scrolls().size() == 2; }));
        }
        EXPECT_TRUE(Xdo({"mouseup", "1"}));
        EXPECT_TRUE(EndSeen());
        EXPECT_TRUE(Settle());
        return d;
    }
};

TEST_F(ScrollBarDrag, WithoutAutotrackOnlyTheDropIsTold) {
    HWND bar = Vert();
    WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 100));
    Drag d = DragSlider(bar, false);
    ASSERT_GT(d.second, d.first);
    std::vector<Scroll> want = {{WM_VSCROLL, kBarId, d.second, SB_SLIDERPOSITION},
                                {WM_VSCROLL, kBarId, 0, SB_ENDSCROLL}};
    EXPECT_EQ(Scrolls(), want);
    EXPECT_EQ(Pos(bar), 0) << "nobody answered, so the slider goes back";
}

TEST_F(ScrollBarDrag, WithAutotrackEveryMoveIsTold) {
    HWND bar = Vert(SBS_AUTOTRACK);
    WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 100));
    OwnerAnswers();
    Drag d = DragSlider(bar, true);
    std::vector<Scroll> want = {{WM_VSCROLL, kBarId, d.first, SB_SLIDERTRACK},
                                {WM_VSCROLL, kBarId, d.second, SB_SLIDERTRACK},
                                {WM_VSCROLL, kBarId, d.second, SB_SLIDERPOSITION},
                                {WM_VSCROLL, kBarId, d.second, SB_ENDSCROLL}};
    EXPECT_EQ(Scrolls(), want);
    EXPECT_EQ(Pos(bar), d.second);
}

TEST_F(ScrollBarDrag, AutotrackSetByAnotherProgramAtRunTimeCounts) {
    HWND bar = Vert();
    WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 100));
    CtlPeer peer;
    ASSERT_TRUE(peer.Start());
    auto answer = std::async(std::launch::async, [&] {
        return peer.Ask("style " + Hex(bar) + " " + Hex(SBS_AUTOTRACK) + " 0");
    });
    ASSERT_TRUE(PumpUntil([&] { return answer.wait_for(0s) == std::future_status::ready; }));
    EXPECT_EQ(answer.get().rfind("style ", 0), 0u);
    ASSERT_TRUE(
        PumpUntil([&] { return (WinQueryWindowULong(bar, QWL_STYLE) & SBS_AUTOTRACK) != 0; }));
    Drag d = DragSlider(bar, true);
    std::vector<Scroll> s = Scrolls();
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0], (Scroll{WM_VSCROLL, kBarId, d.first, SB_SLIDERTRACK}));
    EXPECT_EQ(s[1], (Scroll{WM_VSCROLL, kBarId, d.second, SB_SLIDERTRACK}));
    EXPECT_EQ(s[2].cmd, SB_SLIDERPOSITION);
    // And taken off again: tracking stops being told.
    ClearLog();
    WinSetWindowULong(bar, QWL_STYLE, WinQueryWindowULong(bar, QWL_STYLE) & ~SBS_AUTOTRACK);
    WinSendMsg(bar, SBM_SETPOS, MPFROMSHORT(0), 0);
    DragSlider(bar, false);
    s = Scrolls();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].cmd, SB_SLIDERPOSITION);
}

TEST_F(ScrollBar, KeysScrollWhileTheBarHasTheFocus) {
    HWND v = Vert(WS_TABSTOP);
    WinSendMsg(v, SBM_SETSCROLLBAR, MPFROMSHORT(7), MPFROM2SHORT(0, 100));
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, v));
    struct Case {
        const char* key;
        USHORT cmd;
    } keys[] = {
        {"Down", SB_LINEDOWN}, {"Up", SB_LINEUP}, {"Next", SB_PAGEDOWN}, {"Prior", SB_PAGEUP}};
    for (const Case& k : keys) {
        ClearLog();
        ASSERT_TRUE(Key(k.key));
        ASSERT_TRUE(EndSeen()) << k.key;
        std::vector<Scroll> want = {{WM_VSCROLL, kBarId, 7, k.cmd},
                                    {WM_VSCROLL, kBarId, 7, SB_ENDSCROLL}};
        EXPECT_EQ(Scrolls(), want) << k.key;
    }
    // A horizontal bar takes Left and Right, and leaves Up to its owner.
    WinDestroyWindow(v);
    HWND h = Horz(WS_TABSTOP);
    WinSendMsg(h, SBM_SETSCROLLBAR, MPFROMSHORT(3), MPFROM2SHORT(0, 10));
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, h));
    ClearLog();
    ASSERT_TRUE(Key("Right"));
    ASSERT_TRUE(EndSeen());
    std::vector<Scroll> want = {{WM_HSCROLL, kBarId, 3, SB_LINERIGHT},
                                {WM_HSCROLL, kBarId, 3, SB_ENDSCROLL}};
    EXPECT_EQ(Scrolls(), want);
    ClearLog();
    ASSERT_TRUE(Key("Up"));
    ASSERT_TRUE(PumpUntil([&] { return !GotOf(host, WM_CHAR).empty(); }))
        << "an unused key goes on to the owner";
    EXPECT_TRUE(Scrolls().empty());
}

TEST_F(ScrollBar, AnEmptyRangeOrADisabledBarDoesNothing) {
    HWND bar = Vert(WS_TABSTOP);
    WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 0));
    pm::look::ScrollBarGeometry g = Parts(bar, true);
    EXPECT_FALSE(g.enabled);
    ASSERT_TRUE(ClickIn(bar, kAcross / 2, Mid(g.lineDown).y));
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, bar));
    ASSERT_TRUE(Key("Down"));
    WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 10));
    WinEnableWindow(bar, FALSE);
    ASSERT_TRUE(ClickIn(bar, kAcross / 2, Mid(g.lineDown).y));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Scrolls().empty());
}

} // namespace
