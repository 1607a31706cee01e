// Threads of DosCreateThread, and suspending and resuming them.
//
// A suspension is a real-time signal to the thread. Its handler either
// stops the thread right there (it waits on a futex until its suspension
// count is back to 0) or, when the thread is inside pm, only marks the
// suspension as pending; the thread then stops as it leaves its outermost
// ApiScope, so that it never stops holding a lock of pm.
#include "kernel/threads.h"
#include "kernel/apiscope.h"
#include "pm/bsetask.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <ctime>
#include <linux/futex.h>
#include <memory>
#include <mutex>
#include <new>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <unordered_map>

namespace pm {

namespace {

constexpr size_t kMinStack = 512 * 1024;
// How long DosSuspendThread waits for the thread to take the signal; a
// thread that keeps it blocked longer stops whenever it takes it.
constexpr int kAckBoundMs = 2000;

struct ThreadRec {
    pid_t tid = 0;
    std::atomic<uint32_t> count{0}; // suspensions outstanding (a futex word)
    std::atomic<uint32_t> acks{0};  // bumped by the handler (a futex word)
    std::atomic<bool> stopped{false};
    std::atomic<bool> alive{true};
    std::atomic<uint32_t> started{0}; // set once the id is known (a futex word)
    std::mutex op;                    // one suspend or resume of this thread at a time
};

static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t));

uint32_t* Word(std::atomic<uint32_t>& a) {
    return reinterpret_cast<uint32_t*>(&a);
}

void FutexWait(std::atomic<uint32_t>& a, uint32_t seen, const timespec* rel) {
    syscall(SYS_futex, Word(a), FUTEX_WAIT_PRIVATE, seen, rel, nullptr, 0);
}

void FutexWakeAll(std::atomic<uint32_t>& a) {
    syscall(SYS_futex, Word(a), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

struct Registry {
    std::mutex mu;
    std::unordered_map<pid_t, std::shared_ptr<ThreadRec>> threads;
};

Registry& R() {
    static Registry* r = new Registry; // threads may outlive static destruction
    return *r;
}

// The calling thread's record (plain pointers: the signal handler reads them).
thread_local ThreadRec* tlsRec = nullptr;
thread_local bool tlsEnding = false;

int SuspendSignal() {
    return SIGRTMIN + 4;
}

pid_t Tid() {
    return static_cast<pid_t>(syscall(SYS_gettid));
}

void Ack(ThreadRec* r) {
    r->acks.fetch_add(1);
    FutexWakeAll(r->acks);
}

// Waits, stopped, until every suspension has been resumed.
void StopWhileSuspended(ThreadRec* r) {
    r->stopped.store(true);
    Ack(r);
    uint32_t c;
    while ((c = r->count.load()) > 0)
        FutexWait(r->count, c, nullptr);
    r->stopped.store(false);
}

void OnSuspendSignal(int) {
    int savedErrno = errno;
    ThreadRec* r = tlsRec;
    if (r) {
        if (tlsEnding || r->count.load() == 0) {
            Ack(r);
        } else if (ApiScope::Inside()) {
            detail::suspendPending = 1;
            Ack(r);
        } else {
            StopWhileSuspended(r);
        }
    }
    errno = savedErrno;
}

// Leaving pm with a suspension pending.
void StopOnLeavingPm() {
    detail::suspendPending = 0;
    ThreadRec* r = tlsRec;
    if (r && !tlsEnding && r->count.load() > 0)
        StopWhileSuspended(r);
}

std::shared_ptr<ThreadRec> Register(pid_t tid) {
    auto rec = std::make_shared<ThreadRec>();
    rec->tid = tid;
    std::lock_guard<std::mutex> lock(R().mu);
    R().threads[tid] = rec;
    return rec;
}

std::shared_ptr<ThreadRec> Find(TID tid) {
    std::lock_guard<std::mutex> lock(R().mu);
    auto it = R().threads.find(static_cast<pid_t>(tid));
    return it == R().threads.end() ? nullptr : it->second;
}

void UnblockSuspendSignal() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SuspendSignal());
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

// The signal handler, the hook of ApiScope, and the thread that loaded pm
// as the main thread.
__attribute__((constructor)) void InstallAtLoad() {
    struct sigaction sa {};
    sa.sa_handler = OnSuspendSignal;
    sa.sa_flags = SA_RESTART;
    sigemptyset(&sa.sa_mask);
    sigaction(SuspendSignal(), &sa, nullptr);
    detail::onOutermostExit = StopOnLeavingPm;
    try {
        tlsRec = Register(Tid()).get(); // the registry keeps it
    } catch (const std::bad_alloc&) {
    }
    UnblockSuspendSignal();
}

struct StartData {
    PFNTHREAD pfn = nullptr;
    std::shared_ptr<ThreadRec> rec;
};

// Ends a thread's record however the thread ends (return or unwinding).
struct EndGuard {
    std::shared_ptr<ThreadRec> rec;
    ~EndGuard() {
        tlsEnding = true;
        threads::LeaveCritSecAtThreadEnd();
        {
            std::lock_guard<std::mutex> lock(R().mu);
            auto it = R().threads.find(rec->tid);
            if (it != R().threads.end() && it->second == rec)
                R().threads.erase(it);
        }
        rec->alive.store(false);
        Ack(rec.get());
        tlsRec = nullptr;
    }
};

void* ThreadMain(void* arg) {
    auto* start = static_cast<StartData*>(arg);
    PFNTHREAD pfn = start->pfn;
    EndGuard guard{start->rec};
    guard.rec->tid = Tid();
    try {
        std::lock_guard<std::mutex> lock(R().mu);
        R().threads[guard.rec->tid] = guard.rec;
    } catch (const std::bad_alloc&) {
        // runs on, but cannot be suspended
    }
    tlsRec = guard.rec.get();
    UnblockSuspendSignal();
    // `start` belongs to the creator, who may return as soon as it sees
    // `started`; the record is shared and outlives that.
    start = nullptr;
    guard.rec->started.store(1);
    FutexWakeAll(guard.rec->started);
    pfn();
    return nullptr;
}

} // namespace

} // namespace pm

using namespace pm;

USHORT DosCreateThread(PFNTHREAD pfn, PTID ptid, ULONG cbStack) try {
    ApiScope scope;
    if (!pfn || !ptid)
        return ERROR_INVALID_PARAMETER;
    StartData start;
    start.pfn = pfn;
    long page = sysconf(_SC_PAGESIZE);
    size_t pageBytes = page > 0 ? static_cast<size_t>(page) : 4096;
    size_t stack = std::max<size_t>(cbStack, kMinStack);
#if defined(__SANITIZE_ADDRESS__)
    stack *= 4; // instrumented frames are much larger
#endif
    stack = (stack + pageBytes - 1) / pageBytes * pageBytes;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, stack);
    pthread_attr_setguardsize(&attr, pageBytes);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    // The thread registers itself under its own id before it runs pfn
    // and before this call returns the id.
    start.rec = std::make_shared<ThreadRec>();
    pthread_t thread;
    int rc = pthread_create(&thread, &attr, ThreadMain, &start);
    pthread_attr_destroy(&attr);
    if (rc != 0)
        return rc == EAGAIN ? 89 /* no thread slot */ : ERROR_NOT_ENOUGH_MEMORY;
    std::shared_ptr<ThreadRec> rec = start.rec;
    while (rec->started.load() == 0)
        FutexWait(rec->started, 0, nullptr);
    *ptid = static_cast<TID>(rec->tid);
    return NO_ERROR;
}
PM_API_CATCH_CODE

USHORT DosSuspendThread(TID tid) try {
    ApiScope scope;
    if (static_cast<pid_t>(tid) == Tid())
        return ERROR_INVALID_THREADID;
    std::shared_ptr<ThreadRec> rec = Find(tid);
    if (!rec)
        return ERROR_INVALID_THREADID;
    std::lock_guard<std::mutex> lock(rec->op);
    if (!rec->alive.load())
        return ERROR_INVALID_THREADID;
    uint32_t acks = rec->acks.load();
    if (rec->count.fetch_add(1) > 0)
        return NO_ERROR; // already stopped or about to stop
    if (syscall(SYS_tgkill, getpid(), rec->tid, SuspendSignal()) != 0) {
        rec->count.fetch_sub(1);
        return ERROR_INVALID_THREADID;
    }
    timespec step{0, 10 * 1000000L};
    for (int waited = 0; waited < kAckBoundMs; waited += 10) {
        if (rec->acks.load() != acks || rec->stopped.load())
            break;
        if (!rec->alive.load()) {
            rec->count.store(0);
            return ERROR_INVALID_THREADID;
        }
        FutexWait(rec->acks, acks, &step);
    }
    return NO_ERROR;
}
PM_API_CATCH_CODE

USHORT DosResumeThread(TID tid) try {
    ApiScope scope;
    std::shared_ptr<ThreadRec> rec = Find(tid);
    if (!rec)
        return ERROR_INVALID_THREADID;
    std::lock_guard<std::mutex> lock(rec->op);
    if (!rec->alive.load())
        return ERROR_INVALID_THREADID;
    uint32_t c = rec->count.load();
    if (c == 0)
        return ERROR_NOT_FROZEN;
    if (rec->count.fetch_sub(1) == 1)
        FutexWakeAll(rec->count);
    return NO_ERROR;
}
PM_API_CATCH_CODE
