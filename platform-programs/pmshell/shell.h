// pmshell: the desktop's shell, with the program starter "Start Programs"
// and the task list "Task List" in one process.
#pragma once

#include "groups.h"
#include "pm/pm.h"

extern HAB hab;

// "Start Programs": a frame whose action bar's second item is the "Group"
// drop-down (four items of its own, then one item per group, the shown one
// checked); its client lists the group's programs.
HWND CreateStarter(Groups groups);

// Menu ids of the starter.
#define IDM_PROGRAM 0x0100
#define IDM_START 0x0101
#define IDM_EXIT 0x0102
#define IDM_GROUP 0x0200
#define IDM_GROUPNEW 0x0201
#define IDM_GROUPRENAME 0x0202
#define IDM_GROUPDELETE 0x0203
#define IDM_GROUPSEP 0x0204
#define IDM_GROUPFIRST 0x0210 // + the group's index

// "Task List": a hidden frame listing the switch list; shown by ShowTaskList
// (Ctrl+Esc), it switches to the chosen entry.
HWND CreateTaskList();
void ShowTaskList();
