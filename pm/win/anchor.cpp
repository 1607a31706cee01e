// WinQueryAnchorBlock: an anchor block is the number of its thread.
#include "kernel/apiscope.h"
#include "pm/pmwin.h"

#include <unistd.h>

HAB WinQueryAnchorBlock(HWND hwnd) try {
    pm::ApiScope scope;
    PID pid = 0;
    TID tid = 0;
    if (!WinQueryWindowProcess(hwnd, &pid, &tid) || pid != PID(getpid()))
        return 0;
    return HAB(tid);
}
PM_API_CATCH(0)
