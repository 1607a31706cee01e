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

// A push button of the bottom row.
DLGTITEM Button(PCSZ text, SHORT x, SHORT cx, USHORT id, ULONG style = WS_VISIBLE) {
    return {WC_BUTTON, text,   ULONG(style | BS_PUSHBUTTON), x, BUTTON_Y, cx, BUTTON_CY, id,
            0,         nullptr};
}

// Rows of the menu: an item of the bar (level 0), an item of the drop-down
// above it (level 1), a line between items.
constexpr MENUTEMPLATEITEM Bar(USHORT id, PCSZ text, USHORT style = MIS_TEXT) {
    return {0, style, 0, id, text};
}
constexpr MENUTEMPLATEITEM Item(USHORT id, PCSZ text, USHORT style = MIS_TEXT, USHORT attr = 0) {
    return {1, style, attr, id, text};
}
constexpr MENUTEMPLATEITEM Line() {
    return {1, MIS_SEPARATOR, 0, ID_SEPARATOR, nullptr};
}

const DLGTITEM mainDialogItems[] = {
    {WC_FRAME, "Parlanizer", WS_VISIBLE | WS_CLIPCHILDREN | WS_SAVEBITS, 75, 76, 290, 108, DLG_MAIN,
     FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_MINBUTTON | FCF_BORDER | FCF_NOBYTEALIGN, nullptr},
    Button("~Flash", 4, 30, ID_FLASH, WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFAULT),
    Button("~Hide", 36, 30, ID_HIDE),
    Button("~Show", 68, 30, ID_SHOW),
    Button("~Move", 100, 30, ID_MOVE),
    Button("S~tyle", 132, 30, ID_STYLE),
    Button("~Kill", 164, 30, ID_KILL),
    Button("~Refresh", 196, 36, ID_REFRESH),
    Button("~User Button", 234, 50, ID_USERBUTTON, WS_VISIBLE | WS_DISABLED),
    {WC_LISTBOX, nullptr, WS_VISIBLE | WS_GROUP | WS_TABSTOP, 4, LIST_Y, 280, LIST_CY, ID_LISTBOX,
     0, nullptr},
};

} // namespace

const DLGTEMPLATE mainDialogTemplate = {sizeof mainDialogItems / sizeof mainDialogItems[0],
                                        mainDialogItems};

// The drop-downs of the bar carry the ids MENU_DISPLAY to MENU_OPTIONS.
const MENUTEMPLATEITEM mainMenuTemplate[] = {
    Bar(MENU_DISPLAY, "~Display"),
    Item(ID_LIST_TOPLEVEL, "~Just Top-Level Windows"),
    Item(ID_LIST_WINDOWTEXT, "~Window Text"),
    Item(ID_LIST_CLASSNAME, "~ClassName"),
    Line(),
    Item(ID_SORT_BY_HANDLE, "~Display ListBox Entries Sorted By hWnd"),
    Item(ID_EXCLUDE_ICON_TITLES, "~Exclude Icon Title Windows From Display"),
    Bar(MENU_SAVESCREEN, "~SaveScreen"),
    Item(ID_SAVE_SCREEN, "~Save Screen..."),
    Item(ID_LAST_RESTORED, "~Position To Last Restored Coordinates\tCtrl+Shift+P"),
    // The window groups' drop-down: filled at start-up with items ID_GROUP_0 to
    // ID_GROUP_9.
    Item(ID_GROUP_MENU, "~List \"Window Groups\" To Reposition To...\tCtrl+Shift+L",
         MIS_TEXT | MIS_SUBMENU),
    Line(),
    Item(ID_BE_VERBOSE, "Be ~Verbose On Errors When Repositioning"),
    Bar(MENU_TILER, "~Tiler"),
    Item(ID_TILE_BY_ROWS, "~Tile By Rows\tCtrl+Shift+X"),
    Item(ID_TILE_BY_COLUMNS, "Tile ~By Columns\tCtrl+Shift+Y"),
    Item(ID_CASCADE_TO_RIGHT, "~Cascade Left To Right\tCtrl+Shift+>"),
    Item(ID_CASCADE_TO_LEFT, "Cascade Right To ~Left\tCtrl+Shift+<"),
    Item(ID_ROTATE, "~Rotate Windows\tCtrl+Shift+R"),
    Item(ID_TILER_NOTE, "To Tile w/in parent use \"Alt\"+above keys", MIS_TEXT, MIA_DISABLED),
    Line(),
    Item(ID_DEMO, "~Demo Tiler..."),
    Bar(MENU_GOODIES, "~Goodies"),
    Item(ID_HIDEMODE_NOW, "DeroDize ~NOW!!\tCtrl+Shift+N"),
    Item(ID_EXPLORE, "Explore ~Windows With Mouse...\tCtrl+Shift+W"),
    Item(ID_EXECUTE, "~Execute A Program or Command File...\tCtrl+Shift+E"),
    Item(ID_HIDE_ALL, "~Hide All Windows\tCtrl+Shift+H"),
    Item(ID_SHOW_ALL, "~Show All Windows\tCtrl+Shift+S"),
    Item(ID_ICONIZE_ALL, "~Iconize All Visible Windows\tCtrl+Shift+I"),
    Item(ID_UNICONIZE_ALL, "~Un-iconize All Visible Windows\tCtrl+Shift+U"),
    Line(),
    Item(ID_ICONS_STAY, "~Make icons stay where you put them after being moved"),
    Bar(MENU_OPTIONS, "~Options"),
    Item(ID_SOUND_PREFERENCES, "~Sound Preferences..."),
    Item(ID_HIDEMODE_PREFERENCES, "~DeroDize Preferences..."),
    Item(ID_REPOS_PREFERENCES, "~Repositioning Preferences..."),
    Bar(ID_HELP_ITEM, "Ctl+Sft+F1=Help", MIS_TEXT | MIS_HELP | MIS_BUTTONSEPARATOR),
    {-1, 0, 0, 0, nullptr},
};

const ULONG mainMenuTemplateSize = sizeof mainMenuTemplate;
