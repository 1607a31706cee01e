// The window group popup (dialog 8): a dialog whose frame never shows; the
// drop-down of its menu bar opens at the pointer with the hide/show item,
// DeroDize NOW and every saved group. The chosen item's command goes to
// the main window.
#include "app/globals.h"
#include "groups/groupnames.h"
#include "winsys/winsys.h"

#define ID_POPUP_ITEM 5
#define ID_FOCUS_BUTTON 0xFF9D // -99
#define POPUP_ATTRIBUTES 0xF020
#define ITEM_TEXT_MAX 99

namespace {

HWND popupTarget = 0;

void Pause(void) {
    WinMsgSemWait((HSEM)&delaySemaphore, 1);
    WinMsgSemWait((HSEM)&delaySemaphore, 1);
}

MRESULT InitPopup(HWND hwnd, MPARAM mp2) {
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, ID_FOCUS_BUTTON));
    PGROUPPOPUPDATA data = static_cast<PGROUPPOPUPDATA>(PVOIDFROMMP(mp2));
    popupTarget = data ? data->target : hwndMain;
    if (data)
        WinSetWindowPos(hwnd, 0, SHORT(data->pointer.x), SHORT(data->pointer.y), 0, 0, SWP_MOVE);
    HWND bar = WinWindowFromID(hwnd, FID_MENU);
    FillGroupPopup(QueryMenuItemSubmenu(bar, ID_POPUP_ITEM, ITEM_BY_ID));
    Pause();
    WinPostMsg(bar, MM_STARTMENUMODE, MPFROMSHORT(TRUE), MPFROMSHORT(FALSE));
    Pause();
    return MRFROMSHORT(TRUE);
}

} // namespace

void FillGroupPopup(HWND popupMenu) {
    if (!popupMenu)
        return;
    HWND groups = QueryGroupsMenu();
    SHORT count = groups ? SHORT(SHORT1FROMMR(WinSendMsg(groups, MM_QUERYITEMCOUNT, 0, 0))) : 0;
    for (SHORT pos = SHORT(count - 1); pos >= 0; --pos) {
        USHORT id = SHORT1FROMMR(WinSendMsg(groups, MM_ITEMIDFROMPOSITION, MPFROMSHORT(pos), 0));
        CHAR text[ITEM_TEXT_MAX + 2] = "";
        QueryMenuItemText(groups, id, ITEM_TEXT_MAX + 1, text, ITEM_BY_ID);
        USHORT attr = USHORT(QueryMenuItemAttr(groups, id, ITEM_BY_ID) & POPUP_ATTRIBUTES);
        AddMenuItem(popupMenu, 0, id, MIS_TEXT, attr, 0, text);
    }
    AddMenuItem(popupMenu, 0, USHORT(-1), MIS_SEPARATOR, 0, 0, nullptr);
    AddMenuItem(popupMenu, 0, ID_HIDEMODE_NOW, MIS_TEXT, 0, 0, "DeroDize ~NOW!!");
    if (count > 0)
        AddMenuItem(popupMenu, 0, USHORT(-1), MIS_SEPARATOR, 0, 0, nullptr);
    AddMenuItem(popupMenu, 0, ID_TOGGLE_MAIN, MIS_TEXT, 0, 0,
                WinIsWindowVisible(hwndMain) ? "~Hide Parlan" : "~Show Parlan");
}

extern "C" MRESULT POSITIONBOX(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_INITDLG: return InitPopup(hwnd, mp2);
    case WM_ADJUSTWINDOWPOS:
        if (mp1)
            static_cast<PSWP>(mp1)->fs &= USHORT(~SWP_SHOW);
        break;
    case WM_COMMAND:
        WinPostMsg(hwnd, WM_CLOSE, 0, 0);
        WinPostMsg(popupTarget, WM_COMMAND, mp1, mp2);
        return 0;
    case WM_CLOSE: WinDismissDlg(hwnd, 1); return 0;
    case WM_MENUSELECT:
        if (SHORT1FROMMP(mp1) == 0xFFFF)
            WinSendMsg(WinWindowFromID(hwnd, FID_MENU), MM_ENDMENUMODE, MPFROMSHORT(TRUE), 0);
        break;
    case WM_MENUEND:
        if (HWNDFROMMP(mp2) == WinWindowFromID(hwnd, FID_MENU))
            WinPostMsg(hwnd, WM_CLOSE, 0, 0);
        break;
    default: break;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
