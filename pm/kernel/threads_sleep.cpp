// Sleeping and the ids of the process.
#include "kernel/apiscope.h"
#include "pm/bsetask.h"

#include <cerrno>
#include <ctime>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

USHORT DosSleep(ULONG msec) try {
    pm::ApiScope scope;
    if (msec == 0) {
        sched_yield();
        return NO_ERROR;
    }
    timespec until;
    clock_gettime(CLOCK_MONOTONIC, &until);
    until.tv_sec += static_cast<time_t>(msec / 1000);
    until.tv_nsec += static_cast<long>(msec % 1000) * 1000000L;
    if (until.tv_nsec >= 1000000000L) {
        until.tv_nsec -= 1000000000L;
        ++until.tv_sec;
    }
    // An absolute deadline: signals (a suspension request) do not stretch it.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
    return NO_ERROR;
}
PM_API_CATCH_CODE

USHORT DosGetPID(PPIDINFO ppidinfo) try {
    if (!ppidinfo)
        return ERROR_INVALID_PARAMETER;
    ppidinfo->pid = static_cast<PID>(getpid());
    ppidinfo->tid = static_cast<TID>(syscall(SYS_gettid));
    ppidinfo->pidParent = static_cast<PID>(getppid());
    return NO_ERROR;
}
PM_API_CATCH_CODE
