// The program's start-up, the one-instance rule with the hand-off of
// startup parameters to the running instance, and the shutdown.
#pragma once

#include "pm/pm.h"

// The title of the main window, by which a second instance finds the first.
#define MAIN_WINDOW_TITLE "Parlanizer"

// Exit code after an error during start-up.
#define STARTUP_ERROR_EXIT 3

// The startup parameter text: the arguments joined without anything between
// them, at most PARAMETERS_MAX characters and a NUL. A longer command line
// is refused as an invalid parameter.
#define PARAMETERS_SIZE 200
#define PARAMETERS_MAX (PARAMETERS_SIZE - 1)
// The running instance copies a handed-over text into a buffer of this
// size; a second instance refuses to hand over a longer text.
#define RECEIVED_PARAMETERS_SIZE 160
#define RECEIVED_PARAMETERS_MAX (RECEIVED_PARAMETERS_SIZE - 1)

// x of the main window while it is parked out of sight, between WM_INITDLG
// and the end of WMU_STARTUP.
#define PARKED_X 10336

extern CHAR startupParameters[PARAMETERS_SIZE];

// What the main dialog gets as creation parameters (WM_INITDLG's mp2,
// handed on as WMU_STARTUP's mp1).
typedef struct _MAINCREATEPARAMS {
    PSZ parameters;             // the startup parameter text
    USHORT hideModeUnavailable; // 1 when the DeroDize thread is missing
} MAINCREATEPARAMS, *PMAINCREATEPARAMS;

// The whole run of the program with mainDialogProc as the main dialog's
// procedure (MAINBOX); the process exit code.
int RunParlan(int argc, char* argv[], PFNWP mainDialogProc);

// Shows the box for an invalid startup parameter (title number 9) around
// the rewritten text, and on OK the startup-parameter help, owned by the
// active window. The text may be up to RECEIVED_PARAMETERS_MAX characters.
void ShowInvalidParameters(PCSZ rewritten);

// The shutdown after the message loop (and after an early end of the
// start-up): the hook released, the library freed, every frame woken, the
// queue destroyed. The exit code: STARTUP_ERROR_EXIT when startupError is
// set, else WinTerminate's result.
int ShutdownParlan(BOOL startupError);
