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
    {RT_DIALOG, 6, &mainDialogTemplate, sizeof mainDialogTemplate},
    {RT_MENU, 6, mainMenuTemplate, mainMenuTemplateSize},
    {RT_DIALOG, 8, &groupPopupDialogTemplate, sizeof groupPopupDialogTemplate},
    {RT_MENU, 8, groupPopupMenuTemplate, groupPopupMenuTemplateSize},
    {RT_DIALOG, 10, &saveScreenDialogTemplate, sizeof saveScreenDialogTemplate},
    {RT_POINTER, 1, programIconPointer, CB_POINTERRESOURCE},
    {RT_POINTER, 2, exploreIconPointer, CB_POINTERRESOURCE},
    {0, 0, nullptr, 0},
};

static_assert(3 * MESSAGE_BUNDLE == MESSAGE_COUNT);

} // namespace

extern "C" __attribute__((visibility("default"))) const PMRESOURCE* PMRESOURCES(void) {
    return resourceTable;
}
