// The window inspection tools: the explore box that describes the window
// under the mouse pointer, the move box and the style box of one window.
// All three are modeless dialogs that end through FinishToolDialog.
#pragma once

#include "app/ids.h"
#include "pm/pm.h"

// The timer identifier that the next tool dialog takes (starts at 1).
extern USHORT NextToolTimerId;

// The window that a tool dialog works on, read back from its title: the
// handle field " [0xHHHH:LLLL]" closed by the title's last "]"; 0 when the
// title holds none.
HWND ToolTargetFromTitle(HWND dialog);

// Builds a tool dialog's title from the main window's selected list entry
// (at most maxText characters of it): prefix and a double quote in front,
// a double quote at the entry's last blank. FALSE when nothing is selected.
BOOL MakeToolTitle(PCSZ prefix, USHORT maxText, PSZ title, USHORT size);

// The process of a tool's target (0 when not known); FALSE when it is no
// window. A tool keeps it to know its window again: the server hands the
// ids of a client that has gone to the next one, so a handle alone may by
// then name another program's window.
BOOL ToolTargetProcess(HWND target, PPID pid);
// TRUE while target is a window of that process.
BOOL ToolTargetIsSame(HWND target, PID pid);

// Stops a tool dialog's timer and asks the main window to destroy it.
void EndToolDialog(HWND dialog, USHORT timerId);

// A 32-bit handle as "0xHHHH:LLLL".
void FormatHandle(HWND hwnd, PSZ text);

extern "C" MRESULT EXPLOREBOX(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
extern "C" MRESULT MOVEBOX(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
extern "C" MRESULT STYLEBOX(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
