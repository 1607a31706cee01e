// Shared pieces of the dialog tests: small control classes that answer the
// dialog manager as a push button, radio button, entry field and static
// would, a template with several of each, and a fixture with a queue.
#pragma once

#include "input.h"

#include <string>
#include <vector>

namespace dlgtest {

using namespace inputtest;

// Ids of the test template's items.
enum : USHORT {
    kDlgId = 100,
    kLabel = 10, // "~Name:" static
    kEntry = 11,
    kRed = 20, // radio group
    kGreen = 21,
    kBlue = 22,
    kOk = 1, // default push button
    kCancel = 2,
    kHidden = 3,   // a hidden tab stop
    kDisabled = 4, // a disabled tab stop
};

// The test template (dialog units) and the creation parameter it is given.
const DLGTEMPLATE& TestTemplate();
// Template ids in this program's resources.
inline constexpr USHORT kResDialog = 7;
inline constexpr USHORT kResMissing = 8;

// What the test controls were asked to do.
struct ControlEvent {
    HWND hwnd;
    ULONG msg;
    ULONG mp1, mp2;
};
std::vector<ControlEvent> ControlEvents(HWND hwnd, ULONG msg);
void ClearControlEvents();
// The default emphasis of a test push button (BM_SETDEFAULT).
bool HasDefault(HWND button);
// Registers the test classes "TButton", "TRadio", "TEntry", "TStatic".
bool RegisterTestControls(HAB hab);

// What a dialog procedure saw, in order.
struct DlgEvent {
    HWND hwnd;
    ULONG msg;
    ULONG mp1, mp2;
    bool visible; // the dialog was visible when it came
};
std::vector<DlgEvent> DlgEvents(ULONG msg);
void ClearDlgEvents();
void NoteDlgEvent(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// A dialog procedure that records and leaves everything to WinDefDlgProc.
MRESULT RecordingDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

class DlgTest : public InputTest {
  protected:
    void SetUp() override {
        InputTest::SetUp();
        ClearControlEvents();
        ClearDlgEvents();
        ASSERT_TRUE(RegisterTestControls(hab));
    }
    HWND Item(HWND dlg, USHORT id) { return WinWindowFromID(dlg, id); }
    USHORT FocusId() {
        HWND f = WinQueryFocus(HWND_DESKTOP, FALSE);
        return f ? WinQueryWindowUShort(f, QWS_ID) : 0;
    }
    bool WaitFocus(HWND dlg, USHORT id) {
        return PumpUntil([&] { return WinQueryFocus(HWND_DESKTOP, FALSE) == Item(dlg, id); });
    }
    bool Key(const std::string& k) { return Xdo({"key", "--clearmodifiers", k}); }
    // A dialog of the test template, shown, active and with its focus.
    HWND Open(PFNWP proc = RecordingDlgProc, PVOID params = nullptr) {
        HWND dlg = WinCreateDlg(HWND_DESKTOP, 0, proc, &TestTemplate(), params);
        if (dlg)
            PumpUntil([&] { return WinQueryActiveWindow(HWND_DESKTOP, FALSE) == dlg; });
        return dlg;
    }
};

} // namespace dlgtest
