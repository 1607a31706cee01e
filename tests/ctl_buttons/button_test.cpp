// Buttons driven by messages: check states, the auto radio group, the dialog
// codes and mnemonics, the kind read from the style word at run time, user
// buttons painted by their owner and the default emphasis.
#include "ctltest.h"

#include <cstring>

using namespace ctltest;

namespace {

struct Notified {
    ULONG msg;
    ULONG mp1, mp2;
};

// What the owner heard of a click: WM_COMMAND, WM_SYSCOMMAND, WM_HELP or
// WM_CONTROL (other than a user button's BN_PAINT), in order.
std::vector<Notified> ClicksAt(HWND owner) {
    std::vector<Notified> out;
    std::lock_guard<std::mutex> g(LogMutex());
    for (const Got& m : Gots())
        if (m.hwnd == owner &&
            (m.msg == WM_COMMAND || m.msg == WM_SYSCOMMAND || m.msg == WM_HELP ||
             (m.msg == WM_CONTROL && SHORT2FROMMP(MPFROMLONG(m.mp1)) != BN_PAINT)))
            out.push_back({m.msg, m.mp1, m.mp2});
    return out;
}

} // namespace

class Button : public CtlTest {};

TEST_F(Button, ClickOfEveryKindTellsTheOwnerAndChangesTheAutoKinds) {
    struct Case {
        const char* name;
        ULONG style;
        ULONG msg;         // what the owner gets
        bool control;      // WM_CONTROL (id, BN_CLICKED) with the button in mp2
        USHORT checkAfter; // of a button that was unchecked
    } cases[] = {
        {"push", BS_PUSHBUTTON, WM_COMMAND, false, 0},
        {"syscommand", BS_PUSHBUTTON | BS_SYSCOMMAND, WM_SYSCOMMAND, false, 0},
        {"help", BS_PUSHBUTTON | BS_HELP, WM_HELP, false, 0},
        {"checkbox", BS_CHECKBOX, WM_CONTROL, true, 0},
        {"autocheckbox", BS_AUTOCHECKBOX, WM_CONTROL, true, 1},
        {"radio", BS_RADIOBUTTON, WM_CONTROL, true, 0},
        {"autoradio", BS_AUTORADIOBUTTON, WM_CONTROL, true, 1},
        {"3state", BS_3STATE, WM_CONTROL, true, 0},
        {"auto3state", BS_AUTO3STATE, WM_CONTROL, true, 1},
        {"user", BS_USERBUTTON, WM_CONTROL, true, 0},
    };
    USHORT id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND b = MakeButton(c.name, c.style | WS_GROUP, ++id);
        ASSERT_NE(b, 0u);
        {
            std::lock_guard<std::mutex> g(LogMutex());
            Gots().clear();
        }
        WinSendMsg(b, BM_CLICK, nullptr, nullptr);
        ASSERT_TRUE(Settle());
        std::vector<Notified> got = ClicksAt(host);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].msg, c.msg);
        if (c.control) {
            EXPECT_EQ(got[0].mp1, ULONG(MAKEULONG(id, BN_CLICKED)));
            EXPECT_EQ(got[0].mp2, ULONG(b));
        } else {
            EXPECT_EQ(got[0].mp1, ULONG(id));
            EXPECT_EQ(got[0].mp2, ULONG(MAKEULONG(CMDSRC_PUSHBUTTON, FALSE)))
                << "BM_CLICK is no pointer click";
        }
        EXPECT_EQ(Check(b), c.checkAfter);
        WinDestroyWindow(b);
    }
}

TEST_F(Button, SetCheckAnswersThePreviousStateAndAuto3StateCycles) {
    HWND b = MakeButton("Three", BS_AUTO3STATE, 1);
    ASSERT_NE(b, 0u);
    EXPECT_EQ(Check(b), 0);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(b, BM_SETCHECK, MPFROMSHORT(2), nullptr)), 0);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(b, BM_SETCHECK, MPFROMSHORT(1), nullptr)), 2);
    WinSendMsg(b, BM_SETCHECK, MPFROMSHORT(0), nullptr);
    std::vector<USHORT> seen;
    for (int i = 0; i < 4; ++i) {
        WinSendMsg(b, BM_CLICK, nullptr, nullptr);
        seen.push_back(Check(b));
    }
    EXPECT_EQ(seen, (std::vector<USHORT>{1, 2, 0, 1}));
    // A two-state box has no third state: any nonzero check is checked.
    HWND c = MakeButton("Two", BS_AUTOCHECKBOX, 2, 20, 60);
    WinSendMsg(c, BM_SETCHECK, MPFROMSHORT(2), nullptr);
    EXPECT_EQ(Check(c), 1);
    WinSendMsg(c, BM_CLICK, nullptr, nullptr);
    EXPECT_EQ(Check(c), 0);
}

TEST_F(Button, AutoRadioButtonsCheckOneOfTheirGroup) {
    // Group 1: a, b, c auto radio buttons, d a plain radio button, p a push
    // button; group 2: e, f.
    HWND a = MakeButton("a", BS_AUTORADIOBUTTON | WS_GROUP, 1, 20, 300);
    HWND b = MakeButton("b", BS_AUTORADIOBUTTON, 2, 20, 260);
    HWND c = MakeButton("c", BS_AUTORADIOBUTTON, 3, 20, 220);
    HWND d = MakeButton("d", BS_RADIOBUTTON, 4, 20, 180);
    HWND p = MakeButton("p", BS_PUSHBUTTON, 5, 20, 140);
    HWND e = MakeButton("e", BS_AUTORADIOBUTTON | WS_GROUP, 6, 200, 300);
    HWND f = MakeButton("f", BS_AUTORADIOBUTTON, 7, 200, 260);
    ASSERT_TRUE(a && b && c && d && p && e && f);
    EXPECT_EQ(SHORT(SHORT1FROMMR(WinSendMsg(b, BM_QUERYCHECKINDEX, nullptr, nullptr))), -1);
    WinSendMsg(e, BM_SETCHECK, MPFROMSHORT(1), nullptr);
    WinSendMsg(a, BM_SETCHECK, MPFROMSHORT(1), nullptr);

    WinSendMsg(b, BM_CLICK, nullptr, nullptr);
    EXPECT_EQ((std::vector<USHORT>{Check(a), Check(b), Check(c), Check(d)}),
              (std::vector<USHORT>{0, 1, 0, 0}));
    EXPECT_EQ(Check(e), 1) << "another group keeps its choice";
    for (HWND any : {a, b, c, d})
        EXPECT_EQ(SHORT(SHORT1FROMMR(WinSendMsg(any, BM_QUERYCHECKINDEX, nullptr, nullptr))), 1);
    EXPECT_EQ(SHORT(SHORT1FROMMR(WinSendMsg(f, BM_QUERYCHECKINDEX, nullptr, nullptr))), 0);

    // A plain radio button is the owner's business: an auto one leaves it.
    WinSendMsg(d, BM_SETCHECK, MPFROMSHORT(1), nullptr);
    WinSendMsg(c, BM_CLICK, nullptr, nullptr);
    EXPECT_EQ((std::vector<USHORT>{Check(a), Check(b), Check(c), Check(d)}),
              (std::vector<USHORT>{0, 0, 1, 1}));
    EXPECT_EQ(SHORT(SHORT1FROMMR(WinSendMsg(a, BM_QUERYCHECKINDEX, nullptr, nullptr))), 2);
    // Clicking the checked one keeps it checked.
    WinSendMsg(c, BM_CLICK, nullptr, nullptr);
    EXPECT_EQ(Check(c), 1);
    WinSendMsg(f, BM_CLICK, nullptr, nullptr);
    EXPECT_EQ(Check(e), 0);
    EXPECT_EQ(Check(c), 1);
}

TEST_F(Button, DlgCodeOfEveryKind) {
    struct Case {
        ULONG style;
        USHORT code;
    } cases[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_PUSHBUTTON},
        {BS_PUSHBUTTON | BS_DEFAULT, DLGC_BUTTON | DLGC_PUSHBUTTON | DLGC_DEFAULT},
        {BS_PUSHBUTTON | BS_HELP, DLGC_BUTTON | DLGC_PUSHBUTTON},
        {BS_CHECKBOX, DLGC_BUTTON | DLGC_CHECKBOX},
        {BS_AUTOCHECKBOX, DLGC_BUTTON | DLGC_CHECKBOX},
        {BS_3STATE, DLGC_BUTTON | DLGC_CHECKBOX},
        {BS_AUTO3STATE, DLGC_BUTTON | DLGC_CHECKBOX},
        {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_USERBUTTON, DLGC_BUTTON},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        HWND b = MakeButton("x", c.style, 1);
        // The style editor passes a record it has not filled in.
        QMSG unfilled;
        memset(&unfilled, 0xA5, sizeof unfilled);
        EXPECT_EQ(SHORT1FROMMR(WinSendMsg(b, WM_QUERYDLGCODE, &unfilled, nullptr)), c.code);
        WinDestroyWindow(b);
    }
    HWND s = Ctl(WC_STATIC, "t", SS_TEXT, 0, 0, 50, 20, 1);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(s, WM_QUERYDLGCODE, nullptr, nullptr)), DLGC_STATIC);
}

TEST_F(Button, SetDefaultChangesTheStyleAndTheBorder) {
    HWND b = MakeButton("~Ok", BS_PUSHBUTTON, 1, 20, 20, 100, 30);
    ASSERT_NE(b, 0u);
    const uint32_t frame = SysColour(SYSCLR_WINDOWFRAME);
    // The second ring of a default button is frame coloured too.
    auto ring2 = [&](const Shot& s) { return s.At(1, s.Height() / 2); };
    ASSERT_TRUE(
        ShowsUntil(b, [&](const Shot& s) { return ring2(s) != frame && s.At(0, 5) == frame; }));
    EXPECT_TRUE(WinSendMsg(b, BM_SETDEFAULT, MPFROMSHORT(TRUE), nullptr));
    EXPECT_TRUE(WinQueryWindowULong(b, QWL_STYLE) & BS_DEFAULT);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(b, WM_QUERYDLGCODE, nullptr, nullptr)) & DLGC_DEFAULT,
              DLGC_DEFAULT);
    EXPECT_TRUE(ShowsUntil(b, [&](const Shot& s) { return ring2(s) == frame; }));
    WinSendMsg(b, BM_SETDEFAULT, MPFROMSHORT(FALSE), nullptr);
    EXPECT_FALSE(WinQueryWindowULong(b, QWL_STYLE) & BS_DEFAULT);
    EXPECT_TRUE(ShowsUntil(b, [&](const Shot& s) { return ring2(s) != frame; }));
}

TEST_F(Button, MatchMnemonicOfButtonsAndStatics) {
    struct Case {
        PCSZ cls;
        ULONG style;
        const char* text;
        char ch;
        bool match;
    } cases[] = {
        {WC_BUTTON, BS_PUSHBUTTON, "~Ok", 'o', true},
        {WC_BUTTON, BS_PUSHBUTTON, "~Ok", 'O', true},
        {WC_BUTTON, BS_PUSHBUTTON, "~Ok", 'k', false},
        {WC_BUTTON, BS_AUTOCHECKBOX, "Re~peat", 'P', true},
        {WC_BUTTON, BS_RADIOBUTTON, "Re~peat", 'r', false},
        {WC_BUTTON, BS_PUSHBUTTON, "No mark", 'n', false},
        {WC_BUTTON, BS_PUSHBUTTON, "~~Tilde", 't', false},
        {WC_BUTTON, BS_PUSHBUTTON, "E~xit", 'x', true},
        {WC_STATIC, SS_TEXT | DT_MNEMONIC, "~Name:", 'n', true},
        {WC_STATIC, SS_TEXT, "~Name:", 'n', false},
        {WC_STATIC, SS_GROUPBOX, "~Group", 'g', true},
        {WC_STATIC, SS_FGNDRECT, "~Rect", 'r', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.ch);
        HWND w = Ctl(c.cls, c.text, c.style, 10, 10, 100, 30, 1);
        ASSERT_NE(w, 0u);
        EXPECT_EQ(SHORT1FROMMR(WinSendMsg(w, WM_MATCHMNEMONIC, MPFROMSHORT(USHORT(c.ch)), nullptr)),
                  c.match ? TRUE : FALSE);
        WinDestroyWindow(w);
    }
}

TEST_F(Button, StyleChangedByAnotherProgramMakesItAnotherKind) {
    HWND b = MakeButton("Kind", BS_AUTOCHECKBOX | WS_GROUP, 7, 20, 20, 160, 30);
    ASSERT_NE(b, 0u);
    const uint32_t window = SysColour(SYSCLR_WINDOW), face = SysColour(SYSCLR_BUTTONMIDDLE);
    ASSERT_NE(window, face);
    // Near the right end: behind a check box's text, inside a push button.
    auto right = [](const Shot& s) { return s.At(s.Width() - 6, s.Height() / 2); };
    ASSERT_TRUE(ShowsUntil(b, [&](const Shot& s) { return right(s) == window; }));
    auto restyle = [&](ULONG style) {
        Process p;
        EXPECT_TRUE(p.Start({TestBinPath("ctl_buttons_styler"), Hex(b), Hex(style)}));
        EXPECT_EQ(p.Wait(20s), 0);
        return PumpUntil([&] { return WinQueryWindowULong(b, QWL_STYLE) == style; });
    };
    ULONG general = WinQueryWindowULong(b, QWL_STYLE) & ~BS_PRIMARYSTYLES;

    ASSERT_TRUE(restyle(general | BS_AUTORADIOBUTTON));
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(b, WM_QUERYDLGCODE, nullptr, nullptr)),
              DLGC_BUTTON | DLGC_RADIOBUTTON);
    WinSendMsg(b, BM_CLICK, nullptr, nullptr);
    WinSendMsg(b, BM_CLICK, nullptr, nullptr);
    EXPECT_EQ(Check(b), 1) << "a radio button stays checked, a check box would toggle";

    ASSERT_TRUE(restyle(general | BS_PUSHBUTTON));
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(b, WM_QUERYDLGCODE, nullptr, nullptr)),
              DLGC_BUTTON | DLGC_PUSHBUTTON);
    EXPECT_TRUE(ShowsUntil(b, [&](const Shot& s) { return right(s) == face; }))
        << "painted as a push button after the invalidation";
    {
        std::lock_guard<std::mutex> g(LogMutex());
        Gots().clear();
    }
    WinSendMsg(b, BM_CLICK, nullptr, nullptr);
    ASSERT_TRUE(Settle());
    std::vector<Notified> got = ClicksAt(host);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].msg, ULONG(WM_COMMAND));
    EXPECT_EQ(got[0].mp1, 7u);
}

namespace {

struct PaintCall {
    HWND hwnd;
    bool hps;
    USHORT fsState, fsStateOld;
};
std::vector<PaintCall>& PaintCalls() {
    static std::vector<PaintCall> v;
    return v;
}

// The owner of a user button: paints it red, or green while pressed.
MRESULT PainterProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CONTROL && SHORT2FROMMP(mp1) == BN_PAINT) {
        auto* ub = static_cast<USERBUTTON*>(PVOIDFROMMP(mp2));
        PaintCalls().push_back({ub->hwnd, ub->hps != 0, ub->fsState, ub->fsStateOld});
        RECTL r{};
        WinQueryWindowRect(ub->hwnd, &r);
        WinFillRect(ub->hps, &r, (ub->fsState & BDS_HILITED) ? CLR_GREEN : CLR_RED);
        return MRFROMSHORT(TRUE);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

} // namespace

TEST_F(Button, UserButtonIsPaintedByItsOwner) {
    PaintCalls().clear();
    ASSERT_TRUE(WinRegisterClass(hab, "Painter", PainterProc, 0, 8));
    HWND owner = WinCreateWindow(HWND_DESKTOP, "Painter", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1,
                                 nullptr, nullptr);
    HWND b = WinCreateWindow(host, WC_BUTTON, "User", WS_VISIBLE | BS_USERBUTTON, 30, 30, 80, 40,
                             owner, HWND_TOP, 9, nullptr, nullptr);
    ASSERT_TRUE(owner && b);
    EXPECT_TRUE(ShowsUntil(b, [](const Shot& s) { return s.At(40, 20) == 0xFF0000; }));
    ASSERT_FALSE(PaintCalls().empty());
    EXPECT_EQ(PaintCalls().back().hwnd, b);
    EXPECT_TRUE(PaintCalls().back().hps);
    EXPECT_EQ(PaintCalls().back().fsState, 0);

    WinSendMsg(b, BM_SETHILITE, MPFROMSHORT(TRUE), nullptr);
    EXPECT_TRUE(ShowsUntil(b, [](const Shot& s) { return s.At(40, 20) == 0x00FF00; }));
    EXPECT_EQ(PaintCalls().back().fsState, BDS_HILITED);
    EXPECT_EQ(PaintCalls().back().fsStateOld, 0);
    EXPECT_TRUE(WinSendMsg(b, BM_QUERYHILITE, nullptr, nullptr));

    WinEnableWindow(b, FALSE);
    ASSERT_TRUE(PumpUntil([&] { return PaintCalls().back().fsState & BDS_DISABLED; }));
    EXPECT_EQ(PaintCalls().back().fsStateOld, BDS_HILITED);
}

TEST_F(Button, FocusShowsItsEmphasisAndLosingItTakesItAway) {
    const uint32_t text = SysColour(SYSCLR_WINDOWTEXT);
    for (ULONG style : {BS_PUSHBUTTON, BS_AUTOCHECKBOX}) {
        SCOPED_TRACE(style);
        HWND b = MakeButton("Ok", style, 1, 20, 20, 120, 30);
        ASSERT_NE(b, 0u);
        int plain = -1;
        ASSERT_TRUE(ShowsUntil(b, [&](const Shot& s) { return (plain = s.Count(text)) > 0; }));
        ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, b));
        EXPECT_TRUE(ShowsUntil(b, [&](const Shot& s) { return s.Count(text) > plain + 10; }))
            << "the dotted frame around the text";
        ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, host));
        EXPECT_TRUE(ShowsUntil(b, [&](const Shot& s) { return s.Count(text) == plain; }));
        WinDestroyWindow(b);
    }
}
