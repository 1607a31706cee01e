// The hook library, module DORADOVE: the system-wide input hook that
// reports input to the main window and turns the Ctrl+Shift hot keys into
// its commands, the keeping of icons where the user put them, and the name
// of the program that owns a window. The program loads it by module name
// and finds every entry point by name; these are their types.
#pragma once

#include "pm/pm.h"

#define HOOK_MODULE_NAME "DORADOVE"
// The version GETVERSIONPROC answers and the program expects.
#define HOOK_LIBRARY_VERSION 716

typedef USHORT (*PFNGETVERSIONPROC)(void);
typedef void (*PFNINITPROC)(HWND hwndMain);
typedef void (*PFNACKNOWLEDGERECEIPT)(void);
typedef void (*PFNSTARTSTAYPUT)(void);
typedef void (*PFNSTOPSTAYPUT)(USHORT forHookRelease);
typedef void (*PFNOWNINGPROGNAMEFROMHWND)(HWND hwnd, USHORT cbBuffer, PCH buffer);

// The user extension, module PLPMUSER.
#define USER_MODULE_NAME "PLPMUSER"
typedef void (*PFNPARLANUSERPROC)(HWND hwndMain, HWND hwndUserButton, HWND hwndSelected,
                                  USHORT command);

// The buffer that OWNINGPROGNAMEFROMHWND callers hand it.
#define OWNING_PROGRAM_NAME_SIZE 520

// Entry points are found as PFN; these turn them into their real types.
template <typename T> inline T HookEntry(PFN pfn) {
    return reinterpret_cast<T>(reinterpret_cast<void (*)()>(pfn));
}
