// Entry fields and a multi-line entry field in a dialog: the dialog
// manager's Tab, a full ES_AUTOTAB field moving on, and a picture of them.
#include "ctltest.h"
#include "screenshot.h"

#include <cstdlib>

using namespace ctltest;

namespace {

enum : USHORT { kDlg = 100, kFirst = 101, kSecond, kEditor, kPassword, kReadOnly, kOff, kRight };

ENTRYFDATA kThree{sizeof(ENTRYFDATA), 3, 0, 0};

const DLGTITEM kItems[] = {
    {WC_FRAME, "Entry Fields", WS_VISIBLE | FS_DLGBORDER, 30, 30, 220, 172, kDlg,
     FCF_TITLEBAR | FCF_SYSMENU, nullptr},
    {WC_STATIC, "Code:", WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER, 8, 140, 50, 10, 0, 0,
     nullptr},
    {WC_ENTRYFIELD, "", WS_VISIBLE | WS_TABSTOP | ES_MARGIN | ES_AUTOTAB, 62, 140, 40, 10, kFirst,
     0, &kThree},
    {WC_STATIC, "Name:", WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER, 8, 124, 50, 10, 0, 0,
     nullptr},
    {WC_ENTRYFIELD, "", WS_VISIBLE | WS_TABSTOP | ES_MARGIN | ES_AUTOSCROLL, 62, 124, 146, 10,
     kSecond, 0, nullptr},
    {WC_STATIC, "Password:", WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER, 8, 108, 50, 10, 0, 0,
     nullptr},
    {WC_ENTRYFIELD, "secret", WS_VISIBLE | WS_TABSTOP | ES_MARGIN | ES_UNREADABLE, 62, 108, 80, 10,
     kPassword, 0, nullptr},
    {WC_STATIC, "Read only:", WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER, 8, 92, 50, 10, 0, 0,
     nullptr},
    {WC_ENTRYFIELD, "C:\\OS2\\PMSHELL.EXE", WS_VISIBLE | ES_MARGIN | ES_READONLY, 62, 92, 146, 10,
     kReadOnly, 0, nullptr},
    {WC_STATIC, "Disabled:", WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER, 8, 76, 50, 10, 0, 0,
     nullptr},
    {WC_ENTRYFIELD, "0x0001:0042", WS_VISIBLE | WS_DISABLED | ES_MARGIN, 62, 76, 60, 10, kOff, 0,
     nullptr},
    {WC_ENTRYFIELD, "right", WS_VISIBLE | WS_TABSTOP | ES_MARGIN | ES_RIGHT, 128, 76, 80, 10,
     kRight, 0, nullptr},
    {WC_MLE, "", WS_VISIBLE | WS_TABSTOP | MLS_BORDER | MLS_VSCROLL | MLS_WORDWRAP, 8, 8, 200, 62,
     kEditor, 0, nullptr},
};
const DLGTEMPLATE kTemplate{USHORT(std::size(kItems)), kItems};

class EntryDialog : public CtlTest {
  protected:
    void SetUp() override {
        CtlTest::SetUp();
        dlg = WinCreateDlg(HWND_DESKTOP, 0, WinDefDlgProc, &kTemplate, nullptr);
        ASSERT_TRUE(dlg);
        ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, dlg));
    }
    HWND Item(USHORT id) { return WinWindowFromID(dlg, id); }
    bool FocusIs(USHORT id) {
        return PumpUntil([&] { return WinQueryFocus(HWND_DESKTOP, FALSE) == Item(id); });
    }
    HWND dlg = 0;
};

TEST_F(EntryDialog, AFullAutoTabFieldMovesOnAndTabSelectsTheNextField) {
    ASSERT_TRUE(Focus(Item(kFirst)));
    // Typed in one go: the keys after the third go where the full field
    // moved the focus, not to the field they were typed at.
    ASSERT_TRUE(Type("abcde"));
    EXPECT_TRUE(WaitText(Item(kSecond), "de")) << Text(Item(kSecond));
    EXPECT_EQ(Text(Item(kFirst)), "abc");
    ASSERT_TRUE(FocusIs(kSecond));
    EXPECT_TRUE(BeepLog().empty()) << "nothing overflowed";
    // Tab: the password field, its whole text selected.
    ASSERT_TRUE(Keys({"Tab"}));
    ASSERT_TRUE(FocusIs(kPassword));
    EXPECT_EQ(Sel(Item(kPassword)), std::make_pair(0, 6));
    // Up to the multi-line field, where Tab is a character; Shift+Tab
    // leaves it.
    ASSERT_TRUE(Keys({"Tab"}));
    ASSERT_TRUE(FocusIs(kRight));
    ASSERT_TRUE(Keys({"Tab"}));
    ASSERT_TRUE(FocusIs(kEditor));
    ASSERT_TRUE(Type("a"));
    ASSERT_TRUE(Keys({"Tab"}));
    ASSERT_TRUE(Type("b"));
    EXPECT_TRUE(WaitText(Item(kEditor), "a\tb"));
    ASSERT_TRUE(Keys({"shift+Tab"}));
    EXPECT_TRUE(FocusIs(kRight));
}

// A picture of the dialog; PM_ENTRY_SCREENSHOT names the file to keep.
TEST_F(EntryDialog, APicture) {
    WinSetWindowText(Item(kSecond), "Presentation Manager");
    WinSetWindowText(Item(kFirst), "716");
    WinSetWindowText(Item(kEditor),
                     "A multi-line entry field keeps lines of text.\nWords wrap at the right edge "
                     "when MLS_WORDWRAP is set, and the scroll bar follows the cursor.\n\nThird "
                     "paragraph.");
    ASSERT_TRUE(Focus(Item(kSecond)));
    WinSendMsg(Item(kSecond), EM_SETSEL, MPFROM2SHORT(0, 12), 0);
    SWP s{};
    WinQueryWindowPos(dlg, &s);
    LONG h = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    std::string png = TempDir() + "/ctl-entry.png";
    if (const char* keep = getenv("PM_ENTRY_SCREENSHOT"))
        png = keep;
    std::string xwd = TempDir() + "/screen.xwd";
    long top = h - s.y - s.cy;
    ASSERT_TRUE(PumpUntil([&] {
        // Face, window, text, selection, greyed text, frame lines.
        return ScreenColours(xwd, s.x, top, s.cx, s.cy) >= 6;
    }));
    ASSERT_TRUE(SaveScreenPng(xwd, png, s.x, top, s.cx, s.cy));
    std::string size;
    ASSERT_EQ(RunCommand({"stat", "-c", "%s", png}, &size), 0);
    EXPECT_GT(atol(size.c_str()), 1000);
}

} // namespace
