// Posting and sending, the message loop, the default window procedure and
// timers.
#include "kernel/apiscope.h"
#include "kernel/segments.h"
#include "kernel/semaphores.h"
#include "kernel/settings.h"
#include "win/input.h"
#include "win/queue.h"

#include <climits>
#include <cstring>
#include <dirent.h>
#include <poll.h>
#include <unistd.h>

namespace pm::win {

void AnswerTextQuery(const std::string& text, WNDPARAMS* wp);
void SetLocalText(const std::shared_ptr<Window>& w, const std::string& text);
std::string LocalText(const std::shared_ptr<Window>& w);

namespace {

thread_local int inRemoteSend = 0;

bool IsTextMsg(ULONG msg) {
    return msg == WM_QUERYWINDOWPARAMS || msg == WM_SETWINDOWPARAMS;
}

MRESULT ThreadSend(const std::shared_ptr<Queue>& target, HWND hwnd, ULONG msg, MPARAM mp1,
                   MPARAM mp2) {
    auto rec = std::make_shared<SendRecord>();
    rec->hwnd = hwnd;
    rec->msg = msg;
    rec->mp1 = mp1;
    rec->mp2 = mp2;
    rec->wake = ThreadWaker();
    {
        pm::MutexLock g(target->m);
        if (!target->alive)
            return nullptr;
        target->sends.push_back(rec);
    }
    target->Wake();
    Queue* me = CurrentQueue();
    auto deadline = Clock::now() + SendTimeout();
    while (!rec->done) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            // Not taken yet: withdraw it (its parameters may live on our
            // stack). Taken: the receiver is working on it; wait for it.
            pm::MutexLock g(target->m);
            auto it = std::find(target->sends.begin(), target->sends.end(), rec);
            if (it != target->sends.end()) {
                target->sends.erase(it);
                return nullptr;
            }
            deadline = Clock::now() + SendTimeout();
            continue;
        }
        if (me) {
            WaitAndServe(me, int(left.count()), {});
        } else {
            pollfd pfd{rec->wake->fd, POLLIN, 0};
            poll(&pfd, 1, int(left.count()));
            rec->wake->Drain();
        }
    }
    return rec->result;
}

MRESULT ForeignSend(const WinInfo& info, ULONG msg, MPARAM mp1, MPARAM) {
    switch (msg) {
    case WM_QUERYWINDOWPARAMS:
        AnswerTextQuery(info.title, static_cast<WNDPARAMS*>(mp1));
        return MRFROMSHORT(TRUE);
    case WM_SETWINDOWPARAMS: {
        auto* wp = static_cast<WNDPARAMS*>(mp1);
        if (!wp || !(wp->fsStatus & WPM_TEXT) || !wp->pszText)
            return nullptr;
        std::string t(wp->pszText, (wp->fsStatus & WPM_CCHTEXT) ? strnlen(wp->pszText, wp->cchText)
                                                                : strlen(wp->pszText));
        x11::Lease c;
        if (!c)
            return nullptr;
        // A manager's frame has its program's title.
        SetTitleProperties(*c.get(), info.client ? info.client : Xid(info.hwnd), t);
        c->Flush();
        return MRFROMSHORT(TRUE);
    }
    case WM_CLOSE:
        if (info.deleteProtocol) {
            x11::Lease c;
            if (!c)
                return nullptr;
            c->SendDeleteWindow(info.client ? info.client : Xid(info.hwnd));
            c->Flush();
        }
        return nullptr;
    default: return nullptr;
    }
}

// The text of a pm window of another process whose procedure answers text
// queries the default way: from an open walk's snapshot while that is
// provably current, else the text property, read with the state under a
// server grab so that both are of one moment. False when the window's
// procedure must be asked (or the window is gone: the send tells).
bool DefaultTextOf(HWND hwnd, std::string& text) {
    if (SnapshotDefaultText(hwnd, text))
        return true;
    SharedState st;
    // An open walk's snapshot spares the read for windows that surely
    // need their procedure; one it shows with the flag is read afresh.
    if (const x11::WindowData* sd = SnapshotFind(hwnd))
        if (UnpackState(sd->pmState, st, nullptr) && !(st.flags & kStateDefaultText))
            return false;
    x11::Lease c;
    if (!c)
        return false;
    x11::WindowData d;
    d.id = hwnd;
    c->GrabServer();
    c->QueryOne(d, x11::WantPm | x11::WantPmText);
    c->UngrabServer();
    c->Flush();
    if (!UnpackState(d.pmState, st, nullptr) || !(st.flags & kStateDefaultText))
        return false;
    // The server takes a while to drop the windows of a process that ended.
    PID pid = PID(c->ClientPid(hwnd));
    if (!pid || ProcessEnded(pid))
        return false;
    text = std::move(d.pmText);
    return true;
}

// A record or text that a message carries in mp2 (the menu messages): it
// travels with the message to another process, and an answer comes back.
struct Mp2Record {
    size_t size = 0;
    bool answer = false; // the receiver fills it
};

bool Mp2RecordOf(ULONG msg, MPARAM mp1, MPARAM mp2, Mp2Record& rec) {
    if (!mp2)
        return false;
    switch (msg) {
    case MM_INSERTITEM:
    case MM_SETITEMTEXT: rec = {strlen(static_cast<const char*>(mp2)) + 1, false}; return true;
    case MM_SETITEM: rec = {sizeof(MENUITEM), false}; return true;
    case MM_QUERYITEM: rec = {sizeof(MENUITEM), true}; return true;
    case MM_QUERYITEMTEXT: rec = {HIUSHORT(uintptr_t(mp1)), true}; return rec.size != 0;
    default: return false;
    }
}

// A send to a pm window of another process, with mp1's record (when size is
// not 0) and mp2's record (when rec2 is given) copied there and back.
MRESULT RemoteSendRecord(HWND hwnd, PID pid, TID tid, ULONG msg, MPARAM mp1, size_t size,
                         MPARAM mp2, const Mp2Record* rec2, bool* ok) {
    void* record = size ? mp1 : nullptr;
    std::string payload;
    WNDPARAMS* wp = nullptr;
    if (record) {
        payload.assign(static_cast<const char*>(record), size);
        if (IsTextMsg(msg)) {
            wp = static_cast<WNDPARAMS*>(record);
            if (msg == WM_SETWINDOWPARAMS && (wp->fsStatus & WPM_TEXT) && wp->pszText)
                payload.append(wp->pszText, (wp->fsStatus & WPM_CCHTEXT)
                                                ? strnlen(wp->pszText, wp->cchText)
                                                : strlen(wp->pszText));
            else if (msg == WM_QUERYWINDOWPARAMS && (wp->fsStatus & WPM_TEXT))
                payload.append(wp->cchText, '\0');
        }
    }
    size_t first = payload.size();
    if (rec2)
        payload.append(static_cast<const char*>(mp2), rec2->size);
    ++inRemoteSend;
    MRESULT r = RemoteSend(pid, tid, hwnd, msg, mp1, mp2, (record || rec2) ? &payload : nullptr, ok,
                           record != nullptr, rec2 ? rec2->size : 0);
    --inRemoteSend;
    if (*ok && rec2 && rec2->answer && payload.size() == first + rec2->size)
        memcpy(mp2, payload.data() + first, rec2->size);
    if (!*ok || !record || payload.size() < size)
        return r;
    if (wp) {
        WNDPARAMS back;
        memcpy(&back, payload.data(), sizeof back);
        if (msg == WM_QUERYWINDOWPARAMS && (wp->fsStatus & WPM_TEXT) && wp->pszText) {
            size_t n = std::min<size_t>(back.cchText, wp->cchText);
            n = std::min(n, payload.size() - sizeof(WNDPARAMS));
            memcpy(wp->pszText, payload.data() + sizeof(WNDPARAMS), n);
            wp->pszText[n] = '\0';
        }
        wp->cchText = back.cchText;
        wp->cbPresParams = back.cbPresParams;
        wp->cbCtlData = back.cbCtlData;
    } else {
        memcpy(record, payload.data(), size);
    }
    return r;
}

MRESULT SendAny(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, size_t recordSize) {
    if (hwnd == 0 || hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT || hwnd == HWND_TOP ||
        hwnd == HWND_BOTTOM)
        return nullptr;
    if (std::shared_ptr<Window> w = FindLocal(hwnd)) {
        if (w->queue.get() == CurrentQueue())
            return CallProc(w, msg, mp1, mp2);
        return ThreadSend(w->queue, hwnd, msg, mp1, mp2);
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        PID pid = 0;
        TID tid = 0;
        bool pm = false;
        WinInfo info;
        // A window of the open walk's snapshot goes where the walk saw it,
        // without a copy of its info; a foreign one is answered from it.
        if (const WinInfo* about = WalkInfo(hwnd)) {
            if (!about->exists)
                return nullptr;
            if (!about->pm)
                return ForeignSend(*about, msg, mp1, mp2);
            pid = about->pid;
            tid = about->tid;
            pm = true;
        } else if (!RouteOf(hwnd, pid, tid, pm, &info)) {
            return nullptr;
        }
        if (!pm) {
            if (!info.exists && !GetInfo(hwnd, info, InfoBasic))
                return nullptr;
            return ForeignSend(info, msg, mp1, mp2);
        }
        if (pid == OwnPid())
            return nullptr; // one of ours that is gone
        if (msg == WM_QUERYWINDOWPARAMS && mp1) {
            std::string text;
            if (DefaultTextOf(hwnd, text)) {
                AnswerTextQuery(text, static_cast<WNDPARAMS*>(mp1));
                return MRFROMSHORT(TRUE);
            }
        }
        bool ok = false;
        MRESULT r;
        // Records the receiver cannot reach through a given segment are
        // copied with the message.
        bool copy = recordSize && mp1;
        if (copy && IsTextMsg(msg)) {
            auto* wp = static_cast<WNDPARAMS*>(mp1);
            copy = !(IsSegmentAddress(wp) && (!wp->pszText || IsSegmentAddress(wp->pszText)));
        }
        Mp2Record rec2;
        bool copy2 = Mp2RecordOf(msg, mp1, mp2, rec2);
        if (copy || copy2)
            r = RemoteSendRecord(hwnd, pid, tid, msg, mp1, copy ? recordSize : 0, mp2,
                                 copy2 ? &rec2 : nullptr, &ok);
        else
            r = RemoteSend(pid, tid, hwnd, msg, mp1, mp2, nullptr, &ok);
        if (ok)
            return r;
        // Ask the server afresh: an enumeration's snapshot still holds a
        // window that is gone, and a walk must not go on into it.
        ForgetRoute(hwnd);
        SnapshotForget(hwnd);
        WinInfo again;
        if (!GetInfo(hwnd, again, InfoBasic) || !again.pm || (again.pid == pid && again.tid == tid))
            return nullptr; // dead, hung or gone
    }
    return nullptr;
}

size_t RecordSizeOf(ULONG msg) {
    if (IsTextMsg(msg))
        return sizeof(WNDPARAMS);
    if (msg == WM_ADJUSTWINDOWPOS)
        return sizeof(SWP);
    if (msg == MM_INSERTITEM)
        return sizeof(MENUITEM);
    return 0;
}

bool IsLocalDescendant(HWND hwnd, HWND ancestor) {
    for (int depth = 0; hwnd && depth < 256; ++depth) {
        if (hwnd == ancestor)
            return true;
        std::shared_ptr<Window> w = FindLocal(hwnd);
        if (!w)
            return false;
        hwnd = w->parent;
    }
    return false;
}

bool Matches(const QMSG& m, HWND filter, ULONG first, ULONG last) {
    if (filter && !IsLocalDescendant(m.hwnd, filter))
        return false;
    if (first == 0 && last == 0)
        return true;
    if (first <= last)
        return m.msg >= first && m.msg <= last;
    return m.msg <= last || m.msg >= first; // all but the gap between
}

ULONG NowMs() {
    return ULONG(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
            .count());
}

// The next message of the queue by priority: posted, timers, paint.
bool Take(Queue* q, QMSG& out, HWND filter, ULONG first, ULONG last, bool remove) {
    bool remote = false;
    bool found = false;
    // Posted messages in their order. Keys find their window only now, so
    // the lock is let go while one is routed; only this thread takes from
    // the queue, others only add at its end.
    KeyRoute route;
    Posted taken;
    auto drop = [q](uint64_t seq) {
        pm::MutexLock g(q->m);
        std::erase_if(q->posted, [seq](const Posted& p) { return p.seq == seq; });
    };
    for (size_t i = 0;; ++i) {
        Posted p;
        {
            pm::MutexLock g(q->m);
            if (i >= q->posted.size())
                break;
            p = q->posted[i];
        }
        if (p.key && !RouteKey(q, p, route)) {
            drop(p.seq); // it went on to its window's queue, or nowhere
            --i;
            continue;
        }
        if (p.q.msg == WM_QUIT || Matches(p.q, filter, first, last)) {
            out = p.q;
            remote = p.remote;
            if (remove) {
                drop(p.seq);
                if (p.q.msg == WM_QUIT) {
                    pm::MutexLock g(q->m);
                    q->quitPending = false;
                }
                taken = p;
            }
            found = true;
            break;
        }
    }
    if (found) {
        InputTaken(taken);
    } else {
        pm::MutexLock g(q->m);
        {
            auto now = Clock::now();
            for (Timer& t : q->timers) {
                if (!t.pending && t.due <= now)
                    t.pending = true;
                QMSG m{};
                m.hwnd = t.hwnd;
                m.msg = WM_TIMER;
                m.mp1 = MPFROMSHORT(t.id);
                if (t.pending && Matches(m, filter, first, last)) {
                    out = m;
                    out.time = NowMs();
                    if (remove) {
                        t.pending = false;
                        t.due = now + t.interval;
                    }
                    found = true;
                    break;
                }
            }
        }
    }
    if (found) {
        if (remote)
            SyncGivenSegments();
        return true;
    }
    std::vector<HWND> dirty;
    {
        pm::MutexLock g(q->m);
        dirty.assign(q->dirty.begin(), q->dirty.end());
    }
    for (HWND h : dirty) {
        std::shared_ptr<Window> w = FindLocal(h);
        bool paint = false, stale = !w;
        if (w) {
            pm::MutexLock g(RegistryMutex());
            paint = w->invalid && w->mapped && !w->updateDisabled && !w->destroying;
            stale = !w->invalid || w->destroying;
        }
        if (stale) {
            pm::MutexLock g(q->m);
            q->dirty.erase(h);
        }
        if (!paint)
            continue;
        QMSG m{};
        m.hwnd = h;
        m.msg = WM_PAINT;
        if (Matches(m, filter, first, last)) {
            out = m;
            out.time = NowMs();
            return true;
        }
    }
    return false;
}

int NextTimerMs(Queue* q) {
    pm::MutexLock g(q->m);
    int best = -1;
    auto now = Clock::now();
    for (const Timer& t : q->timers) {
        if (t.pending)
            return 0;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(t.due - now).count();
        int ms = left < 0 ? 0 : int(std::min<long long>(left + 1, INT_MAX));
        if (best < 0 || ms < best)
            best = ms;
    }
    return best;
}

} // namespace

MRESULT CallProc(const std::shared_ptr<Window>& w, ULONG msg, MPARAM mp1, MPARAM mp2) {
    PFNWP proc;
    {
        pm::MutexLock g(RegistryMutex());
        proc = w->proc;
    }
    if (!proc)
        proc = WinDefWindowProc;
    return proc(w->hwnd, msg, mp1, mp2);
}

MRESULT SendTo(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return SendAny(hwnd, msg, mp1, mp2, RecordSizeOf(msg));
}

MRESULT SendWithRecord(HWND hwnd, ULONG msg, void* record, size_t size, MPARAM mp2) {
    return SendAny(hwnd, msg, record, mp2, size);
}

} // namespace pm::win

using namespace pm::win;
namespace x11 = pm::x11;

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) try {
    pm::ApiScope scope;
    QMSG m{};
    m.hwnd = hwnd;
    m.msg = msg;
    m.mp1 = mp1;
    m.mp2 = mp2;
    if (hwnd == 0)
        return PostToQueue(CurrentQueueShared(), m, false) ? TRUE : FALSE;
    if (hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT || hwnd == HWND_TOP || hwnd == HWND_BOTTOM)
        return FALSE;
    if (std::shared_ptr<Window> w = FindLocal(hwnd))
        return PostToQueue(w->queue, m, false) ? TRUE : FALSE;
    for (int attempt = 0; attempt < 2; ++attempt) {
        PID pid;
        TID tid;
        bool pm;
        WinInfo info;
        if (!RouteOf(hwnd, pid, tid, pm, &info))
            return FALSE;
        if (!pm) {
            if (!info.exists && !GetInfo(hwnd, info, InfoBasic))
                return FALSE;
            if (msg == WM_CLOSE && info.deleteProtocol) {
                ForeignSend(info, msg, mp1, mp2);
                return TRUE;
            }
            return FALSE;
        }
        if (pid != PID(getpid()) && RemotePost(pid, tid, hwnd, msg, mp1, mp2))
            return TRUE;
        ForgetRoute(hwnd);
    }
    return FALSE;
}
PM_API_CATCH(FALSE)

BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2) try {
    pm::ApiScope scope;
    QMSG m{};
    m.msg = msg;
    m.mp1 = mp1;
    m.mp2 = mp2;
    return PostToQueue(QueueByHmq(hmq), m, false) ? TRUE : FALSE;
}
PM_API_CATCH(FALSE)

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) try {
    pm::ApiScope scope;
    return SendTo(hwnd, msg, mp1, mp2);
}
PM_API_CATCH(nullptr)

SHORT PmQueryWalkText(HWND hwnd, SHORT cchBufferMax, PCH pchBuffer) try {
    pm::ApiScope scope;
    if (!pchBuffer || cchBufferMax < 1 || FindLocal(hwnd))
        return -1;
    // What SendAny would answer a text query from, without the message.
    const WinInfo* about = WalkInfo(hwnd);
    if (!about || !about->exists)
        return -1;
    std::string own;
    const std::string* text = &about->title;
    if (about->pm) {
        if (about->pid == OwnPid() || !SnapshotDefaultText(hwnd, own))
            return -1;
        text = &own;
    }
    size_t n = std::min<size_t>(text->size(), size_t(cchBufferMax - 1));
    memcpy(pchBuffer, text->data(), n);
    pchBuffer[n] = '\0';
    return SHORT(n);
}
PM_API_CATCH(-1)

BOOL WinInSendMsg(HAB) try {
    Queue* q = CurrentQueue();
    return q && q->inSendDepth > 0 ? TRUE : FALSE;
}
PM_API_CATCH(FALSE)

static void CollectChildren(HWND parent, bool deep, std::vector<HWND>& out) {
    HENUM e = WinBeginEnumWindows(parent);
    if (!e)
        return;
    while (HWND h = WinGetNextWindow(e)) {
        WinLockWindow(h, FALSE);
        out.push_back(h);
        if (deep)
            CollectChildren(h, true, out);
    }
    WinEndEnumWindows(e);
}

BOOL WinBroadcastMsg(HWND hwndParent, ULONG msg, MPARAM mp1, MPARAM mp2, USHORT rgf) try {
    pm::ApiScope scope;
    if (rgf & BMSG_POSTQUEUE) {
        // Every queue of the desktop: ours directly, other processes' through
        // their sockets.
        for (auto& q : AllQueues()) {
            QMSG m{};
            m.msg = msg;
            m.mp1 = mp1;
            m.mp2 = mp2;
            PostToQueue(q, m, false);
        }
        std::string dir = pm::settings::RuntimeDir();
        if (DIR* d = opendir(dir.c_str())) {
            while (dirent* e = readdir(d)) {
                unsigned long pid = 0, tid = 0;
                if (sscanf(e->d_name, "q-%lu-%lu", &pid, &tid) == 2 && pid != ULONG(getpid()))
                    RemotePost(PID(pid), TID(tid), 0, msg, mp1, mp2);
            }
            closedir(d);
        }
        return TRUE;
    }
    std::vector<HWND> targets;
    CollectChildren(hwndParent ? hwndParent : HWND_DESKTOP, (rgf & BMSG_DESCENDANTS) != 0, targets);
    for (HWND h : targets) {
        if (rgf & BMSG_FRAMEONLY) {
            WinInfo info;
            if (!GetInfo(h, info, InfoBasic) || !info.pm || !(info.st.flags & kStateFrame))
                continue;
        }
        if (rgf & BMSG_SEND)
            SendTo(h, msg, mp1, mp2);
        else
            WinPostMsg(h, msg, mp1, mp2);
    }
    return TRUE;
}
PM_API_CATCH(FALSE)

BOOL WinGetMsg(HAB, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast) try {
    pm::ApiScope scope;
    Queue* q = CurrentQueue();
    if (!q || !pqmsg) {
        SetError(ERROR_INVALID_FUNCTION);
        return FALSE;
    }
    ServeReady(q);
    for (;;) {
        if (Take(q, *pqmsg, hwndFilter, msgFilterFirst, msgFilterLast, true))
            return pqmsg->msg == WM_QUIT ? FALSE : TRUE;
        WaitAndServe(q, NextTimerMs(q), {});
    }
}
PM_API_CATCH(FALSE)

BOOL WinPeekMsg(HAB, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast,
                USHORT fs) try {
    pm::ApiScope scope;
    Queue* q = CurrentQueue();
    if (!q || !pqmsg)
        return FALSE;
    if (q->conn)
        q->conn->Flush();
    ServeReady(q);
    return Take(q, *pqmsg, hwndFilter, msgFilterFirst, msgFilterLast, (fs & PM_REMOVE) != 0)
               ? TRUE
               : FALSE;
}
PM_API_CATCH(FALSE)

MRESULT WinDispatchMsg(HAB, PQMSG pqmsg) try {
    pm::ApiScope scope;
    if (!pqmsg || !pqmsg->hwnd)
        return nullptr;
    std::shared_ptr<Window> w = FindLocal(pqmsg->hwnd);
    if (!w || w->destroying)
        return nullptr;
    return CallProc(w, pqmsg->msg, pqmsg->mp1, pqmsg->mp2);
}
PM_API_CATCH(nullptr)

MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) try {
    pm::ApiScope scope;
    std::shared_ptr<Window> w = FindLocal(hwnd);
    if (!w)
        return nullptr;
    switch (msg) {
    case WM_QUERYWINDOWPARAMS:
        AnswerTextQuery(LocalText(w), static_cast<WNDPARAMS*>(mp1));
        return MRFROMSHORT(TRUE);
    case WM_SETWINDOWPARAMS: {
        std::string t;
        if (!TextOfParams(static_cast<WNDPARAMS*>(mp1), t))
            return nullptr;
        SetLocalText(w, t);
        return MRFROMSHORT(TRUE);
    }
    case WM_CHAR: {
        // A key nobody took goes on to the owner (a client's to its frame,
        // a control's to its dialog); the depth bound stops owner cycles.
        static thread_local int depth = 0;
        HWND owner = WinQueryWindow(hwnd, QW_OWNER, FALSE);
        if (!owner || owner == HWND_DESKTOP || depth >= 16)
            return MRFROMSHORT(FALSE);
        ++depth;
        MRESULT r = WinSendMsg(owner, WM_CHAR, mp1, mp2);
        --depth;
        return r;
    }
    case WM_CLOSE: WinPostMsg(0, WM_QUIT, nullptr, nullptr); return nullptr;
    case WM_PAINT: {
        HPS hps = WinBeginPaint(hwnd, 0, nullptr);
        WinEndPaint(hps);
        return nullptr;
    }
    default: return nullptr;
    }
}
PM_API_CATCH(nullptr)

USHORT WinStartTimer(HAB, HWND hwnd, USHORT idTimer, USHORT dtTimeout) try {
    pm::ApiScope scope;
    std::shared_ptr<Queue> q;
    if (hwnd) {
        std::shared_ptr<Window> w = FindLocal(hwnd);
        if (!w)
            return 0;
        q = w->queue;
    } else {
        q = CurrentQueueShared();
    }
    if (!q)
        return 0;
    {
        pm::MutexLock g(q->m);
        if (!hwnd) {
            // Timers without a window get an identifier of their own.
            USHORT id = TID_USERMAX + 1;
            while (std::any_of(q->timers.begin(), q->timers.end(),
                               [&](const Timer& t) { return !t.hwnd && t.id == id; }))
                ++id;
            idTimer = id;
        }
        std::erase_if(q->timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == idTimer; });
        Timer t;
        t.hwnd = hwnd;
        t.id = idTimer;
        t.interval = std::chrono::milliseconds(dtTimeout);
        t.due = Clock::now() + t.interval;
        q->timers.push_back(t);
    }
    q->Wake();
    return idTimer ? idTimer : TRUE;
}
PM_API_CATCH(0)

BOOL WinStopTimer(HAB, HWND hwnd, USHORT idTimer) try {
    pm::ApiScope scope;
    std::shared_ptr<Queue> q;
    if (hwnd) {
        std::shared_ptr<Window> w = FindLocal(hwnd);
        q = w ? w->queue : nullptr;
    } else {
        q = CurrentQueueShared();
    }
    if (!q)
        return FALSE;
    pm::MutexLock g(q->m);
    size_t before = q->timers.size();
    std::erase_if(q->timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == idTimer; });
    return q->timers.size() != before ? TRUE : FALSE;
}
PM_API_CATCH(FALSE)

USHORT WinMsgSemWait(HSEM hsem, LONG lTimeout) try {
    pm::ApiScope scope;
    if (pm::sem::Check(hsem) != NO_ERROR)
        return ERROR_INVALID_HANDLE;
    Queue* q = CurrentQueue();
    std::shared_ptr<Waker> waker = ThreadWaker();
    pm::sem::AddClearListener(hsem, waker->fd);
    bool forever = lTimeout < 0;
    auto deadline = Clock::now() + std::chrono::milliseconds(forever ? 0 : lTimeout);
    USHORT rc = ERROR_SEM_TIMEOUT;
    for (;;) {
        if (!pm::sem::IsSet(hsem)) {
            rc = NO_ERROR;
            break;
        }
        long left = forever
                        ? 100
                        : long(std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now())
                                   .count());
        if (left <= 0)
            break;
        // A clear by another process is not signalled: look again now and then.
        int wait = int(std::min<long>(left, 100));
        if (q) {
            WaitAndServe(q, wait, {});
        } else {
            pollfd pfd{waker->fd, POLLIN, 0};
            poll(&pfd, 1, wait);
            waker->Drain();
        }
    }
    pm::sem::RemoveClearListener(hsem, waker->fd);
    return rc;
}
PM_API_CATCH_CODE
