// A user extension PLPMUSER: at start-up it enables the User Button and
// names itself on it; every call is written to the file PLPMUSER_LOG names.
#include "pm/pm.h"

#include <cstdio>
#include <cstdlib>

extern "C" __attribute__((visibility("default"))) void
PARLANUSERPROC(HWND hwndMain, HWND hwndUserButton, HWND hwndSelected, USHORT command) {
    if (!hwndSelected) {
        WinEnableWindow(hwndUserButton, TRUE);
        WinSetWindowText(hwndUserButton, "~Sample");
    }
    if (const char* path = getenv("PLPMUSER_LOG"))
        if (FILE* f = fopen(path, "a")) {
            fprintf(f, "%d %d %lx %u\n", hwndMain != 0, hwndUserButton != 0,
                    (unsigned long)hwndSelected, command);
            fclose(f);
        }
}
