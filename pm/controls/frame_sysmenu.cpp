// The system menu of a frame: a menu (FID_SYSMENU) with one item whose
// drop-down carries the standard commands.
#include "controls/frame.h"

namespace pm::controls {

namespace {

struct Item {
    USHORT id;
    const char* text; // null: a separator
};

constexpr Item kItems[] = {
    {SC_RESTORE, "~Restore\tAlt+F5"},
    {SC_MOVE, "~Move\tAlt+F7"},
    {SC_SIZE, "~Size\tAlt+F8"},
    {SC_MINIMIZE, "Mi~nimize\tAlt+F9"},
    {SC_MAXIMIZE, "Ma~ximize\tAlt+F10"},
    {0, nullptr},
    {SC_CLOSE, "~Close\tAlt+F4"},
    {0, nullptr},
    {SC_TASKMANAGER, "~Task List...\tCtrl+Esc"},
};

void Insert(HWND menu, USHORT style, USHORT id, HWND sub, const char* text) {
    MENUITEM mi{MIT_END, style, 0, id, sub, 0};
    WinSendMsg(menu, MM_INSERTITEM, &mi, MPFROMP(text));
}

} // namespace

void CreateSysMenu(HWND frame) {
    HWND menu = WinCreateWindow(frame, WC_MENU, nullptr, MS_TITLEBUTTON | WS_VISIBLE, 0, 0, 0, 0,
                                frame, HWND_TOP, FID_SYSMENU, nullptr, nullptr);
    if (!menu)
        return;
    // The drop-down is a hidden top-level window until the menu opens it.
    HWND drop = WinCreateWindow(HWND_DESKTOP, WC_MENU, nullptr, 0, 0, 0, 0, 0, menu, HWND_TOP,
                                SC_SYSMENU, nullptr, nullptr);
    for (const Item& it : kItems) {
        if (it.text)
            Insert(drop, MIS_TEXT | MIS_SYSCOMMAND, it.id, 0, it.text);
        else
            Insert(drop, MIS_SEPARATOR, 0xFFFF, 0, nullptr);
    }
    Insert(menu, MIS_BITMAP | MIS_SUBMENU, SC_SYSMENU, drop, nullptr);
}

} // namespace pm::controls
