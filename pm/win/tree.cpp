// The view of any window (own, another pm process's, foreign), the window
// tree and its enumeration. An enumeration reads the whole tree below its
// window at once, in one stream of pipelined requests, and answers the
// queries of the walk from that snapshot until it ends.
#include "kernel/apiscope.h"
#include "kernel/hostproc.h"
#include "kernel/locking.h"
#include "win/queue.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <deque>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace pm::win {

namespace {

struct Snapshot {
    Xid root = 0;
    Xid top = 0;               // the window the outermost enumeration began at
    USHORT scope = ENS_LEVEL;  // what is read at once (PmSetEnumScope)
    std::string wantedClass;   // ENS_CLASS: the class whose windows are read whole
    bool complete = false;     // the whole tree below top is read
    std::vector<Xid> frontier; // else the windows of the first level not read
    int rootHeight = 0;
    WindowMap data;
    Managed managed; // the window manager's frames in it
    bool serialKnown = false;
    uint64_t textSerial = 0;                       // read before the tree was
    const std::atomic<uint64_t>* serial = nullptr; // where it is read
    // What GetInfo made of each window, built once: a walk asks several
    // questions of every window.
    // By the place of the window's record in data: where its info lies in
    // infoStore, -1 while none is built.
    std::vector<int32_t> infoAt;
    std::vector<WinInfo> infoStore;
    // The processes of the clients (by id base) as the server told them
    // when the walk first asked: one look-up, not the shared cache's lock
    // and liveness check, for each question of the walk.
    std::unordered_map<uint32_t, uint32_t> clientPids;
    // Processes whose windows' texts were answered, with a pidfd that turns
    // readable when the process ends (-1: not to be had).
    std::unordered_map<PID, int> processes;
    Snapshot() = default;
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    ~Snapshot() {
        for (auto& [pid, fd] : processes)
            if (fd >= 0)
                close(fd);
    }
};

struct Enumeration {
    HENUM handle = 0;
    std::vector<HWND> windows; // topmost first
    size_t next = 0;
};

thread_local std::unique_ptr<Snapshot> snapshot;
// The scope the next outermost enumeration reads in (PmSetEnumScope).
thread_local USHORT pendingScope = ENS_LEVEL;
thread_local std::string pendingClass;
thread_local std::vector<Enumeration> enumerations;
thread_local HENUM nextEnum = 1;

// What every window of a snapshot is asked for: its place in the tree, its
// state on the screen, which properties it has, and its client's process.
// Then, in the batch of the next level, a pm window (one with pm's state)
// for its state and text, any other for the foreign properties it has: pm
// windows are described by their state and text, and most foreign windows
// have few of the foreign properties.
constexpr unsigned kStructure =
    x11::WantTree | x11::WantAttrs | x11::WantGeom | x11::WantForeignList | x11::WantClientPid;
constexpr unsigned kPmFollow = x11::WantPm | x11::WantPmText;
constexpr unsigned kForeignFollow = x11::WantPm | x11::WantForeign;
// A lean record (ENS_CLASS, below the desktop's children): the place in
// the tree and the class alone. A window of the wanted class is read whole
// in the batch after its class; any other when a question needs more.
constexpr unsigned kLeanStructure = x11::WantTree | x11::WantForeignList;
constexpr unsigned kLeanPmFollow = x11::WantPm;
constexpr unsigned kLeanForeignFollow = x11::WantPm | x11::WantClass;

bool HasPmState(const x11::WindowData& d) {
    SharedState st;
    return UnpackState(d.pmState, st, nullptr);
}

// Every record but a lean one has the window's attributes.
bool Lean(const x11::WindowData& d) {
    return !(d.have & x11::WantAttrs);
}

// What a lean record lacks of a whole one.
unsigned CompletionOf(const x11::WindowData& d) {
    return x11::WantAttrs | x11::WantGeom | x11::WantClientPid |
           (HasPmState(d) ? x11::WantPmText : x11::WantForeign);
}

// The class a check of the class sees: pm's class, else WM_CLASS's.
bool OfWantedClass(const x11::WindowData& d) {
    SharedState st;
    std::string cls;
    if (UnpackState(d.pmState, st, &cls))
        return cls == snapshot->wantedClass;
    return d.wmClass == snapshot->wantedClass;
}

// What GetInfo made of a window of the snapshot (nullptr: nothing yet).
const WinInfo* KeptInfo(Xid id) {
    size_t at = snapshot->data.Position(id);
    if (at == WindowMap::npos || at >= snapshot->infoAt.size() || snapshot->infoAt[at] < 0)
        return nullptr;
    return &snapshot->infoStore[size_t(snapshot->infoAt[at])];
}

void KeepInfo(Xid id, WinInfo info) {
    size_t at = snapshot->data.Position(id);
    if (at == WindowMap::npos)
        return;
    if (at >= snapshot->infoAt.size()) {
        snapshot->infoAt.resize(snapshot->data.Places(), -1);
        // A walk asks of most windows: room for all at once.
        snapshot->infoStore.reserve(snapshot->data.size());
    }
    snapshot->infoAt[at] = int32_t(snapshot->infoStore.size());
    snapshot->infoStore.push_back(std::move(info));
}

void ForgetInfos() {
    snapshot->infoAt.clear();
    snapshot->infoStore.clear();
}

// Reads `levels` levels of the tree from `level` down into the snapshot.
// Every question goes out as soon as the answer it depends on is in: the
// children of a window with its tree, the properties it has with its list
// of them. So the server is asked all about a window in one stretch and
// never waits for the walk between levels. Returns the windows of the
// level below the last one read, in the order of their parents.
std::vector<Xid> ReadTree(x11::Connection* c, std::vector<Xid> level, int levels) {
    const bool classScope = snapshot->scope == ENS_CLASS;
    std::vector<Xid> below;
    // The depth of each structure ask in flight, in the order sent (the
    // stream answers in that order too).
    std::deque<int> depths;
    x11::Connection::Stream stream(*c);
    auto structure = [&](Xid id, int depth) {
        x11::WindowData& d = snapshot->data[id];
        d.id = id;
        // The top and its children are read whole in every scope: the
        // window manager's frames are found among them.
        bool lean = classScope && depth >= 2;
        depths.push_back(depth);
        stream.Send({&d, lean ? kLeanStructure : kStructure});
    };
    if (levels > 0)
        for (Xid id : level)
            structure(id, 0);
    else
        below = std::move(level);
    x11::Connection::Ask a{};
    while (stream.Take(a)) {
        x11::WindowData& d = *a.window;
        if (a.want & x11::WantTree) {
            int depth = depths.front();
            depths.pop_front();
            if (!d.exists)
                continue;
            // Its own properties first, while the server has it at hand.
            bool pm = (d.foreignProps & x11::kListedPmState) != 0;
            bool lean = classScope && depth >= 2;
            unsigned want = lean ? (pm ? kLeanPmFollow : kLeanForeignFollow)
                                 : (pm ? kPmFollow : kForeignFollow);
            stream.Send({&d, want});
            if (depth + 1 < levels)
                for (Xid child : d.children)
                    structure(child, depth + 1);
            else
                below.insert(below.end(), d.children.begin(), d.children.end());
            continue;
        }
        if (!d.exists)
            continue;
        // A _PM_STATE that is none (another client's bytes) leaves a
        // foreign window.
        if ((a.want == kPmFollow || a.want == kLeanPmFollow) && !HasPmState(d)) {
            stream.Send({&d, Lean(d) ? kLeanForeignFollow : kForeignFollow});
            continue;
        }
        // A lean window whose class is known: whole if of the class.
        if (Lean(d) && OfWantedClass(d))
            stream.Send({&d, CompletionOf(d)});
    }
    return below;
}

// The window manager's frames among the snapshot's top windows. A snapshot
// of the whole tree finds them in memory; one of a level reads below the
// candidate frames (the windows it had read already stay as they were).
void FindSnapshotFrames(x11::Connection* c) {
    Snapshot& s = *snapshot;
    s.managed = Managed{};
    Xid check = s.top == s.root ? CheckWindowOf(s.data, s.top) : c->WindowManagerWindow();
    if (s.complete) {
        FindFrames(s.data, s.root, check, c, s.managed);
        return;
    }
    if (!check)
        return;
    std::vector<Xid> candidates;
    for (auto& [id, d] : s.data)
        if (d.exists && d.parent == s.root && !HasPmState(d))
            candidates.push_back(id);
    WindowMap below;
    ReadFrames(c, candidates, check, below, s.managed);
    for (auto& [id, d] : below)
        s.data.emplace(id, std::move(d));
}

// Reads the window `top` and its children: what an enumeration of them
// needs. The rest of the tree is read when a walk goes deeper
// (DeepenSnapshot), or at once in the scopes of a whole walk.
void ReadSnapshot(x11::Connection* c, Xid top, USHORT scope, const std::string& wantedClass) {
    snapshot = std::make_unique<Snapshot>();
    snapshot->scope = scope;
    snapshot->wantedClass = wantedClass;
    snapshot->root = c->Root();
    snapshot->rootHeight = c->RootHeight();
    snapshot->top = top;
    snapshot->serial = TextSerialWord();
    snapshot->serialKnown = snapshot->serial != nullptr;
    if (snapshot->serial)
        snapshot->textSerial = snapshot->serial->load(std::memory_order_acquire);
    snapshot->frontier = ReadTree(c, {top}, scope == ENS_LEVEL ? 2 : INT_MAX);
    snapshot->complete = snapshot->frontier.empty();
    FindSnapshotFrames(c);
}

// The desktop read while a window manager takes a window in or lets it go
// can show that window twice or not at all: it is read again, the third
// time with the server grabbed, when the manager's windows changed meanwhile.
void BuildSnapshot(x11::Connection* c, Xid top, USHORT scope, std::string wantedClass) {
    for (int attempt = 0;; ++attempt) {
        bool grab = attempt == 2;
        if (grab)
            c->GrabServer();
        ReadSnapshot(c, top, scope, wantedClass);
        Xid check = top == snapshot->root ? CheckWindowOf(snapshot->data, top) : 0;
        bool settled =
            grab || !check || FramesSettled(c, snapshot->data, top, check, snapshot->managed);
        if (grab) {
            c->UngrabServer();
            c->Flush();
        }
        if (settled)
            return;
    }
}

// The level below the snapshot's windows, for questions about the children
// of the windows a walk hands out: one batch for all of them, not each
// child asked alone. The frames found stay as they were.
void DeepenSnapshotLevel(x11::Connection* c) {
    if (snapshot->complete)
        return;
    snapshot->frontier = ReadTree(c, std::move(snapshot->frontier), 1);
    snapshot->complete = snapshot->frontier.empty();
}

// The whole tree below the snapshot's top, for a walk that goes below its
// children: every level left, in one go.
void DeepenSnapshot(x11::Connection* c) {
    if (snapshot->complete)
        return;
    ReadTree(c, std::move(snapshot->frontier), INT_MAX);
    snapshot->frontier.clear();
    snapshot->complete = true;
    ForgetInfos(); // the frames are found anew
    FindSnapshotFrames(c);
}

// The class of a window of a lean record (and whether it is a pm
// window), as GetInfo would tell it, without reading the rest of it: a
// manager's frame has its program window's class. False for a whole
// record: GetInfo builds and keeps its info.
bool ClassFromSnapshot(const x11::WindowData& d, WinInfo& info) {
    const x11::WindowData* client = nullptr;
    if (auto it = snapshot->managed.clientOf.find(d.id); it != snapshot->managed.clientOf.end())
        client = SnapshotFind(it->second);
    if (!Lean(d) && !(client && Lean(*client)))
        return false;
    info.exists = true;
    info.hwnd = d.id;
    if (UnpackState(d.pmState, info.st, &info.className)) {
        info.pm = true;
        return true;
    }
    info.className = client && !HasPmState(*client) ? client->wmClass : d.wmClass;
    return true;
}

// Reads the rest of the lean records that GetInfo builds a window's info
// from: the window's, its parent's, and under a window manager those of
// the windows between it and its frame, in one batch.
void CompleteAround(x11::Connection* c, const x11::WindowData& d) {
    if (!c || snapshot->scope != ENS_CLASS)
        return;
    std::vector<x11::WindowData*> chain;
    auto add = [&](Xid id) {
        auto it = snapshot->data.find(id);
        if (it != snapshot->data.end() && it->second.exists && Lean(it->second) &&
            std::find(chain.begin(), chain.end(), &it->second) == chain.end())
            chain.push_back(&it->second);
    };
    // Up from a window to an ancestor (or the root).
    auto upTo = [&](Xid from, Xid to) {
        Xid id = from;
        for (int depth = 0; id && id != to && depth < 64; ++depth) {
            add(id);
            auto it = snapshot->data.find(id);
            id = it != snapshot->data.end() ? it->second.parent : 0;
        }
        add(to);
    };
    const Managed& m = snapshot->managed;
    add(d.id);
    add(d.parent);
    if (auto it = m.clientOf.find(d.id); it != m.clientOf.end())
        upTo(it->second, d.id);
    if (auto it = m.frameOf.find(d.id); it != m.frameOf.end())
        upTo(d.id, it->second);
    else if (SharedState st; d.parent != snapshot->root && UnpackState(d.pmState, st, nullptr) &&
                             (st.flags & kStateTopLevel))
        upTo(d.id, snapshot->root); // a pm top-level window's place on the root
    if (chain.empty())
        return;
    std::vector<x11::Connection::Ask> asks;
    asks.reserve(chain.size());
    for (x11::WindowData* w : chain)
        asks.push_back({w, CompletionOf(*w)});
    c->Query(asks);
}

int SnapshotParentHeight(const x11::WindowData& d) {
    if (d.parent == snapshot->root)
        return snapshot->rootHeight;
    auto it = snapshot->data.find(d.parent);
    return it != snapshot->data.end() ? it->second.h : 0;
}

// The root's children as pm lists them under a window manager: a frame of
// a pm window is that window, the manager's helpers are left out.
void ListTopsOf(std::vector<Xid>& kids, const Managed& m, const WindowMap& data) {
    std::vector<Xid> out;
    out.reserve(kids.size());
    std::unordered_set<Xid> tops(kids.begin(), kids.end());
    for (Xid k : kids) {
        if (m.unlisted.count(k))
            continue;
        // Taken in while the tree was read: its frame presents it.
        if (auto f = m.frameOf.find(k);
            f != m.frameOf.end() && f->second != k && tops.count(f->second))
            continue;
        auto it = m.clientOf.find(k);
        if (it != m.clientOf.end()) {
            auto cd = data.find(it->second);
            if (cd != data.end() && HasPmState(cd->second)) {
                out.push_back(it->second);
                continue;
            }
        }
        out.push_back(k);
    }
    kids.swap(out);
}

// Children of a window in pm order (topmost first), filtered for the
// desktop (no object windows) and the object window (only those).
bool ChildrenOf(HWND hwnd, std::vector<HWND>& out) {
    out.clear();
    x11::Lease c;
    if (!c)
        return false;
    Xid root = c->Root();
    Xid xid = (hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT) ? root : hwnd;
    std::vector<Xid> kids;
    std::unordered_map<Xid, bool> isObject;
    const x11::WindowData* sd = SnapshotFind(xid);
    bool wm = xid == root && c->WindowManagerRunning();
    if (sd && (sd->have & x11::WantTree)) {
        kids = sd->children;
        const Managed& m = snapshot->managed;
        if (auto it = m.clientOf.find(xid); it != m.clientOf.end())
            kids = {it->second};
        else if (m.childless.count(xid))
            kids.clear();
        if (xid == root) {
            ListTopsOf(kids, m, snapshot->data);
            for (Xid k : kids) {
                const x11::WindowData* kd = SnapshotFind(k);
                SharedState st;
                isObject[k] =
                    kd && UnpackState(kd->pmState, st, nullptr) && (st.flags & kStateObject);
            }
        }
    } else {
        x11::WindowData d;
        d.id = xid;
        if (!c->QueryOne(d, x11::WantTree))
            return false;
        kids = d.children;
        if (wm)
            PresentPmClients(c.get(), kids);
        if (xid == root) {
            std::vector<x11::WindowData> ds(kids.size());
            std::vector<x11::WindowData*> batch;
            for (size_t i = 0; i < kids.size(); ++i) {
                ds[i].id = kids[i];
                batch.push_back(&ds[i]);
            }
            c->Query(batch, x11::WantPm);
            std::vector<Xid> candidates;
            for (auto& k : ds) {
                SharedState st;
                bool pm = UnpackState(k.pmState, st, nullptr);
                isObject[k.id] = pm && (st.flags & kStateObject);
                if (!pm)
                    candidates.push_back(k.id);
            }
            if (Xid check = c->WindowManagerWindow()) {
                WindowMap data;
                Managed m;
                ReadFrames(c.get(), candidates, check, data, m);
                ListTopsOf(kids, m, data);
                for (auto& [frame, client] : m.clientOf)
                    if (const x11::WindowData* cd = &data[client]; HasPmState(*cd)) {
                        SharedState st;
                        UnpackState(cd->pmState, st, nullptr);
                        isObject[client] = (st.flags & kStateObject) != 0;
                    }
            }
        } else if (d.parent == root) {
            if (Xid check = c->WindowManagerWindow()) {
                WindowMap data;
                Managed m;
                ReadFrames(c.get(), {xid}, check, data, m);
                if (auto it = m.clientOf.find(xid); it != m.clientOf.end())
                    kids = {it->second};
                else if (m.childless.count(xid))
                    kids.clear();
            }
        }
    }
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        if (xid == root && (hwnd == HWND_OBJECT) != isObject[*it])
            continue;
        out.push_back(*it);
    }
    return true;
}

// Route cache: which process and thread a pm window of another process
// belongs to (never changes for a window).
pm::Mutex routeMutex;
std::unordered_map<HWND, std::pair<PID, TID>>&
    routes PM_GUARDED_BY(routeMutex) = *new std::unordered_map<HWND, std::pair<PID, TID>>;

// The process of a window's client; for a window of the open snapshot from
// the snapshot's own record of it (the walk answers as of its snapshot).
uint32_t ClientPidOf(x11::Connection* c, Xid id) {
    if (!snapshot || !SnapshotFind(id))
        return c->ClientPid(id);
    uint32_t base = c->ClientBase(id);
    auto it = snapshot->clientPids.find(base);
    if (it != snapshot->clientPids.end())
        return it->second;
    uint32_t pid = c->ClientPid(id);
    if (pid)
        snapshot->clientPids.emplace(base, pid);
    return pid;
}

} // namespace

const x11::WindowData* SnapshotFind(Xid id) {
    if (!snapshot)
        return nullptr;
    size_t at = snapshot->data.Position(id);
    if (at == WindowMap::npos)
        return nullptr;
    const x11::WindowData& d = snapshot->data.At(at).second;
    return d.exists ? &d : nullptr;
}

bool ProcessEnded(PID pid) {
    return host::ProcessEnded(pid);
}

bool SnapshotDefaultText(Xid id, std::string& text) {
    const x11::WindowData* d = SnapshotFind(id);
    SharedState st;
    if (!d || !(d->have & x11::WantPmText) || !UnpackState(d->pmState, st, nullptr) ||
        !(st.flags & kStateDefaultText) || !snapshot->serialKnown)
        return false;
    if (snapshot->serial->load(std::memory_order_acquire) != snapshot->textSerial)
        return false;
    // A process that ended took its windows with it, whatever it did not
    // destroy itself.
    PID pid = 0;
    {
        x11::Lease c;
        pid = c ? PID(ClientPidOf(c.get(), id)) : 0;
    }
    if (!pid)
        return false;
    auto it = snapshot->processes.find(pid);
    if (it == snapshot->processes.end())
        it = snapshot->processes.emplace(pid, int(syscall(SYS_pidfd_open, pid_t(pid), 0))).first;
    if (it->second < 0)
        return false;
    pollfd p{it->second, POLLIN, 0};
    if (poll(&p, 1, 0) != 0)
        return false;
    text = d->pmText;
    return true;
}

void SnapshotForget(Xid id) {
    if (snapshot) {
        if (size_t at = snapshot->data.Position(id);
            at != WindowMap::npos && at < snapshot->infoAt.size())
            snapshot->infoAt[at] = -1;
        snapshot->data.erase(id);
    }
}

PID OwnPid() {
    // getpid() is a system call; the pid changes only in a forked child.
    static std::atomic<PID> pid{0};
    static std::once_flag atFork;
    std::call_once(atFork, [] { pthread_atfork(nullptr, nullptr, [] { pid = 0; }); });
    PID p = pid.load(std::memory_order_relaxed);
    if (!p) {
        p = PID(getpid());
        pid.store(p, std::memory_order_relaxed);
    }
    return p;
}

Xid XidOf(HWND hwnd) {
    if (hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT) {
        x11::Lease c;
        return c ? c->Root() : 0;
    }
    return hwnd;
}

HWND HwndOfX(Xid id, Xid root) {
    return id == root ? HWND_DESKTOP : HWND(id);
}

int ParentHeightOf(HWND parent) {
    if (parent == HWND_DESKTOP || parent == HWND_OBJECT || parent == 0) {
        x11::Lease c;
        return c ? c->RootHeight() : 0;
    }
    if (auto w = FindLocal(parent)) {
        pm::MutexLock g(RegistryMutex());
        return (w->st.flags & kStateZeroCy) ? 1 : w->cy;
    }
    WinInfo pi;
    if (!GetInfo(parent, pi, InfoGeom))
        return 0;
    return pi.cy ? pi.cy : 1;
}

void InfoFromData(const x11::WindowData& d, int parentHeight, Xid root, WinInfo& info,
                  x11::Connection* conn) {
    info.exists = d.exists;
    info.hwnd = d.id;
    info.xparent = d.parent;
    info.parentHeight = parentHeight;
    info.viewable = d.viewable;
    // The process is the one the server knows for the window's client, for
    // pm windows too: a state whose pid says otherwise (any client can
    // write it) names the window's own client all the same.
    uint32_t clientPid = conn ? ClientPidOf(conn, d.id) : 0;
    if (UnpackState(d.pmState, info.st, &info.className)) {
        info.pm = true;
        info.st.pid = clientPid;
        info.pid = clientPid;
        info.tid = info.st.tid;
        info.style = (info.st.style & ~WS_VISIBLE) | (d.mapped ? WS_VISIBLE : 0);
        info.parent = (info.st.flags & kStateObject) ? HWND_OBJECT : HwndOfX(d.parent, root);
        // A top-level window in a window manager's frame stands on the
        // desktop, at its place on the root.
        if ((info.st.flags & kStateTopLevel) && !(info.st.flags & kStateObject) &&
            d.parent != root) {
            int rx = 0, ry = 0;
            bool known = (d.have & x11::WantRootPos) != 0;
            if (known) {
                rx = d.rootX;
                ry = d.rootY;
            } else {
                known =
                    SnapshotRootPosition(d, rx, ry) || (conn && conn->RootPosition(d.id, rx, ry));
            }
            info.parent = HWND_DESKTOP;
            if (known && conn) {
                parentHeight = conn->RootHeight();
                info.parentHeight = parentHeight;
                info.x = rx;
                info.cx = d.w;
                info.cy = d.h;
                info.y = parentHeight - (ry + info.cy);
                if (info.st.flags & kStateZeroCx)
                    info.cx = 0;
                if (info.st.flags & kStateZeroCy)
                    info.cy = 0;
                return;
            }
        }
    } else {
        info.pm = false;
        info.className = d.wmClass;
        info.title = d.name;
        info.pid = clientPid;
        info.style = d.mapped ? WS_VISIBLE : 0;
        if (d.parent == root && !d.sizeFixed)
            info.style |= FS_SIZEBORDER;
        // Minimized and maximized as the window manager (or pm, standing in
        // for one on a bare display) recorded it on the window.
        info.wmState = d.wmState;
        info.maxVert = d.maxVert;
        info.maxHorz = d.maxHorz;
        info.gravity = d.gravity;
        if (d.wmState == 3)
            info.style |= WS_MINIMIZED;
        if (d.maxVert && d.maxHorz)
            info.style |= WS_MAXIMIZED;
        info.deleteProtocol = d.deleteProtocol;
        info.kind = d.kind;
        info.parent = HwndOfX(d.parent, root);
        if (d.parent == root)
            info.border = d.border;
    }
    // The outer corner; the size inside the border, and for a foreign
    // top-level window with its border (on a bare display xterm has one).
    info.x = d.x;
    info.cx = d.w + 2 * info.border;
    info.cy = d.h + 2 * info.border;
    info.y = parentHeight - (d.y + info.cy);
    if (info.pm && (info.st.flags & kStateZeroCx))
        info.cx = 0;
    if (info.pm && (info.st.flags & kStateZeroCy))
        info.cy = 0;
}

bool GetInfo(HWND hwnd, WinInfo& info, unsigned want) {
    // A window another client made, as the open walk saw it (its id never
    // turns into one of this process's windows).
    if (snapshot)
        if (const WinInfo* kept = KeptInfo(hwnd)) {
            info = *kept;
            return info.exists;
        }
    info = WinInfo{};
    if (hwnd == 0 || hwnd == HWND_TOP || hwnd == HWND_BOTTOM)
        return false;
    if (hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT) {
        x11::Lease c;
        if (!c)
            return false;
        info.exists = true;
        info.hwnd = hwnd;
        info.cx = hwnd == HWND_DESKTOP ? c->RootWidth() : 0;
        info.cy = hwnd == HWND_DESKTOP ? c->RootHeight() : 0;
        info.style = hwnd == HWND_DESKTOP ? WS_VISIBLE : 0;
        info.viewable = hwnd == HWND_DESKTOP;
        info.className = hwnd == HWND_DESKTOP ? "#32766" : "#32767";
        return true;
    }
    if (auto w = FindLocal(hwnd)) {
        pm::MutexLock g(RegistryMutex());
        if (w->destroying && !w->queue)
            return false;
        info.exists = true;
        info.local = true;
        info.pm = true;
        info.hwnd = hwnd;
        info.parent = w->parent;
        info.st = w->st;
        info.className = w->cls->name;
        info.style = (w->st.style & ~WS_VISIBLE) | (w->mapped ? WS_VISIBLE : 0);
        info.pid = OwnPid();
        info.tid = w->st.tid;
        info.x = w->x;
        info.y = w->y;
        info.cx = w->cx;
        info.cy = w->cy;
        return true;
    }
    if (const x11::WindowData* d = SnapshotFind(hwnd)) {
        if (want == InfoClass && ClassFromSnapshot(*d, info))
            return true;
        x11::Lease c;
        CompleteAround(c.get(), *d);
        if (!d->exists)
            return false;
        InfoFromData(*d, SnapshotParentHeight(*d), snapshot->root, info, c.get());
        PresentManaged(snapshot->data, snapshot->managed, snapshot->root, snapshot->rootHeight,
                       info, c.get());
        bool exists = info.exists;
        if (want & InfoKeepOnly)
            KeepInfo(hwnd, std::move(info));
        else
            KeepInfo(hwnd, info);
        return exists;
    }
    x11::Lease c;
    if (!c)
        return false;
    x11::WindowData d;
    d.id = hwnd;
    unsigned ask = x11::WantTree | x11::WantAttrs | x11::WantPm | x11::WantGeom;
    // Under a window manager a pm window may lie in its frame: its place on
    // the root comes with the same batch.
    if (c->WindowManagerRunning())
        ask |= x11::WantRootPos;
    // A frame that went when pm withdrew its program's window stands for
    // that window (and for the frame it has now); so does one the manager
    // keeps empty a while.
    auto withdrawn = [&]() {
        Xid client = WithdrawnClient(hwnd);
        if (!client)
            return false;
        HWND now = PresentedWindow(HWND(client));
        if (now != hwnd && GetInfo(now, info, want))
            return true;
        ForgetWithdrawn(hwnd);
        return false;
    };
    if (!c->QueryOne(d, ask))
        return withdrawn();
    SharedState st;
    bool pm = UnpackState(d.pmState, st, nullptr);
    if (!pm)
        c->QueryOne(d, x11::WantForeign);
    // Under a window manager: the frame and the windows between.
    WindowMap data;
    Managed m;
    bool managed = ReadManagedAround(c.get(), d, data, m);
    // (An emptied frame looks like the manager's own window meanwhile.)
    if ((!managed || m.childless.count(d.id)) && !pm && d.parent == c->Root() && withdrawn())
        return true;
    int ph = c->RootHeight();
    if ((want & InfoGeom) && d.parent != c->Root() && !managed) {
        x11::WindowData p;
        p.id = d.parent;
        if (c->QueryOne(p, x11::WantGeom))
            ph = p.h;
    }
    InfoFromData(d, ph, c->Root(), info, c.get());
    if (managed)
        PresentManaged(data, m, c->Root(), c->RootHeight(), info, c.get());
    return info.exists;
}

void GetInfos(const std::vector<HWND>& hwnds, std::vector<WinInfo>& infos, std::vector<bool>& ok) {
    size_t n = hwnds.size();
    infos.assign(n, WinInfo{});
    ok.assign(n, false);
    // Windows of this process, pseudo handles and windows of a snapshot as
    // GetInfo answers them; the others are asked together.
    std::vector<size_t> remote;
    for (size_t i = 0; i < n; ++i) {
        HWND h = hwnds[i];
        if (h == 0 || h == HWND_TOP || h == HWND_BOTTOM || h == HWND_DESKTOP || h == HWND_OBJECT ||
            FindLocal(h) || SnapshotFind(h))
            ok[i] = GetInfo(h, infos[i]);
        else
            remote.push_back(i);
    }
    if (remote.empty())
        return;
    x11::Lease c;
    if (!c)
        return;
    std::vector<x11::WindowData> data(remote.size());
    std::vector<x11::Connection::Ask> asks;
    for (size_t k = 0; k < remote.size(); ++k) {
        data[k].id = hwnds[remote[k]];
        asks.push_back({&data[k], x11::WantTree | x11::WantAttrs | x11::WantPm | x11::WantGeom});
    }
    c->Query(asks);
    // Foreign properties of the windows without pm state, and the sizes of
    // parents other than the root, in one more batch.
    asks.clear();
    std::unordered_map<Xid, x11::WindowData> parents;
    for (x11::WindowData& d : data) {
        if (!d.exists)
            continue;
        SharedState st;
        if (!UnpackState(d.pmState, st, nullptr))
            asks.push_back({&d, x11::WantForeign});
        if (d.parent != c->Root() && !parents.count(d.parent))
            parents[d.parent].id = d.parent;
    }
    for (auto& [id, p] : parents)
        asks.push_back({&p, x11::WantGeom});
    if (!asks.empty())
        c->Query(asks);
    // Under a window manager the batch does not tell what a window stands
    // for: a manager's frame presents its program's window, a pm frame lies
    // in one, and a frame that went when pm withdrew its program's window
    // still stands for that window. Those are asked one by one, as GetInfo
    // alone reads the frames around them.
    bool wm = c->WindowManagerRunning();
    for (size_t k = 0; k < remote.size(); ++k) {
        const x11::WindowData& d = data[k];
        SharedState st;
        if (wm && (!d.exists || d.parent != c->Root() || !UnpackState(d.pmState, st, nullptr))) {
            ok[remote[k]] = GetInfo(hwnds[remote[k]], infos[remote[k]]);
            continue;
        }
        if (!d.exists)
            continue;
        int ph = c->RootHeight();
        if (d.parent != c->Root()) {
            auto it = parents.find(d.parent);
            if (it != parents.end() && it->second.exists)
                ph = it->second.h;
        }
        WinInfo& info = infos[remote[k]];
        InfoFromData(d, ph, c->Root(), info, c.get());
        ok[remote[k]] = info.exists;
    }
}

// Where to send a message for a window that is not local: a pm process
// (pid, tid), or a foreign client (pm false).
bool RouteOf(HWND hwnd, PID& pid, TID& tid, bool& pm, WinInfo* infoOut) {
    {
        pm::MutexLock g(routeMutex);
        auto it = routes.find(hwnd);
        if (it != routes.end()) {
            pid = it->second.first;
            tid = it->second.second;
            pm = true;
            return true;
        }
    }
    WinInfo info;
    if (!GetInfo(hwnd, info, InfoBasic))
        return false;
    pm = info.pm;
    pid = info.pid;
    tid = info.tid;
    if (infoOut)
        *infoOut = info;
    if (pm) {
        pm::MutexLock g(routeMutex);
        if (routes.size() > 65536)
            routes.clear();
        routes[hwnd] = {pid, tid};
    }
    return true;
}

void ForgetRoute(HWND hwnd) {
    pm::MutexLock g(routeMutex);
    routes.erase(hwnd);
}

const WinInfo* WalkInfo(HWND hwnd) {
    if (!snapshot || hwnd == 0 || hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT || hwnd == HWND_TOP ||
        hwnd == HWND_BOTTOM)
        return nullptr;
    if (const WinInfo* kept = KeptInfo(hwnd))
        return kept;
    // GetInfo builds and keeps the info of any window of the snapshot but
    // this process's own.
    if (!SnapshotFind(hwnd) || FindLocal(hwnd))
        return nullptr;
    WinInfo info;
    GetInfo(hwnd, info, InfoBasic | InfoGeom | InfoKeepOnly);
    return KeptInfo(hwnd);
}

} // namespace pm::win

using namespace pm::win;
namespace x11 = pm::x11;

HENUM WinBeginEnumWindows(HWND hwnd) try {
    pm::ApiScope scope;
    {
        pm::x11::Lease c;
        if (!c)
            return 0;
        // A scope is for the next enumeration only, outermost or not.
        USHORT reads = pendingScope;
        std::string wantedClass = std::move(pendingClass);
        pendingScope = ENS_LEVEL;
        pendingClass.clear();
        if (enumerations.empty()) {
            Xid top = (hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT) ? c->Root() : hwnd;
            BuildSnapshot(c.get(), top, reads, std::move(wantedClass));
        } else if (snapshot && !snapshot->complete) {
            // A walk that goes below the first level goes through the tree.
            DeepenSnapshot(c.get());
        }
    }
    Enumeration e;
    // Most windows of a walk have no children: the snapshot tells so
    // without assembling the list (unless a manager's frame presents a
    // window in its place).
    const x11::WindowData* leaf =
        hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT ? nullptr : SnapshotFind(hwnd);
    bool none = leaf && (leaf->have & x11::WantTree) && leaf->children.empty() &&
                !snapshot->managed.clientOf.count(hwnd);
    if (!none && !ChildrenOf(hwnd, e.windows)) {
        if (enumerations.empty())
            snapshot.reset();
        return 0;
    }
    e.handle = nextEnum++;
    if (!e.handle)
        e.handle = nextEnum++;
    enumerations.push_back(std::move(e));
    return enumerations.back().handle;
}
PM_API_CATCH(0)

BOOL PmSetEnumScope(USHORT usScope, PCSZ pszClass) try {
    pm::ApiScope scope;
    if (usScope > ENS_CLASS || (usScope == ENS_CLASS && !pszClass)) {
        SetError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    pendingScope = usScope;
    pendingClass = usScope == ENS_CLASS ? ClassNameOf(pszClass) : std::string();
    return TRUE;
}
PM_API_CATCH(FALSE)

HWND WinGetNextWindow(HENUM henum) try {
    pm::ApiScope scope;
    for (auto& e : enumerations)
        if (e.handle == henum) {
            while (e.next < e.windows.size()) {
                HWND h = e.windows[e.next++];
                // Only this process's windows count locks; another's is
                // handed out as the snapshot shows it. Windows destroyed by
                // this thread since are not handed out.
                if (auto w = FindLocal(h)) {
                    pm::MutexLock g(RegistryMutex());
                    ++w->locks;
                    return h;
                }
                if (snapshot && !SnapshotFind(h))
                    continue;
                if (!snapshot)
                    WinLockWindow(h, TRUE);
                return h;
            }
            return 0;
        }
    return 0;
}
PM_API_CATCH(0)

BOOL WinEndEnumWindows(HENUM henum) try {
    pm::ApiScope scope;
    auto it = std::find_if(enumerations.begin(), enumerations.end(),
                           [henum](const Enumeration& e) { return e.handle == henum; });
    if (it == enumerations.end())
        return FALSE;
    enumerations.erase(it);
    if (enumerations.empty())
        snapshot.reset();
    return TRUE;
}
PM_API_CATCH(FALSE)

// Whether a window exists, answered from the open walk's view of it when
// there is one (a walk locks and unlocks every window it hands out).
static bool WindowKnown(HWND hwnd) {
    if (snapshot)
        if (const WinInfo* kept = KeptInfo(hwnd))
            return kept->exists;
    WinInfo info;
    return GetInfo(hwnd, info, InfoClass);
}

BOOL WinLockWindow(HWND hwnd, BOOL fLock) try {
    pm::ApiScope scope;
    // Locks count for own windows; others are only checked for existence,
    // since another process may destroy them at any time anyway.
    if (auto w = FindLocal(hwnd)) {
        pm::MutexLock g(RegistryMutex());
        if (fLock)
            ++w->locks;
        else if (w->locks > 0)
            --w->locks;
        return TRUE;
    }
    return WindowKnown(hwnd) ? TRUE : FALSE;
}
PM_API_CATCH(FALSE)

BOOL WinIsWindow(HAB, HWND hwnd) try {
    pm::ApiScope scope;
    if (hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT)
        return TRUE;
    return WindowKnown(hwnd) ? TRUE : FALSE;
}
PM_API_CATCH(FALSE)

BOOL WinQueryWindowProcess(HWND hwnd, PPID ppid, PTID ptid) try {
    pm::ApiScope scope;
    // A walk asks this of every window it reads.
    if (const WinInfo* about = WalkInfo(hwnd)) {
        if (!about->exists) {
            SetError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        if (ppid)
            *ppid = about->pid;
        if (ptid)
            *ptid = about->tid;
        return TRUE;
    }
    WinInfo info;
    if (!GetInfo(hwnd, info, InfoBasic) || hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT) {
        SetError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (ppid)
        *ppid = info.pid;
    if (ptid)
        *ptid = info.tid;
    return TRUE;
}
PM_API_CATCH(FALSE)

HWND WinQueryDesktopWindow(HAB, HDC) try { return HWND_DESKTOP; }
PM_API_CATCH(0)
HWND WinQueryObjectWindow(HWND) try { return HWND_OBJECT; }
PM_API_CATCH(0)

static HWND ParentOf(HWND hwnd) {
    WinInfo info;
    if (!GetInfo(hwnd, info, InfoBasic))
        return 0;
    return info.parent;
}

BOOL WinIsChild(HWND hwnd, HWND hwndParent) try {
    pm::ApiScope scope;
    // True when hwndParent is an ancestor of hwnd (or hwnd itself).
    for (int depth = 0; hwnd && depth < 256; ++depth) {
        if (hwnd == hwndParent)
            return TRUE;
        if (hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT)
            return FALSE;
        hwnd = ParentOf(hwnd);
    }
    return FALSE;
}
PM_API_CATCH(FALSE)

HWND WinQueryWindow(HWND hwnd, SHORT cmd, BOOL fLock) try {
    pm::ApiScope scope;
    HWND result = 0;
    std::vector<HWND> list;
    switch (cmd) {
    case QW_PARENT: result = ParentOf(hwnd); break;
    case QW_OWNER: {
        WinInfo info;
        if (GetInfo(hwnd, info, InfoBasic) && info.pm)
            result = info.st.owner;
        break;
    }
    case QW_FRAMEOWNER: {
        WinInfo info;
        if (!GetInfo(hwnd, info, InfoBasic) || !info.pm)
            break;
        HWND parent = info.parent;
        HWND o = info.st.owner;
        for (int depth = 0; o && depth < 256; ++depth) {
            HWND op = ParentOf(o);
            if (op == parent) {
                result = o;
                break;
            }
            if (op == HWND_DESKTOP || op == HWND_OBJECT || !op)
                break;
            o = op;
        }
        break;
    }
    case QW_TOP:
    case QW_BOTTOM:
        if (ChildrenOf(hwnd, list) && !list.empty())
            result = cmd == QW_TOP ? list.front() : list.back();
        break;
    case QW_NEXT:
    case QW_PREV: {
        HWND parent = ParentOf(hwnd);
        if (!parent || !ChildrenOf(parent, list))
            break;
        auto it = std::find(list.begin(), list.end(), hwnd);
        if (it == list.end())
            break;
        if (cmd == QW_NEXT && it + 1 != list.end())
            result = *(it + 1);
        if (cmd == QW_PREV && it != list.begin())
            result = *(it - 1);
        break;
    }
    case QW_NEXTTOP:
    case QW_PREVTOP: {
        // The main windows: unowned children of the desktop, in z-order.
        HWND top = hwnd;
        for (int depth = 0; depth < 256; ++depth) {
            HWND p = ParentOf(top);
            if (!p || p == HWND_DESKTOP || p == HWND_OBJECT)
                break;
            top = p;
        }
        if (!ChildrenOf(HWND_DESKTOP, list))
            break;
        auto it = std::find(list.begin(), list.end(), top);
        if (it == list.end())
            break;
        auto unowned = [](HWND h) {
            WinInfo i;
            return GetInfo(h, i, InfoBasic) && (!i.pm || i.st.owner == 0);
        };
        if (cmd == QW_NEXTTOP) {
            for (auto j = it + 1; j != list.end(); ++j)
                if (unowned(*j)) {
                    result = *j;
                    break;
                }
        } else {
            for (auto j = it; j != list.begin();)
                if (unowned(*--j)) {
                    result = *j;
                    break;
                }
        }
        break;
    }
    default: SetError(ERROR_INVALID_PARAMETER); return 0;
    }
    if (result && fLock)
        WinLockWindow(result, TRUE);
    return result;
}
PM_API_CATCH(0)

HWND WinWindowFromID(HWND hwndParent, USHORT id) try {
    pm::ApiScope scope;
    std::vector<HWND> list;
    if (!ChildrenOf(hwndParent, list))
        return 0;
    // A window of an open walk whose children it has not read: they are read
    // with those of every other window of the walk.
    if (snapshot && !snapshot->complete && SnapshotFind(Xid(hwndParent)))
        for (HWND h : list)
            if (!snapshot->data.count(Xid(h))) {
                x11::Lease c;
                if (c)
                    DeepenSnapshotLevel(c.get());
                break;
            }
    for (HWND h : list) {
        WinInfo info;
        if (GetInfo(h, info, InfoBasic) && (info.pm || info.wmClient) && USHORT(info.st.id) == id)
            return h;
    }
    return 0;
}
PM_API_CATCH(0)

static HWND ChildAt(HWND hwnd, LONG x, LONG y, bool deep) {
    std::vector<HWND> list;
    if (!ChildrenOf(hwnd, list))
        return 0;
    for (HWND h : list) {
        WinInfo info;
        if (!GetInfo(h, info) || !(info.style & WS_VISIBLE))
            continue;
        if (x >= info.x && x < info.x + info.cx && y >= info.y && y < info.y + info.cy) {
            if (!deep)
                return h;
            HWND inner = ChildAt(h, x - info.x, y - info.y, true);
            return inner ? inner : h;
        }
    }
    return 0;
}

HWND WinWindowFromPoint(HWND hwnd, PPOINTL pptl, BOOL fChildren, BOOL fLock) try {
    pm::ApiScope scope;
    if (!pptl)
        return 0;
    WinInfo info;
    if (!GetInfo(hwnd, info))
        return 0;
    if (pptl->x < 0 || pptl->y < 0 || pptl->x >= info.cx || pptl->y >= info.cy)
        return 0;
    HWND h = ChildAt(hwnd, pptl->x, pptl->y, fChildren != FALSE);
    if (!h)
        h = hwnd;
    if (fLock)
        WinLockWindow(h, TRUE);
    return h;
}
PM_API_CATCH(0)
