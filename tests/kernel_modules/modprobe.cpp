// Loads a module by name and calls its GETVALUE: prints the value, or the
// error code and the failing name. Exit code: the error code.
#include "pm/pm.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    char fail[64] = "";
    HMODULE h = 0;
    USHORT rc = DosLoadModule(fail, sizeof fail, argv[1], &h);
    if (rc != NO_ERROR) {
        std::printf("error %u %s\n", rc, fail);
        return rc;
    }
    PFN fn = nullptr;
    char proc[] = "GETVALUE";
    rc = DosGetProcAddr(h, proc, &fn);
    if (rc != NO_ERROR) {
        std::printf("error %u\n", rc);
        return rc;
    }
    std::printf("%d\n", fn());
    DosFreeModule(h);
    return 0;
}
