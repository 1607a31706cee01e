// Buttons used as a person uses them: real clicks and keys through XTEST.
#include "ctltest.h"

using namespace ctltest;

class ButtonInput : public CtlTest {
  protected:
    void ClearLog() {
        std::lock_guard<std::mutex> g(LogMutex());
        Gots().clear();
    }
    bool Hilited(HWND b) { return WinSendMsg(b, BM_QUERYHILITE, nullptr, nullptr) != nullptr; }
    // The mouse goes down on b, dx pixels right of its middle; pumps until
    // the button shows it.
    bool PressOn(HWND b, int dx = 0) {
        POINTL p = Middle(b);
        return MoveTo(int(p.x) + dx, int(p.y)) && Xdo({"mousedown", "1"}) &&
               PumpUntil([&] { return Hilited(b); });
    }
};

TEST_F(ButtonInput, PointerClickOfAPushButtonCommandsTheOwner) {
    HWND b = MakeButton("~Go", BS_PUSHBUTTON, 42);
    ASSERT_NE(b, 0u);
    ASSERT_TRUE(ClickOn(b));
    ASSERT_TRUE(PumpUntil([&] { return !GotOf(host, WM_COMMAND).empty(); }));
    ASSERT_TRUE(Settle());
    std::vector<Got> cmds = GotOf(host, WM_COMMAND);
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].mp1, 42u);
    EXPECT_EQ(cmds[0].mp2, ULONG(MAKEULONG(CMDSRC_PUSHBUTTON, TRUE)));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), b) << "a click takes the focus";
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP, FALSE), 0u);
    EXPECT_FALSE(Hilited(b));
}

TEST_F(ButtonInput, PressShowsPressedAndReleasingOutsideDoesNotClick) {
    HWND b = MakeButton("Press", BS_AUTOCHECKBOX, 5, 20, 20, 120, 30);
    ASSERT_NE(b, 0u);
    ASSERT_TRUE(PressOn(b));
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP, FALSE), b);
    POINTL p = Middle(b);
    ASSERT_TRUE(MoveTo(int(p.x) + 200, int(p.y) + 150));
    EXPECT_TRUE(PumpUntil([&] { return !Hilited(b); })) << "moving out shows it released";
    ASSERT_TRUE(MoveTo(int(p.x), int(p.y)));
    EXPECT_TRUE(PumpUntil([&] { return Hilited(b); })) << "moving back in shows it pressed";
    ASSERT_TRUE(MoveTo(int(p.x) + 200, int(p.y) + 150));
    ASSERT_TRUE(PumpUntil([&] { return !Hilited(b); }));
    ASSERT_TRUE(Xdo({"mouseup", "1"}));
    ASSERT_TRUE(PumpUntil([&] { return WinQueryCapture(HWND_DESKTOP, FALSE) == 0; }));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(ControlsOf(host, BN_CLICKED).empty());
    EXPECT_EQ(Check(b), 0);
    // Down and up inside is a click (away from the first press: no double
    // click).
    ASSERT_TRUE(PressOn(b, 30));
    ASSERT_TRUE(Xdo({"mouseup", "1"}));
    ASSERT_TRUE(PumpUntil([&] { return !ControlsOf(host, BN_CLICKED).empty(); }));
    EXPECT_EQ(Check(b), 1);
    EXPECT_FALSE(Hilited(b));
}

TEST_F(ButtonInput, SpaceClicksAndEnterGoesOnToTheOwner) {
    HWND b = MakeButton("Keys", BS_PUSHBUTTON, 8);
    ASSERT_NE(b, 0u);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, b));
    ASSERT_TRUE(Xdo({"keydown", "space"}));
    ASSERT_TRUE(PumpUntil([&] { return Hilited(b); })) << "space down shows it pressed";
    EXPECT_TRUE(GotOf(host, WM_COMMAND).empty()) << "the click comes with the release";
    ASSERT_TRUE(Xdo({"keyup", "space"}));
    ASSERT_TRUE(PumpUntil([&] { return !GotOf(host, WM_COMMAND).empty(); }));
    std::vector<Got> cmds = GotOf(host, WM_COMMAND);
    EXPECT_EQ(cmds[0].mp1, 8u);
    EXPECT_EQ(cmds[0].mp2, ULONG(MAKEULONG(CMDSRC_PUSHBUTTON, FALSE)));
    EXPECT_FALSE(Hilited(b));

    ClearLog();
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(PumpUntil([&] {
        for (const Got& g : GotOf(host, WM_CHAR))
            if (SHORT2FROMMP(MPFROMLONG(g.mp2)) == VK_NEWLINE)
                return true;
        return false;
    })) << "Enter is the dialog's: it reaches the owner";
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(GotOf(host, WM_COMMAND).empty());
}

TEST_F(ButtonInput, DisabledButtonsDoNotClick) {
    struct Case {
        const char* name;
        ULONG style;
    } cases[] = {{"push", BS_PUSHBUTTON},
                 {"check", BS_AUTOCHECKBOX},
                 {"radio", BS_AUTORADIOBUTTON},
                 {"user", BS_USERBUTTON}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND b = MakeButton(c.name, c.style | WS_DISABLED, 3);
        ASSERT_NE(b, 0u);
        Watch(b);
        ClearLog();
        ASSERT_TRUE(ClickOn(b));
        WinSetFocus(HWND_DESKTOP, b);
        ASSERT_TRUE(Key("space"));
        WinSendMsg(b, BM_CLICK, nullptr, nullptr);
        // The click and the key reached the button, which refused them.
        ASSERT_TRUE(PumpUntil([&] {
            for (const Got& g : GotOf(b, WM_CHAR))
                if ((g.mp1 & KC_KEYUP) && SHORT2FROMMP(MPFROMLONG(g.mp2)) == VK_SPACE)
                    return true;
            return false;
        }));
        EXPECT_FALSE(GotOf(b, WM_BUTTON1UP).empty());
        ASSERT_TRUE(Settle());
        EXPECT_TRUE(GotOf(host, WM_COMMAND).empty());
        EXPECT_TRUE(ControlsOf(host, BN_CLICKED).empty());
        EXPECT_EQ(Check(b), 0);
        EXPECT_EQ(WinQueryCapture(HWND_DESKTOP, FALSE), 0u);
        WinDestroyWindow(b);
        WinSetFocus(HWND_DESKTOP, host);
    }
}

TEST_F(ButtonInput, NoPointerFocusButtonLeavesTheFocusWhereItWas) {
    HWND keep = MakeButton("Keep", BS_AUTOCHECKBOX, 1, 20, 20);
    HWND nofocus = MakeButton("No focus", BS_PUSHBUTTON | BS_NOPOINTERFOCUS, 2, 20, 80);
    HWND normal = MakeButton("Normal", BS_PUSHBUTTON, 3, 20, 140);
    ASSERT_TRUE(keep && nofocus && normal);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, keep));
    ASSERT_TRUE(ClickOn(nofocus));
    ASSERT_TRUE(PumpUntil([&] { return GotOf(host, WM_COMMAND).size() == 1; }));
    EXPECT_EQ(GotOf(host, WM_COMMAND)[0].mp1, 2u) << "it clicks all the same";
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), keep);
    ASSERT_TRUE(ClickOn(normal));
    ASSERT_TRUE(PumpUntil([&] { return GotOf(host, WM_COMMAND).size() == 2; }));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), normal);
}

TEST_F(ButtonInput, DoubleClickOnACheckBoxTellsTheOwner) {
    HWND b = MakeButton("Twice", BS_AUTOCHECKBOX, 12);
    ASSERT_NE(b, 0u);
    POINTL p = Middle(b);
    ASSERT_TRUE(MoveTo(int(p.x), int(p.y)));
    ASSERT_TRUE(Xdo({"click", "--repeat", "2", "--delay", "40", "1"}));
    ASSERT_TRUE(PumpUntil([&] { return !ControlsOf(host, BN_DBLCLICKED).empty(); }));
    ASSERT_TRUE(Settle());
    std::vector<Got> dbl = ControlsOf(host, BN_DBLCLICKED);
    EXPECT_EQ(dbl[0].mp1, ULONG(MAKEULONG(12, BN_DBLCLICKED)));
    EXPECT_EQ(dbl[0].mp2, ULONG(b));
    EXPECT_EQ(ControlsOf(host, BN_CLICKED).size(), 1u) << "the first click clicks";
    EXPECT_EQ(Check(b), 1);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP, FALSE), 0u);
}

TEST_F(ButtonInput, RadioGroupByMouse) {
    HWND a = MakeButton("~Alpha", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 1, 20, 100);
    HWND b = MakeButton("~Beta", BS_AUTORADIOBUTTON, 2, 20, 60);
    HWND c = MakeButton("~Gamma", BS_AUTORADIOBUTTON, 3, 20, 20);
    ASSERT_TRUE(a && b && c);
    const uint32_t text = SysColour(SYSCLR_WINDOWFRAME);
    // The dot of a checked radio button is in the middle of its circle.
    auto dot = [&](const Shot& s) {
        int box = pm::look::SystemMetrics(pm::look::Font::System()).checkBoxSize;
        return s.At(box / 2, s.Height() / 2);
    };
    for (HWND pick : {b, c, a}) {
        ASSERT_TRUE(ClickOn(pick));
        ASSERT_TRUE(PumpUntil([&] { return Check(pick) == 1; }));
        for (HWND other : {a, b, c})
            if (other != pick) {
                EXPECT_EQ(Check(other), 0);
                EXPECT_TRUE(ShowsUntil(other, [&](const Shot& s) { return dot(s) != text; }));
            }
        EXPECT_TRUE(ShowsUntil(pick, [&](const Shot& s) { return dot(s) == text; }));
    }
    EXPECT_EQ(ControlsOf(host, BN_CLICKED).size(), 3u);
}
