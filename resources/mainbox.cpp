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
    {WC_FRAME, "Parlanizer", WS_VISIBLE | WS_CLIPCHILDREN | WS_SAVEBITS, 75, 76, 290, 108, 6,
     FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_MINBUTTON | FCF_BORDER | FCF_NOBYTEALIGN, nullptr},
    {WC_BUTTON, "~Flash", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT, 4,
     BUTTON_Y, 30, BUTTON_CY, 20, 0, nullptr},
    {WC_BUTTON, "~Hide", WS_VISIBLE | BS_PUSHBUTTON, 36, BUTTON_Y, 30, BUTTON_CY, 17, 0, nullptr},
    {WC_BUTTON, "~Show", WS_VISIBLE | BS_PUSHBUTTON, 68, BUTTON_Y, 30, BUTTON_CY, 15, 0, nullptr},
    {WC_BUTTON, "~Move", WS_VISIBLE | BS_PUSHBUTTON, 100, BUTTON_Y, 30, BUTTON_CY, 14, 0, nullptr},
    {WC_BUTTON, "S~tyle", WS_VISIBLE | BS_PUSHBUTTON, 132, BUTTON_Y, 30, BUTTON_CY, 16, 0, nullptr},
    {WC_BUTTON, "~Kill", WS_VISIBLE | BS_PUSHBUTTON, 164, BUTTON_Y, 30, BUTTON_CY, 13, 0, nullptr},
    {WC_BUTTON, "~Refresh", WS_VISIBLE | BS_PUSHBUTTON, 196, BUTTON_Y, 36, BUTTON_CY, 18, 0,
     nullptr},
    {WC_BUTTON, "~User Button", WS_VISIBLE | WS_DISABLED | BS_PUSHBUTTON, 234, BUTTON_Y, 50,
     BUTTON_CY, 19, 0, nullptr},
    {WC_LISTBOX, nullptr, WS_VISIBLE | WS_GROUP | WS_TABSTOP, 4, LIST_Y, 280, LIST_CY, 12, 0,
     nullptr},
};

} // namespace

const DLGTEMPLATE mainDialogTemplate = {sizeof mainDialogItems / sizeof mainDialogItems[0],
                                        mainDialogItems};

// Level 0 are the items of the bar; the drop-downs carry the ids 0 to 4.
const MENUTEMPLATEITEM mainMenuTemplate[] = {
    {0, MIS_TEXT, 0, 0, "~Display"},
    {1, MIS_TEXT, 0, 23, "~Just Top-Level Windows"},
    {1, MIS_TEXT, 0, 21, "~Window Text"},
    {1, MIS_TEXT, 0, 22, "~ClassName"},
    {1, MIS_SEPARATOR, 0, 0xFFFF, nullptr},
    {1, MIS_TEXT, 0, 24, "~Display ListBox Entries Sorted By hWnd"},
    {1, MIS_TEXT, 0, 25, "~Exclude Icon Title Windows From Display"},
    {0, MIS_TEXT, 0, 1, "~SaveScreen"},
    {1, MIS_TEXT, 0, 27, "~Save Screen..."},
    {1, MIS_TEXT, 0, 29, "~Position To Last Restored Coordinates\tCtrl+Shift+P"},
    // The window groups' drop-down: filled at start-up with items 53 to 62.
    {1, MIS_TEXT | MIS_SUBMENU, 0, 30, "~List \"Window Groups\" To Reposition To...\tCtrl+Shift+L"},
    {1, MIS_SEPARATOR, 0, 0xFFFF, nullptr},
    {1, MIS_TEXT, 0, 28, "Be ~Verbose On Errors When Repositioning"},
    {0, MIS_TEXT, 0, 2, "~Tiler"},
    {1, MIS_TEXT, 0, 32, "~Tile By Rows\tCtrl+Shift+X"},
    {1, MIS_TEXT, 0, 33, "Tile ~By Columns\tCtrl+Shift+Y"},
    {1, MIS_TEXT, 0, 34, "~Cascade Left To Right\tCtrl+Shift+>"},
    {1, MIS_TEXT, 0, 35, "Cascade Right To ~Left\tCtrl+Shift+<"},
    {1, MIS_TEXT, 0, 36, "~Rotate Windows\tCtrl+Shift+R"},
    {1, MIS_TEXT, MIA_DISABLED, 0xFFFE, "To Tile w/in parent use \"Alt\"+above keys"},
    {1, MIS_SEPARATOR, 0, 0xFFFF, nullptr},
    {1, MIS_TEXT, 0, 37, "~Demo Tiler..."},
    {0, MIS_TEXT, 0, 3, "~Goodies"},
    {1, MIS_TEXT, 0, 38, "DeroDize ~NOW!!\tCtrl+Shift+N"},
    {1, MIS_TEXT, 0, 39, "Explore ~Windows With Mouse...\tCtrl+Shift+W"},
    {1, MIS_TEXT, 0, 40, "~Execute A Program or Command File...\tCtrl+Shift+E"},
    {1, MIS_TEXT, 0, 41, "~Hide All Windows\tCtrl+Shift+H"},
    {1, MIS_TEXT, 0, 42, "~Show All Windows\tCtrl+Shift+S"},
    {1, MIS_TEXT, 0, 43, "~Iconize All Visible Windows\tCtrl+Shift+I"},
    {1, MIS_TEXT, 0, 44, "~Un-iconize All Visible Windows\tCtrl+Shift+U"},
    {1, MIS_SEPARATOR, 0, 0xFFFF, nullptr},
    {1, MIS_TEXT, 0, 45, "~Make icons stay where you put them after being moved"},
    {0, MIS_TEXT, 0, 4, "~Options"},
    {1, MIS_TEXT, 0, 47, "~Sound Preferences..."},
    {1, MIS_TEXT, 0, 48, "~DeroDize Preferences..."},
    {1, MIS_TEXT, 0, 49, "~Repositioning Preferences..."},
    {0, MIS_TEXT | MIS_HELP | MIS_BUTTONSEPARATOR, 0, 12, "Ctl+Sft+F1=Help"},
    {-1, 0, 0, 0, nullptr},
};

const ULONG mainMenuTemplateSize = sizeof mainMenuTemplate;
