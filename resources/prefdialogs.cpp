// The sound options (dialog 11) and the repositioning options (dialog 9):
// check boxes that the dialogs toggle themselves, above Save and Cancel.
#include "resources/resources.h"

namespace {

#define PREF_FRAME_STYLE (WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS)
#define PREF_FRAME_FLAGS (FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER | FCF_NOBYTEALIGN)
#define PREF_TEXT (WS_VISIBLE | SS_TEXT | DT_LEFT | DT_BOTTOM)
#define PREF_CHECK (WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX)
#define PREF_SAVE (WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT)
#define PREF_CANCEL (WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON)

const DLGTITEM soundItems[] = {
    {WC_FRAME, "Parlan Sound Options", PREF_FRAME_STYLE, 91, 23, 210, 147 + TITLE_ROOM, 11,
     PREF_FRAME_FLAGS, nullptr},
    {WC_BUTTON, "~Save", PREF_SAVE, 6, 3, 38, 10, 1, 0, nullptr},
    {WC_BUTTON, "C~ancel", PREF_CANCEL, 56, 3, 38, 10, 2, 0, nullptr},
    {WC_STATIC, "If you would like Parlan to use sound while", PREF_TEXT, 3, 130, 204, 8, 0xFFFF, 0,
     nullptr},
    {WC_STATIC, "repositioning/tiling windows, select below.", PREF_TEXT, 3, 122, 204, 8, 0xFFFF, 0,
     nullptr},
    {WC_BUTTON, "Make sound when repositioning", PREF_CHECK | WS_GROUP, 25, 111, 169, 10, 30, 0,
     nullptr},
    {WC_STATIC, "If you would like Parlan to use sound while", PREF_TEXT, 3, 100, 204, 8, 0xFFFF, 0,
     nullptr},
    {WC_STATIC, "\"bouncing\" the cursor in \"DeroDize\", select", PREF_TEXT, 3, 92, 204, 8, 0xFFFF,
     0, nullptr},
    {WC_STATIC, "below.", PREF_TEXT, 3, 84, 204, 8, 0xFFFF, 0, nullptr},
    {WC_BUTTON, "Make sound when bouncing", PREF_CHECK, 25, 74, 169, 10, 31, 0, nullptr},
    {WC_STATIC, "If you would like Parlan to beep or play a tune", PREF_TEXT, 3, 62, 204, 8, 0xFFFF,
     0, nullptr},
    {WC_STATIC, "when \"Auto-DeroDize\" begins, Select below.", PREF_TEXT, 3, 54, 204, 8, 0xFFFF, 0,
     nullptr},
    {WC_STATIC, "If nothing is selected, no sound will be used.", PREF_TEXT, 3, 46, 204, 8, 0xFFFF,
     0, nullptr},
    {WC_BUTTON, "Play a tune on Auto-DeroDize start", PREF_CHECK, 25, 36, 169, 10, 32, 0, nullptr},
    {WC_BUTTON, "Just beep on Auto-DeroDize start", PREF_CHECK, 25, 26, 169, 10, 33, 0, nullptr},
};

const DLGTITEM repositionItems[] = {
    {WC_FRAME, "Parlan Repositioning Options", PREF_FRAME_STYLE, 105, 90, 286, 157 + TITLE_ROOM, 9,
     PREF_FRAME_FLAGS, nullptr},
    {WC_BUTTON, "~Save", PREF_SAVE, 6, 3, 38, 10, 1, 0, nullptr},
    {WC_BUTTON, "C~ancel", PREF_CANCEL, 56, 3, 38, 10, 2, 0, nullptr},
    {WC_STATIC, "If this option is selected, then when windows are repositioned,", PREF_TEXT, 3,
     140, 280, 8, 0xFFFF, 0, nullptr},
    {WC_STATIC, "the window focus will *not* change due to repositioning.", PREF_TEXT, 3, 132, 280,
     8, 0xFFFF, 0, nullptr},
    {WC_STATIC, "Otherwise, the window focus will switch to the last window to", PREF_TEXT, 3, 124,
     280, 8, 0xFFFF, 0, nullptr},
    {WC_STATIC, "have had the focus when the window group was initially saved.", PREF_TEXT, 3, 116,
     280, 8, 0xFFFF, 0, nullptr},
    {WC_BUTTON, "Keep focus with active window when repositioning", PREF_CHECK | WS_GROUP, 25, 104,
     258, 10, 50, 0, nullptr},
    {WC_STATIC, "If this option is selected, then when windows are repositioned,", PREF_TEXT, 3, 93,
     280, 8, 0xFFFF, 0, nullptr},
    {WC_STATIC, "the window with the focus will *not* be repositioned, even if", PREF_TEXT, 3, 85,
     280, 8, 0xFFFF, 0, nullptr},
    {WC_STATIC, "it belongs to the window group to be repositioned.", PREF_TEXT, 3, 77, 280, 8,
     0xFFFF, 0, nullptr},
    {WC_BUTTON, "Do not reposition active window when repositioning", PREF_CHECK, 25, 65, 258, 10,
     51, 0, nullptr},
    {WC_STATIC, "If this option is selected, then when windows are repositioned,", PREF_TEXT, 3, 54,
     280, 8, 0xFFFF, 0, nullptr},
    {WC_STATIC, "the current screen colors will *not* be changed to the colors ", PREF_TEXT, 3, 46,
     280, 8, 0xFFFF, 0, nullptr},
    {WC_STATIC, "which where saved with the window group to be repositioned.", PREF_TEXT, 3, 38,
     280, 8, 0xFFFF, 0, nullptr},
    {WC_BUTTON, "Do not change screen colors when repositioning", PREF_CHECK, 25, 26, 258, 10, 52,
     0, nullptr},
};

} // namespace

const DLGTEMPLATE soundDialogTemplate = {sizeof soundItems / sizeof soundItems[0], soundItems};
const DLGTEMPLATE repositionDialogTemplate = {sizeof repositionItems / sizeof repositionItems[0],
                                              repositionItems};
