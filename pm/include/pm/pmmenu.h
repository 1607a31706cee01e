// Menus: the menu control ("#4"), its item records and messages, menu
// templates in a module's resources, and popup menus.
#pragma once

#include "pm/pmwinmsg.h"

PM_API_BEGIN

typedef struct _MENUITEM {
    SHORT iPosition;
    USHORT afStyle;
    USHORT afAttribute;
    USHORT id;
    HWND hwndSubMenu;
    ULONG hItem;
} MENUITEM, *PMENUITEM;

// Menu control messages.
#define MM_INSERTITEM 0x0180
#define MM_DELETEITEM 0x0181
#define MM_QUERYITEM 0x0182
#define MM_SETITEM 0x0183
#define MM_QUERYITEMCOUNT 0x0184
#define MM_STARTMENUMODE 0x0185
#define MM_ENDMENUMODE 0x0186
#define MM_REMOVEITEM 0x0188
#define MM_SELECTITEM 0x0189
#define MM_QUERYSELITEMID 0x018A
#define MM_QUERYITEMTEXT 0x018B
#define MM_QUERYITEMTEXTLENGTH 0x018C
#define MM_SETITEMHANDLE 0x018D
#define MM_SETITEMTEXT 0x018E
#define MM_ITEMPOSITIONFROMID 0x018F
#define MM_ITEMIDFROMPOSITION 0x0190
#define MM_QUERYITEMATTR 0x0191
#define MM_SETITEMATTR 0x0192
#define MM_ISITEMVALID 0x0193

// Notifications to the menu's owner: mp1 = item id (low word), TRUE when
// the choice was made by the mouse (high word); mp2 = the menu.
#define WM_MENUSELECT 0x0034
#define WM_MENUEND 0x0035

// Positions and special results.
#define MIT_END (-1)
#define MIT_NONE (-1)
#define MIT_MEMERROR (-1)
#define MIT_ERROR (-1)
#define MIT_FIRST (-2)
#define MIT_LAST (-3)
#define MIT_NOTFOUND (-1)

// Item styles.
#define MIS_TEXT 0x0001
#define MIS_BITMAP 0x0002
#define MIS_SEPARATOR 0x0004
#define MIS_OWNERDRAW 0x0008
#define MIS_SUBMENU 0x0010
#define MIS_MULTMENU 0x0020
#define MIS_SYSCOMMAND 0x0040
#define MIS_HELP 0x0080
#define MIS_STATIC 0x0100
#define MIS_BUTTONSEPARATOR 0x0200
#define MIS_BREAK 0x0400
#define MIS_BREAKSEPARATOR 0x0800

// Item attributes.
#define MIA_NODISMISS 0x0020
#define MIA_FRAMED 0x1000
#define MIA_CHECKED 0x2000
#define MIA_DISABLED 0x4000
#define MIA_HILITED 0x8000

// Menu window styles.
#define MS_ACTIONBAR 0x0001
#define MS_TITLEBUTTON 0x0002
#define MS_VERTICALFLIP 0x0004

// Where WM_COMMAND came from (low word of mp2).
#ifndef CMDSRC_PUSHBUTTON
#define CMDSRC_PUSHBUTTON 1
#define CMDSRC_MENU 2
#define CMDSRC_ACCELERATOR 3
#define CMDSRC_OTHER 0
#endif

// A menu template (resource type RT_MENU) is an array of MENUTEMPLATEITEM
// records, ended by one with level -1. Level 0 items belong to the menu
// itself; an item of level n + 1 belongs to the submenu of the nearest item
// of level n before it, which gets MIS_SUBMENU. An item given MIS_SUBMENU
// without items below it gets an empty drop-down.
typedef struct _MENUTEMPLATEITEM {
    SHORT level;
    USHORT afStyle;
    USHORT afAttribute;
    USHORT id;
    PCSZ pszText; // "~" before the mnemonic, "\t" before the accelerator text
} MENUTEMPLATEITEM, *PMENUTEMPLATEITEM;

// Loads menu template idMenu of module hmod (0: the program) as the action
// bar of hwndFrame (window id FID_MENU 0x8005, owner hwndFrame). With
// hwndFrame HWND_OBJECT or HWND_DESKTOP the menu is a hidden drop-down
// (a popup menu). 0 when the template is missing or bad.
HWND WinLoadMenu(HWND hwndFrame, HMODULE hmod, USHORT idMenu);

// Popup menus.
#define PU_POSITIONONITEM 0x0001
#define PU_HCONSTRAIN 0x0002
#define PU_VCONSTRAIN 0x0004
#define PU_NONE 0x0000
#define PU_MOUSEBUTTON1DOWN 0x0008
#define PU_MOUSEBUTTON2DOWN 0x0010
#define PU_MOUSEBUTTON3DOWN 0x0018
#define PU_SELECTITEM 0x0020
#define PU_MOUSEBUTTON1 0x0040
#define PU_MOUSEBUTTON2 0x0080
#define PU_MOUSEBUTTON3 0x0100
#define PU_KEYBOARD 0x0200

// Shows hwndMenu (a menu that is not an action bar) at x, y of hwndParent,
// in menu mode, its choices going to hwndOwner; with PU_POSITIONONITEM the
// item idItem is placed under the point, with PU_SELECTITEM it is selected.
BOOL WinPopupMenu(HWND hwndParent, HWND hwndOwner, HWND hwndMenu, LONG x, LONG y, LONG idItem,
                  ULONG fs);

// Keyboard entry into menu mode for windows that host an action bar: a
// press of F10, or Alt pressed and released alone (KC_LONEKEY), makes the
// menu enter menu mode. TRUE when the WM_CHAR was such a key.
BOOL PmMenuTranslateChar(HWND hwndMenu, MPARAM mp1, MPARAM mp2);

PM_API_END
