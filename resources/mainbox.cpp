// The main dialog "Parlanizer" (dialog 6) and its action bar (menu 6): the
// list of the desktop's windows above eight push buttons that act on the
// window selected in it.
#include "resources/resources.h"

namespace {

// Dialog units: the frame is 290 x 108 with title bar, menu and border;
// the buttons stand in one row at the bottom, the list box above them.
#define BUTTON_Y 4
#define BUTTON_CY 14
#define LIST_Y 21
#define LIST_CY 60

const DLGTITEM mainDialogItems[] = {
    {WC_FRAME, "Parlanizer", WS_VISIBLE | WS_CLIPCHILDREN | WS_SAVEBITS, 75, 76, 290, 108, DLG_MAIN,
     FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_MINBUTTON | FCF_BORDER | FCF_NOBYTEALIGN, nullptr},
    {WC_BUTTON, "~Flash", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT, 4,
     BUTTON_Y, 30, BUTTON_CY, ID_FLASH, 0, nullptr},
    {WC_BUTTON, "~Hide", WS_VISIBLE | BS_PUSHBUTTON, 36, BUTTON_Y, 30, BUTTON_CY, ID_HIDE, 0,
     nullptr},
    {WC_BUTTON, "~Show", WS_VISIBLE | BS_PUSHBUTTON, 68, BUTTON_Y, 30, BUTTON_CY, ID_SHOW, 0,
     nullptr},
    {WC_BUTTON, "~Move", WS_VISIBLE | BS_PUSHBUTTON, 100, BUTTON_Y, 30, BUTTON_CY, ID_MOVE, 0,
     nullptr},
    {WC_BUTTON, "S~tyle", WS_VISIBLE | BS_PUSHBUTTON, 132, BUTTON_Y, 30, BUTTON_CY, ID_STYLE, 0,
     nullptr},
    {WC_BUTTON, "~Kill", WS_VISIBLE | BS_PUSHBUTTON, 164, BUTTON_Y, 30, BUTTON_CY, ID_KILL, 0,
     nullptr},
    {WC_BUTTON, "~Refresh", WS_VISIBLE | BS_PUSHBUTTON, 196, BUTTON_Y, 36, BUTTON_CY, ID_REFRESH, 0,
     nullptr},
    {WC_BUTTON, "~User Button", WS_VISIBLE | WS_DISABLED | BS_PUSHBUTTON, 234, BUTTON_Y, 50,
     BUTTON_CY, ID_USERBUTTON, 0, nullptr},
    {WC_LISTBOX, nullptr, WS_VISIBLE | WS_GROUP | WS_TABSTOP, 4, LIST_Y, 280, LIST_CY, ID_LISTBOX,
     0, nullptr},
};

} // namespace

const DLGTEMPLATE mainDialogTemplate = {sizeof mainDialogItems / sizeof mainDialogItems[0],
                                        mainDialogItems};

// Level 0 are the items of the bar; the drop-downs carry the ids MENU_DISPLAY
// to MENU_OPTIONS.
const MENUTEMPLATEITEM mainMenuTemplate[] = {
    {0, MIS_TEXT, 0, MENU_DISPLAY, "~Display"},
    {1, MIS_TEXT, 0, ID_LIST_TOPLEVEL, "~Just Top-Level Windows"},
    {1, MIS_TEXT, 0, ID_LIST_WINDOWTEXT, "~Window Text"},
    {1, MIS_TEXT, 0, ID_LIST_CLASSNAME, "~ClassName"},
    {1, MIS_SEPARATOR, 0, ID_SEPARATOR, nullptr},
    {1, MIS_TEXT, 0, ID_SORT_BY_HANDLE, "~Display ListBox Entries Sorted By hWnd"},
    {1, MIS_TEXT, 0, ID_EXCLUDE_ICON_TITLES, "~Exclude Icon Title Windows From Display"},
    {0, MIS_TEXT, 0, MENU_SAVESCREEN, "~SaveScreen"},
    {1, MIS_TEXT, 0, ID_SAVE_SCREEN, "~Save Screen..."},
    {1, MIS_TEXT, 0, ID_LAST_RESTORED, "~Position To Last Restored Coordinates\tCtrl+Shift+P"},
    // The window groups' drop-down: filled at start-up with items ID_GROUP_0 to
    // ID_GROUP_9.
    {1, MIS_TEXT | MIS_SUBMENU, 0, ID_GROUP_MENU,
     "~List \"Window Groups\" To Reposition To...\tCtrl+Shift+L"},
    {1, MIS_SEPARATOR, 0, ID_SEPARATOR, nullptr},
    {1, MIS_TEXT, 0, ID_BE_VERBOSE, "Be ~Verbose On Errors When Repositioning"},
    {0, MIS_TEXT, 0, MENU_TILER, "~Tiler"},
    {1, MIS_TEXT, 0, ID_TILE_BY_ROWS, "~Tile By Rows\tCtrl+Shift+X"},
    {1, MIS_TEXT, 0, ID_TILE_BY_COLUMNS, "Tile ~By Columns\tCtrl+Shift+Y"},
    {1, MIS_TEXT, 0, ID_CASCADE_TO_RIGHT, "~Cascade Left To Right\tCtrl+Shift+>"},
    {1, MIS_TEXT, 0, ID_CASCADE_TO_LEFT, "Cascade Right To ~Left\tCtrl+Shift+<"},
    {1, MIS_TEXT, 0, ID_ROTATE, "~Rotate Windows\tCtrl+Shift+R"},
    {1, MIS_TEXT, MIA_DISABLED, ID_TILER_NOTE, "To Tile w/in parent use \"Alt\"+above keys"},
    {1, MIS_SEPARATOR, 0, ID_SEPARATOR, nullptr},
    {1, MIS_TEXT, 0, ID_DEMO, "~Demo Tiler..."},
    {0, MIS_TEXT, 0, MENU_GOODIES, "~Goodies"},
    {1, MIS_TEXT, 0, ID_HIDEMODE_NOW, "DeroDize ~NOW!!\tCtrl+Shift+N"},
    {1, MIS_TEXT, 0, ID_EXPLORE, "Explore ~Windows With Mouse...\tCtrl+Shift+W"},
    {1, MIS_TEXT, 0, ID_EXECUTE, "~Execute A Program or Command File...\tCtrl+Shift+E"},
    {1, MIS_TEXT, 0, ID_HIDE_ALL, "~Hide All Windows\tCtrl+Shift+H"},
    {1, MIS_TEXT, 0, ID_SHOW_ALL, "~Show All Windows\tCtrl+Shift+S"},
    {1, MIS_TEXT, 0, ID_ICONIZE_ALL, "~Iconize All Visible Windows\tCtrl+Shift+I"},
    {1, MIS_TEXT, 0, ID_UNICONIZE_ALL, "~Un-iconize All Visible Windows\tCtrl+Shift+U"},
    {1, MIS_SEPARATOR, 0, ID_SEPARATOR, nullptr},
    {1, MIS_TEXT, 0, ID_ICONS_STAY, "~Make icons stay where you put them after being moved"},
    {0, MIS_TEXT, 0, MENU_OPTIONS, "~Options"},
    {1, MIS_TEXT, 0, ID_SOUND_PREFERENCES, "~Sound Preferences..."},
    {1, MIS_TEXT, 0, ID_HIDEMODE_PREFERENCES, "~DeroDize Preferences..."},
    {1, MIS_TEXT, 0, ID_REPOS_PREFERENCES, "~Repositioning Preferences..."},
    {0, MIS_TEXT | MIS_HELP | MIS_BUTTONSEPARATOR, 0, ID_HELP_ITEM, "Ctl+Sft+F1=Help"},
    {-1, 0, 0, 0, nullptr},
};

const ULONG mainMenuTemplateSize = sizeof mainMenuTemplate;
