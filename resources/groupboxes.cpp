// The window groups' dialogs: the Save Screen box (dialog 10) and the
// group popup (dialog 8) with its one-item menu bar (menu 8).
#include "resources/resources.h"

namespace {

#define BOX_STYLE (WS_VISIBLE | BS_CHECKBOX | BS_NOPOINTERFOCUS)
#define TEXT_STYLE (WS_VISIBLE | SS_TEXT | DT_LEFT)

const DLGTITEM saveScreenItems[] = {
    {WC_FRAME, "", WS_VISIBLE | WS_SAVEBITS, 100, 70, 305, 134 + TITLE_ROOM, DLG_SAVESCREEN,
     FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, nullptr},
    {WC_BUTTON, "~Save w/o Parlan", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT, 128, 46,
     80, 10, 1, 0, nullptr},
    {WC_BUTTON, "Save ~w/Parlan", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 214, 46, 74, 10, 64, 0,
     nullptr},
    {WC_BUTTON, "~Rename Only", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 144, 26, 64, 10, 65, 0,
     nullptr},
    {WC_BUTTON, "Re~move", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 225, 26, 44, 10, 66, 0,
     nullptr},
    {WC_BUTTON, "Leave/C~ancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 173, 6, 65, 10, 2, 0,
     nullptr},
    {WC_STATIC, "Select a \"Window Group\" to work with using the CheckBoxes,", TEXT_STYLE, 10, 120,
     290, 8, 0xFFFF, 0, nullptr},
    {WC_STATIC, "then use the buttons to perform the indicated action on that group.", TEXT_STYLE,
     10, 112, 290, 8, 0xFFFF, 0, nullptr},
    {WC_STATIC, "If you would like to name/rename this group, enter up to an eight", TEXT_STYLE, 10,
     98, 290, 8, 0xFFFF, 0, nullptr},
    {WC_STATIC, "character name in the \"Group Name\" edit field (all chars. are valid).",
     TEXT_STYLE, 10, 90, 290, 8, 0xFFFF, 0, nullptr},
    {WC_STATIC, "Enter new \"Group Name\" here:", TEXT_STYLE, 25, 73, 135, 8, 0xFFFF, 0, nullptr},
    {WC_ENTRYFIELD, "", WS_VISIBLE | WS_TABSTOP | ES_MARGIN | ES_AUTOSCROLL, 172, 73, 90, 8, 63, 0,
     nullptr},
    {WC_BUTTON, "Group #1", BOX_STYLE | WS_GROUP, 9, 54, 52, 10, 54, 0, nullptr},
    {WC_BUTTON, "Group #2", BOX_STYLE, 9, 42, 52, 10, 55, 0, nullptr},
    {WC_BUTTON, "Group #3", BOX_STYLE, 9, 30, 52, 10, 56, 0, nullptr},
    {WC_BUTTON, "Group #4", BOX_STYLE, 9, 18, 52, 10, 57, 0, nullptr},
    {WC_BUTTON, "Group #5", BOX_STYLE, 9, 6, 52, 10, 58, 0, nullptr},
    {WC_BUTTON, "Group #6", BOX_STYLE, 64, 54, 52, 10, 59, 0, nullptr},
    {WC_BUTTON, "Group #7", BOX_STYLE, 64, 42, 52, 10, 60, 0, nullptr},
    {WC_BUTTON, "Group #8", BOX_STYLE, 64, 30, 52, 10, 61, 0, nullptr},
    {WC_BUTTON, "Group #9", BOX_STYLE, 64, 18, 52, 10, 62, 0, nullptr},
    {WC_BUTTON, "Group #0", BOX_STYLE, 64, 6, 52, 10, 53, 0, nullptr},
};

// The frame has no border and no title; only its menu bar's drop-down
// ever shows.
const DLGTITEM groupPopupItems[] = {
    {WC_FRAME, nullptr, WS_VISIBLE, 0, 0, 213, 8, DLG_POSITION, FCF_MENU, nullptr},
    {WC_BUTTON, nullptr, WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 0, 0, 0xFF9D, 0, nullptr},
};

} // namespace

const DLGTEMPLATE saveScreenDialogTemplate = {sizeof saveScreenItems / sizeof saveScreenItems[0],
                                              saveScreenItems};
const DLGTEMPLATE groupPopupDialogTemplate = {sizeof groupPopupItems / sizeof groupPopupItems[0],
                                              groupPopupItems};

const MENUTEMPLATEITEM groupPopupMenuTemplate[] = {
    {0, MIS_TEXT | MIS_SUBMENU, 0, 5, "Groups"},
    {-1, 0, 0, 0, nullptr},
};
const ULONG groupPopupMenuTemplateSize = sizeof groupPopupMenuTemplate;
