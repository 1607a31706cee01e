// The system-wide input hook and global hot keys. A hook lives on the queue
// thread that set it: its connection receives the raw events of the whole
// display, and the hook runs from that thread's message loop.
#include "kernel/apiscope.h"
#include "kernel/locking.h"
#include "win/input.h"
#include "x11/xkeys.h"

#include <algorithm>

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
    }
    // The last hook set runs first; one that takes the event ends the chain.
    for (PFNINPUTHOOK p : procs) {
        QMSG copy = m;
        if (p(q->hab, &copy, PM_REMOVE))
            return true;
    }
    return false;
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
    bool first = !QueueHasHooks(q);
    if (first && !q->conn->SelectRawInput(true)) {
        SetError(ERROR_INVALID_FUNCTION);
        return FALSE;
    }
    q->conn->Flush();
    pm::MutexLock g(hookMutex);
    hooks.push_back(
        {q, reinterpret_cast<PFNINPUTHOOK>(reinterpret_cast<void (*)()>(pfnHook)), hmod});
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
        auto it = std::find_if(hooks.begin(), hooks.end(), [&](const Hook& h) {
            return h.queue == q && h.proc == proc && h.hmod == hmod;
        });
        if (it == hooks.end())
            return FALSE; // not set (or released already): nothing changes
        hooks.erase(it);
        last =
            std::none_of(hooks.begin(), hooks.end(), [q](const Hook& h) { return h.queue == q; });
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
