// The resources of the program (module 0). Each file of resources/ defines
// its data here; resources.cpp lists every one of them in the table that
// PMRESOURCES returns. To add a resource: declare its data below, define it
// in a file of its own, and add its line to the table in resources.cpp.
#pragma once

#include "app/ids.h"
#include "pm/pm.h"

// The message table (messages.cpp): texts 0 to MESSAGE_COUNT - 1, in order.
extern const PMTEXTENTRY messageTable[MESSAGE_COUNT];

// The main dialog (DLG_MAIN) and its action bar (menu DLG_MAIN): mainbox.cpp.
extern const DLGTEMPLATE mainDialogTemplate;
extern const MENUTEMPLATEITEM mainMenuTemplate[];
extern const ULONG mainMenuTemplateSize;

// The pointers (pointers.cpp): 1 the program's icon, 2 the explore box's.
extern const BYTE* const programIconPointer;
extern const BYTE* const exploreIconPointer;

extern "C" const PMRESOURCE* PMRESOURCES(void);
