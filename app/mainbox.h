// The main window: the modeless dialog "Parlanizer" (dialog resource 6,
// procedure MAINBOX), its controls, its private messages and the services
// that every dialog of the program uses.
#pragma once

#include "pm/pm.h"

// The main dialog and its controls.
#define DLG_MAIN 6
#define ID_LISTBOX 12
#define ID_KILL 13
#define ID_MOVE 14
#define ID_SHOW 15
#define ID_STYLE 16
#define ID_HIDE 17
#define ID_REFRESH 18
#define ID_USERBUTTON 19
#define ID_FLASH 20

// Private messages of the main window, all posted.
#define WMU_HOOKINPUT (WM_USER + 1)
#define WMU_STARTUP (WM_USER + 2)
#define WMU_TOOLDONE (WM_USER + 3)
#define WMU_PARAMETERS (WM_USER + 4)
#define WMU_HIDEICONTITLE (WM_USER + 5)
#define WMU_BITMAPWINDOW (WM_USER + 6)
#define WMU_HIGHLIGHT (WM_USER + 7)
// From the DeroDize thread: mp1 1 shows, 0 takes away the notice that the
// keyboard and the mouse could not be locked.
#define WMU_LOCKNOTICE (WM_USER + 8)

extern "C" MRESULT MAINBOX(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The window of the list's selected entry; 0 (after message 8) when there
// is none or it no longer exists.
HWND GetSelectedWindow(void);
// Carries out a WM_COMMAND of the main window: 1 when it was handled, 0
// for default processing.
USHORT MainCommand(HWND hwnd, USHORT command);
// Every dialog of the program calls it at WM_INITDLG.
void TrimDialogSystemMenu(HWND dialog);
// A modeless tool dialog ends itself with it.
void FinishToolDialog(HWND dialog);

// The main dialog's WM_INITDLG, WMU_STARTUP, WMU_PARAMETERS and WM_CLOSE,
// carried out by the start-up code.
MRESULT MainInitDialog(HWND hwnd, MPARAM mp2);
MRESULT MainStartup(HWND hwnd, MPARAM mp1);
MRESULT MainParameters(HWND hwnd, MPARAM mp1);
MRESULT MainClose(HWND hwnd);
// Releases the input hook when it is set (STOPSTAYPUT(1) first) and
// clears pfnHookProc, so that it is never released twice.
void ReleaseInputHook(void);
