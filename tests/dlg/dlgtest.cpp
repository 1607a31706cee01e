// The test controls, the test templates and this program's resources.
#include "dlgtest.h"

#include <cctype>
#include <cstring>

namespace dlgtest {

namespace {

std::vector<ControlEvent>& Events() {
    static std::vector<ControlEvent> v;
    return v;
}
std::vector<DlgEvent>& DEvents() {
    static std::vector<DlgEvent> v;
    return v;
}

void Note(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    std::lock_guard<std::mutex> g(LogMutex());
    Events().push_back({hwnd, msg, LONGFROMMP(mp1), LONGFROMMP(mp2)});
}

MRESULT Bool(bool b) {
    return MRFROMSHORT(b ? TRUE : FALSE);
}

bool IsMnemonic(HWND hwnd, MPARAM mp1) {
    char text[128] = "";
    WinQueryWindowText(hwnd, sizeof text, text);
    const char* t = strchr(text, '~');
    return t && t[1] && toupper(t[1]) == toupper(int(SHORT1FROMMP(mp1)));
}

// Common answers: mnemonics; the rest as a window does.
MRESULT Common(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_MATCHMNEMONIC)
        return Bool(IsMnemonic(hwnd, mp1));
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT ButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_CREATE:
        WinSetWindowUShort(hwnd, 0,
                           (static_cast<CREATESTRUCT*>(mp2)->flStyle & BS_DEFAULT) ? 1 : 0);
        return nullptr;
    case WM_QUERYDLGCODE:
        return MRFROMSHORT(DLGC_BUTTON | DLGC_PUSHBUTTON |
                           (WinQueryWindowUShort(hwnd, 0) ? DLGC_DEFAULT : 0));
    case BM_SETDEFAULT:
        Note(hwnd, msg, mp1, mp2);
        WinSetWindowUShort(hwnd, 0, SHORT1FROMMP(mp1) ? 1 : 0);
        return Bool(true);
    case BM_CLICK:
        Note(hwnd, msg, mp1, mp2);
        WinPostMsg(WinQueryWindow(hwnd, QW_OWNER, FALSE), WM_COMMAND,
                   MPFROMSHORT(WinQueryWindowUShort(hwnd, QWS_ID)),
                   MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
        return nullptr;
    default: return Common(hwnd, msg, mp1, mp2);
    }
}

MRESULT RadioProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_QUERYDLGCODE: return MRFROMSHORT(DLGC_BUTTON | DLGC_RADIOBUTTON);
    case BM_CLICK: Note(hwnd, msg, mp1, mp2); return nullptr;
    default: return Common(hwnd, msg, mp1, mp2);
    }
}

MRESULT EntryProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_QUERYDLGCODE: return MRFROMSHORT(DLGC_ENTRYFIELD);
    case EM_QUERYTEXTLIMIT: return MRFROMSHORT(40);
    case EM_SETSEL: Note(hwnd, msg, mp1, mp2); return Bool(true);
    case WM_CHAR: {
        // Plain characters are typed into the field; the rest goes on.
        USHORT fs = CHARMSG_FS(mp1);
        if ((fs & KC_CHAR) && !(fs & (KC_KEYUP | KC_ALT | KC_CTRL)) && CHARMSG_CHR(mp2) >= ' ' &&
            !(fs & KC_VIRTUALKEY)) {
            char text[128] = "";
            WinQueryWindowText(hwnd, sizeof text - 2, text);
            size_t n = strlen(text);
            text[n] = char(CHARMSG_CHR(mp2));
            text[n + 1] = '\0';
            WinSetWindowText(hwnd, text);
            return Bool(true);
        }
        if (fs & KC_KEYUP)
            return Bool(true);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    default: return Common(hwnd, msg, mp1, mp2);
    }
}

MRESULT StaticProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_QUERYDLGCODE)
        return MRFROMSHORT(DLGC_STATIC);
    return Common(hwnd, msg, mp1, mp2);
}

const DLGTITEM kItems[] = {
    {WC_FRAME, "Test Dialog", WS_VISIBLE | WS_SAVEBITS | FS_DLGBORDER, 20, 30, 200, 120, kDlgId,
     FCF_TITLEBAR | FCF_SYSMENU, nullptr},
    {"TStatic", "~Name:", WS_VISIBLE, 10, 90, 40, 8, kLabel, 0, nullptr},
    {"TEntry", "", WS_VISIBLE | WS_TABSTOP, 55, 88, 80, 12, kEntry, 0, nullptr},
    {"TRadio", "~Red", WS_VISIBLE | WS_TABSTOP | WS_GROUP, 10, 60, 50, 10, kRed, 0, nullptr},
    {"TRadio", "~Green", WS_VISIBLE, 10, 48, 50, 10, kGreen, 0, nullptr},
    {"TRadio", "B~lue", WS_VISIBLE, 10, 36, 50, 10, kBlue, 0, nullptr},
    {"TButton", "~OK", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFAULT, 10, 8, 40, 14, kOk, 0,
     nullptr},
    {"TButton", "~Cancel", WS_VISIBLE | WS_TABSTOP, 60, 8, 40, 14, kCancel, 0, nullptr},
    {"TButton", "~Apply", WS_TABSTOP, 110, 8, 40, 14, kHidden, 0, nullptr},
    {"TButton", "~Help", WS_VISIBLE | WS_TABSTOP | WS_DISABLED, 150, 8, 40, 14, kDisabled, 0,
     nullptr},
};
const DLGTEMPLATE kTemplate{USHORT(sizeof kItems / sizeof kItems[0]), kItems};

// The resource dialog: a title bar, one default button.
const DLGTITEM kResItems[] = {
    {WC_FRAME, "Resource Dialog", WS_VISIBLE | FS_DLGBORDER, 30, 20, 120, 60, kResDialog,
     FCF_TITLEBAR, nullptr},
    {"TButton", "~OK", WS_VISIBLE | WS_TABSTOP | BS_DEFAULT, 10, 8, 40, 14, kOk, 0, nullptr},
};
const DLGTEMPLATE kResTemplate{2, kResItems};

const PMTEXTENTRY kMessages1[] = {
    {1, "First message"},
    {4, "Incorrect version of THE.DLL.\rCorrect version date is 07/16/90.\rApplication aborted!"},
    {9, ""},
};
const PMTEXTENTRY kMessages2[] = {{16, "Sixteen"}, {33, "Thirty-three"}};
const PMTEXTENTRY kStrings[] = {{5, "A string"}, {1, "Not a message"}};

const PMRESOURCE kResources[] = {
    {RT_DIALOG, kResDialog, &kResTemplate, sizeof kResTemplate},
    {RT_MESSAGE, 1, kMessages1, sizeof kMessages1},
    {RT_MESSAGE, 2, kMessages2, sizeof kMessages2},
    {RT_STRING, 1, kStrings, sizeof kStrings},
    {0, 0, nullptr, 0},
};

} // namespace

const DLGTEMPLATE& TestTemplate() {
    return kTemplate;
}

std::vector<ControlEvent> ControlEvents(HWND hwnd, ULONG msg) {
    std::lock_guard<std::mutex> g(LogMutex());
    std::vector<ControlEvent> out;
    for (const ControlEvent& e : Events())
        if (e.hwnd == hwnd && e.msg == msg)
            out.push_back(e);
    return out;
}

void ClearControlEvents() {
    std::lock_guard<std::mutex> g(LogMutex());
    Events().clear();
}

bool HasDefault(HWND button) {
    return WinQueryWindowUShort(button, 0) != 0;
}

bool RegisterTestControls(HAB hab) {
    return WinRegisterClass(hab, "TButton", ButtonProc, 0, 8) &&
           WinRegisterClass(hab, "TRadio", RadioProc, 0, 8) &&
           WinRegisterClass(hab, "TEntry", EntryProc, 0, 8) &&
           WinRegisterClass(hab, "TStatic", StaticProc, 0, 8);
}

std::vector<DlgEvent> DlgEvents(ULONG msg) {
    std::lock_guard<std::mutex> g(LogMutex());
    std::vector<DlgEvent> out;
    for (const DlgEvent& e : DEvents())
        if (e.msg == msg)
            out.push_back(e);
    return out;
}

void ClearDlgEvents() {
    std::lock_guard<std::mutex> g(LogMutex());
    DEvents().clear();
}

void NoteDlgEvent(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    bool visible = WinIsWindowVisible(hwnd);
    std::lock_guard<std::mutex> g(LogMutex());
    DEvents().push_back({hwnd, msg, LONGFROMMP(mp1), LONGFROMMP(mp2), visible});
}

MRESULT RecordingDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_INITDLG || msg == WM_COMMAND || msg == WM_CONTROL)
        NoteDlgEvent(hwnd, msg, mp1, mp2);
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

} // namespace dlgtest

extern "C" const PMRESOURCE* PMRESOURCES(void) {
    return dlgtest::kResources;
}
