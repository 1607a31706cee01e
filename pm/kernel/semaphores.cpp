// RAM semaphores on futexes. The futexes are not private to the process, so
// a semaphore in a shared segment works between processes. The kernel does
// every write through a futex operation, which also tells a bad address
// (EFAULT) instead of faulting.
#include "kernel/semaphores.h"

#include "kernel/apiscope.h"
#include "pm/bsesem.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <ctime>
#include <linux/futex.h>
#include <mutex>
#include <new>
#include <sys/syscall.h>
#include <unistd.h>
#include <unordered_map>

namespace pm::sem {

namespace {

uint32_t* Word(HSEM hsem) {
    return static_cast<uint32_t*>(hsem);
}

long Futex(uint32_t* addr, int op, uint32_t val, const timespec* ts, uint32_t* addr2,
           uint32_t val3) {
    return syscall(SYS_futex, addr, op, val, ts, addr2, val3);
}

// Stores `value` atomically and wakes up to `wake` waiters; false for an
// address that cannot be written. With FUTEX_OP_ADD 0 it only checks.
bool StoreAndWake(HSEM hsem, int op, uint32_t value, uint32_t wake) {
    uint32_t* w = Word(hsem);
    if (!w || reinterpret_cast<uintptr_t>(w) % alignof(uint32_t) != 0)
        return false;
    long rc =
        Futex(w, FUTEX_WAKE_OP, wake, nullptr, w, FUTEX_OP(op, value, FUTEX_OP_CMP_EQ, 0xFFF));
    return rc >= 0;
}

std::atomic_ref<uint32_t> Ref(HSEM hsem) {
    return std::atomic_ref<uint32_t>(*Word(hsem));
}

struct Listeners {
    std::mutex mu;
    std::unordered_multimap<uintptr_t, int> fds;
    std::atomic<int> count{0};
};

Listeners& L() {
    static Listeners* l = new Listeners; // used until the very end
    return *l;
}

void NotifyListeners(HSEM hsem) {
    Listeners& l = L();
    if (l.count.load(std::memory_order_acquire) == 0)
        return;
    std::lock_guard<std::mutex> lock(l.mu);
    auto range = l.fds.equal_range(reinterpret_cast<uintptr_t>(hsem));
    for (auto it = range.first; it != range.second; ++it) {
        uint64_t one = 1;
        ssize_t n = write(it->second, &one, sizeof one);
        (void)n; // a full counter still wakes the reader
    }
}

timespec Deadline(LONG ms) {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    t.tv_sec += ms / 1000;
    t.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
    if (t.tv_nsec >= 1000000000L) {
        t.tv_nsec -= 1000000000L;
        ++t.tv_sec;
    }
    return t;
}

// Waits while the word holds `seen`; false when the deadline passed.
bool WaitChange(HSEM hsem, uint32_t seen, const timespec* deadline) {
    long rc = Futex(Word(hsem), FUTEX_WAIT_BITSET, seen, deadline, nullptr, FUTEX_BITSET_MATCH_ANY);
    return !(rc < 0 && errno == ETIMEDOUT);
}

// Waits until the semaphore is clear; with `take`, sets it in the same step.
USHORT WaitClear(HSEM hsem, LONG timeout, bool take) {
    if (Check(hsem) != NO_ERROR)
        return ERROR_INVALID_HANDLE;
    auto ref = Ref(hsem);
    timespec deadline{};
    const timespec* until = nullptr;
    if (timeout > 0) {
        deadline = Deadline(timeout);
        until = &deadline;
    }
    bool timedOut = false;
    for (;;) {
        uint32_t v = ref.load(std::memory_order_acquire);
        if (v == 0) {
            if (!take || ref.compare_exchange_weak(v, 1, std::memory_order_acq_rel))
                return NO_ERROR;
            continue;
        }
        if (timeout == 0 || timedOut)
            return ERROR_SEM_TIMEOUT;
        timedOut = !WaitChange(hsem, v, until);
    }
}

} // namespace

USHORT Check(HSEM hsem) {
    return StoreAndWake(hsem, FUTEX_OP_ADD, 0, 0) ? NO_ERROR : ERROR_INVALID_HANDLE;
}

bool IsSet(HSEM hsem) {
    return Ref(hsem).load(std::memory_order_acquire) != 0;
}

bool AddClearListener(HSEM hsem, int eventfd) {
    ApiScope scope;
    if (Check(hsem) != NO_ERROR || eventfd < 0)
        return false;
    try {
        Listeners& l = L();
        std::lock_guard<std::mutex> lock(l.mu);
        l.fds.emplace(reinterpret_cast<uintptr_t>(hsem), eventfd);
        l.count.fetch_add(1, std::memory_order_release);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void RemoveClearListener(HSEM hsem, int eventfd) {
    ApiScope scope;
    Listeners& l = L();
    std::lock_guard<std::mutex> lock(l.mu);
    auto range = l.fds.equal_range(reinterpret_cast<uintptr_t>(hsem));
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == eventfd) {
            l.fds.erase(it);
            l.count.fetch_sub(1, std::memory_order_release);
            return;
        }
    }
}

} // namespace pm::sem

using namespace pm;

USHORT DosSemSet(HSEM hsem) try {
    ApiScope scope;
    return sem::StoreAndWake(hsem, FUTEX_OP_SET, 1, 0) ? NO_ERROR : ERROR_INVALID_HANDLE;
}
PM_API_CATCH_CODE

USHORT DosSemClear(HSEM hsem) try {
    ApiScope scope;
    if (!sem::StoreAndWake(hsem, FUTEX_OP_SET, 0, INT_MAX))
        return ERROR_INVALID_HANDLE;
    sem::NotifyListeners(hsem);
    return NO_ERROR;
}
PM_API_CATCH_CODE

USHORT DosSemWait(HSEM hsem, LONG lTimeout) try {
    ApiScope scope;
    return sem::WaitClear(hsem, lTimeout, false);
}
PM_API_CATCH_CODE

USHORT DosSemSetWait(HSEM hsem, LONG lTimeout) try {
    ApiScope scope;
    USHORT rc = DosSemSet(hsem);
    return rc != NO_ERROR ? rc : sem::WaitClear(hsem, lTimeout, false);
}
PM_API_CATCH_CODE

USHORT DosSemRequest(HSEM hsem, LONG lTimeout) try {
    ApiScope scope;
    return sem::WaitClear(hsem, lTimeout, true);
}
PM_API_CATCH_CODE
