// The system menu of a frame: a menu (FID_SYSMENU) with one item whose
// drop-down carries the standard commands.
#include "controls/frame.h"

namespace pm::controls {

namespace {

// The menu control's item record and the values this file uses.
struct MenuItemRecord {
    SHORT iPosition;
    USHORT afStyle;
    USHORT afAttribute;
    USHORT id;
    HWND hwndSubMenu;
    ULONG hItem;
};
static_assert(sizeof(MenuItemRecord) == 16, "the menu item record is 16 bytes");

constexpr ULONG kMmInsertItem = 0x0180;
constexpr SHORT kEnd = -1;
constexpr USHORT kText = 0x0001, kBitmap = 0x0002, kSeparator = 0x0004, kSubmenu = 0x0010,
                 kSysCommand = 0x0040;
constexpr ULONG kMsTitleButton = 0x0002;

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
    MenuItemRecord mi{kEnd, style, 0, id, sub, 0};
    WinSendMsg(menu, kMmInsertItem, &mi, const_cast<char*>(text));
}

} // namespace

void CreateSysMenu(HWND frame) {
    HWND menu = WinCreateWindow(frame, WC_MENU, nullptr, kMsTitleButton | WS_VISIBLE, 0, 0, 0, 0,
                                frame, HWND_TOP, FID_SYSMENU, nullptr, nullptr);
    if (!menu)
        return;
    // The drop-down lives with the object windows until the menu opens it.
    HWND drop = WinCreateWindow(HWND_OBJECT, WC_MENU, nullptr, 0, 0, 0, 0, 0, menu, HWND_TOP,
                                FID_SYSMENU, nullptr, nullptr);
    for (const Item& it : kItems) {
        if (it.text)
            Insert(drop, kText | kSysCommand, it.id, 0, it.text);
        else
            Insert(drop, kSeparator, 0xFFFF, 0, nullptr);
    }
    Insert(menu, kBitmap | kSubmenu, SC_SYSMENU, drop, nullptr);
}

} // namespace pm::controls
