// A dialog made of every preregistered control kind: where its template puts
// them, how the keys walk them, and what it looks like.
#include "dlgtest.h"

#include <thread>

using namespace dlgtest;

namespace {

enum : USHORT {
    kAllDlg = 300,
    kNameLabel = 10,
    kName = 11,
    kBox = 12,
    kSorted = 13,
    kTop = 14,
    kAll = 15,
    kList = 16,
    kCombo = 17,
    kNotes = 18,
    kScroll = 19,
    kIcon = 20,
    kFrameRect = 21,
};

const DLGTITEM kAllItems[] = {
    {WC_FRAME, "Every Control", WS_VISIBLE | WS_SAVEBITS | FS_DLGBORDER, 40, 40, 262, 176, kAllDlg,
     FCF_TITLEBAR | FCF_SYSMENU, nullptr},
    {WC_STATIC, "~Name:", WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER | DT_MNEMONIC, 8, 146, 30, 8,
     kNameLabel, 0, nullptr},
    {WC_ENTRYFIELD, "Parlanizer", WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_MARGIN | ES_AUTOSCROLL,
     42, 146, 84, 8, kName, 0, nullptr},
    {WC_STATIC, "Show", WS_VISIBLE | SS_GROUPBOX, 6, 88, 122, 52, kBox, 0, nullptr},
    {WC_BUTTON, "~Sorted", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, 12, 118, 100, 10,
     kSorted, 0, nullptr},
    {WC_BUTTON, "~Top level", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 12, 105, 100,
     10, kTop, 0, nullptr},
    {WC_BUTTON, "~Every window", WS_VISIBLE | BS_AUTORADIOBUTTON, 12, 93, 100, 10, kAll, 0,
     nullptr},
    {WC_LISTBOX, nullptr, WS_VISIBLE | WS_TABSTOP | WS_GROUP, 134, 88, 120, 60, kList, 0, nullptr},
    {WC_COMBOBOX, "Red", WS_VISIBLE | WS_TABSTOP | WS_GROUP | CBS_DROPDOWN, 8, 34, 118, 48, kCombo,
     0, nullptr},
    {WC_MLE, "Notes on\nthree\nlines",
     WS_VISIBLE | WS_TABSTOP | WS_GROUP | MLS_BORDER | MLS_VSCROLL, 134, 34, 120, 48, kNotes, 0,
     nullptr},
    {WC_SCROLLBAR, nullptr, WS_VISIBLE | SBS_HORZ, 8, 22, 118, 8, kScroll, 0, nullptr},
    {WC_STATIC, "#14", WS_VISIBLE | SS_SYSICON, 134, 14, 20, 16, kIcon, 0, nullptr},
    {WC_STATIC, nullptr, WS_VISIBLE | SS_FGNDFRAME, 160, 18, 94, 10, kFrameRect, 0, nullptr},
    {WC_BUTTON, "OK", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON | BS_DEFAULT, 8, 6, 50, 14,
     DID_OK, 0, nullptr},
    {WC_BUTTON, "Cancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 64, 6, 50, 14, DID_CANCEL, 0,
     nullptr},
};
const DLGTEMPLATE kAllTemplate{USHORT(sizeof kAllItems / sizeof kAllItems[0]), kAllItems};

// The name typed, as the dialog saw it when OK was pressed.
std::string nameAtOk;

MRESULT AllProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_INITDLG:
        for (const char* s : {"Clock", "Logo", "Terminal", "Shell", "Task List"})
            WinSendDlgItemMsg(hwnd, kList, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(s));
        WinSendDlgItemMsg(hwnd, kList, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
        for (const char* s : {"Red", "Green", "Blue"})
            WinSendDlgItemMsg(hwnd, kCombo, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(s));
        WinSendDlgItemMsg(hwnd, kTop, BM_SETCHECK, MPFROMSHORT(1), 0);
        WinSendDlgItemMsg(hwnd, kScroll, SBM_SETSCROLLBAR, MPFROMSHORT(30), MPFROM2SHORT(0, 100));
        return nullptr;
    case WM_COMMAND:
        if (SHORT1FROMMP(mp1) == DID_OK) {
            char text[64] = "";
            WinQueryDlgItemText(hwnd, kName, sizeof text, text);
            nameAtOk = text;
        }
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    default: return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

POINTL Px(LONG x, LONG y) {
    POINTL p{x, y};
    WinMapDlgPoints(HWND_DESKTOP, &p, 1, TRUE);
    return p;
}

USHORT FocusedId() {
    HWND f = WinQueryFocus(HWND_DESKTOP, FALSE);
    // The combo box's focus is in its entry field, a child of its own.
    char cls[8] = "";
    if (f && WinQueryClassName(WinQueryWindow(f, QW_PARENT, FALSE), sizeof cls, cls) &&
        std::string(cls) == "#2")
        f = WinQueryWindow(f, QW_PARENT, FALSE);
    return f ? WinQueryWindowUShort(f, QWS_ID) : 0;
}

} // namespace

using AllControls = DlgTest;

TEST_F(AllControls, EveryKindStandsAtItsDialogUnitPlace) {
    HWND dlg = WinCreateDlg(HWND_DESKTOP, 0, AllProc, &kAllTemplate, nullptr);
    ASSERT_TRUE(dlg);
    const char* classes[] = {"#1", "#5",  "#6", "#5", "#3", "#3", "#3", "#7",
                             "#2", "#10", "#8", "#5", "#5", "#3", "#3"};
    for (USHORT i = 0; i < kAllTemplate.cItems; ++i) {
        const DLGTITEM& it = kAllTemplate.adlgti[i];
        HWND h = i == 0 ? dlg : Item(dlg, it.id);
        ASSERT_TRUE(h) << "item " << it.id;
        char cls[16] = "";
        WinQueryClassName(h, sizeof cls, cls);
        EXPECT_STREQ(cls, classes[i]) << "item " << it.id;
        SWP swp{};
        ASSERT_TRUE(WinQueryWindowPos(h, &swp));
        POINTL at = Px(it.x, it.y), size = Px(it.cx, it.cy);
        EXPECT_EQ(swp.x, at.x) << "item " << it.id;
        EXPECT_EQ(swp.cx, size.x) << "item " << it.id;
        if (it.id == kCombo) {
            // A closed drop-down combo box keeps its top and is only as
            // high as its field; its list opens below it.
            EXPECT_EQ(swp.y + swp.cy, at.y + size.y);
            EXPECT_LT(swp.cy, size.y);
            continue;
        }
        EXPECT_EQ(swp.y, at.y) << "item " << it.id;
        EXPECT_EQ(swp.cy, size.y) << "item " << it.id;
    }
    // The texts the template gave.
    char text[64] = "";
    WinQueryDlgItemText(dlg, kName, sizeof text, text);
    EXPECT_STREQ(text, "Parlanizer");
    WinQueryDlgItemText(dlg, kNotes, sizeof text, text);
    EXPECT_STREQ(text, "Notes on\nthree\nlines");
    WinDestroyWindow(dlg);
}

TEST_F(AllControls, KeysWalkTheTabStopsMnemonicsLeadAndEnterPressesOk) {
    HWND dlg = WinCreateDlg(HWND_DESKTOP, 0, AllProc, &kAllTemplate, nullptr);
    ASSERT_TRUE(dlg);
    nameAtOk.clear();
    std::vector<std::string> failures;
    std::string shot = TempDir() + "/dialog.png";
    if (const char* keep = getenv("PM_DIALOG_SCREENSHOT"))
        shot = keep;
    std::thread keys([&] {
        struct Step {
            const char* key;
            USHORT focus;
        } steps[] = {
            {nullptr, kName},      {"Tab", kSorted},
            {"Tab", kTop},         {"Tab", kList},
            {"Tab", kCombo},       {"Tab", kNotes},
            {"shift+Tab", kCombo}, {"shift+Tab", kList},
            {"alt+n", kName},      {"shift+Tab", DID_CANCEL},
            {"shift+Tab", DID_OK}, {"alt+e", kAll},
            {"alt+n", kName},
        };
        for (const Step& s : steps) {
            if (s.key)
                Xdo({"key", "--clearmodifiers", s.key});
            if (!WaitFor([&] { return FocusedId() == s.focus; }))
                failures.push_back(std::string(s.key ? s.key : "start") + " to " +
                                   std::to_string(s.focus) + ", got " +
                                   std::to_string(FocusedId()));
        }
        // Typing replaces the selected name; the picture shows the result.
        Xdo({"type", "--delay", "20", "Desktop"});
        WaitFor([&] {
            char t[32] = "";
            WinQueryDlgItemText(dlg, kName, sizeof t, t);
            return std::string(t) == "Desktop";
        });
        RunCommand(
            {"sh", "-c", "xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng > '" + shot + "'"});
        Xdo({"key", "Return"});
    });
    USHORT r = WinProcessDlg(dlg);
    keys.join();
    EXPECT_EQ(r, DID_OK);
    EXPECT_EQ(nameAtOk, "Desktop");
    std::string all;
    for (const std::string& f : failures)
        all += f + "; ";
    EXPECT_TRUE(failures.empty()) << all;
    EXPECT_EQ(SHORT1FROMMR(WinSendDlgItemMsg(dlg, kAll, BM_QUERYCHECK, 0, 0)), 1);
    EXPECT_EQ(SHORT1FROMMR(WinSendDlgItemMsg(dlg, kTop, BM_QUERYCHECK, 0, 0)), 0);
    EXPECT_EQ(access(shot.c_str(), F_OK), 0);
    WinDestroyWindow(dlg);
}

TEST_F(AllControls, EscapeCancelsFromAnyControl) {
    for (USHORT start : {kName, kList, kNotes}) {
        HWND dlg = WinCreateDlg(HWND_DESKTOP, 0, AllProc, &kAllTemplate, nullptr);
        ASSERT_TRUE(dlg);
        std::thread keys([&] {
            WaitFor([&] { return WinIsWindowVisible(dlg) != 0; });
            WinSetFocus(HWND_DESKTOP, Item(dlg, start));
            WaitFor([&] { return FocusedId() == start; });
            Xdo({"key", "Escape"});
        });
        EXPECT_EQ(WinProcessDlg(dlg), DID_CANCEL) << start;
        keys.join();
        WinDestroyWindow(dlg);
    }
}

TEST_F(AllControls, ControlsInAGroupBoxShowAndTakeClicks) {
    HWND dlg = WinCreateDlg(HWND_DESKTOP, 0, AllProc, &kAllTemplate, nullptr);
    ASSERT_TRUE(dlg);
    ASSERT_TRUE(PumpUntil([&] { return WinIsWindowVisible(dlg) != 0; }));
    HWND sorted = Item(dlg, kSorted);
    SWP swp{};
    ASSERT_TRUE(WinQueryWindowPos(sorted, &swp));
    POINTL mid{swp.x + 8, swp.y + swp.cy / 2};
    WinMapWindowPoints(dlg, HWND_DESKTOP, &mid, 1);
    ASSERT_EQ(SHORT1FROMMR(WinSendMsg(sorted, BM_QUERYCHECK, 0, 0)), 0);
    ASSERT_TRUE(MoveTo(int(mid.x), int(mid.y)));
    ASSERT_TRUE(Xdo({"click", "1"}));
    EXPECT_TRUE(PumpUntil([&] {
        return SHORT1FROMMR(WinSendMsg(sorted, BM_QUERYCHECK, 0, 0)) == 1;
    })) << "the group box above it took the click";
    WinDestroyWindow(dlg);
}
