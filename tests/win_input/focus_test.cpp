// Focus moves that pm did not make: another client sets the focus, the user
// clicks an own top-level window that is not active.
#include "input.h"

using namespace inputtest;

namespace {

class OutsideFocus : public InputTest {
  protected:
    void SetUp() override {
        InputTest::SetUp();
        Process::Options o;
        o.captureOutput = true;
        ASSERT_TRUE(xev.Start(
            {"xev", "-geometry", "200x200+400+100", "-event", "keyboard", "-event", "button"}, o));
        ASSERT_TRUE(WaitFor([&] {
            std::string out;
            if (!Xdo({"search", "--name", "^Event Tester$"}, &out))
                return false;
            xevWin = HWND(strtoul(out.c_str(), nullptr, 10));
            return xevWin != 0 && WinIsWindowVisible(xevWin);
        }));
    }
    void TearDown() override {
        xev.Kill();
        InputTest::TearDown();
    }
    // Another client sets the X input focus.
    bool FocusFromOutside(HWND hwnd) {
        return Xdo({"windowfocus", "--sync", std::to_string(hwnd)});
    }
    // Types a key into w and waits for it: every earlier event of w's
    // connection was handled by then.
    bool Settle(HWND w) {
        size_t before = GotOf(w, WM_CHAR).size();
        return Xdo({"key", "z"}) &&
               PumpUntil([&] { return GotOf(w, WM_CHAR).size() >= before + 2; });
    }
    Process xev;
    HWND xevWin = 0;
};

} // namespace

TEST_F(OutsideFocus, AnotherClientTakesAndGivesBackTheFocus) {
    HWND a = MakeIn(0, 0, 100, 100);
    ASSERT_TRUE(a);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, a));
    ASSERT_EQ(GotOf(a, WM_SETFOCUS).size(), 1u);
    ASSERT_EQ(WinQueryActiveWindow(HWND_DESKTOP, FALSE), a);
    size_t activates = GotOf(a, WM_ACTIVATE).size();

    ASSERT_TRUE(FocusFromOutside(xevWin));
    ASSERT_TRUE(PumpUntil([&] { return GotOf(a, WM_SETFOCUS).size() == 2; }));
    Got lost = GotOf(a, WM_SETFOCUS)[1];
    EXPECT_EQ(lost.mp1, xevWin);
    EXPECT_EQ(USHORT(lost.mp2), FALSE);
    ASSERT_EQ(GotOf(a, WM_ACTIVATE).size(), activates + 1);
    Got deact = GotOf(a, WM_ACTIVATE).back();
    EXPECT_EQ(USHORT(deact.mp1), FALSE);
    EXPECT_EQ(deact.mp2, xevWin);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP, FALSE), xevWin);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), xevWin);

    ASSERT_TRUE(FocusFromOutside(a));
    ASSERT_TRUE(PumpUntil([&] { return GotOf(a, WM_SETFOCUS).size() == 3; }));
    Got gained = GotOf(a, WM_SETFOCUS)[2];
    EXPECT_EQ(gained.mp1, xevWin);
    EXPECT_EQ(USHORT(gained.mp2), TRUE);
    ASSERT_EQ(GotOf(a, WM_ACTIVATE).size(), activates + 2);
    Got act = GotOf(a, WM_ACTIVATE).back();
    EXPECT_EQ(USHORT(act.mp1), TRUE);
    EXPECT_EQ(act.mp2, xevWin);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP, FALSE), a);

    // Nothing is reported twice once the focus events have all been seen.
    ASSERT_TRUE(Settle(a));
    EXPECT_EQ(GotOf(a, WM_SETFOCUS).size(), 3u);
    EXPECT_EQ(GotOf(a, WM_ACTIVATE).size(), activates + 2);
}

TEST_F(OutsideFocus, ClickOnAnInactiveTopLevelWindowActivatesIt) {
    HWND a = MakeIn(0, 0, 100, 100);
    HWND b = MakeIn(150, 0, 100, 100);
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, a));
    ASSERT_TRUE(MoveTo(200, 50));
    ASSERT_TRUE(Xdo({"click", "1"}));
    ASSERT_TRUE(PumpUntil([&] { return GotOf(b, WM_BUTTON1UP).size() == 1; }));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP, FALSE), b);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), b);
    ASSERT_TRUE(Settle(b));
    ASSERT_EQ(GotOf(b, WM_ACTIVATE).size(), 1u);
    EXPECT_EQ(USHORT(GotOf(b, WM_ACTIVATE)[0].mp1), TRUE);
    ASSERT_EQ(GotOf(b, WM_SETFOCUS).size(), 1u);
    EXPECT_EQ(GotOf(b, WM_SETFOCUS)[0].mp1, a);
    EXPECT_EQ(USHORT(GotOf(b, WM_SETFOCUS)[0].mp2), TRUE);
    ASSERT_EQ(GotOf(a, WM_SETFOCUS).size(), 2u);
    EXPECT_EQ(USHORT(GotOf(a, WM_SETFOCUS)[1].mp2), FALSE);
    EXPECT_EQ(USHORT(GotOf(a, WM_ACTIVATE).back().mp1), FALSE);

    // A second click on the active window activates nothing again.
    ASSERT_TRUE(Xdo({"click", "1"}));
    ASSERT_TRUE(PumpUntil([&] { return GotOf(b, WM_BUTTON1UP).size() == 2; }));
    EXPECT_EQ(GotOf(b, WM_ACTIVATE).size(), 1u);
    EXPECT_EQ(GotOf(b, WM_SETFOCUS).size(), 1u);
}

TEST_F(OutsideFocus, ClickOnAForeignWindowWithoutWindowManagerKeepsTheActiveWindow) {
    // Without a window manager a click moves no X focus: the keys still go
    // to the pm window, so it stays the active one.
    HWND a = MakeIn(0, 0, 100, 100);
    ASSERT_TRUE(a);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, a));
    LONG h = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    ASSERT_TRUE(MoveTo(500, int(h) - 200));
    ASSERT_TRUE(Xdo({"click", "1"}));
    ASSERT_TRUE(WaitFor([&] { return xev.Output().find("ButtonRelease") != std::string::npos; }));
    ASSERT_TRUE(Settle(a));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP, FALSE), a);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), a);
    EXPECT_EQ(GotOf(a, WM_SETFOCUS).size(), 1u);
}

namespace {

// The window the next 'b' typed into a Mover sends the focus to.
HWND moveFocusTo = 0;

MRESULT MoverProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CHAR && !(SHORT1FROMMP(mp1) & KC_KEYUP) && CHARMSG_CHR(mp2) == 'b')
        WinSetFocus(HWND_DESKTOP, moveFocusTo);
    return InputProc(hwnd, msg, mp1, mp2);
}

// The characters of the key presses a window got, in order.
std::string Typed(HWND hwnd) {
    std::string s;
    for (const Got& g : GotOf(hwnd, WM_CHAR))
        if (!(g.mp1 & KC_KEYUP) && (g.mp1 & KC_CHAR))
            s += char(g.mp2 & 0xFF);
    return s;
}

} // namespace

// The test thread does not look at its queue while xdotool types, so all
// the keys wait there before the first is handled, as with a busy program.
TEST_F(InputTest, KeysTypedAheadGoWhereAnEarlierKeyMovedTheFocus) {
    ASSERT_TRUE(WinRegisterClass(hab, "Mover", MoverProc, 0, 0));
    HWND a = WinCreateWindow(HWND_DESKTOP, "Mover", "a", WS_VISIBLE, 0, 0, 100, 100, 0, HWND_TOP, 1,
                             nullptr, nullptr);
    HWND b = MakeIn(150, 0, 100, 100);
    ASSERT_TRUE(a && b);
    moveFocusTo = b;
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, a));
    ASSERT_TRUE(Xdo({"type", "abcd"}));
    ASSERT_TRUE(PumpUntil([&] { return Typed(b).size() >= 2; }));
    EXPECT_EQ(Typed(a), "ab");
    EXPECT_EQ(Typed(b), "cd");
    // A routed key keeps what it said when it was typed.
    std::vector<Got> c;
    for (const Got& g : GotOf(b, WM_CHAR))
        if ((g.mp2 & 0xFF) == 'c')
            c.push_back(g);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(USHORT(c[0].mp1) & (KC_CHAR | KC_SCANCODE | KC_KEYUP | KC_PREVDOWN),
              KC_CHAR | KC_SCANCODE);
    EXPECT_EQ(UCHAR(c[0].mp1 >> 16), 1) << "repeat count";
    EXPECT_EQ(UCHAR(c[0].mp1 >> 24), 0x2E) << "scan code";
    EXPECT_NE(USHORT(c[1].mp1) & KC_KEYUP, 0);
}

// A click among typed keys: what was typed before it stays with the old
// focus, what comes after goes to the window the click activated.
TEST_F(InputTest, KeysKeepTheirOrderWithAClickThatMovesTheFocus) {
    HWND a = MakeIn(0, 0, 100, 100);
    HWND b = MakeIn(150, 0, 100, 100);
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, a));
    LONG h = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    ASSERT_TRUE(Xdo(
        {"key", "x", "mousemove", "200", std::to_string(h - 1 - 50), "click", "1", "key", "y"}));
    ASSERT_TRUE(PumpUntil([&] { return Typed(b) == "y"; }));
    EXPECT_EQ(Typed(a), "x");
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP, FALSE), b);
    EXPECT_EQ(GotOf(b, WM_BUTTON1DOWN).size(), 1u);
}
