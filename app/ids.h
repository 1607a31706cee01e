// The program's numbers in one place: dialogs, the main window's controls,
// menus and commands, its private messages, the message table's numbers and
// the pointers. The resources, the main window, the hook library (whose hot
// keys post these commands) and every subsystem name them from here.
#pragma once

#include "pm/pm.h"

// ---- Dialog resources (templates of the program's own module) ----
#define DLG_ABOUT 1          // STATICBOX
#define DLG_DEMO 2           // DEMOBOX
#define DLG_EXECUTE 3        // EXECUTEBOX
#define DLG_KEYHELP 4        // HELPBOX
#define DLG_HIDEMODE 5       // HIDEMODEBOX
#define DLG_MAIN 6           // MAINBOX; also its action-bar menu
#define DLG_MOVE 7           // MOVEBOX
#define DLG_POSITION 8       // POSITIONBOX
#define DLG_REPOSOPTIONS 9   // REPOSOPTIONSBOX
#define DLG_SAVESCREEN 10    // SAVESCREENBOX
#define DLG_SOUND 11         // SOUNDBOX
#define DLG_STYLE 12         // STYLEBOX
#define DLG_EXPLORE 13       // EXPLOREBOX
#define DLG_PARAMETERHELP 14 // STATICBOX

// ---- Pointer resources ----
#define PTR_PROGRAM 1 // the program's icon
#define PTR_EXPLORE 2 // the explore box's icon

// ---- The main dialog's controls; the buttons give their id as command ----
#define ID_LISTBOX 12
#define ID_KILL 13
#define ID_MOVE 14
#define ID_SHOW 15
#define ID_STYLE 16
#define ID_HIDE 17
#define ID_REFRESH 18
#define ID_USERBUTTON 19
#define ID_FLASH 20

// ---- The action bar: its drop-downs are its items 0 to 4 ----
#define MENU_DISPLAY 0
#define MENU_SAVESCREEN 1
#define MENU_TILER 2
#define MENU_GOODIES 3
#define MENU_OPTIONS 4
// The help item at the bar's right end (it sends WM_HELP).
#define ID_HELP_ITEM 12
// Separators, and the tiler drop-down's disabled note.
#define ID_SEPARATOR 0xFFFF
#define ID_TILER_NOTE 0xFFFE

// ---- Commands of the main window (menu items, hot keys, popup) ----
// Display: the list modes (the options' listMode is one of these three)
// and the list's switches.
#define ID_LIST_WINDOWTEXT 21
#define ID_LIST_CLASSNAME 22
#define ID_LIST_TOPLEVEL 23
#define ID_SORT_BY_HANDLE 24
#define ID_EXCLUDE_ICON_TITLES 25
// The system menu's About item.
#define ID_ABOUT 26
// SaveScreen.
#define ID_SAVE_SCREEN 27
#define ID_BE_VERBOSE 28
#define ID_LAST_RESTORED 29
#define ID_GROUP_MENU 30 // the window groups' drop-down
#define ID_GROUP_POPUP 31
// Tiler: the operation is the command minus ID_TILE_BY_ROWS.
#define ID_TILE_BY_ROWS 32
#define ID_TILE_BY_COLUMNS 33
#define ID_CASCADE_TO_RIGHT 34
#define ID_CASCADE_TO_LEFT 35
#define ID_ROTATE 36
#define ID_DEMO 37
// Goodies.
#define ID_HIDEMODE_NOW 38
#define ID_EXPLORE 39
#define ID_EXECUTE 40
#define ID_HIDE_ALL 41
#define ID_SHOW_ALL 42
#define ID_ICONIZE_ALL 43
#define ID_UNICONIZE_ALL 44
#define ID_ICONS_STAY 45
#define ID_NO_ACTION 46 // accepted and ignored
// Options.
#define ID_SOUND_PREFERENCES 47
#define ID_HIDEMODE_PREFERENCES 48
#define ID_REPOS_PREFERENCES 49
// Hot keys only.
#define ID_TOGGLE_MAIN 50
#define ID_NEXT_OF_CLASS 51
// The window-group items: group g is ID_GROUP_0 + g.
#define ID_GROUP_0 53
#define ID_GROUP_9 62

// ---- Private messages of the main window, all posted ----
#define WMU_HOOKINPUT (WM_USER + 1)
#define WMU_STARTUP (WM_USER + 2)
#define WMU_TOOLDONE (WM_USER + 3)
#define WMU_PARAMETERS (WM_USER + 4)
#define WMU_HIDEICONTITLE (WM_USER + 5)
#define WMU_BITMAPWINDOW (WM_USER + 6)
#define WMU_HIGHLIGHT (WM_USER + 7)

// ---- The message table: numbers 0 to 47 ----
// Numbers marked "title only" have no text; the caller builds it and the
// number stands in the box's title.
#define MSG_INSTANCE_RUNNING 1
#define MSG_NO_HOOK_LIBRARY 2
#define MSG_HOOK_ENTRY_MISSING 3
#define MSG_HOOK_VERSION 4
#define MSG_NO_HIDEMODE_THREAD 5
#define MSG_BAD_TIME 6
#define MSG_SAVE_OPTIONS_FAILED 7
#define MSG_WINDOW_GONE 8
#define MSG_INVALID_PARAMETER 9 // title only
#define MSG_OPTIONS_UNREADABLE 10
#define MSG_HIGHLIGHT_FAILED 11
#define MSG_SAVE_SCREEN_FAILED 12
#define MSG_SAVE_GROUP_NAME_FAILED 13
#define MSG_GROUP_CHANGE_FAILED 14
#define MSG_GROUP_WINDOW_MISSING 15 // title only
#define MSG_START_GROUP_MISSING 16
#define MSG_DEMO_WINDOWS_FAILED 17
#define MSG_GROUP_SAVE_MEMORY 18
#define MSG_GROUP_READ_MEMORY 19
#define MSG_GROUP_NO_DATA 20 // title only
#define MSG_NO_GROUPS_TO_RESTORE 21
#define MSG_NO_GROUPS_TO_LIST 22
#define MSG_PROFILE_RESET 23
#define MSG_PROFILE_ERASE_FAILED 24
#define MSG_FORMAT_WRITE_FAILED 25
#define MSG_START_FAILED_HINT 26
#define MSG_BAD_WORKING_PATH 27
#define MSG_PROGRAM_NOT_AT_PATH 28 // title only: the given drive or path
#define MSG_PROGRAM_NOT_ON_PATH 29 // title only: the PATH search
#define MSG_OLD_OPTIONS_READ_FAILED 30
#define MSG_OLD_OPTIONS_WRITE_FAILED 31
#define MSG_ALL_WINDOWS_MEMORY 32
#define MSG_HANDOFF_FAILED 33
#define MESSAGE_COUNT 48
#define MESSAGE_BUNDLE 16

// ---- Classes of other windows that the program recognizes ----
// The icon title of a minimized window: the next window in z-order.
#define ICON_TITLE_CLASS "#32765"
