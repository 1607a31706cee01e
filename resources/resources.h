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

// The tiler demo's dialog (dialog 2): demobox.cpp.
extern const DLGTEMPLATE demoDialogTemplate;
// Dialog units that a title bar and a dialog border take at the top of a
// frame. The boxes whose lines reach up to their frame's top edge are made
// that much taller, so that the title bar does not hide their first lines.
#define TITLE_ROOM 14

// The help boxes (helpdialogs.cpp): the about box (dialog 1), the key
// help (dialog 4) and the startup parameters (dialog 14).
extern const DLGTEMPLATE aboutDialogTemplate;
extern const DLGTEMPLATE keyHelpDialogTemplate;
extern const DLGTEMPLATE parameterHelpDialogTemplate;

// The preferences (prefdialogs.cpp): repositioning (dialog 9) and sound
// (dialog 11).
extern const DLGTEMPLATE repositionDialogTemplate;
extern const DLGTEMPLATE soundDialogTemplate;

// The Execute dialog (execdialog.cpp, dialog 3).
extern const DLGTEMPLATE executeDialogTemplate;

// The inspection tools (tooldialogs.cpp): explore (dialog 13), move
// (dialog 7) and style (dialog 12).
extern const DLGTEMPLATE exploreDialogTemplate;
extern const DLGTEMPLATE moveDialogTemplate;
extern const DLGTEMPLATE styleDialogTemplate;

// The window groups' dialogs (groupboxes.cpp): the Save Screen box
// (dialog 10) and the group popup (dialog 8) with its menu (menu 8).
extern const DLGTEMPLATE saveScreenDialogTemplate;
extern const DLGTEMPLATE groupPopupDialogTemplate;
extern const MENUTEMPLATEITEM groupPopupMenuTemplate[];
extern const ULONG groupPopupMenuTemplateSize;

// The DeroDize preferences (hidemodedialog.cpp, dialog 5).
extern const DLGTEMPLATE hideModeDialogTemplate;

// The pointers (pointers.cpp): 1 the program's icon, 2 the explore box's.
extern const BYTE* const programIconPointer;
extern const BYTE* const exploreIconPointer;

extern "C" const PMRESOURCE* PMRESOURCES(void);
