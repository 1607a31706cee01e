// The names of the ten window groups and the window-group drop-down of the
// main menu.
#pragma once

#include "pm/pm.h"

#define GROUP_COUNT 10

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

// Fills the window-group drop-down of the main menu from table (built with
// its subsystem).
void BuildGroupMenu(GroupNameEntry* table);
