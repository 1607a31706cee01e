// Process-wide state of the program, created at start-up and read by every
// subsystem under these names. Defined in globals.cpp.
#pragma once

#include "pm/pm.h"

// Start-up and the main window.
extern HAB hab;                      // anchor block of the main thread
extern HMQ hmq;                      // its queue of 100 messages
extern HMODULE hmodHook;             // the hook library DORADOVE; 0 while not loaded
extern PFN pfnHookProc;              // its HOOKPROC; null while the hook is released
extern PFN pfnAcknowledge;           // its ACKNOWLEDGERECEIPT; null when it has none
extern HWND hwndMain;                // the main dialog
extern HSWITCH taskListSwitchHandle; // the program's entry in the Task List
extern HPOINTER hptrIcon;            // the program's icon (pointer resource 1)
extern SHORT mainRestoreRect[4];     // x, y, cx, cy of the main window as the template gives them

// DeroDize.
extern USHORT hideModeUnavailable; // 1 when creating the DeroDize thread failed
extern ULONG idleTimeoutMs;        // 0xFFFFFFFF never; 0 no DeroDize thread
extern UCHAR passwordLength;       // length of the DeroDize password in the options
extern CHAR bitmapPath[130];       // profile value "BitmapPath"
extern CHAR hideModeProgram[130];  // profile value "HideModeProgPath"
extern ULONG delaySemaphore;       // set once, never cleared: timed waits only
extern ULONG semHideModeWake;      // cleared to wake the DeroDize thread
extern ULONG semHideModeBlanked;
extern TID hideModeThreadId;
extern USHORT hideModeActive, hideModeNowRequested, closeAfterHideMode;

// The main window's own state.
extern USHORT helpBoxOpen;    // the key help box is open
extern USHORT executeBoxOpen; // the execute box is open
extern HWND exploreBox;       // the last explore box created; may be stale
extern HWND saveScreenBox;    // the last Save Screen box created
extern HWND hwndBitmapWindow; // the DeroDize bitmap window, 0 when none

// The window group that "Position To Last Restored Coordinates" and
// Ctrl+Shift+P reposition to; -1 while no group is saved.
extern SHORT currentGroup;
