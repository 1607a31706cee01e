// The names of the ten window groups, the window-group drop-down of the
// main menu, and the main window's commands that work on groups.
#pragma once

#include "app/ids.h"
#include "pm/pm.h"

#define GROUP_COUNT 10
#define GROUP_NAME_MAX 8

#define LAST_RESTORED_TEMPLATE "~Position To Last Restored Coordinates\tCtrl+Shift+P"

// One group's entry of the 110-byte "ParlanGroupNames" record.
#pragma pack(push, 1)
typedef struct _GroupNameEntry {
    USHORT saved; // 1: the group has saved data
    CHAR name[9]; // at most 8 characters and a NUL
} GroupNameEntry;
#pragma pack(pop)
static_assert(sizeof(GroupNameEntry) == 11);

// The names and saved marks of all groups, for the whole run.
extern GroupNameEntry GroupNameTable[GROUP_COUNT];

// Fills the window-group drop-down of the main menu from table at
// start-up: one item per saved group (1 to 9, then 0), the current one
// checked; items 29 and 30 disabled when none is saved.
void BuildGroupMenu(GroupNameEntry* table);

// The text of group's menu item, in a buffer of the process that stays
// valid until the next call.
PSZ MakeGroupItemText(SHORT group, const GroupNameEntry* table);

// Saves (name set), renames (rename 1) or removes (name null) group g in
// table, writes the table under appName/key and brings the menu up to
// date. 0, or 1 after a message.
USHORT RecordGroupName(PCSZ appName, PCSZ key, GroupNameEntry* table, SHORT g, PCSZ name,
                       USHORT rename);

// The window-group drop-down and the "~SaveScreen" drop-down of the main
// window's menu.
HWND QueryGroupsMenu(void);
HWND QuerySaveScreenMenu(void);

// The main window's commands 27 (the Save Screen box), 29 (reposition to
// the current group), 31 (the group popup) and 53 to 62 (reposition to a
// group, moving the check mark).
void GroupCommand(HWND hwnd, USHORT command);

// The Save Screen box (dialog 10, modeless) and the group popup (dialog 8,
// modal).
extern "C" MRESULT SAVESCREENBOX(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
extern "C" MRESULT POSITIONBOX(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
void FillGroupPopup(HWND popupMenu);

// What the main window hands the popup.
#pragma pack(push, 1)
typedef struct _GROUPPOPUPDATA {
    HWND target;    // receives the chosen command
    POINTL pointer; // where the popup opens
} GROUPPOPUPDATA, *PGROUPPOPUPDATA;
#pragma pack(pop)
