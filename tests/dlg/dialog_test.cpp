// Dialogs from templates: layout in dialog units, WM_INITDLG and the first
// focus, modal dialogs and their owners, the item numbers.
#include "dlgtest.h"

#include <thread>

using namespace dlgtest;

namespace {

using Dialog = DlgTest;

POINTL Px(LONG x, LONG y) {
    POINTL p{x, y};
    WinMapDlgPoints(HWND_DESKTOP, &p, 1, TRUE);
    return p;
}

// The controls of a dialog in z-order, top first, without frame controls.
std::vector<USHORT> ZOrderIds(HWND dlg) {
    std::vector<USHORT> ids;
    HENUM e = WinBeginEnumWindows(dlg);
    while (HWND h = WinGetNextWindow(e)) {
        WinLockWindow(h, FALSE);
        USHORT id = WinQueryWindowUShort(h, QWS_ID);
        if (id < FID_SYSMENU || id > FID_CLIENT)
            ids.push_back(id);
    }
    WinEndEnumWindows(e);
    return ids;
}

} // namespace

TEST_F(Dialog, ControlsStandAtTheirDialogUnitPlacesInTemplateOrder) {
    HWND dlg = Open();
    ASSERT_TRUE(dlg);
    const DLGTEMPLATE& t = TestTemplate();
    // Dialog units are the system font's: a quarter character across, an
    // eighth of a line up.
    POINTL unit = Px(4, 8);
    EXPECT_GT(unit.x, 3);
    EXPECT_GT(unit.y, 7);
    std::vector<USHORT> expectedOrder;
    for (USHORT i = 0; i < t.cItems; ++i) {
        const DLGTITEM& it = t.adlgti[i];
        HWND h = i == 0 ? dlg : Item(dlg, it.id);
        ASSERT_TRUE(h) << "item " << it.id;
        SWP swp{};
        ASSERT_TRUE(WinQueryWindowPos(h, &swp));
        POINTL at = Px(it.x, it.y), size = Px(it.cx, it.cy);
        EXPECT_EQ(swp.x, at.x) << "item " << it.id;
        EXPECT_EQ(swp.y, at.y) << "item " << it.id;
        EXPECT_EQ(swp.cx, size.x) << "item " << it.id;
        EXPECT_EQ(swp.cy, size.y) << "item " << it.id;
        if (i > 0) {
            expectedOrder.push_back(it.id);
            EXPECT_EQ(WinQueryWindow(h, QW_OWNER, FALSE), dlg);
        }
    }
    EXPECT_EQ(ZOrderIds(dlg), expectedOrder);
    // The frame carries its template's frame controls and words.
    EXPECT_TRUE(WinWindowFromID(dlg, FID_TITLEBAR));
    EXPECT_TRUE(WinWindowFromID(dlg, FID_SYSMENU));
    EXPECT_EQ(WinQueryWindowUShort(dlg, QWS_ID), kDlgId);
    char title[64];
    WinQueryWindowText(dlg, sizeof title, title);
    EXPECT_STREQ(title, "Test Dialog");
    // And back from pixels to dialog units.
    POINTL back[2] = {Px(200, 120), Px(55, 88)};
    ASSERT_TRUE(WinMapDlgPoints(dlg, back, 2, FALSE));
    EXPECT_EQ(back[0].x, 200);
    EXPECT_EQ(back[0].y, 120);
    EXPECT_EQ(back[1].x, 55);
    EXPECT_EQ(back[1].y, 88);
}

TEST_F(Dialog, InitDlgComesHiddenWithTheCreateParamsAndTheFocusGoesToTheFirstTabStop) {
    int params = 42;
    HWND dlg = Open(RecordingDlgProc, &params);
    ASSERT_TRUE(dlg);
    std::vector<DlgEvent> init = DlgEvents(WM_INITDLG);
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].hwnd, dlg);
    EXPECT_EQ(init[0].mp2, ULONG(uintptr_t(&params)));
    EXPECT_EQ(HWND(init[0].mp1), Item(dlg, kEntry)) << "mp1 is the first tab stop";
    EXPECT_FALSE(init[0].visible) << "WM_INITDLG comes before the dialog is shown";
    EXPECT_TRUE(WinIsWindowVisible(dlg));
    EXPECT_TRUE(WaitFocus(dlg, kEntry));
    // An entry field that gets the focus this way has all of its text selected.
    std::vector<ControlEvent> sel = ControlEvents(Item(dlg, kEntry), EM_SETSEL);
    ASSERT_FALSE(sel.empty());
    EXPECT_EQ(sel.back().mp1, ULONG(MAKEULONG(0, 40)));
    // Keys typed now reach the focus control through the X focus.
    ASSERT_TRUE(Key("x"));
    EXPECT_TRUE(PumpUntil([&] {
        char t[16] = "";
        WinQueryWindowText(Item(dlg, kEntry), sizeof t, t);
        return std::string(t) == "x";
    }));
}

namespace {

MRESULT FocusCancelProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    NoteDlgEvent(hwnd, msg, mp1, mp2);
    if (msg == WM_INITDLG) {
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, kCancel));
        return MRFROMSHORT(TRUE);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

} // namespace

TEST_F(Dialog, InitDlgThatSetsTheFocusKeepsIt) {
    HWND dlg = Open(FocusCancelProc);
    ASSERT_TRUE(dlg);
    EXPECT_TRUE(WaitFocus(dlg, kCancel));
    EXPECT_TRUE(ControlEvents(Item(dlg, kEntry), EM_SETSEL).empty());
    // The focus given while the dialog was hidden took the keyboard with it:
    // Enter presses the focused push button.
    ASSERT_TRUE(Key("Return"));
    EXPECT_TRUE(PumpUntil([&] { return !DlgEvents(WM_COMMAND).empty(); }));
    EXPECT_EQ(SHORT1FROMMP(MPARAM(uintptr_t(DlgEvents(WM_COMMAND).at(0).mp1))), kCancel);
}

namespace {

HWND seenOwner = 0;
bool ownerWasDisabled = false;
constexpr ULONG kDismissLater = WM_USER + 5;
constexpr ULONG kQuitLater = WM_USER + 6;

MRESULT DismissingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_INITDLG:
        WinPostMsg(hwnd, PVOIDFROMMP(mp2) ? kQuitLater : kDismissLater, 0, 0);
        return MRFROMSHORT(FALSE);
    case kDismissLater:
        ownerWasDisabled = !WinIsWindowEnabled(seenOwner);
        WinDismissDlg(hwnd, 1234);
        return nullptr;
    case kQuitLater: WinPostMsg(0, WM_QUIT, MPFROMSHORT(7), 0); return nullptr;
    default: return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace

TEST_F(Dialog, DlgBoxReturnsTheDismissValueAndGivesTheOwnerBack) {
    ULONG fcf = FCF_TITLEBAR | FCF_SIZEBORDER;
    HWND client = 0;
    HWND owner =
        WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &fcf, "In", "owner", 0, 0, 0, &client);
    ASSERT_TRUE(owner);
    ASSERT_TRUE(WinSetWindowPos(owner, HWND_TOP, 300, 300, 200, 150,
                                SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE));
    seenOwner = owner;
    ownerWasDisabled = false;
    // The owner is the client: its frame is what gets disabled.
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, client, DismissingProc, 0, kResDialog, nullptr), 1234);
    EXPECT_TRUE(ownerWasDisabled);
    EXPECT_TRUE(WinIsWindowEnabled(owner));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP, FALSE), owner);
    // No template: DID_ERROR, and the owner is untouched.
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, owner, DismissingProc, 0, kResMissing, nullptr), DID_ERROR);
    EXPECT_TRUE(WinIsWindowEnabled(owner));
}

TEST_F(Dialog, QuitInsideAModalDialogEndsItAndIsPostedAgain) {
    ULONG fcf = FCF_TITLEBAR;
    HWND owner =
        WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &fcf, nullptr, "owner", 0, 0, 0, nullptr);
    ASSERT_TRUE(owner);
    int quit = 1;
    WinDlgBox(HWND_DESKTOP, owner, DismissingProc, 0, kResDialog, &quit);
    EXPECT_TRUE(WinIsWindowEnabled(owner));
    QMSG q{};
    ASSERT_TRUE(WinPeekMsg(hab, &q, 0, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(SHORT1FROMMP(q.mp1), 7);
}

TEST_F(Dialog, ModelessDialogDismissedIsOnlyHidden) {
    HWND dlg = WinLoadDlg(HWND_DESKTOP, 0, RecordingDlgProc, 0, kResDialog, nullptr);
    ASSERT_TRUE(dlg);
    EXPECT_TRUE(WinIsWindowVisible(dlg));
    ASSERT_TRUE(WinDismissDlg(dlg, 55));
    EXPECT_FALSE(WinIsWindowVisible(dlg));
    EXPECT_TRUE(WinIsWindow(hab, dlg));
    EXPECT_EQ(WinQueryWindowUShort(dlg, QWS_RESULT), 55);
    EXPECT_TRUE(WinQueryWindowUShort(dlg, QWS_FLAGS) & 0x0010) << "the dismissed flag";
    // WM_CLOSE becomes DID_CANCEL, and an unhandled command dismisses.
    WinPostMsg(dlg, WM_CLOSE, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return WinQueryWindowUShort(dlg, QWS_RESULT) == DID_CANCEL; }));
    ASSERT_EQ(DlgEvents(WM_COMMAND).size(), 1u);
    EXPECT_EQ(DlgEvents(WM_COMMAND)[0].mp1, ULONG(DID_CANCEL));
    WinDestroyWindow(dlg);
}

TEST_F(Dialog, ItemTextsAndNumbers) {
    HWND dlg = Open();
    ASSERT_TRUE(dlg);
    struct Case {
        const char* text;
        BOOL isSigned;
        BOOL ok;
        SHORT value;
    } cases[] = {
        {"0", TRUE, TRUE, 0},       {"123", FALSE, TRUE, 123},
        {"-12", TRUE, TRUE, -12},   {"-12", FALSE, FALSE, 0},
        {"  +7 ", TRUE, TRUE, 7},   {"32767", TRUE, TRUE, 32767},
        {"32768", TRUE, FALSE, 0},  {"-32768", TRUE, TRUE, -32768},
        {"-32769", TRUE, FALSE, 0}, {"65535", FALSE, TRUE, SHORT(-1)},
        {"65536", FALSE, FALSE, 0}, {"99999999999", FALSE, FALSE, 0},
        {"", TRUE, FALSE, 0},       {"-", TRUE, FALSE, 0},
        {"12a", TRUE, FALSE, 0},    {"1 2", TRUE, FALSE, 0},
        {"0x10", FALSE, FALSE, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WinSetDlgItemText(dlg, kEntry, c.text));
        SHORT v = 99;
        EXPECT_EQ(WinQueryDlgItemShort(dlg, kEntry, &v, c.isSigned), c.ok)
            << "\"" << c.text << "\" signed " << c.isSigned;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    SHORT v = 0;
    EXPECT_FALSE(WinQueryDlgItemShort(dlg, 999, &v, TRUE)) << "no such item";
    // Numbers written and read back, signed and not.
    ASSERT_TRUE(WinSetDlgItemShort(dlg, kEntry, USHORT(-5), TRUE));
    char text[32];
    EXPECT_EQ(WinQueryDlgItemText(dlg, kEntry, sizeof text, text), 2);
    EXPECT_STREQ(text, "-5");
    ASSERT_TRUE(WinSetDlgItemShort(dlg, kEntry, USHORT(-5), FALSE));
    WinQueryDlgItemText(dlg, kEntry, sizeof text, text);
    EXPECT_STREQ(text, "65531");
    EXPECT_EQ(WinQueryDlgItemText(dlg, kEntry, 3, text), 2) << "truncated to the buffer";
    EXPECT_STREQ(text, "65");
    EXPECT_EQ(SHORT1FROMMR(WinSendDlgItemMsg(dlg, kEntry, EM_QUERYTEXTLIMIT, 0, 0)), 40);
}

namespace {

enum : USHORT { kRealLabel = 30, kRealList = 31, kRealOne = 32, kRealTwo = 33 };

const DLGTITEM kRealItems[] = {
    {WC_FRAME, "Real Controls", WS_VISIBLE | FS_DLGBORDER, 40, 40, 180, 110, 200, FCF_TITLEBAR,
     nullptr},
    {WC_STATIC, "~Items:", WS_VISIBLE | SS_TEXT | DT_MNEMONIC, 8, 94, 40, 8, kRealLabel, 0,
     nullptr},
    {WC_LISTBOX, nullptr, WS_VISIBLE | WS_TABSTOP, 8, 50, 80, 42, kRealList, 0, nullptr},
    {WC_BUTTON, "~One", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 100, 70, 60, 10,
     kRealOne, 0, nullptr},
    {WC_BUTTON, "~Two", WS_VISIBLE | BS_AUTORADIOBUTTON, 100, 58, 60, 10, kRealTwo, 0, nullptr},
    {WC_BUTTON, "~OK", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON | BS_DEFAULT, 8, 8, 40,
     14, kOk, 0, nullptr},
    {WC_BUTTON, "~Cancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 56, 8, 40, 14, kCancel, 0,
     nullptr},
};
const DLGTEMPLATE kRealTemplate{USHORT(sizeof kRealItems / sizeof kRealItems[0]), kRealItems};

bool twoCheckedAtCommand = false;

MRESULT RealProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_COMMAND)
        twoCheckedAtCommand = SHORT1FROMMR(WinSendDlgItemMsg(hwnd, kRealTwo, BM_QUERYCHECK, 0, 0));
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

bool IsDefault(HWND dlg, USHORT id) {
    return WinQueryWindowULong(WinWindowFromID(dlg, id), QWL_STYLE) & BS_DEFAULT;
}

} // namespace

TEST_F(Dialog, ThePreregisteredControlsAnswerTheDialogManager) {
    HWND dlg = WinCreateDlg(HWND_DESKTOP, 0, RealProc, &kRealTemplate, nullptr);
    ASSERT_TRUE(dlg);
    twoCheckedAtCommand = false;
    std::vector<std::string> failures;
    std::thread keys([&] {
        auto focusIs = [&](USHORT id) {
            return WaitFor([&] {
                HWND f = WinQueryFocus(HWND_DESKTOP, FALSE);
                return f && WinQueryWindowUShort(f, QWS_ID) == id && XInputFocus() == f;
            });
        };
        struct Step {
            const char* key;
            USHORT focus;
            USHORT defaultButton;
        } steps[] = {
            {nullptr, kRealList, kOk}, {"Tab", kRealOne, kOk},
            {"Down", kRealTwo, kOk},   {"Tab", kOk, kOk},
            {"Tab", kCancel, kCancel}, {"shift+Tab", kOk, kOk},
            {"alt+i", kRealList, kOk}, {"shift+Tab", kCancel, kCancel},
            {"shift+Tab", kOk, kOk},   {"shift+Tab", kRealTwo, kOk},
        };
        for (const Step& s : steps) {
            if (s.key)
                Xdo({"key", "--clearmodifiers", s.key});
            if (!focusIs(s.focus) || !IsDefault(dlg, s.defaultButton) ||
                IsDefault(dlg, s.defaultButton == kOk ? kCancel : kOk))
                failures.push_back(std::string(s.key ? s.key : "start") + " to " +
                                   std::to_string(s.focus));
        }
        Xdo({"key", "Return"});
    });
    USHORT r = WinProcessDlg(dlg);
    keys.join();
    EXPECT_EQ(r, kOk) << "Enter on a radio button presses the default button";
    std::string all;
    for (const std::string& f : failures)
        all += f + "; ";
    EXPECT_TRUE(failures.empty()) << all;
    EXPECT_TRUE(twoCheckedAtCommand) << "the arrow chose the automatic radio button";
    WinDestroyWindow(dlg);
}
