// The DeroDize preferences (dialog 5): black-out, full screen, bouncing,
// the background picture, the program, the password and the idle minutes.
#include "resources/resources.h"

namespace {

#define HM_TEXT (WS_VISIBLE | SS_TEXT | DT_LEFT | DT_BOTTOM)
#define HM_CHECK (WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX)
#define HM_ENTRY (WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_MARGIN | ES_AUTOSCROLL)
#define HM_LINE(text, x, y, cx)                                                                    \
    { WC_STATIC, text, HM_TEXT, x, y, cx, 8, 0xFFFF, 0, nullptr }

const DLGTITEM hideModeItems[] = {
    {WC_FRAME, "Parlan DeroDize Options", WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS, 23, -2, 415,
     210 + TITLE_ROOM, 5, FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER | FCF_NOBYTEALIGN, nullptr},
    {WC_BUTTON, "~Save", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT, 6, 3, 38,
     10, 1, 0, nullptr},
    {WC_BUTTON, "Save/~Remove Password", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 56, 3, 116, 10,
     48, 0, nullptr},
    {WC_BUTTON, "C~ancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 184, 3, 38, 10, 2, 0, nullptr},
    HM_LINE(
        "If you would like Parlan to \"black-out\" the screen during \"DeroDize\", to eliminate", 4,
        198, 362),
    HM_LINE("\"phosphor burn-in\", select below (*NOTE: This overrides any \".BMP\" file "
            "spec"
            "ification below!).",
            4, 190, 404),
    {WC_BUTTON, "\"Black-out\" screen when in \"DeroDize\"", HM_CHECK | WS_GROUP, 80, 180, 210, 10,
     40, 0, nullptr},
    HM_LINE("Parlan cannot detect user-input when a \"fullscreen\" vio-application is running.", 4,
            172, 362),
    HM_LINE("If you do not want Parlan to enter \"Auto DeroDize\" in this case, select below.", 4,
            164, 362),
    {WC_BUTTON, "Disable \"Auto DeroDize\" when in fullscreen", HM_CHECK, 80, 154, 210, 10, 41, 0,
     nullptr},
    HM_LINE("If you do not want Parlan to \"bounce the mouse\" during \"DeroDize\", select below.",
            4, 146, 400),
    {WC_BUTTON, "Disable \"bouncing mouse\" when in \"DeroDize\"", HM_CHECK, 80, 136, 228, 10, 42,
     0, nullptr},
    HM_LINE("Path and name of \"DeroDize\" background .BMP (bitmap) file:", 4, 125, 265),
    {WC_ENTRYFIELD, "", HM_ENTRY, 278, 124, 125, 8, 43, 0, nullptr},
    HM_LINE("Program or .CMD file to execute upon entering DeroDize (path optional).  Program "
            "parameters",
            4, 108, 407),
    HM_LINE("may be added, following the program name:", 4, 100, 189),
    {WC_ENTRYFIELD, "", HM_ENTRY, 203, 97, 200, 8, 44, 0, nullptr},
    {WC_BUTTON, "Kill program at DeroDize completion", HM_CHECK, 15, 90, 175, 10, 45, 0, nullptr},
    HM_LINE("Enter your \"DeroDize\" password here.  If no password is supplied, your", 4, 78, 362),
    HM_LINE("previous password will be used.  If there is no previous password, or \"Remove\"", 4,
            70, 362),
    HM_LINE("is selected below, any key or mouse press will terminate \"DeroDize\".  Case is", 4,
            62, 362),
    HM_LINE("ignored, blank(s) may be included.", 5, 54, 150),
    HM_LINE("DeroDize Password:", 166, 50, 95),
    {WC_ENTRYFIELD, "", HM_ENTRY | ES_UNREADABLE, 270, 50, 80, 8, 46, 0, nullptr},
    HM_LINE("Enter the number of minutes Parlan should wait before entering", 4, 36, 283),
    HM_LINE("\"Auto DeroDize\".  Valid values are 0 - 32767.  If \"0\", or no value,", 4, 28, 279),
    HM_LINE("is entered, \"Auto DeroDize\" will be disabled (shut off).", 4, 20, 238),
    HM_LINE("Number of minutes:", 253, 20, 84),
    {WC_ENTRYFIELD, "", HM_ENTRY, 350, 20, 36, 9, 47, 0, nullptr},
};

} // namespace

const DLGTEMPLATE hideModeDialogTemplate = {sizeof hideModeItems / sizeof hideModeItems[0],
                                            hideModeItems};
