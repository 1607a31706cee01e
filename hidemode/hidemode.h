// DeroDize: the blanking thread, the judging of input and the password,
// the work on the desktop (blanking, restoring, the bouncing pointer) and
// the keyboard-protect device.
#pragma once

#include "pm/pm.h"

// ---- The thread (hidemode/thread.cpp) ----

// The DeroDize thread, started at start-up once semHideModeWake is set; it
// never returns.
void HideModeThread(void);

// Plays the start tune (SND_TUNE) or the start beeps (SND_BEEP) while
// startSoundPlaying is 1. TRUE when no sound is configured or it played to
// the end; FALSE when input cleared semHideModeWake during it.
BOOL PlayHideModeStartSound(void);

// Stops the DeroDize thread for the tiler demo and lets it go on again;
// nothing happens when there is no DeroDize thread (idleTimeoutMs 0).
void SuspendHideModeThread(void);
void ResumeHideModeThread(void);

// DeroDize's shared words (the rest are declared in app/globals.h).
extern USHORT wrongPasswordSeen; // a wrong password was typed; the thread shows SPTR_ILLEGAL
extern USHORT startSoundPlaying; // the start tune or beeps are playing

// ---- Input (hidemode/input.cpp) ----

// The main window's handling of WMU_HOOKINPUT: restarts the idle wait while
// DeroDize is off, judges keys, buttons and the password while it is on.
// The reply: 1 while DeroDize is off and no start sound plays, else 0.
MRESULT HideModeInput(MPARAM mp1, MPARAM mp2);

// TRUE while a DeroDize with the program's own password is on and the
// password has not been given: the main window then carries out no command
// (a hot key must not open anything behind the lock).
BOOL HideModeLocksCommands(void);

// The last characters typed during DeroDize (at most passwordLength).
extern CHAR typedKeys[16];

// ---- The desktop (hidemode/blank.cpp, hidemode/bounce.cpp) ----

// Hides every top-level window and the task list in one multiple
// positioning and, with HM_BLACKOUT, turns SYSCLR_BACKGROUND black. The task
// list window when the windows were hidden, 0 otherwise.
HWND BlankScreen(void);
// Undoes BlankScreen and clears hideModeActive.
void RestoreScreen(void);
// Decides how a window that BlankScreen hid comes back when DeroDize ends:
// shown, or left hidden. For a window whose end state is decided while
// DeroDize lasts (the main window after a run of startup parameters), which
// meanwhile stays hidden with the others. FALSE when DeroDize holds no such
// window (it is over, or the window was not hidden by it): the caller then
// applies the state itself.
BOOL SetRestoredVisibility(HWND hwnd, BOOL visible);

// What BlankScreen changed is kept in the profile under this key until
// RestoreScreen has put it back, so that a start after the program was
// killed during DeroDize puts it back (RecoverBlankedScreen).
#define HIDEMODE_RECORD_KEY "DeroDizeRecovery"
// Called at start-up: shows again the windows and puts back the colour that
// a DeroDize of an ended run left changed, and removes the record. 1 when
// there was a record, 0 when none.
USHORT RecoverBlankedScreen(void);

// The bouncing pointer: the set-up when setUp is nonzero, otherwise one
// step; a step sounds at the walls when sound is nonzero.
void BouncePointer(BOOL setUp, USHORT sound);
// Keeps the pointer inside the area where it can bounce; TRUE when it
// moved the pointer.
BOOL ClampPointer(SHORT cxScreen, SHORT cyScreen, SHORT cxPointer);

typedef struct _BOUNCESTATE {
    SHORT cxPointer;
    SHORT cyScreen;
    SHORT cxScreen;
    LONG xPrevious;
    LONG yPrevious;
} BOUNCESTATE;
extern BOUNCESTATE BounceState;

// ---- The keyboard-protect device (hidemode/kbprot.cpp) ----

// Opens "\DEV\KBPROT$", asks its state, loads the scan-code password and
// engages the protection. 0 when the device now guards the keyboard; 1 no
// device, 2 state query failed, 3 the device is busy, 5 load failed, 6
// engage failed.
USHORT EngageKeyboardProtection(PCSZ scanPassword);
// Hands the scan-code password to the keyboard-protect device; an empty
// text clears it. 0 when the device took it; 1 to 5 as above (4: the clear
// failed).
USHORT LoadKeyboardPassword(PCSZ scanPassword);

// ---- Hook-up points of other subsystems ----

// Starts the DeroDize program through the launcher's StartProgram; 0, or
// the error of the start. With pidStarted the session is a child of the
// program and *pidStarted gets its process id (0 on failure).
USHORT StartHideModeProgram(PSZ program, PSZ parameters, PPID pidStarted);

// The notice that DeroDize cannot lock the keyboard and the mouse, shown
// by the main window while DeroDize asks for it (WMU_LOCKNOTICE).
#define LOCK_NOTICE_TEXT                                                                           \
    "DeroDize cannot lock the keyboard and the mouse: another program holds them. "                \
    "Your windows are hidden, but typing and clicks still reach other programs. "                  \
    "DeroDize keeps trying."
void ShowLockNotice(USHORT show);
