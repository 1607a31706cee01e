// Anchor blocks, message queues and the wait of a queue thread.
#include "win/queue.h"

#include "win/input.h"

#include "kernel/apiscope.h"
#include "kernel/locking.h"
#include "kernel/segments.h"
#include "kernel/settings.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

namespace pm::win {

namespace {

pm::Mutex queuesMutex;
std::map<HMQ, std::shared_ptr<Queue>>&
    queues PM_GUARDED_BY(queuesMutex) = *new std::map<HMQ, std::shared_ptr<Queue>>;
std::atomic<HMQ> nextHmq{1};
thread_local std::shared_ptr<Queue> currentQueue;

pid_t Gettid() {
    return pid_t(syscall(SYS_gettid));
}

thread_local std::shared_ptr<Waker> threadWaker;

void AcceptPeers(Queue* q) {
    for (;;) {
        int fd = accept4(q->listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        struct ucred cred {};
        socklen_t len = sizeof cred;
        if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != geteuid()) {
            close(fd);
            continue;
        }
        auto p = std::make_shared<PeerIn>();
        p->fd = fd;
        q->peers.push_back(p);
    }
}

// Events of the thread's windows become pm messages and state changes.
void HandleEvent(Queue* q, const x11::Event& e) {
    if (HandleInputEvent(q, e))
        return;
    if (e.kind == x11::Event::Property && e.window == q->conn->Root()) {
        HandleRootProperty(q, e.atom);
        return;
    }
    std::shared_ptr<Window> w = FindLocal(e.window);
    if (!w)
        return;
    // A top-level window in a window manager's frame (win/managed.cpp).
    if (HandleManagedEvent(w, e))
        return;
    switch (e.kind) {
    case x11::Event::Configure: {
        int ph = ParentHeightOf(w->parent);
        {
            pm::MutexLock g(RegistryMutex());
            // Our own requests were reported when they were made: a notice
            // of one of them leaves the state as the last one made it.
            if (OwnNotice(w->ownConfigures, {e.x, e.y, e.w, e.h}))
                break;
            w->cx = (w->st.flags & kStateZeroCx) ? 0 : e.w;
            w->cy = (w->st.flags & kStateZeroCy) ? 0 : e.h;
            w->x = e.x;
            w->y = ph - (e.y + ((w->st.flags & kStateZeroCy) ? 1 : e.h));
        }
        ReportGeometry(w);
        break;
    }
    case x11::Event::Map:
    case x11::Event::Unmap:
        if (!(StateOf(*w).flags & kStateObject)) {
            {
                pm::MutexLock g(RegistryMutex());
                if (w->pendingMaps > 0 && --w->pendingMaps > 0)
                    break;
                w->mapped = e.kind == x11::Event::Map;
            }
            ReportGeometry(w);
        }
        break;
    case x11::Event::Expose: {
        int cy;
        {
            pm::MutexLock g(RegistryMutex());
            cy = w->cy;
        }
        RECTL r{e.x, cy - (e.y + e.h), e.x + e.w, cy - e.y};
        AddInvalid(w, r);
        break;
    }
    case x11::Event::Destroy:
        // Destroyed from outside pm (another client): the procedure hears of it.
        if (!w->destroying) {
            w->destroying = true;
            CallProc(w, WM_DESTROY, nullptr, nullptr);
            ReleaseSurface(*w);
            RemoveLocal(w->hwnd);
        }
        break;
    case x11::Event::Property:
        if (e.atom == x11::AtomValue(x11::Atom::PmState))
            RefreshLocalState(*w, q->conn.get());
        break;
    case x11::Event::Delete: {
        // Any client may send it, naming any window of ours: only a window
        // that announced the protocol takes it, never a child (a list box's
        // scroll bar closed would end the program).
        if (!w->takesDelete)
            break;
        QMSG m{};
        m.hwnd = w->hwnd;
        m.msg = WM_CLOSE;
        PostToQueue(w->queue, m, false);
        break;
    }
    default: break;
    }
}

} // namespace

void SetError(ULONG code) {
    pm::SetLastCallError(code);
}

Waker::Waker() {
    fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

Waker::~Waker() {
    if (fd >= 0)
        close(fd);
}

void Waker::Wake() {
    uint64_t one = 1;
    ssize_t n = write(fd, &one, sizeof one);
    (void)n;
}

void Waker::Drain() {
    uint64_t v;
    ssize_t n = read(fd, &v, sizeof v);
    (void)n;
}

std::shared_ptr<Waker> ThreadWaker() {
    if (currentQueue)
        return currentQueue->waker;
    if (!threadWaker)
        threadWaker = std::make_shared<Waker>();
    return threadWaker;
}

Queue::Queue() : waker(std::make_shared<Waker>()) {}

Queue::~Queue() {
    for (auto& p : peers)
        if (p->fd >= 0)
            close(p->fd);
    if (listenFd >= 0) {
        close(listenFd);
        unlink(socketPath.c_str());
    }
}

void Queue::Wake() {
    waker->Wake();
}

Queue* CurrentQueue() {
    return currentQueue.get();
}
std::shared_ptr<Queue> CurrentQueueShared() {
    return currentQueue;
}

std::shared_ptr<Queue> QueueByHmq(HMQ hmq) {
    pm::MutexLock g(queuesMutex);
    auto it = queues.find(hmq);
    return it == queues.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<Queue>> AllQueues() {
    pm::MutexLock g(queuesMutex);
    std::vector<std::shared_ptr<Queue>> v;
    for (auto& [h, q] : queues)
        v.push_back(q);
    return v;
}

std::string SocketPathFor(PID pid, TID tid) {
    std::string run = settings::RuntimeDir();
    if (run.empty())
        return {};
    return run + "/q-" + std::to_string(pid) + "-" + std::to_string(tid);
}

bool PostInputToQueue(const std::shared_ptr<Queue>& q, const Posted& posted) {
    if (!q || !q->alive)
        return false;
    {
        pm::MutexLock g(q->m);
        // A full queue refuses what programs post, never the user's input:
        // a key refused here would be lost without a trace.
        if (!posted.input && q->maxPosted &&
            size_t(std::count_if(q->posted.begin(), q->posted.end(),
                                 [](const Posted& p) { return !p.input; })) >= q->maxPosted)
            return false;
        Posted p = posted;
        p.seq = q->nextSeq++;
        if (!p.q.time)
            p.q.time = ULONG(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 Clock::now().time_since_epoch())
                                 .count());
        q->posted.push_back(p);
    }
    q->Wake();
    return true;
}

bool PostToQueue(const std::shared_ptr<Queue>& q, const QMSG& m, bool remote) {
    Posted p;
    p.q = m;
    p.remote = remote;
    return PostInputToQueue(q, p);
}

MRESULT DeliverSent(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    std::shared_ptr<Window> w = FindLocal(hwnd);
    if (!w)
        return nullptr;
    return SendTo(hwnd, msg, mp1, mp2);
}

void ServeReady(Queue* q) {
    if (!q)
        return;
    for (int pass = 0; pass < 1000; ++pass) {
        bool did = false;
        // Messages sent by other threads of this process.
        for (;;) {
            std::shared_ptr<SendRecord> rec;
            {
                pm::MutexLock g(q->m);
                if (q->sends.empty())
                    break;
                rec = q->sends.front();
                q->sends.pop_front();
            }
            did = true;
            ++q->inSendDepth;
            rec->result = DeliverSent(rec->hwnd, rec->msg, rec->mp1, rec->mp2);
            --q->inSendDepth;
            rec->done = true;
            rec->wake->Wake();
        }
        // Frames of other processes: one look at every socket.
        std::vector<pollfd> fds;
        fds.push_back({q->listenFd, POLLIN, 0});
        for (auto& p : q->peers)
            fds.push_back({p->fd, POLLIN, 0});
        if (poll(fds.data(), nfds_t(fds.size()), 0) > 0 && fds[0].revents)
            AcceptPeers(q);
        // A copy: serving a frame may wait and so come back here.
        std::vector<std::shared_ptr<PeerIn>> peers;
        for (size_t i = 1; i < fds.size(); ++i)
            if (fds[i].revents)
                peers.push_back(q->peers[i - 1]);
        for (auto& p : peers) {
            if (p->fd < 0)
                continue;
            did = true;
            if (HandleFrames(q, p))
                continue;
            close(p->fd);
            p->fd = -1;
            did = true;
        }
        std::erase_if(q->peers, [](const std::shared_ptr<PeerIn>& p) { return p->fd < 0; });
        // X events.
        if (q->conn) {
            x11::Event e;
            while (q->conn->NextEvent(e)) {
                did = true;
                HandleEvent(q, e);
            }
            // The input connections beside it: hot key grabs, recorded motion.
            while (q->conn->NextInputEvent(e)) {
                did = true;
                HandleEvent(q, e);
            }
        }
        if (!did)
            return;
    }
}

// What needs no system call: thread sends and X events read already.
static void ServeQueued(Queue* q) {
    for (;;) {
        bool sends;
        {
            pm::MutexLock g(q->m);
            sends = !q->sends.empty();
        }
        if (sends || (q->conn && (q->conn->HasQueuedEvent() || q->conn->HasQueuedInputEvent())))
            ServeReady(q);
        else
            return;
    }
}

std::vector<int> WaitAndServe(Queue* q, int timeoutMs, const std::vector<int>& extra) {
    std::vector<pollfd> fds;
    size_t firstExtra = 0;
    if (q) {
        // Nothing may be left where poll cannot see it: events xcb read
        // already, sends queued by threads.
        ServeQueued(q);
        if (q->conn)
            q->conn->Flush();
        fds.push_back({q->waker->fd, POLLIN, 0});
        if (q->conn) {
            fds.push_back({q->conn->Fd(), POLLIN, 0});
            for (int fd : q->conn->InputFds())
                fds.push_back({fd, POLLIN, 0});
        }
        if (q->listenFd >= 0)
            fds.push_back({q->listenFd, POLLIN, 0});
        for (auto& p : q->peers)
            fds.push_back({p->fd, POLLIN, 0});
    }
    firstExtra = fds.size();
    for (int fd : extra)
        fds.push_back({fd, POLLIN, 0});
    int n = poll(fds.data(), nfds_t(fds.size()), timeoutMs);
    // Only here: a wake that came before the poll makes it return at once,
    // and whatever woke it is looked at by the caller after this.
    if (q && n > 0 && fds[0].revents)
        q->waker->Drain();
    std::vector<int> ready;
    if (n > 0)
        for (size_t i = firstExtra; i < fds.size(); ++i)
            if (fds[i].revents)
                ready.push_back(fds[i].fd);
    if (q && q->conn && q->conn->Broken()) {
        // The display went away: the program ends as after WM_QUIT.
        pm::MutexLock g(q->m);
        if (!q->quitPending) {
            q->quitPending = true;
            Posted p;
            p.q.msg = WM_QUIT;
            q->posted.push_back(p);
        }
    }
    if (q)
        ServeReady(q);
    return ready;
}

std::chrono::milliseconds SendTimeout() {
    static const std::chrono::milliseconds t = [] {
        const char* v = getenv("PM_SEND_TIMEOUT_MS");
        long ms = v ? strtol(v, nullptr, 10) : 0;
        return std::chrono::milliseconds(ms > 0 ? ms : 3000);
    }();
    return t;
}

} // namespace pm::win

using namespace pm::win;
namespace x11 = pm::x11;

HAB WinInitialize(USHORT) try {
    pm::ApiScope scope;
    // One anchor block per thread; its number is the thread id.
    return HAB(Gettid());
}
PM_API_CATCH(0)

BOOL WinTerminate(HAB) try {
    pm::ApiScope scope;
    return TRUE;
}
PM_API_CATCH(FALSE)

HMQ WinCreateMsgQueue(HAB hab, SHORT cmsg) try {
    pm::ApiScope scope;
    if (currentQueue)
        return currentQueue->hmq;
    auto q = std::make_shared<Queue>();
    q->conn = pm::x11::Connection::Open();
    if (!q->conn || q->waker->fd < 0) {
        SetError(ERROR_OPEN_FAILED);
        return 0;
    }
    q->conn->DetectKeyRepeats();
    q->hab = hab;
    q->tid = Gettid();
    {
        pm::MutexLock g(q->m);
        q->maxPosted = cmsg > 0 ? size_t(cmsg) : 0;
    }
    q->socketPath = SocketPathFor(PID(getpid()), TID(q->tid));
    if (q->socketPath.empty()) {
        // No private runtime directory (said on stderr): without one no
        // other process could reach this queue safely.
        SetError(ERROR_ACCESS_DENIED);
        return 0;
    }
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (fd >= 0 && q->socketPath.size() < sizeof addr.sun_path) {
        memcpy(addr.sun_path, q->socketPath.c_str(), q->socketPath.size() + 1);
        unlink(q->socketPath.c_str()); // left by a process that had our ids
        if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && listen(fd, 64) == 0) {
            q->listenFd = fd;
            fd = -1;
        }
    }
    if (fd >= 0)
        close(fd);
    q->hmq = nextHmq++;
    // Before listening to the root: the queue need not hear of the
    // colours it set up itself.
    EnsureDesktopColours(*q->conn);
    // Desktop-wide state (system colours and values) changes on the root.
    q->conn->SelectRootProperties();
    pm::x11::SetThreadConnection(q->conn.get());
    currentQueue = q;
    pm::MutexLock g(queuesMutex);
    queues[q->hmq] = q;
    return q->hmq;
}
PM_API_CATCH(0)

BOOL WinDestroyMsgQueue(HMQ hmq) try {
    pm::ApiScope scope;
    std::shared_ptr<Queue> q = currentQueue;
    if (!q || q->hmq != hmq) {
        SetError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The thread's windows go with its queue, top-level ones first.
    for (auto& w : AllLocal())
        if (w->queue == q && !FindLocal(w->parent))
            DestroyLocal(w);
    for (auto& w : AllLocal())
        if (w->queue == q)
            DestroyLocal(w);
    q->alive = false;
    ForgetQueueInput(q.get());
    q->conn->Flush();
    {
        pm::MutexLock g(queuesMutex);
        queues.erase(hmq);
    }
    // Threads waiting for an answer from this queue get none.
    {
        pm::MutexLock g(q->m);
        for (auto& rec : q->sends) {
            rec->done = true;
            rec->wake->Wake();
        }
        q->sends.clear();
    }
    pm::x11::SetThreadConnection(nullptr);
    currentQueue.reset();
    return TRUE;
}
PM_API_CATCH(FALSE)

BOOL WinCancelShutdown(HMQ hmq, BOOL fCancelAlways) try {
    pm::ApiScope scope;
    std::shared_ptr<Queue> q = QueueByHmq(hmq);
    if (!q)
        return FALSE;
    pm::MutexLock g(q->m);
    q->shutdownCancelled = fCancelAlways != FALSE;
    return TRUE;
}
PM_API_CATCH(FALSE)

ULONG WinGetLastError(HAB) try { return pm::LastCallError(); }
PM_API_CATCH(0)
