// The resources of the program (module 0). Each file of resources/ defines
// its data here; resources.cpp lists every one of them in the table that
// PMRESOURCES returns. To add a resource: declare its data below, define it
// in a file of its own, and add its line to the table in resources.cpp.
#pragma once

#include "pm/pm.h"

// The message table (messages.cpp): texts 0 to 47, in order.
#define MESSAGE_COUNT 48
#define MESSAGE_BUNDLE 16
extern const PMTEXTENTRY messageTable[MESSAGE_COUNT];

// The main dialog (dialog 6) and its action bar (menu 6): mainbox.cpp.
extern const DLGTEMPLATE mainDialogTemplate;
extern const MENUTEMPLATEITEM mainMenuTemplate[];
extern const ULONG mainMenuTemplateSize;

// The window groups' dialogs (groupboxes.cpp): the Save Screen box
// (dialog 10) and the group popup (dialog 8) with its menu (menu 8).
extern const DLGTEMPLATE saveScreenDialogTemplate;
extern const DLGTEMPLATE groupPopupDialogTemplate;
extern const MENUTEMPLATEITEM groupPopupMenuTemplate[];
extern const ULONG groupPopupMenuTemplateSize;

// The pointers (pointers.cpp): 1 the program's icon, 2 the explore box's.
extern const BYTE* const programIconPointer;
extern const BYTE* const exploreIconPointer;

extern "C" const PMRESOURCE* PMRESOURCES(void);
