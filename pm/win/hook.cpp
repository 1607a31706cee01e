// The system-wide input hook and global hot keys. A hook runs on a queue
// thread: that queue's connection receives the raw events of the whole
// display, and the hook runs from the thread's message loop. The hook is
// the process's, not the thread's: any thread may release it, and one set
// again goes back to the queue that took the display's input first, so
// that a helper thread that releases and sets it around some work leaves
// it where it ran (and does not run it twice).
#include "kernel/apiscope.h"
#include "kernel/locking.h"
#include "win/input.h"
#include "x11/xkeys.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace pm::win {

namespace {

struct Hook {
    Queue* queue = nullptr;
    PFNINPUTHOOK proc = nullptr;
    HMODULE hmod = 0;
};

struct HotKey {
    Queue* queue = nullptr;
    USHORT fsShift = 0, vk = 0, chr = 0;
    std::vector<uint8_t> keycodes;
    std::vector<uint16_t> masks;
};

struct Swallowed {
    x11::Event::Kind kind;
    uint32_t detail, time;
};

pm::Mutex hookMutex;
std::vector<Hook>& hooks PM_GUARDED_BY(hookMutex) = *new std::vector<Hook>;
// The queue whose connection takes the display's raw input for the hooks,
// while it keeps it (a release from another thread leaves it selected).
Queue* inputQueue PM_GUARDED_BY(hookMutex) = nullptr;
// Hook calls under way on every thread, and on this one: a release waits
// for those of other threads, so that the caller may free the hook's
// module as soon as the release returns.
int hookCalls PM_GUARDED_BY(hookMutex) = 0;
std::condition_variable& hookCallsEnded = *new std::condition_variable;
thread_local int hookCallsHere = 0;
std::vector<HotKey>& hotKeys PM_GUARDED_BY(hookMutex) = *new std::vector<HotKey>;
std::deque<Swallowed>& swallowed PM_GUARDED_BY(hookMutex) = *new std::deque<Swallowed>;

// Every combination of the lock modifiers, so that Caps, Num and Scroll
// Lock do not hide a hot key.
std::vector<uint16_t> LockCombinations(x11::Connection& c, uint16_t base) {
    uint16_t locks[] = {x11::ModLock, x11::NumLockMask(c), x11::ScrollLockMask(c)};
    std::vector<uint16_t> out;
    for (int combo = 0; combo < 8; ++combo) {
        uint16_t m = base;
        for (int i = 0; i < 3; ++i)
            if (combo & (1 << i))
                m |= locks[i];
        if (std::find(out.begin(), out.end(), m) == out.end())
            out.push_back(m);
    }
    return out;
}

} // namespace

void ForgetQueueInput(Queue* q) {
    ForgetShown(q);
    pm::MutexLock g(hookMutex);
    std::erase_if(hooks, [q](const Hook& h) { return h.queue == q; });
    std::erase_if(hotKeys, [q](const HotKey& h) { return h.queue == q; });
    if (inputQueue == q)
        inputQueue = nullptr;
}

bool QueueHasHooks(Queue* q) {
    pm::MutexLock g(hookMutex);
    return std::any_of(hooks.begin(), hooks.end(), [q](const Hook& h) { return h.queue == q; });
}

bool CallInputHooks(Queue* q, QMSG& m) {
    std::vector<PFNINPUTHOOK> procs;
    {
        pm::MutexLock g(hookMutex);
        for (auto it = hooks.rbegin(); it != hooks.rend(); ++it)
            if (it->queue == q)
                procs.push_back(it->proc);
        if (procs.empty())
            return false;
        ++hookCalls;
    }
    ++hookCallsHere;
    // The last hook set runs first; one that takes the event ends the chain.
    bool taken = false;
    for (PFNINPUTHOOK p : procs) {
        QMSG copy = m;
        if (p(q->hab, &copy, PM_REMOVE)) {
            taken = true;
            break;
        }
    }
    --hookCallsHere;
    {
        pm::MutexLock g(hookMutex);
        --hookCalls;
    }
    hookCallsEnded.notify_all();
    return taken;
}

void NoteSwallowed(x11::Event::Kind rawKind, uint32_t detail, uint32_t time) {
    pm::MutexLock g(hookMutex);
    swallowed.push_back({rawKind, detail, time});
    while (swallowed.size() > 64)
        swallowed.pop_front();
}

bool TakeSwallowed(x11::Event::Kind rawKind, uint32_t detail, uint32_t time) {
    pm::MutexLock g(hookMutex);
    for (auto it = swallowed.begin(); it != swallowed.end(); ++it)
        if (it->kind == rawKind && it->detail == detail && it->time == time) {
            swallowed.erase(it);
            return true;
        }
    return false;
}

} // namespace pm::win

using namespace pm::win;
namespace x11 = pm::x11;

BOOL WinSetHook(HAB, HMQ hmq, SHORT iHook, PFN pfnHook, HMODULE hmod) try {
    pm::ApiScope scope;
    Queue* q = CurrentQueue();
    // Only the system-wide input hook: its events are the display's.
    if (!q || hmq != 0 || iHook != HK_INPUT || !pfnHook) {
        SetError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto proc = reinterpret_cast<PFNINPUTHOOK>(reinterpret_cast<void (*)()>(pfnHook));
    {
        // Back on the queue that takes the input already.
        pm::MutexLock g(hookMutex);
        if (inputQueue) {
            hooks.push_back({inputQueue, proc, hmod});
            return TRUE;
        }
    }
    if (!q->conn->SelectRawInput(true)) {
        SetError(ERROR_INVALID_FUNCTION);
        return FALSE;
    }
    q->conn->Flush();
    pm::MutexLock g(hookMutex);
    if (!inputQueue)
        inputQueue = q;
    hooks.push_back({inputQueue, proc, hmod});
    return TRUE;
}
PM_API_CATCH(FALSE)

BOOL WinReleaseHook(HAB, HMQ hmq, SHORT iHook, PFN pfnHook, HMODULE hmod) try {
    pm::ApiScope scope;
    Queue* q = CurrentQueue();
    if (!q || hmq != 0 || iHook != HK_INPUT)
        return FALSE;
    bool last;
    {
        pm::MutexLock g(hookMutex);
        auto proc = reinterpret_cast<PFNINPUTHOOK>(reinterpret_cast<void (*)()>(pfnHook));
        auto it = std::find_if(hooks.begin(), hooks.end(),
                               [&](const Hook& h) { return h.proc == proc && h.hmod == hmod; });
        if (it == hooks.end())
            return FALSE; // not set (or released already): nothing changes
        Queue* owner = it->queue;
        hooks.erase(it);
        // Only the owner's thread may change what its connection selects;
        // released from another, the input stays selected for a hook set
        // again.
        last = owner == q && std::none_of(hooks.begin(), hooks.end(),
                                          [q](const Hook& h) { return h.queue == q; });
        if (last)
            inputQueue = nullptr;
        // A call of it under way on another thread ends first (bounded: a
        // hook that waits on this thread would otherwise hold both).
        std::unique_lock<std::mutex> wait(hookMutex.native(), std::adopt_lock);
        hookCallsEnded.wait_for(wait, std::chrono::seconds(2), []() PM_NO_THREAD_SAFETY_ANALYSIS {
            return hookCalls <= hookCallsHere;
        });
        wait.release();
    }
    if (last) {
        q->conn->SelectRawInput(false);
        q->conn->Flush();
    }
    return TRUE;
}
PM_API_CATCH(FALSE)

BOOL PmSetHotKey(HAB, USHORT fsShift, USHORT usVk, USHORT usChar, BOOL fSet) try {
    pm::ApiScope scope;
    Queue* q = CurrentQueue();
    if (!q || (!usVk && !usChar) || (fsShift & ~(KC_SHIFT | KC_CTRL | KC_ALT))) {
        SetError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    x11::Connection& c = *q->conn;
    pm::MutexLock g(hookMutex);
    auto it = std::find_if(hotKeys.begin(), hotKeys.end(), [&](const HotKey& h) {
        return h.queue == q && h.fsShift == fsShift && h.vk == usVk && h.chr == usChar;
    });
    if (!fSet) {
        if (it == hotKeys.end())
            return FALSE;
        for (uint8_t k : it->keycodes)
            for (uint16_t m : it->masks)
                c.UngrabKey(k, m);
        c.Flush();
        hotKeys.erase(it);
        return TRUE;
    }
    if (it != hotKeys.end())
        return TRUE;
    HotKey h;
    h.queue = q;
    h.fsShift = fsShift;
    h.vk = usVk;
    h.chr = usChar;
    h.keycodes = usVk ? x11::KeycodesOfVk(c, usVk) : x11::KeycodesOfChar(c, usChar);
    uint16_t base = uint16_t(((fsShift & KC_SHIFT) ? x11::ModShift : 0) |
                             ((fsShift & KC_CTRL) ? x11::ModControl : 0) |
                             ((fsShift & KC_ALT) ? x11::Mod1 : 0));
    h.masks = LockCombinations(c, base);
    if (h.keycodes.empty()) {
        SetError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // All of its grabs in one round trip; none when another client holds one.
    if (!c.GrabKeys(h.keycodes, h.masks)) {
        SetError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    hotKeys.push_back(std::move(h));
    return TRUE;
}
PM_API_CATCH(FALSE)
