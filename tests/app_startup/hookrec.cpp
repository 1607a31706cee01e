// A stand-in for the hook library that writes every call of its entry
// points to the file HOOKREC_LOG names, with the version HOOK_VERSION (and
// without HOOKPROC when HOOK_WITHOUT_HOOKPROC is defined).
#include "pm/pm.h"

#include <cstdio>
#include <cstdlib>

#define EXPORT extern "C" __attribute__((visibility("default")))

static void Log(const char* what, long value) {
    const char* path = getenv("HOOKREC_LOG");
    if (!path)
        return;
    if (FILE* f = fopen(path, "a")) {
        fprintf(f, "%s %ld\n", what, value);
        fclose(f);
    }
}

EXPORT USHORT GETVERSIONPROC(void) {
    Log("getversion", HOOK_VERSION);
    return HOOK_VERSION;
}
EXPORT void INITPROC(HWND hwnd) {
    Log("init", hwnd != 0);
}
#ifndef HOOK_WITHOUT_HOOKPROC
EXPORT BOOL HOOKPROC(HAB, PQMSG, USHORT) {
    return FALSE;
}
#endif
EXPORT void ACKNOWLEDGERECEIPT(void) {}
EXPORT void STARTSTAYPUT(void) {
    Log("startstayput", 0);
}
EXPORT void STOPSTAYPUT(USHORT flag) {
    Log("stopstayput", flag);
}

__attribute__((destructor)) static void Unloaded(void) {
    Log("unloaded", 0);
}
