// The dialog that asks for a program group's name: "New Group" and
// "Rename Group" of the Group drop-down.
#include "shell.h"

#include <cstring>

namespace {

constexpr USHORT kNameId = 10;

struct Ask {
    const char* initial;
    std::string* result;
};
Ask* asking = nullptr; // the dialog is modal: one at a time

MRESULT GroupNameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_INITDLG: {
        Ask* a = asking = static_cast<Ask*>(PVOIDFROMMP(mp2));
        WinSendDlgItemMsg(hwnd, kNameId, EM_SETTEXTLIMIT, MPFROMSHORT(kGroupNameMax), 0);
        WinSetDlgItemText(hwnd, kNameId, a->initial);
        WinSendDlgItemMsg(hwnd, kNameId, EM_SETSEL, MPFROM2SHORT(0, kGroupNameMax), 0);
        return nullptr;
    }
    case WM_COMMAND:
        if (SHORT1FROMMP(mp1) == DID_OK) {
            char name[kGroupNameMax + 1] = "";
            WinQueryDlgItemText(hwnd, kNameId, sizeof name, name);
            // A group needs a name: leading and trailing blanks do not count.
            std::string s = name;
            s.erase(0, s.find_first_not_of(' '));
            s.erase(s.find_last_not_of(' ') + 1);
            if (s.empty()) {
                WinAlarm(HWND_DESKTOP, WA_WARNING);
                return nullptr;
            }
            *asking->result = s;
            WinDismissDlg(hwnd, DID_OK);
            return nullptr;
        }
        WinDismissDlg(hwnd, DID_CANCEL);
        return nullptr;
    default: return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace

bool AskGroupName(HWND owner, const char* title, const char* initial, std::string& name) {
    const DLGTITEM items[] = {
        {WC_FRAME, title, WS_VISIBLE | WS_SAVEBITS | FS_DLGBORDER, 0, 0, 180, 62, 0,
         FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, nullptr},
        {WC_STATIC, "Group ~name:", WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER | DT_MNEMONIC, 8,
         40, 164, 10, 11, 0, nullptr},
        {WC_ENTRYFIELD, "", WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_MARGIN | ES_AUTOSCROLL, 10, 28,
         160, 9, kNameId, 0, nullptr},
        {WC_BUTTON, "OK", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON | BS_DEFAULT, 8, 6, 50,
         14, DID_OK, 0, nullptr},
        {WC_BUTTON, "Cancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 64, 6, 50, 14, DID_CANCEL, 0,
         nullptr},
    };
    const DLGTEMPLATE t{USHORT(sizeof items / sizeof items[0]), items};
    std::string result;
    Ask a{initial, &result};
    HWND dlg = WinCreateDlg(HWND_DESKTOP, owner, GroupNameProc, &t, &a);
    if (!dlg)
        return false;
    // In the middle of its owner.
    SWP o{}, d{};
    WinQueryWindowPos(owner, &o);
    WinQueryWindowPos(dlg, &d);
    WinSetWindowPos(dlg, HWND_TOP, SHORT(o.x + (o.cx - d.cx) / 2), SHORT(o.y + (o.cy - d.cy) / 2),
                    0, 0, SWP_MOVE | SWP_ZORDER);
    USHORT r = WinProcessDlg(dlg);
    WinDestroyWindow(dlg);
    if (r != DID_OK)
        return false;
    name = result;
    return true;
}
