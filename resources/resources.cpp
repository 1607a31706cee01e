// The resource table of the program, found by the platform under the
// exported name PMRESOURCES.
#include "resources/resources.h"

namespace {

const PMRESOURCE resourceTable[] = {
    // The message table, bundles 1 to 3: messages 0-15, 16-31 and 32-47.
    {RT_MESSAGE, 1, messageTable + 0 * MESSAGE_BUNDLE, MESSAGE_BUNDLE * sizeof(PMTEXTENTRY)},
    {RT_MESSAGE, 2, messageTable + 1 * MESSAGE_BUNDLE, MESSAGE_BUNDLE * sizeof(PMTEXTENTRY)},
    {RT_MESSAGE, 3, messageTable + 2 * MESSAGE_BUNDLE, MESSAGE_BUNDLE * sizeof(PMTEXTENTRY)},
    // Dialogs (RT_DIALOG), menus (RT_MENU) and pointers (RT_POINTER) go here.
    {RT_DIALOG, DLG_DEMO, &demoDialogTemplate, sizeof demoDialogTemplate},
    {RT_DIALOG, DLG_MAIN, &mainDialogTemplate, sizeof mainDialogTemplate},
    {RT_MENU, DLG_MAIN, mainMenuTemplate, mainMenuTemplateSize},
    {RT_DIALOG, DLG_ABOUT, &aboutDialogTemplate, sizeof aboutDialogTemplate},
    {RT_DIALOG, DLG_EXECUTE, &executeDialogTemplate, sizeof executeDialogTemplate},
    {RT_DIALOG, DLG_MOVE, &moveDialogTemplate, sizeof moveDialogTemplate},
    {RT_DIALOG, DLG_STYLE, &styleDialogTemplate, sizeof styleDialogTemplate},
    {RT_DIALOG, DLG_EXPLORE, &exploreDialogTemplate, sizeof exploreDialogTemplate},
    {RT_DIALOG, DLG_HIDEMODE, &hideModeDialogTemplate, sizeof hideModeDialogTemplate},
    {RT_DIALOG, DLG_KEYHELP, &keyHelpDialogTemplate, sizeof keyHelpDialogTemplate},
    {RT_DIALOG, DLG_REPOSOPTIONS, &repositionDialogTemplate, sizeof repositionDialogTemplate},
    {RT_DIALOG, DLG_SOUND, &soundDialogTemplate, sizeof soundDialogTemplate},
    {RT_DIALOG, DLG_PARAMETERHELP, &parameterHelpDialogTemplate,
     sizeof parameterHelpDialogTemplate},
    {RT_DIALOG, DLG_POSITION, &groupPopupDialogTemplate, sizeof groupPopupDialogTemplate},
    {RT_MENU, DLG_POSITION, groupPopupMenuTemplate, groupPopupMenuTemplateSize},
    {RT_DIALOG, DLG_SAVESCREEN, &saveScreenDialogTemplate, sizeof saveScreenDialogTemplate},
    {RT_POINTER, PTR_PROGRAM, programIconPointer, CB_POINTERRESOURCE},
    {RT_POINTER, PTR_EXPLORE, exploreIconPointer, CB_POINTERRESOURCE},
    {0, 0, nullptr, 0},
};

static_assert(3 * MESSAGE_BUNDLE == MESSAGE_COUNT);

} // namespace

extern "C" __attribute__((visibility("default"))) const PMRESOURCE* PMRESOURCES(void) {
    return resourceTable;
}
