// The Execute dialog (dialog 3): the program with its parameters, the
// working path and the title, above Execute and Cancel.
#include "resources/resources.h"

namespace {

#define EXEC_TEXT (WS_VISIBLE | SS_TEXT | DT_LEFT | DT_BOTTOM)
#define EXEC_ENTRY (WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_MARGIN | ES_AUTOSCROLL)
#define EXEC_LINE(text, y, cx)                                                                     \
    { WC_STATIC, text, EXEC_TEXT, 6, y, cx, 8, 0xFFFF, 0, nullptr }

const DLGTITEM executeItems[] = {
    {WC_FRAME, "Execute A Program or Command File", WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS, 28,
     26, 270, 169 + TITLE_ROOM, 3, FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER | FCF_NOBYTEALIGN,
     nullptr},
    {WC_BUTTON, "~Execute", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT, 6, 6,
     39, 12, 1, 0, nullptr},
    {WC_BUTTON, "C~ancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 57, 6, 39, 12, 2, 0, nullptr},
    EXEC_LINE("Program or .CMD file to execute (optionally w/parameters):", 110, 253),
    EXEC_LINE("If either drive or directory are missing, Parlan's working", 154, 249),
    EXEC_LINE("drive or directory will be used.  If neither are specified,", 146, 240),
    EXEC_LINE("the current directory and \"PATH=\" will be searched.  If no", 138, 248),
    EXEC_LINE("extension, \".CMD\" then \".EXE\" will be assumed.  If left", 130, 237),
    EXEC_LINE("blank, a windowed, fullscreen, OS/2 session will be started.", 122, 257),
    {WC_ENTRYFIELD, "", EXEC_ENTRY | WS_GROUP, 36, 96, 185, 8, 50, 0, nullptr},
    EXEC_LINE("Working path (optional):", 45, 105),
    EXEC_LINE("This path will become the current drive/directory for both", 76, 246),
    EXEC_LINE("Parlan and the program to start.  If drive and/or directory", 68, 255),
    EXEC_LINE("are not supplied, the current working value(s) will be used.", 60, 251),
    {WC_ENTRYFIELD, "", EXEC_ENTRY, 120, 45, 133, 8, 51, 0, nullptr},
    EXEC_LINE("Program title (optional):", 28, 107),
    {WC_ENTRYFIELD, "", EXEC_ENTRY, 120, 28, 133, 8, 52, 0, nullptr},
};

} // namespace

const DLGTEMPLATE executeDialogTemplate = {sizeof executeItems / sizeof executeItems[0],
                                           executeItems};
