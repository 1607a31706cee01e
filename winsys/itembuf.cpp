// The giveable item buffer: one segment for the records that messages carry
// to windows of other processes. It only grows and is never freed while it
// is handed out; the bookkeeping runs inside the process's critical section,
// which ends before the caller fills the buffer and sends its message.
#include "winsys.h"

#include <atomic>
#include <pthread.h>

GiveableBuffer giveableBuffers[GIVEABLE_BUFFER_SLOTS];

namespace {

// This process's id, asked once: the buffer is taken for every window a
// walk reads. A forked child asks again.
std::atomic<PID> ownPid{0};

PID OwnProcess(void) {
    static pthread_once_t once = PTHREAD_ONCE_INIT;
    pthread_once(&once, [] { pthread_atfork(nullptr, nullptr, [] { ownPid = 0; }); });
    PID pid = ownPid.load(std::memory_order_relaxed);
    if (!pid) {
        PIDINFO own;
        DosGetPID(&own);
        pid = own.pid;
        ownPid.store(pid, std::memory_order_relaxed);
    }
    return pid;
}

// Makes the segment of a slot at least size bytes: a larger request
// replaces it by one of exactly that size. FALSE when none can be had.
BOOL HoldSegment(GiveableBuffer* slot, USHORT size) {
    if (size > slot->size) {
        if (slot->selector)
            DosFreeSeg(slot->selector);
        slot->selector = 0;
        slot->size = 0;
    }
    if (slot->selector)
        return TRUE;
    SEL sel = 0;
    if (DosAllocSeg(size, &sel, SEG_GIVEABLE) != NO_ERROR)
        return FALSE;
    slot->selector = sel;
    slot->size = size;
    return TRUE;
}

} // namespace

PVOID GetGiveableBuffer(HWND hwnd, USHORT size) {
    if (size == 0)
        return nullptr;
    // A window that is gone has nobody to read the record.
    PID pid = 0;
    TID tid = 0;
    if (!WinQueryWindowProcess(hwnd, &pid, &tid))
        return nullptr;
    return GetGiveableBufferFor(pid, tid, size);
}

PVOID GetGiveableBufferFor(PID pid, TID tid, USHORT size) {
    if (size == 0)
        return nullptr;
    PID own = OwnProcess();
    PVOID result = nullptr;
    DosEnterCritSec();
    // The item buffer, or the first spare nobody is using.
    GiveableBuffer* slot = nullptr;
    for (GiveableBuffer& b : giveableBuffers)
        if (!b.inUse) {
            slot = &b;
            break;
        }
    if (slot && HoldSegment(slot, size)) {
        SEL sel = slot->selector;
        // Only another pm process is given the segment; a window whose
        // process is not known (a client of another machine) or that has no
        // pm thread (a foreign client's) is answered by pm here.
        SEL there = sel;
        if (pid == own || pid == 0 || tid == 0 || DosGiveSeg(sel, pid, &there) == NO_ERROR) {
            slot->inUse = TRUE;
            result = MAKEP(there, 0);
        }
    }
    DosExitCritSec();
    return result;
}

void ReleaseGiveableBuffer(PVOID buffer) {
    if (!buffer)
        return;
    SEL sel = SELECTOROF(buffer);
    DosEnterCritSec();
    for (GiveableBuffer& b : giveableBuffers)
        if (b.inUse && b.selector == sel) {
            b.inUse = FALSE;
            break;
        }
    DosExitCritSec();
}
