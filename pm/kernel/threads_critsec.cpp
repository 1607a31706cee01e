// The critical section of the process: a recursive exclusion among the
// threads that enter it (see bsetask.h for why other threads are not
// stopped).
#include "kernel/apiscope.h"
#include "kernel/threads.h"
#include "pm/bsetask.h"

#include <condition_variable>
#include <mutex>
#include <sys/syscall.h>
#include <unistd.h>

namespace pm {

namespace {

constexpr uint32_t kMaxDepth = 0xFFFF;

struct CritSec {
    std::mutex mu;
    std::condition_variable free;
    pid_t owner = 0;
    uint32_t depth = 0;
};

CritSec& C() {
    static CritSec* c = new CritSec; // threads may use it until the end
    return *c;
}

pid_t Tid() {
    return static_cast<pid_t>(syscall(SYS_gettid));
}

} // namespace

void threads::LeaveCritSecAtThreadEnd() {
    CritSec& c = C();
    std::lock_guard<std::mutex> lock(c.mu);
    if (c.owner != Tid())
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
    pid_t me = Tid();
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
    if (c.owner != Tid())
        return ERROR_CRITSEC_UNDERFLOW;
    if (--c.depth == 0) {
        c.owner = 0;
        c.free.notify_one();
    }
    return NO_ERROR;
}
PM_API_CATCH_CODE
