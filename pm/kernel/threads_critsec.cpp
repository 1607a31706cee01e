// The critical section of the process: a recursive exclusion among the
// threads that enter it (see bsetask.h for why other threads are not
// stopped).
#include "kernel/apiscope.h"
#include "kernel/threads.h"
#include "pm/bsetask.h"

#include <condition_variable>
#include <mutex>
#include <pthread.h>

namespace pm {

namespace {

constexpr uint32_t kMaxDepth = 0xFFFF;

// The owner is told by pthread_self(), which costs no system call (a walk
// enters the section twice for every window it reads) and stays the
// thread's own in a forked child. No thread is 0.
struct CritSec {
    std::mutex mu;
    std::condition_variable free;
    pthread_t owner = 0;
    uint32_t depth = 0;
};

CritSec& C() {
    static CritSec* c = new CritSec; // threads may use it until the end
    return *c;
}

pthread_t Me() {
    return pthread_self();
}

} // namespace

void threads::LeaveCritSecAtThreadEnd() {
    CritSec& c = C();
    std::lock_guard<std::mutex> lock(c.mu);
    if (c.owner != Me())
        return;
    c.owner = 0;
    c.depth = 0;
    c.free.notify_one();
}

} // namespace pm

using namespace pm;

USHORT DosEnterCritSec(void) try {
    ApiScope scope;
    CritSec& c = C();
    pthread_t me = Me();
    std::unique_lock<std::mutex> lock(c.mu);
    if (c.owner == me) {
        if (c.depth >= kMaxDepth)
            return ERROR_CRITSEC_OVERFLOW;
        ++c.depth;
        return NO_ERROR;
    }
    c.free.wait(lock, [&] { return c.owner == 0; });
    c.owner = me;
    c.depth = 1;
    return NO_ERROR;
}
PM_API_CATCH_CODE

USHORT DosExitCritSec(void) try {
    ApiScope scope;
    CritSec& c = C();
    std::lock_guard<std::mutex> lock(c.mu);
    if (c.owner != Me())
        return ERROR_CRITSEC_UNDERFLOW;
    if (--c.depth == 0) {
        c.owner = 0;
        c.free.notify_one();
    }
    return NO_ERROR;
}
PM_API_CATCH_CODE
