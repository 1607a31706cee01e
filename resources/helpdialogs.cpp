// The key help (dialog 4), the list of startup parameters (dialog 14) and
// the about box (dialog 1): their whole content is here.
#include "resources/resources.h"

namespace {

#define HELP_FRAME_STYLE (WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS)
#define HELP_LINE (WS_VISIBLE | SS_TEXT | DT_LEFT | DT_BOTTOM)
#define HELP_CENTRED (WS_VISIBLE | SS_TEXT | DT_CENTER | DT_BOTTOM)
#define HELP_BAR (WS_VISIBLE | SS_FGNDRECT)
#define HELP_DEFAULT (WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT)
#define HELP_BUTTON (WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON)

// A left-aligned line of the key help at height y.
#define KEY_LINE(text, y)                                                                          \
    { WC_STATIC, text, HELP_LINE, 4, y, 275, 8, 0xFFFF, 0, nullptr }
// A left-aligned line of the parameter list at height y.
#define PARAMETER_LINE(text, y)                                                                    \
    { WC_STATIC, text, HELP_LINE, 6, y, 393, 8, 0xFFFF, 0, nullptr }

const DLGTITEM keyHelpItems[] = {
    {WC_FRAME, "Parlan Help Facility", HELP_FRAME_STYLE, 67, 5, 286, 220 + TITLE_ROOM, 4,
     FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER | FCF_NOBYTEALIGN, nullptr},
    {WC_BUTTON, "~More", HELP_DEFAULT, 6, 3, 38, 10, 1, 0, nullptr},
    {WC_BUTTON, "~Done", HELP_BUTTON, 56, 3, 38, 10, 2, 0, nullptr},
    {WC_STATIC, "Key Combinations For Parlan", HELP_CENTRED, 4, 211, 270, 8, 0xFFFF, 0, nullptr},
    {WC_STATIC, nullptr, HELP_BAR, 72, 210, 133, 2, 0xFFFF, 0, nullptr},
    {WC_STATIC, "Keys may be used even when Parlan is hidden or inactive!", HELP_CENTRED, 1, 200,
     284, 8, 0xFFFF, 0, nullptr},
    // The toggle key stands on a filled box: the text first, so that it
    // lies above the box.
    {WC_STATIC, "Ctrl+Shift+T[oggle hide/show of Parlan]", HELP_CENTRED, 49, 187, 176, 8, 0xFFFF, 0,
     nullptr},
    {WC_STATIC, nullptr, HELP_BAR, 47, 185, 180, 14, 0xFFFF, 0, nullptr},
    KEY_LINE("Ctrl+Shift+P[osition windows to last restored screen]", 177),
    KEY_LINE("Ctrl+Shift+1-0 = Position windows to Window Group 1-0", 169),
    KEY_LINE("Ctrl+Shift+L[List Window Groups]", 161),
    KEY_LINE("Mouse 1 click when not over any window = Same as Ctrl+Shift+L", 153),
    KEY_LINE("Ctrl+Shift+W[indows exploring]", 145),
    KEY_LINE("Ctrl+Shift+M[y button (User Button)], IF NOT GRAYED!", 137),
    KEY_LINE("Ctrl+Shift+X[ axis tiling (tile by rows)]", 129),
    KEY_LINE("Ctrl+Shift+Y[ axis tiling (tile by columns)]", 121),
    KEY_LINE("Ctrl+Shift+> = Cascade TO RIGHT", 113),
    KEY_LINE("Ctrl+Shift+< = Cascade TO LEFT", 105),
    KEY_LINE("Ctrl+Shift+R[otate windows]", 97),
    KEY_LINE("**** To tile within parent, use \"Alt\"+above keys ****", 89),
    KEY_LINE("Ctrl+Shift+N = Do \"DeroDize\" NOW!!", 81),
    KEY_LINE("Ctrl+Shift+E[xecute a program or command file]", 73),
    KEY_LINE("Ctrl+Shift+H[ide all windows with titles]", 65),
    KEY_LINE("Ctrl+Shift+S[how all windows with titles]", 57),
    KEY_LINE("Ctrl+Shift+I[conize all windows]", 49),
    KEY_LINE("Ctrl+Shift+U[n-iconize all windows]", 41),
    {WC_STATIC, "Ctrl+Shift+J[ump to next window w/this class]", HELP_LINE, 4, 33, 275, 8, 256, 0,
     nullptr},
    KEY_LINE("Ctrl+Shift+F1 = This help facility", 25),
    {WC_STATIC, "DblClk or <Enter> in ListBox to \"Flash\" window.", HELP_CENTRED, 1, 16, 278, 8,
     0xFFFF, 0, nullptr},
};

const DLGTITEM parameterHelpItems[] = {
    {WC_FRAME, "Parlan Help Facility", HELP_FRAME_STYLE, 118, 50, 400, 229 + TITLE_ROOM, 14,
     FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, nullptr},
    {WC_BUTTON, "~Done", HELP_DEFAULT, 6, 3, 38, 10, 1, 0, nullptr},
    {WC_STATIC, "Valid Parlan Startup Parameters", HELP_CENTRED, 2, 213, 393, 8, 0xFFFF, 0,
     nullptr},
    {WC_STATIC, nullptr, HELP_BAR, 126, 211, 145, 2, 0xFFFF, 0, nullptr},
    PARAMETER_LINE(
        "Any number of startup parameters may be specified, and may appear as many times", 197),
    PARAMETER_LINE("as desired, HOWEVER, ALL parameters MUST be proceeded by a slash ('/').", 189),
    PARAMETER_LINE("/P[osition windows to last restored screen]", 175),
    PARAMETER_LINE("/1-0 = Position windows to Window Group 1-0", 167),
    PARAMETER_LINE(
        "/V[erbose repos. error message reporting toggle]. Each occurrence reverses setting.", 159),
    PARAMETER_LINE(
        "/F[ocus stays with active window on repos. toggle]. Each occurrence reverses setting.",
        151),
    PARAMETER_LINE("/B[ypass repositioning active window on repos. toggle]. Each occurrence "
                   "reverses setting.",
                   143),
    PARAMETER_LINE("/L = cascade TO LEFT", 135),
    PARAMETER_LINE("/R = cascade TO RIGHT", 127),
    PARAMETER_LINE("/X[ axis tiling (tile by rows)]", 119),
    PARAMETER_LINE("/Y[ axis tiling (tile by columns)]", 111),
    PARAMETER_LINE("/S[how ALL windows]", 103),
    PARAMETER_LINE("/T = hide ALL windows", 95),
    PARAMETER_LINE("/U[n-iconize ALL VISIBLE windows]", 87),
    PARAMETER_LINE("/W = iconize ALL VISIBLE windows", 79),
    PARAMETER_LINE("/N = DeroDize NOW!! (at startup time)", 71),
    PARAMETER_LINE("/D[elay further processing for 1 second]", 59),
    PARAMETER_LINE("/J[ump over next parameter (QuestionBox)]", 51),
    PARAMETER_LINE("/A[sk before continuing]", 43),
    PARAMETER_LINE("/H[ide Parlan]", 35),
    PARAMETER_LINE("/I[conize Parlan]", 27),
    PARAMETER_LINE("/K[ill Parlan] (supersedes \"/N\" parameter)", 19),
};

const DLGTITEM aboutItems[] = {
    {WC_FRAME, nullptr, HELP_FRAME_STYLE, 22, 17, 187, 91, 1, FCF_DLGBORDER, nullptr},
    {WC_BUTTON, "~Ok", HELP_DEFAULT, 6, 3, 32, 10, 1, 0, nullptr},
    {WC_STATIC, "#1", WS_VISIBLE | SS_ICON, 6, 59, 0, 0, 0xFFFF, 0, nullptr},
    {WC_STATIC, "A window utility for the whole desktop", HELP_CENTRED, 6, 76, 178, 8, 0xFFFF, 0,
     nullptr},
    {WC_STATIC, "Parlanizer", HELP_CENTRED, 6, 65, 178, 8, 0xFFFF, 0, nullptr},
    {WC_STATIC, "Version 07/16/90", HELP_CENTRED, 6, 47, 178, 8, 0xFFFF, 0, nullptr},
    {WC_STATIC, "For more info see DIVARIVU RARAR", HELP_CENTRED, 6, 33, 178, 8, 0xFFFF, 0,
     nullptr},
};

} // namespace

const DLGTEMPLATE keyHelpDialogTemplate = {sizeof keyHelpItems / sizeof keyHelpItems[0],
                                           keyHelpItems};
const DLGTEMPLATE parameterHelpDialogTemplate = {
    sizeof parameterHelpItems / sizeof parameterHelpItems[0], parameterHelpItems};
const DLGTEMPLATE aboutDialogTemplate = {sizeof aboutItems / sizeof aboutItems[0], aboutItems};
