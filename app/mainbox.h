// The main window: the modeless dialog "Parlanizer" (dialog resource 6,
// procedure MAINBOX), its controls, its private messages and the services
// that every dialog of the program uses.
#pragma once

#include "app/ids.h"
#include "pm/pm.h"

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
