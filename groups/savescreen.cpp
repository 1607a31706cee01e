// The Save Screen box (dialog 10): pick a group with its check box, name
// it, then save the screen into it, rename it or remove it. The box stays
// open across any number of these and cannot be hidden while it is open.
#include "app/globals.h"
#include "app/mainbox.h"
#include "app/options.h"
#include "groups/groupnames.h"
#include "groups/wndgroup.h"
#include "winsys/winsys.h"

#include <cstdlib>
#include <cstring>

#define ID_SAVE_WITHOUT DID_OK
#define ID_SAVE_WITH 64
#define ID_RENAME 65
#define ID_REMOVE 66
#define ID_NAME_FIELD 63
#define ID_FIRST_BOX ID_GROUP_0
#define ID_LAST_BOX ID_GROUP_9

#define TITLE_PREFIX "Currently Selected \"Window Group\" Name Is: \""

namespace {

USHORT selectedGroupItem = 0;
USHORT saveScreenClosing = 0;
SHORT mainRectAtOpen[4] = {0, 0, 0, 0};

SHORT SelectedGroup(void) {
    return SHORT(selectedGroupItem - ID_FIRST_BOX);
}

void NameOfGroup(SHORT g, CHAR name[GROUP_NAME_MAX + 1]) {
    size_t n = strnlen(GroupNameTable[g].name, GROUP_NAME_MAX);
    memcpy(name, GroupNameTable[g].name, n);
    name[n] = '\0';
}

BOOL WorkOnSaved(SHORT g) {
    return currentGroup != -1 && GroupNameTable[g].saved;
}

void SetTitle(HWND hwnd, SHORT g) {
    CHAR name[GROUP_NAME_MAX + 1] = "";
    if (GroupNameTable[g].saved)
        NameOfGroup(g, name);
    CHAR title[sizeof TITLE_PREFIX + GROUP_NAME_MAX + 8];
    strcpy(title, TITLE_PREFIX);
    strcat(title, name[0] ? name : "UNNAMED");
    strcat(title, "\"");
    WinSetWindowText(hwnd, title);
}

void EnableGroupButtons(HWND hwnd, BOOL on) {
    WinEnableWindow(WinWindowFromID(hwnd, ID_RENAME), on);
    WinEnableWindow(WinWindowFromID(hwnd, ID_REMOVE), on);
}

void SelectName(HWND hwnd, SHORT length) {
    WinSendDlgItemMsg(hwnd, ID_NAME_FIELD, EM_SETSEL, MPFROM2SHORT(0, length), 0);
}

// The first free group in the order 1 ... 9, else 0 when free, else the
// current one.
USHORT ChooseBox(void) {
    if (currentGroup == -1)
        return ID_FIRST_BOX + 1;
    for (SHORT g = 1; g <= 9; ++g)
        if (!GroupNameTable[g].saved)
            return USHORT(ID_FIRST_BOX + g);
    if (!GroupNameTable[0].saved)
        return ID_FIRST_BOX;
    return USHORT(ID_FIRST_BOX + currentGroup);
}

MRESULT InitBox(HWND hwnd, MPARAM mp2) {
    saveScreenClosing = 0;
    if (!mp2) {
        TrimDialogSystemMenu(hwnd);
        SWP swp;
        WinQueryWindowPos(hwndMain, &swp);
        mainRectAtOpen[0] = swp.x;
        mainRectAtOpen[1] = swp.y;
        mainRectAtOpen[2] = swp.cx;
        mainRectAtOpen[3] = swp.cy;
    }
    selectedGroupItem = ChooseBox();
    WinSendDlgItemMsg(hwnd, selectedGroupItem, BM_SETCHECK, MPFROMSHORT(1), 0);
    SHORT g = SelectedGroup();
    BOOL saved = WorkOnSaved(g);
    EnableGroupButtons(hwnd, saved);
    CHAR name[GROUP_NAME_MAX + 1] = "";
    if (saved)
        NameOfGroup(g, name);
    if (name[0])
        WinSetDlgItemText(hwnd, ID_NAME_FIELD, name);
    SetTitle(hwnd, g);
    WinSendDlgItemMsg(hwnd, ID_NAME_FIELD, EM_SETTEXTLIMIT, MPFROMSHORT(GROUP_NAME_MAX), 0);
    SelectName(hwnd, SHORT(strlen(name)));
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, ID_NAME_FIELD));
    return MRFROMSHORT(TRUE);
}

void ChooseGroup(HWND hwnd, USHORT box) {
    HWND field = WinWindowFromID(hwnd, ID_NAME_FIELD);
    if (WinQueryActiveWindow(HWND_DESKTOP, FALSE) != hwnd) {
        WinSetFocus(HWND_DESKTOP, field);
        return;
    }
    if (box == selectedGroupItem)
        return;
    WinSendDlgItemMsg(hwnd, selectedGroupItem, BM_SETCHECK, MPFROMSHORT(0), 0);
    WinSendDlgItemMsg(hwnd, box, BM_SETCHECK, MPFROMSHORT(1), 0);
    selectedGroupItem = box;
    WinSendMsg(field, EM_CLEAR, 0, 0);
    SHORT g = SelectedGroup();
    BOOL saved = WorkOnSaved(g);
    EnableGroupButtons(hwnd, saved);
    if (saved && WinQueryWindowTextLength(field) == 0) {
        CHAR name[GROUP_NAME_MAX + 1];
        NameOfGroup(g, name);
        if (name[0]) {
            WinSetWindowText(field, name);
            SelectName(hwnd, SHORT(strlen(name)));
        }
    }
    SetTitle(hwnd, g);
    WinSetFocus(HWND_DESKTOP, field);
}

void Reinitialise(HWND hwnd) {
    WinSendDlgItemMsg(hwnd, selectedGroupItem, BM_SETCHECK, MPFROMSHORT(0), 0);
    WinSetDlgItemText(hwnd, ID_NAME_FIELD, "");
    WinPostMsg(hwnd, WM_INITDLG, 0, MPFROMLONG(1));
}

// The group's stored value as it is before a save, so that a save whose
// names cannot be written puts it back instead of losing it.
BYTE* KeepOldValue(SHORT g, USHORT* size) {
    CHAR key[WINDOW_GROUP_KEY_SIZE];
    WindowGroupKey(g, key);
    *size = 0;
    if (!WinQueryProfileSize(0, (PSZ)OPTIONS_APP, key, size) || *size == 0)
        return nullptr;
    BYTE* old = static_cast<BYTE*>(malloc(*size));
    USHORT got = *size;
    if (old && (!WinQueryProfileData(0, (PSZ)OPTIONS_APP, key, old, &got) || got != *size)) {
        free(old);
        old = nullptr;
    }
    if (!old)
        *size = 0;
    return old;
}

void Save(HWND hwnd, BOOL withMain) {
    SHORT g = SelectedGroup();
    USHORT oldSize = 0;
    BYTE* old = KeepOldValue(g, &oldSize);
    if (SaveWindowGroup(withMain ? 0 : hwndMain, OPTIONS_APP, g, 0) != 0) {
        free(old);
        return;
    }
    CHAR name[GROUP_NAME_MAX + 1] = "";
    WinQueryDlgItemText(hwnd, ID_NAME_FIELD, sizeof name, name);
    if (!name[0] && GroupNameTable[g].saved)
        NameOfGroup(g, name);
    if (RecordGroupName(OPTIONS_APP, GROUP_NAMES_KEY, GroupNameTable, g, name, 0) == 0) {
        Reinitialise(hwnd);
    } else if (old) {
        CHAR key[WINDOW_GROUP_KEY_SIZE];
        WindowGroupKey(g, key);
        WinWriteProfileData(0, (PSZ)OPTIONS_APP, key, old, oldSize);
    } else {
        SaveWindowGroup(0, OPTIONS_APP, g, 1);
    }
    free(old);
}

void CloseBox(HWND hwnd) {
    saveScreenClosing = 1;
    ULONG style = WinQueryWindowULong(hwndMain, QWL_STYLE);
    USHORT fs = SWP_SIZE | SWP_MOVE | SWP_ZORDER;
    if (style & WS_MINIMIZED)
        fs |= SWP_RESTORE;
    if (!WinIsWindowVisible(hwndMain))
        fs |= SWP_SHOW;
    WinSetWindowPos(hwndMain, HWND_TOP, mainRectAtOpen[0], mainRectAtOpen[1], mainRectAtOpen[2],
                    mainRectAtOpen[3], fs);
    WinDismissDlg(hwnd, 1);
    WinPostMsg(hwndMain, WMU_TOOLDONE, MPFROMHWND(hwnd), 0);
}

void BoxCommand(HWND hwnd, USHORT id) {
    switch (id) {
    case ID_SAVE_WITHOUT: Save(hwnd, FALSE); break;
    case ID_SAVE_WITH: Save(hwnd, TRUE); break;
    case ID_RENAME: {
        CHAR name[GROUP_NAME_MAX + 1] = "";
        WinQueryDlgItemText(hwnd, ID_NAME_FIELD, sizeof name, name);
        if (RecordGroupName(OPTIONS_APP, GROUP_NAMES_KEY, GroupNameTable, SelectedGroup(), name,
                            1) == 0)
            Reinitialise(hwnd);
        break;
    }
    case ID_REMOVE:
        if (RecordGroupName(OPTIONS_APP, GROUP_NAMES_KEY, GroupNameTable, SelectedGroup(), nullptr,
                            0) == 0)
            Reinitialise(hwnd);
        break;
    case DID_CANCEL: CloseBox(hwnd); break;
    default: break;
    }
}

} // namespace

extern "C" MRESULT SAVESCREENBOX(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_INITDLG: return InitBox(hwnd, mp2);
    case WM_CONTROL: {
        USHORT id = SHORT1FROMMP(mp1);
        if (id >= ID_FIRST_BOX && id <= ID_LAST_BOX) {
            ChooseGroup(hwnd, id);
            return 0;
        }
        break;
    }
    case WM_COMMAND: BoxCommand(hwnd, SHORT1FROMMP(mp1)); return 0;
    case WM_ADJUSTWINDOWPOS:
        if (!saveScreenClosing && WinIsWindow(hab, hwnd) && mp1)
            static_cast<PSWP>(mp1)->fs &= USHORT(~SWP_HIDE);
        break;
    case WM_CLOSE: WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_CANCEL), 0); return 0;
    default: break;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
