// The inspection tools on the real program: the explore box describes the
// window under a pointer moved with XTEST, the move box moves and sizes a
// window of another process by its scroll bars, the style box relabels its
// boxes for each kind of window and changes the bits of a window in
// another process; every box ends when its target goes.
#include "tools_fixture.h"

#include <csignal>
#include <functional>

namespace mainwintest {
namespace {

TEST_F(ToolsTest, TheExplorerDescribesTheWindowUnderThePointer) {
    Process xterm;
    HWND term = StartClient(xterm, {"xterm", "-T", "explored terminal", "-geometry", "40x10+20+20"},
                            "explored terminal");
    ASSERT_NE(term, 0u);
    ASSERT_TRUE(StartTargets());
    ASSERT_TRUE(StartHost());
    HWND titleBar = WinWindowFromID(t_[kFrame], FID_TITLEBAR);
    ASSERT_NE(titleBar, 0u);
    ASSERT_TRUE(PointAt(term));
    Command(ID_EXPLORE);
    HWND box = WaitForTop("Explore Windows With Mouse");
    ASSERT_NE(box, 0u);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), WinWindowFromID(box, 1));

    // A foreign X client: its program first, its directory in brackets. The
    // window under the pointer is the terminal's own inner window, a child
    // of its top-level window.
    char handle[16];
    snprintf(handle, sizeof handle, "0x%04X:%04X", unsigned(HIUSHORT(term)),
             unsigned(LOUSHORT(term)));
    ASSERT_TRUE(
        WaitFor([&] { return Field(box, 74) == handle || Field(box, 73) == handle; }, 5s, 10ms))
        << Field(box, 73) << " " << Field(box, 74);
    std::string program = Field(box, 70);
    EXPECT_EQ(program.rfind("xterm [", 0), 0u) << program;
    EXPECT_EQ(program.back(), ']') << program;
    PID pid = 0;
    TID tid = 0;
    ASSERT_TRUE(WinQueryWindowProcess(term, &pid, &tid));
    EXPECT_EQ(Field(box, 77), std::to_string(pid));
    EXPECT_EQ(Field(box, 83).rfind("Style bits: 0x", 0), 0u);

    // A control of another pm process: its frame id by name.
    ASSERT_TRUE(PointAt(titleBar));
    ASSERT_TRUE(WaitFor([&] { return Field(box, 76) == "FID_TITLEBAR"; }, 5s, 10ms))
        << Field(box, 76);
    EXPECT_EQ(Field(box, 72), "WC_TITLEBAR");
    EXPECT_EQ(Field(box, 71), "Tool Targets");

    // Frozen, it keeps the title bar, and Highlight selects that one.
    WinPostMsg(box, WM_COMMAND, MPFROMSHORT(1), 0);
    ASSERT_TRUE(WaitFor([&] { return Field(box, 1) == "~Unfreeze"; }, 5s));
    ASSERT_TRUE(PointAt(term));
    WinPostMsg(box, WM_COMMAND, MPFROMSHORT(87), 0);
    ASSERT_TRUE(WaitFor([&] { return Selection() >= 0 && ItemHandle(Selection()) == titleBar; },
                        10s, 10ms));
    EXPECT_EQ(Field(box, 76), "FID_TITLEBAR");

    // Minimized, the Highlight button and the last hint are hidden.
    WinSetWindowPos(box, 0, 0, 0, 0, 0, SWP_MINIMIZE);
    EXPECT_TRUE(WaitFor([&] { return !WinIsWindowVisible(WinWindowFromID(box, 87)); }, 5s));
    EXPECT_FALSE(WinIsWindowVisible(WinWindowFromID(box, 88)));
    WinSetWindowPos(box, 0, 0, 0, 0, 0, SWP_RESTORE);
    EXPECT_TRUE(WaitFor([&] { return WinIsWindowVisible(WinWindowFromID(box, 87)); }, 5s));

    // The command again brings the same box up, no second one; both go to
    // the program's one queue, so the box is gone only after the command.
    Command(ID_EXPLORE);
    WinPostMsg(box, WM_CLOSE, 0, 0);
    EXPECT_TRUE(Gone(box));
    EXPECT_EQ(FindTop("Explore Windows With Mouse"), 0u);
}

// Over a still pointer the box reads the window again only when something
// changed; every kind of change still shows: a text kept by pm, a text only
// the window's procedure knows, a size, a window that comes above, one
// that goes, and a process that ends with its windows.
TEST_F(ToolsTest, TheExplorerFollowsEveryChangeUnderAStillPointer) {
    ASSERT_TRUE(StartTargets());
    ASSERT_TRUE(StartHost());
    HWND box = OpenExplorer();
    ASSERT_NE(box, 0u);
    ASSERT_TRUE(UncoverTargets(box));
    HWND push = t_[kPush], entry = t_[kEntry];

    ASSERT_TRUE(PointAt(push));
    ASSERT_TRUE(WaitFor([&] { return Field(box, 71) == "Push"; }, 5s, 10ms)) << Field(box, 71);
    const std::string width = Field(box, 81);
    struct Change {
        const char* what;
        std::function<void()> make;
        USHORT field;
        std::string shows;
    } changes[] = {
        {"a button's text", [&] { WinSetWindowText(push, "Pushed"); }, 71, "Pushed"},
        {"its width", [&] { WinSetWindowPos(push, 0, 0, 0, std::stoi(width) + 6, 24, SWP_SIZE); },
         81, std::to_string(std::stoi(width) + 6)},
        {"its style", [&] { WinEnableWindow(push, FALSE); }, 83, ""},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        const std::string before = Field(box, c.field);
        c.make();
        EXPECT_TRUE(WaitFor(
            [&] {
                std::string now = Field(box, c.field);
                return c.shows.empty() ? now != before : now == c.shows;
            },
            5s, 10ms))
            << Field(box, c.field);
    }

    // An entry field answers text queries itself.
    ASSERT_TRUE(PointAt(entry));
    ASSERT_TRUE(WaitFor([&] { return Field(box, 73) == Handle(entry); }, 5s, 10ms));
    EXPECT_EQ(Field(box, 71), "entry");
    WinSetWindowText(entry, "typed");
    EXPECT_TRUE(WaitFor([&] { return Field(box, 71) == "typed"; }, 5s, 10ms)) << Field(box, 71);

    // A window comes above the pointer, and goes again.
    SWP e = At(entry);
    POINTL pt{e.cx / 2, e.cy / 2};
    WinMapWindowPoints(entry, HWND_DESKTOP, &pt, 1);
    LONG cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    Process xterm;
    HWND term = StartClient(
        xterm,
        {"xterm", "-T", "covering terminal", "-geometry",
         "20x5+" + std::to_string(pt.x - 30) + "+" + std::to_string(cy - 1 - pt.y - 30)},
        "covering terminal");
    ASSERT_NE(term, 0u);
    PID pid = 0;
    TID tid = 0;
    ASSERT_TRUE(WinQueryWindowProcess(term, &pid, &tid));
    EXPECT_TRUE(WaitFor([&] { return Field(box, 77) == std::to_string(pid); }, 5s, 10ms))
        << Field(box, 73) << " " << Field(box, 77);
    EXPECT_EQ(Field(box, 70).rfind("xterm [", 0), 0u) << Field(box, 70);
    xterm.Kill();
    EXPECT_TRUE(WaitFor([&] { return Field(box, 73) == Handle(entry); }, 5s, 10ms))
        << Field(box, 73);

    // The targets' process ends: the window below them is described now.
    targets_.Kill();
    HWND below = 0;
    EXPECT_TRUE(WaitFor(
        [&] {
            below = WinWindowFromPoint(HWND_DESKTOP, &pt, TRUE, FALSE);
            return below && below != entry && Field(box, 73) == Handle(below);
        },
        5s, 10ms))
        << Field(box, 73) << " " << Handle(below);
    EXPECT_TRUE(WinIsWindow(hab, box));
    WinPostMsg(box, WM_COMMAND, MPFROMSHORT(2), 0);
    EXPECT_TRUE(Gone(box));
}

// The server hands the ids of a client that has gone to the next client:
// a frozen description then names, by its handle, a window of the program
// started since. Highlight asks for none, and the main window says so.
TEST_F(ToolsTest, TheExplorerNeverHighlightsAWindowThatCameAfterTheOneShown) {
    ASSERT_TRUE(StartTargets());
    ASSERT_TRUE(StartHost());
    HWND box = OpenExplorer();
    ASSERT_NE(box, 0u);
    ASSERT_TRUE(UncoverTargets(box));
    const HWND push = t_[kPush];
    ASSERT_TRUE(PointAt(push));
    ASSERT_TRUE(WaitFor([&] { return Field(box, 73) == Handle(push); }, 5s, 10ms));
    WinPostMsg(box, WM_COMMAND, MPFROMSHORT(1), 0);
    ASSERT_TRUE(WaitFor([&] { return Field(box, 1) == "~Unfreeze"; }, 5s));

    targets_.Kill();
    targets_.Wait();
    ASSERT_TRUE(WaitFor([&] { return !WinIsWindow(hab, push); }, 5s, 10ms));
    targets_ = Process();
    ASSERT_TRUE(StartTargets());
    ASSERT_EQ(t_[kPush], push) << "the server gave the new process other ids";
    EXPECT_EQ(Field(box, 73), Handle(push));

    WinPostMsg(box, WM_COMMAND, MPFROMSHORT(87), 0);
    HWND message = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            message = FindTop("Parlan - Error #11");
            return message && WinIsWindowVisible(message);
        },
        10s, 10ms))
        << [&] {
               std::string all;
               for (HWND h : TopWindows())
                   all += TextOf(h) + (WinIsWindowVisible(h) ? " (visible)\n" : "\n");
               PID p = 0;
               TID t = 0;
               WinQueryWindowProcess(push, &p, &t);
               all += "push " + Handle(push) + ", shown process " + Field(box, 77) + ", now " +
                      std::to_string(p) + ", selected " +
                      (Selection() >= 0 ? Handle(ItemHandle(Selection())) : std::string("none"));
               return all;
           }();
    EXPECT_FALSE(Selection() >= 0 && ItemHandle(Selection()) == push);
    WinPostMsg(message, WM_COMMAND, MPFROMSHORT(MBID_OK), 0);
    EXPECT_TRUE(WaitFor([&] { return !WinIsWindow(hab, message); }, 5s));
    WinPostMsg(box, WM_COMMAND, MPFROMSHORT(2), 0);
    EXPECT_TRUE(Gone(box));
}

TEST_F(ToolsTest, TheMoveBoxMovesAndSizesAWindowOfAnotherProcess) {
    ASSERT_TRUE(StartTargets());
    ASSERT_TRUE(StartHost());
    HWND frame = t_[kFrame];
    const SWP first = At(frame);
    HWND box = OpenToolOn(ID_MOVE, frame, "Move: \"Tool Targets\" [0x");
    ASSERT_NE(box, 0u) << TextOf(box);
    EXPECT_EQ(Field(box, 29), std::to_string(first.x));
    EXPECT_EQ(Field(box, 28), std::to_string(first.y));
    EXPECT_EQ(Field(box, 31), std::to_string(first.cx));
    EXPECT_EQ(Field(box, 30), std::to_string(first.cy));
    const LONG W = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG I = WinQuerySysValue(HWND_DESKTOP, SV_CXICON);
    struct Step {
        ULONG msg;
        USHORT bar, command, position;
        LONG x, cx; // -1: unchanged from the step before
    } steps[] = {
        {WM_HSCROLL, 20, SB_SLIDERTRACK, 0, -W, -1},
        {WM_HSCROLL, 20, SB_SLIDERTRACK, USHORT(3 * W), 2 * W, -1},
        {WM_HSCROLL, 20, SB_PAGEUP, 0, 2 * W - I, -1},
        {WM_HSCROLL, 20, SB_LINEDOWN, 0, 2 * W - I + 1, -1},
        {WM_HSCROLL, 22, SB_SLIDERTRACK, 250, -1, 250},
        {WM_HSCROLL, 22, SB_PAGEDOWN, 0, -1, 250 + I},
    };
    LONG x = first.x, cx = first.cx;
    for (const Step& s : steps) {
        ASSERT_TRUE(Scroll(box, s.msg, s.bar, s.command, s.position));
        if (s.x != -1)
            x = s.x;
        if (s.cx != -1)
            cx = s.cx;
        EXPECT_TRUE(WaitFor([&] { return At(frame).x == x && At(frame).cx == cx; }, 5s))
            << s.bar << " " << s.command << ": " << At(frame).x << " " << At(frame).cx;
        // The statics show the new values at once.
        EXPECT_TRUE(WaitFor([&] { return Field(box, 24) == std::to_string(x); }, 5s));
    }
    // The y slider runs upside down: its top is y = 2H.
    const LONG H = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    ASSERT_TRUE(Scroll(box, WM_VSCROLL, 21, SB_SLIDERTRACK, 0));
    EXPECT_TRUE(WaitFor([&] { return At(frame).y == 2 * H; }, 5s)) << At(frame).y;

    // A value button takes back its own value; Restore all four.
    WinPostMsg(box, WM_COMMAND, MPFROMSHORT(29), 0);
    EXPECT_TRUE(WaitFor([&] { return At(frame).x == first.x; }, 5s));
    EXPECT_EQ(At(frame).cx, cx);
    WinPostMsg(box, WM_COMMAND, MPFROMSHORT(1), 0);
    EXPECT_TRUE(WaitFor(
        [&] {
            SWP now = At(frame);
            return now.x == first.x && now.y == first.y && now.cx == first.cx &&
                   now.cy == first.cy && WinIsWindowVisible(frame);
        },
        5s));

    // Minimized: the size bars change nothing, a move goes to the icon words.
    WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_MINIMIZE);
    ASSERT_TRUE(WaitFor([&] { return (StyleOf(frame) & WS_MINIMIZED) != 0; }, 5s));
    const SWP icon = At(frame);
    ASSERT_TRUE(Scroll(box, WM_HSCROLL, 22, SB_PAGEDOWN));
    ASSERT_TRUE(Scroll(box, WM_HSCROLL, 20, SB_LINEDOWN));
    EXPECT_TRUE(WaitFor([&] { return At(frame).x == icon.x + 1; }, 5s));
    EXPECT_EQ(At(frame).cx, icon.cx);
    // The box moves the icon, then writes its word: another process may see
    // the move first.
    EXPECT_TRUE(WaitFor(
        [&] { return SHORT(WinQueryWindowUShort(frame, QWS_XMINIMIZE)) == icon.x + 1; }, 5s))
        << SHORT(WinQueryWindowUShort(frame, QWS_XMINIMIZE));

    // The target goes: the box ends at its next look.
    targets_.Kill();
    EXPECT_TRUE(Gone(box, 3s));
}

TEST_F(ToolsTest, TheStyleBoxRelabelsItsBoxesForEachKindOfWindow) {
    ASSERT_TRUE(StartTargets());
    ASSERT_TRUE(StartHost());
    struct Kind {
        int target;
        const char* kindLine;
        std::vector<std::pair<USHORT, const char*>> labels; // visible boxes
        std::vector<USHORT> checked;
        std::vector<USHORT> hidden;
    } kinds[] = {
        {kFrame, "", {{10, "FS_ACCELTABLE"}, {20, "FS_SIZEBORDER"}}, {35}, {23, 36}},
        {kPush,
         "This window type is: Button Control",
         {{36, "BS_PUSHBUTTON"}, {37, "BS_CHECKBOX"}, {15, "BS_DEFAULT"}},
         {36, 15},
         {10, 46}},
        {kCheck, "This window type is: Button Control", {{12, "BS_NOBORDER"}}, {37, 12}, {}},
        {kIcon,
         "This window type is: Static Control",
         {{38, "SS_ICON"}, {10, "DT_LEFT"}},
         {38},
         {}},
        {kEntry,
         "This window type is: Entryfield Control",
         {{20, "ES_LEFT"}, {10, "ES_RIGHT"}, {22, "ES_MARGIN"}},
         {20, 22},
         {12, 36}},
        {kScroll, "This window type is: Scrollbar Control", {{36, "SBS_HORZ"}}, {36}, {11}},
        {kMle, "This window type is: Multi-line-edit Control", {{10, "MLS_BORDER"}}, {10}, {11}},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.kindLine);
        HWND box = OpenToolOn(ID_STYLE, t_[k.target], "Style: \"");
        ASSERT_NE(box, 0u);
        char restore[40];
        snprintf(restore, sizeof restore, "~Restore to Orig.: 0x%08lX",
                 (unsigned long)StyleOf(t_[k.target]));
        EXPECT_EQ(Field(box, 49), restore);
        EXPECT_EQ(Field(box, 48), k.kindLine);
        for (const auto& [id, label] : k.labels) {
            EXPECT_EQ(Field(box, id), label) << id;
            EXPECT_TRUE(WinIsWindowVisible(WinWindowFromID(box, id))) << id;
        }
        for (USHORT id : k.checked)
            EXPECT_TRUE(WaitFor([&] { return Checked(box, id); }, 5s)) << id;
        for (USHORT id : k.hidden)
            EXPECT_FALSE(WinIsWindowVisible(WinWindowFromID(box, id))) << id;
        if (k.target == kIcon) { // DT_ boxes work for text only
            EXPECT_FALSE(WinIsWindowEnabled(WinWindowFromID(box, 10)));
        }
        WinPostMsg(box, WM_COMMAND, MPFROMSHORT(2), 0);
        EXPECT_TRUE(Gone(box));
    }
}

TEST_F(ToolsTest, TheStyleBoxChangesTheBitsOfAWindowOfAnotherProcess) {
    ASSERT_TRUE(StartTargets());
    ASSERT_TRUE(StartHost());
    // A push button becomes a check box: only the low 7 bits change.
    HWND push = t_[kPush];
    const ULONG pushStyle = StyleOf(push);
    HWND box = OpenToolOn(ID_STYLE, push, "Style: \"Push\"");
    ASSERT_NE(box, 0u);
    ASSERT_TRUE(WaitFor([&] { return WinQueryActiveWindow(HWND_DESKTOP, FALSE) == box; }, 5s));
    ASSERT_TRUE(ClickOn(WinWindowFromID(box, 37)));
    EXPECT_TRUE(WaitFor([&] { return StyleOf(push) == ((pushStyle & ~0x7FUL) | BS_CHECKBOX); }, 5s))
        << std::hex << StyleOf(push);
    EXPECT_TRUE(WaitFor([&] { return Checked(box, 37) && !Checked(box, 36); }, 5s));
    // Restore puts the first style back.
    WinPostMsg(box, WM_COMMAND, MPFROMSHORT(49), 0);
    EXPECT_TRUE(WaitFor([&] { return StyleOf(push) == pushStyle; }, 5s));
    WinPostMsg(box, WM_COMMAND, MPFROMSHORT(2), 0);
    EXPECT_TRUE(Gone(box));

    // A frame gets a sizing border: its client moves in by the border.
    HWND frame = t_[kFrame];
    const LONG clientX = At(t_[kClient]).x;
    const SWP framePos = At(frame);
    box = OpenToolOn(ID_STYLE, frame, "Style: \"Tool Targets\"");
    ASSERT_NE(box, 0u);
    ASSERT_TRUE(WaitFor([&] { return WinQueryActiveWindow(HWND_DESKTOP, FALSE) == box; }, 5s));
    ASSERT_TRUE(ClickOn(WinWindowFromID(box, 20)));
    EXPECT_TRUE(WaitFor([&] { return (StyleOf(frame) & FS_SIZEBORDER) != 0; }, 5s));
    EXPECT_TRUE(WaitFor([&] { return At(t_[kClient]).x > clientX; }, 5s))
        << At(t_[kClient]).x << " " << clientX;
    // Moved away and back: the frame is where it was.
    EXPECT_EQ(At(frame).x, framePos.x);
    EXPECT_EQ(At(frame).y, framePos.y);
    EXPECT_TRUE(WaitFor([&] { return Checked(box, 20); }, 5s));
    // The program's own check marks never change the target.
    const ULONG now = StyleOf(frame);
    WinPostMsg(box, WM_TIMER, MPFROMSHORT(0), 0);
    EXPECT_EQ(StyleOf(frame), now);

    // The target goes: the box closes within half a second of its look.
    targets_.Kill();
    EXPECT_TRUE(Gone(box, 2s));
}

} // namespace
} // namespace mainwintest
