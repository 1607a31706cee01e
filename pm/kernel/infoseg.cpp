// The global and local information segments: two segments of the process,
// brought up to date on every DosGetInfoSeg.
#include "kernel/apiscope.h"
#include "pm/bsememf.h"
#include "pm/bsetask.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The desktop's screen group.
constexpr UCHAR kDesktopGroup = 1;

// The desktop runs on the virtual terminal its session was started on
// (XDG_VTNR); when the console shows another terminal, that one is in front
// and is reported as a screen group of its own. Without both facts the
// desktop is taken to be in front.
UCHAR CurrentScreenGroup() {
    const char* vt = std::getenv("XDG_VTNR");
    if (!vt || !*vt)
        return kDesktopGroup;
    FILE* f = std::fopen("/sys/class/tty/tty0/active", "re");
    if (!f)
        return kDesktopGroup;
    int active = 0;
    int n = std::fscanf(f, "tty%d", &active);
    std::fclose(f);
    if (n != 1 || active <= 0 || active == std::atoi(vt))
        return kDesktopGroup;
    return static_cast<UCHAR>(active < 254 ? active + 1 : 255);
}

void FillGlobal(GINFOSEG* g) {
    timespec real, mono;
    clock_gettime(CLOCK_REALTIME, &real);
    clock_gettime(CLOCK_MONOTONIC, &mono);
    tm local{};
    localtime_r(&real.tv_sec, &local);
    g->time = static_cast<ULONG>(real.tv_sec);
    g->msecs = static_cast<ULONG>(static_cast<uint64_t>(mono.tv_sec) * 1000 +
                                  static_cast<uint64_t>(mono.tv_nsec) / 1000000);
    g->hour = static_cast<UCHAR>(local.tm_hour);
    g->minutes = static_cast<UCHAR>(local.tm_min);
    g->seconds = static_cast<UCHAR>(local.tm_sec);
    g->hundredths = static_cast<UCHAR>(real.tv_nsec / 10000000L);
    g->timezone = static_cast<USHORT>(static_cast<SHORT>(-local.tm_gmtoff / 60));
    g->cusecTimerInterval = 10; // 1 ms
    g->day = static_cast<UCHAR>(local.tm_mday);
    g->month = static_cast<UCHAR>(local.tm_mon + 1);
    g->year = static_cast<USHORT>(local.tm_year + 1900);
    g->weekday = static_cast<UCHAR>(local.tm_wday);
    g->uchMajorVersion = 10; // version 1.3
    g->uchMinorVersion = 30;
    g->chRevisionLetter = 0;
    g->sgCurrent = CurrentScreenGroup();
    g->sgMax = 16;
    g->cHugeShift = 3;
    g->fProtectModeOnly = 1;
    g->pidForeground = 0; // not known here
    g->fDynamicSched = 1;
    g->csecMaxWait = 3;
    timespec slice{};
    long sliceMs =
        sched_rr_get_interval(0, &slice) == 0 ? slice.tv_sec * 1000 + slice.tv_nsec / 1000000 : 32;
    g->cmsecMinSlice = static_cast<USHORT>(sliceMs > 0 && sliceMs < 0xFFFF ? sliceMs : 32);
    g->cmsecMaxSlice = g->cmsecMinSlice;
    g->bootdrive = 3; // C:
    std::memset(g->amecRAS, 0, sizeof g->amecRAS);
    g->csgWindowableVioMax = 16;
    g->csgPMMax = 16;
}

void FillLocal(LINFOSEG* l, UCHAR screenGroup) {
    l->pidCurrent = static_cast<PID>(getpid());
    l->pidParent = static_cast<PID>(getppid());
    l->prtyCurrent = 0x0200; // regular class, level 0
    l->tidCurrent = static_cast<TID>(syscall(SYS_gettid));
    l->sgCurrent = kDesktopGroup;
    l->rfProcStatus = 0;
    l->dummy1 = 0;
    l->fForeground = screenGroup == kDesktopGroup;
    l->typeProcess = 3; // a desktop program
    l->dummy2 = 0;
    l->selEnvironment = 0;
    l->offCmdLine = 0;
    l->cbDataSegment = 0;
    l->cbStack = 0;
    l->cbHeap = 0;
    l->hmod = 0;
    l->selDS = 0;
}

struct InfoSegs {
    std::mutex mu;
    pid_t pid = 0; // a forked child makes its own
    SEL global = 0;
    SEL local = 0;
};

InfoSegs& I() {
    static InfoSegs* s = new InfoSegs; // lives as long as the segments
    return *s;
}

} // namespace

USHORT DosGetInfoSeg(PSEL pselGlobal, PSEL pselLocal) try {
    pm::ApiScope scope;
    if (!pselGlobal || !pselLocal)
        return ERROR_INVALID_PARAMETER;
    InfoSegs& s = I();
    std::lock_guard<std::mutex> lock(s.mu);
    ULONG size = 0;
    // A fresh pair for a forked child, and again if somebody freed them.
    if (s.pid != getpid() || DosSizeSeg(s.global, &size) != NO_ERROR ||
        DosSizeSeg(s.local, &size) != NO_ERROR) {
        SEL g = 0, l = 0;
        USHORT rc = DosAllocSeg(sizeof(GINFOSEG), &g, SEG_NONSHARED);
        if (rc != NO_ERROR)
            return rc;
        rc = DosAllocSeg(sizeof(LINFOSEG), &l, SEG_NONSHARED);
        if (rc != NO_ERROR) {
            DosFreeSeg(g);
            return rc;
        }
        s.global = g;
        s.local = l;
        s.pid = getpid();
    }
    auto* g = static_cast<GINFOSEG*>(MAKEP(s.global, 0));
    auto* l = static_cast<LINFOSEG*>(MAKEP(s.local, 0));
    FillGlobal(g);
    FillLocal(l, g->sgCurrent);
    *pselGlobal = s.global;
    *pselLocal = s.local;
    return NO_ERROR;
}
PM_API_CATCH_CODE
