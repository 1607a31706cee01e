// A test module with entry points exported in capitals and in mixed case.
#include "pm/pm.h"

extern "C" int GETVALUE() {
    return 716;
}

extern "C" int mixedCase() {
    return 5;
}

// The module's own view of the module table: the handle of TMODONE, which
// is the host's handle when module and host share one pm.
extern "C" int FINDSELF() {
    HMODULE h = 0;
    char name[] = "TMODONE";
    return DosGetModHandle(name, &h) == NO_ERROR ? h : -1;
}
