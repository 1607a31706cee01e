#include "app/hookcalls.h"

#include "app/globals.h"
#include "app/ids.h"

// DosLoadModule's buffer for the name of a module that failed to load: the
// name is not shown, so one byte is enough.
#define FAIL_NAME_SIZE 1

PFN HookLibraryEntry(PCSZ name) {
    if (!hmodHook) {
        CHAR failName[FAIL_NAME_SIZE];
        HMODULE module = 0;
        if (DosLoadModule(failName, sizeof failName, HOOK_MODULE_NAME, &module) != NO_ERROR)
            return nullptr;
        hmodHook = module;
    }
    PFN entry = nullptr;
    if (DosGetProcAddr(hmodHook, name, &entry) != NO_ERROR)
        return nullptr;
    return entry;
}

USHORT OpenHookLibrary(PFNINITPROC* init) {
    CHAR failName[FAIL_NAME_SIZE];
    if (DosLoadModule(failName, sizeof failName, HOOK_MODULE_NAME, &hmodHook) != NO_ERROR) {
        hmodHook = 0;
        return MSG_NO_HOOK_LIBRARY;
    }
    PFN pfnInit = HookLibraryEntry("INITPROC");
    PFN pfnVersion = HookLibraryEntry("GETVERSIONPROC");
    PFN pfnHook = HookLibraryEntry("HOOKPROC");
    if (!pfnInit || !pfnVersion || !pfnHook)
        return MSG_HOOK_ENTRY_MISSING;
    // The hook is not set yet: pfnHookProc stays null until it is.
    if (HookEntry<PFNGETVERSIONPROC>(pfnVersion)() != HOOK_LIBRARY_VERSION)
        return MSG_HOOK_VERSION;
    *init = HookEntry<PFNINITPROC>(pfnInit);
    pfnHookProc = pfnHook;
    return 0;
}

BOOL SetInputHook(void) {
    if (pfnHookProc && WinSetHook(hab, 0, HK_INPUT, pfnHookProc, hmodHook))
        return TRUE;
    pfnHookProc = nullptr;
    return FALSE;
}

void ReleaseInputHook(void) {
    if (!pfnHookProc)
        return;
    CallStopStayPut(1);
    WinReleaseHook(hab, 0, HK_INPUT, pfnHookProc, hmodHook);
    pfnHookProc = nullptr;
}

void CallStopStayPut(USHORT forHookRelease) {
    if (PFN entry = HookLibraryEntry("STOPSTAYPUT"))
        HookEntry<PFNSTOPSTAYPUT>(entry)(forHookRelease);
}

void CallStartStayPut(void) {
    if (PFN entry = HookLibraryEntry("STARTSTAYPUT"))
        HookEntry<PFNSTARTSTAYPUT>(entry)();
}

void FindHookAcknowledge(void) {
    pfnAcknowledge = hmodHook ? HookLibraryEntry("ACKNOWLEDGERECEIPT") : nullptr;
}

void AcknowledgeHookInput(void) {
    if (pfnAcknowledge)
        HookEntry<PFNACKNOWLEDGERECEIPT>(pfnAcknowledge)();
}

void QueryOwningProgramName(HWND hwnd, USHORT cbBuffer, PCH buffer) {
    if (!buffer || !cbBuffer)
        return;
    buffer[0] = '\0';
    if (PFN entry = HookLibraryEntry("OWNINGPROGNAMEFROMHWND"))
        HookEntry<PFNOWNINGPROGNAMEFROMHWND>(entry)(hwnd, cbBuffer, buffer);
    buffer[cbBuffer - 1] = '\0';
}

USHORT CallUserExtension(HWND hwndSelected) {
    CHAR failName[FAIL_NAME_SIZE];
    HMODULE module = 0;
    if (DosLoadModule(failName, sizeof failName, USER_MODULE_NAME, &module) != NO_ERROR)
        return 1;
    PFN entry = nullptr;
    USHORT rc = DosGetProcAddr(module, "PARLANUSERPROC", &entry);
    if (rc == NO_ERROR && entry)
        HookEntry<PFNPARLANUSERPROC>(entry)(hwndMain, WinWindowFromID(hwndMain, ID_USERBUTTON),
                                            hwndSelected, ID_USERBUTTON);
    DosFreeModule(module);
    return rc == NO_ERROR && entry ? 0 : 1;
}
