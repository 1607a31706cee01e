// The "Tiler Demo" dialog (dialog 2): no title bar and no system menu; the
// number of windows, child windows or top-level ones, and sound.
#include "resources/resources.h"

namespace {

#define DEMO_TEXT (WS_VISIBLE | SS_TEXT | DT_LEFT | DT_TOP)
#define DEMO_CHECK (WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX)

const DLGTITEM demoDialogItems[] = {
    {WC_FRAME, nullptr, WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS, 50, -10, 305, 217, DLG_DEMO,
     FCF_DLGBORDER | FCF_NOBYTEALIGN, nullptr},
    {WC_BUTTON, "~Go", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT, 6, 3, 38,
     10, DID_OK, 0, nullptr},
    {WC_BUTTON, "C~ancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 56, 3, 38, 10, DID_CANCEL, 0,
     nullptr},
    {WC_STATIC, "Tiler Demo", DEMO_TEXT, 3, 205, 300, 8, 0xFFFF, 0, nullptr},
    {WC_STATIC, nullptr, WS_VISIBLE | SS_FGNDRECT, 130, 202, 47, 2, 0xFFFF, 0, nullptr},
    {WC_STATIC, "Enter number of windows to use in demo (0, 2-40 allowed, 0 cancels).", DEMO_TEXT,
     3, 180, 300, 8, 0xFFFF, 0, nullptr},
    {WC_STATIC, "If an invalid value is supplied, a default value of 5 will be used.", DEMO_TEXT, 3,
     172, 300, 8, 0xFFFF, 0, nullptr},
    {WC_STATIC, "Press any key to terminate demo.", DEMO_TEXT, 3, 156, 300, 8, 0xFFFF, 0, nullptr},
    {WC_STATIC, "NOTE:  The key press will not take effect until the portion of the", DEMO_TEXT, 3,
     140, 300, 8, 0xFFFF, 0, nullptr},
    {WC_STATIC, "            demo executing completes!", DEMO_TEXT, 3, 132, 300, 8, 0xFFFF, 0,
     nullptr},
    {WC_STATIC, "Number of windows to demo:", DEMO_TEXT, 47, 114, 125, 8, 0xFFFF, 0, nullptr},
    {WC_ENTRYFIELD, "5", WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_MARGIN, 176, 114, 12, 8,
     ID_DEMO_COUNT, 0, nullptr},
    {WC_STATIC, "If you would like Parlan to show how child windows are tiled within", DEMO_TEXT, 3,
     92, 300, 8, 0xFFFF, 0, nullptr},
    {WC_STATIC, "a parent, select here, otherwise the demo will create \"Top-Level\"", DEMO_TEXT, 3,
     84, 300, 8, 0xFFFF, 0, nullptr},
    {WC_STATIC, "windows and tile them to the full screen.", DEMO_TEXT, 3, 76, 300, 8, 0xFFFF, 0,
     nullptr},
    {WC_BUTTON, "Demo using child windows", DEMO_CHECK, 47, 62, 256, 10, ID_DEMO_CHILDREN, 0,
     nullptr},
    {WC_STATIC, "If you would like Parlan to use sound during the demo,  select here.", DEMO_TEXT,
     3, 46, 300, 8, 0xFFFF, 0, nullptr},
    {WC_STATIC, "This setting is independent of Parlan's \"Sound preferences\".", DEMO_TEXT, 3, 38,
     300, 8, 0xFFFF, 0, nullptr},
    {WC_BUTTON, "Use sound during demo", DEMO_CHECK, 47, 26, 256, 10, ID_DEMO_SOUND, 0, nullptr},
};

} // namespace

const DLGTEMPLATE demoDialogTemplate = {sizeof demoDialogItems / sizeof demoDialogItems[0],
                                        demoDialogItems};
