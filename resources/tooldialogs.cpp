// The inspection tools' dialogs: the explore box (dialog 13), the move box
// (dialog 7) and the style box (dialog 12).
#include "resources/resources.h"

namespace {

#define TOOL_FRAME_STYLE (WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS)
#define TOOL_TEXT (WS_VISIBLE | SS_TEXT | DT_LEFT | DT_BOTTOM)
#define TOOL_RIGHT (WS_VISIBLE | SS_TEXT | DT_RIGHT | DT_BOTTOM)
#define TOOL_SHOWN (WS_VISIBLE | WS_DISABLED | ES_LEFT)
#define TOOL_SCROLLED (TOOL_SHOWN | ES_AUTOSCROLL | ES_MARGIN)
#define TOOL_BUTTON (WS_VISIBLE | BS_PUSHBUTTON)
#define TOOL_DEFAULT (WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT)
#define TOOL_LABEL(text, x, y, cx)                                                                 \
    { WC_STATIC, text, TOOL_TEXT, x, y, cx, 8, 0xFFFF, 0, nullptr }
#define TOOL_FIELD(id, text, x, y, cx, style)                                                      \
    { WC_ENTRYFIELD, text, style, x, y, cx, 8, id, 0, nullptr }

const DLGTITEM exploreItems[] = {
    {WC_FRAME, "Explore Windows With Mouse", TOOL_FRAME_STYLE, 82, 39, 214, 175 + TITLE_ROOM, 13,
     FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_DLGBORDER | FCF_NOBYTEALIGN, nullptr},
    {WC_BUTTON, "~Freeze", TOOL_DEFAULT, 111, 3, 48, 13, 1, 0, nullptr},
    {WC_BUTTON, "~Done", TOOL_BUTTON, 167, 3, 38, 13, 2, 0, nullptr},
    {WC_BUTTON, "~Highlight in Parlan", TOOL_BUTTON, 6, 3, 97, 13, 87, 0, nullptr},
    TOOL_LABEL("Owning program:", 6, 160, 70),
    TOOL_FIELD(70, "", 82, 162, 100, TOOL_SCROLLED),
    {WC_SCROLLBAR, nullptr, WS_VISIBLE | WS_TABSTOP | SBS_HORZ, 184, 160, 20, 12, 84, 0, nullptr},
    TOOL_LABEL("Window text:", 6, 145, 70),
    TOOL_FIELD(71, "", 82, 147, 100, TOOL_SCROLLED),
    {WC_SCROLLBAR, nullptr, WS_VISIBLE | WS_TABSTOP | SBS_HORZ, 184, 145, 20, 12, 85, 0, nullptr},
    TOOL_LABEL("ClassName:", 6, 130, 65),
    TOOL_FIELD(72, "", 82, 132, 100, TOOL_SCROLLED),
    {WC_SCROLLBAR, nullptr, WS_VISIBLE | WS_TABSTOP | SBS_HORZ, 184, 130, 20, 12, 86, 0, nullptr},
    TOOL_LABEL("Window Handle:", 6, 120, 71),
    TOOL_FIELD(73, "", 82, 120, 59, TOOL_SHOWN),
    TOOL_LABEL("Parent window:", 6, 110, 71),
    TOOL_FIELD(74, "", 82, 110, 59, TOOL_SHOWN),
    TOOL_LABEL("Owner window:", 6, 100, 71),
    TOOL_FIELD(75, "", 82, 100, 59, TOOL_SHOWN),
    TOOL_LABEL("Window ID:", 6, 90, 50),
    TOOL_FIELD(76, "", 64, 90, 135, TOOL_SHOWN),
    TOOL_LABEL("Process ID:", 6, 80, 50),
    TOOL_FIELD(77, "", 64, 80, 27, TOOL_SHOWN),
    TOOL_LABEL("Thread ID:", 101, 80, 50),
    TOOL_FIELD(78, "TID", 159, 80, 28, TOOL_SHOWN),
    {WC_STATIC, "X Coord:", TOOL_RIGHT, 6, 70, 38, 8, 0xFFFF, 0, nullptr},
    TOOL_FIELD(79, "", 52, 70, 31, TOOL_SHOWN),
    {WC_STATIC, "Y Coord:", TOOL_RIGHT, 93, 70, 38, 8, 0xFFFF, 0, nullptr},
    TOOL_FIELD(80, "", 139, 70, 31, TOOL_SHOWN),
    {WC_STATIC, "Width:", TOOL_RIGHT, 6, 60, 38, 8, 0xFFFF, 0, nullptr},
    TOOL_FIELD(81, "", 52, 60, 31, TOOL_SHOWN),
    {WC_STATIC, "Height:", TOOL_RIGHT, 93, 60, 38, 8, 0xFFFF, 0, nullptr},
    TOOL_FIELD(82, "CY", 139, 60, 31, TOOL_SHOWN),
    TOOL_FIELD(83, "", 4, 50, 193, WS_VISIBLE | WS_DISABLED | ES_CENTER),
    TOOL_LABEL("TO USE BUTTONS: Make this the active window.", 4, 36, 193),
    TOOL_LABEL("Place mouse over target window.", 4, 28, 193),
    {WC_STATIC, "Then use keyboard to select action below.", TOOL_TEXT, 4, 20, 193, 8, 88, 0,
     nullptr},
};

#define MOVE_BAR(id, style, x, y, cx, cy)                                                          \
    { WC_SCROLLBAR, nullptr, WS_VISIBLE | WS_TABSTOP | style, x, y, cx, cy, id, 0, nullptr }

const DLGTITEM moveItems[] = {
    {WC_FRAME, "", TOOL_FRAME_STYLE, 40, 40, 215, 115 + TITLE_ROOM, 7,
     FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER | FCF_NOMOVEWITHOWNER, nullptr},
    {WC_BUTTON, "~Restore", TOOL_DEFAULT, 6, 3, 42, 10, 1, 0, nullptr},
    {WC_BUTTON, "~Done", TOOL_BUTTON, 60, 3, 42, 10, 2, 0, nullptr},
    {WC_BUTTON, "", TOOL_BUTTON | WS_GROUP | WS_TABSTOP, 18, 95, 32, 10, 28, 0, nullptr},
    {WC_BUTTON, "", TOOL_BUTTON, 50, 46, 32, 10, 29, 0, nullptr},
    {WC_BUTTON, "", TOOL_BUTTON, 110, 95, 32, 10, 30, 0, nullptr},
    {WC_BUTTON, "", TOOL_BUTTON, 143, 46, 32, 10, 31, 0, nullptr},
    MOVE_BAR(21, SBS_VERT | WS_GROUP, 29, 21, 8, 58),
    MOVE_BAR(20, SBS_HORZ, 37, 21, 58, 8),
    MOVE_BAR(23, SBS_VERT, 123, 21, 8, 58),
    MOVE_BAR(22, SBS_HORZ, 130, 21, 58, 8),
    TOOL_LABEL("Y Coord:", 18, 87, 38),
    TOOL_LABEL("X Coord:", 50, 38, 38),
    TOOL_LABEL("Height:", 113, 87, 38),
    TOOL_LABEL("Width:", 147, 38, 38),
    {WC_STATIC, "", TOOL_TEXT, 18, 79, 29, 8, 25, 0, nullptr},
    {WC_STATIC, "", TOOL_TEXT, 50, 30, 30, 8, 24, 0, nullptr},
    {WC_STATIC, "", TOOL_TEXT, 145, 30, 26, 8, 26, 0, nullptr},
    {WC_STATIC, "", TOOL_TEXT, 111, 79, 29, 8, 27, 0, nullptr},
};

#define STYLE_RADIO(id, text, y, extra)                                                            \
    { WC_BUTTON, text, BS_RADIOBUTTON | extra, 5, y, 130, 10, id, 0, nullptr }
#define STYLE_LOW(id, text, y, extra)                                                              \
    { WC_BUTTON, text, WS_VISIBLE | BS_CHECKBOX | extra, 5, y, 130, 10, id, 0, nullptr }
#define STYLE_HIGH(id, text, y, extra)                                                             \
    { WC_BUTTON, text, WS_VISIBLE | BS_CHECKBOX | extra, 135, y, 100, 10, id, 0, nullptr }

const DLGTITEM styleItems[] = {
    {WC_FRAME, "", TOOL_FRAME_STYLE, 60, 20, 240, 186 + TITLE_ROOM, 12,
     FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER | FCF_NOBYTEALIGN | FCF_NOMOVEWITHOWNER, nullptr},
    {WC_BUTTON, "", TOOL_BUTTON | WS_TABSTOP | WS_GROUP, 6, 3, 140, 10, 49, 0, nullptr},
    {WC_BUTTON, "~Done", TOOL_BUTTON, 153, 3, 42, 10, 2, 0, nullptr},
    TOOL_LABEL("Current Style Value:", 37, 172, 88),
    {WC_STATIC, "", TOOL_TEXT, 126, 172, 80, 8, 47, 0, nullptr},
    {WC_STATIC, "", TOOL_TEXT, 1, 162, 238, 8, 48, 0, nullptr},
    STYLE_RADIO(36, "SS_TEXT", 146, WS_TABSTOP | WS_GROUP),
    STYLE_RADIO(37, "SS_GROUPBOX", 136, 0),
    STYLE_RADIO(38, "SS_ICON", 126, 0),
    STYLE_RADIO(39, "SS_BITMAP", 116, 0),
    STYLE_RADIO(40, "SS_FGNDRECT", 106, 0),
    STYLE_RADIO(41, "SS_HALFTONERECT", 96, 0),
    STYLE_RADIO(42, "SS_BKGNDRECT", 86, 0),
    STYLE_RADIO(43, "SS_FGNDFRAME", 76, 0),
    STYLE_RADIO(44, "SS_HALFTONEFRAME", 66, 0),
    STYLE_RADIO(45, "SS_BKGNDFRAME", 56, 0),
    STYLE_RADIO(46, "SS_SYSICON", 46, 0),
    STYLE_LOW(10, "FS_ACCELTABLE", 146, WS_TABSTOP | WS_GROUP),
    STYLE_LOW(11, "FS_BORDER", 136, 0),
    STYLE_LOW(12, "FS_DBE_APPSTAT", 126, 0),
    STYLE_LOW(13, "FS_DLGBORDER", 116, 0),
    STYLE_LOW(14, "FS_ICON", 106, 0),
    STYLE_LOW(15, "FS_MOUSEALIGN", 96, 0),
    STYLE_LOW(16, "FS_NOBYTEALIGN", 86, 0),
    STYLE_LOW(17, "FS_NOMOVEWITHOWNER", 76, 0),
    STYLE_LOW(18, "FS_SCREENALIGN", 66, 0),
    STYLE_LOW(19, "FS_SHELLPOSITION", 56, 0),
    STYLE_LOW(20, "FS_SIZEBORDER", 46, 0),
    STYLE_LOW(21, "FS_SYSMODAL", 36, 0),
    STYLE_LOW(22, "FS_TASKLIST", 26, 0),
    {WC_BUTTON, "", BS_CHECKBOX, 5, 16, 130, 10, 23, 0, nullptr},
    STYLE_HIGH(24, "WS_CLIPCHILDREN", 146, WS_TABSTOP | WS_GROUP),
    STYLE_HIGH(25, "WS_CLIPSIBLINGS", 136, 0),
    STYLE_HIGH(26, "WS_DISABLED", 126, 0),
    STYLE_HIGH(27, "WS_GROUP", 116, 0),
    STYLE_HIGH(28, "WS_MAXIMIZED", 106, 0),
    STYLE_HIGH(29, "WS_MINIMIZED", 96, 0),
    STYLE_HIGH(30, "WS_MULTISELECT", 86, 0),
    STYLE_HIGH(31, "WS_PARENTCLIP", 76, 0),
    STYLE_HIGH(32, "WS_SAVEBITS", 66, 0),
    STYLE_HIGH(33, "WS_SYNCPAINT", 56, 0),
    STYLE_HIGH(34, "WS_TABSTOP", 46, 0),
    STYLE_HIGH(35, "WS_VISIBLE", 36, 0),
};

} // namespace

const DLGTEMPLATE exploreDialogTemplate = {sizeof exploreItems / sizeof exploreItems[0],
                                           exploreItems};
const DLGTEMPLATE moveDialogTemplate = {sizeof moveItems / sizeof moveItems[0], moveItems};
const DLGTEMPLATE styleDialogTemplate = {sizeof styleItems / sizeof styleItems[0], styleItems};
