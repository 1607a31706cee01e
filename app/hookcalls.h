// The program's calls into the hook library DORADOVE and the user extension
// PLPMUSER. Every entry point is found by name through here; a missing
// library or entry makes the call a no-op (or the start-up's message).
#pragma once

#include "app/hooklib/hooklib.h"
#include "pm/pm.h"

// An entry point of the hook library, loading the library first when
// hmodHook is 0 (the handle is kept there); null when either is missing.
PFN HookLibraryEntry(PCSZ name);

// Loads the hook library at start-up and checks its entries and version.
// 0 with pfnHookProc set and *init its INITPROC; else the message number
// (MSG_NO_HOOK_LIBRARY, MSG_HOOK_ENTRY_MISSING, MSG_HOOK_VERSION).
USHORT OpenHookLibrary(PFNINITPROC* init);

// Sets the input hook (HOOKPROC); FALSE, with pfnHookProc cleared so that
// nothing is released later, when it cannot be set.
BOOL SetInputHook(void);

// Releases the input hook when it is set (STOPSTAYPUT(1) first) and
// clears pfnHookProc, so that it is never released twice.
void ReleaseInputHook(void);

// STOPSTAYPUT and STARTSTAYPUT, looked up on every call.
void CallStopStayPut(USHORT forHookRelease);
void CallStartStayPut(void);

// Looks ACKNOWLEDGERECEIPT up into pfnAcknowledge (null when the library is
// not loaded or has none), and calls it for a report of the hook.
void FindHookAcknowledge(void);
void AcknowledgeHookInput(void);

// The program that owns hwnd, NUL-terminated in buffer (OWNINGPROGNAMEFROMHWND,
// which callers give OWNING_PROGRAM_NAME_SIZE bytes); an empty text when the
// entry is missing.
void QueryOwningProgramName(HWND hwnd, USHORT cbBuffer, PCH buffer);

// Calls the user extension's PARLANUSERPROC with the main window, its User
// Button, the selected window (or 0) and the User Button command. The module
// is loaded for the call and freed after it; 0 when it was called.
USHORT CallUserExtension(HWND hwndSelected);
