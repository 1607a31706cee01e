// The menu control's items and state, kept in the process that owns the
// menu window; other processes reach them through the MM_ messages only.
#pragma once

#include "pm/pmwin.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace pm::controls::menu {

struct Item {
    USHORT style = 0;
    USHORT attr = 0;
    USHORT id = 0;
    HWND sub = 0;
    ULONG handle = 0;
    std::string text;
};

struct Menu {
    HWND hwnd = 0;
    ULONG style = 0; // MS_ bits of the window style
    std::vector<Item> items;
    int selected = -1;   // the highlighted item
    HWND openSub = 0;    // the drop-down shown for the selected item
    HWND parentMenu = 0; // the menu that shows this one as a drop-down
    // Menu mode; kept on the menu it was started on (the root).
    bool inMode = false;
    bool byMouse = false;
    HWND focusSave = 0;
    HWND popupOwner = 0; // WinPopupMenu: where the choices go
    bool ActionBar() const { return (style & MS_ACTIONBAR) != 0; }
    bool TitleButton() const { return (style & MS_TITLEBUTTON) != 0; }
};

// Guards every Menu; never held while a message is sent or a window is
// changed.
std::recursive_mutex& Lock();
// The menu of a window of this process, or null. Call under Lock().
Menu* Find(HWND hwnd);

// An item by id in the menu or, with deep, its local submenus.
struct Where {
    Menu* menu = nullptr;
    int index = -1;
    explicit operator bool() const { return menu != nullptr; }
    Item& item() const { return menu->items[size_t(index)]; }
};
Where FindItem(Menu* m, USHORT id, bool deep, int depth = 0);

// Display and use (menu_view.cpp).
MRESULT ViewMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, bool* handled);
void Repaint(HWND hwnd);
// Hides a menu; a drop-down or popup (a child of the desktop) also goes to
// the bottom of the desktop's z-order, below every window a user works with.
void PutAway(HWND hwnd);
void StartMode(HWND hwnd, bool showSub, bool byMouse);
void EndMode(HWND hwnd, bool notifyNone);
void Select(HWND hwnd, int index, bool openSub);
bool ShowPopup(HWND menu, HWND owner, int x, int y, int index, bool select, bool onItem);

} // namespace pm::controls::menu
