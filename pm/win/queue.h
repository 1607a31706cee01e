// Message queues: one per thread that called WinCreateMsgQueue. The wait of
// a queue thread blocks in poll() on its X connection, its eventfd, its
// listening socket and its peer sockets, with the next timer as time-out.
#pragma once

#include "win/internal.h"
#include "win/wire.h"

#include "kernel/locking.h"

#include <set>
#include <sys/types.h>

namespace pm::win {

// An eventfd that wakes a waiting thread; shared, so that a late answer to
// a sender that gave up never writes to a descriptor that was reused.
struct Waker {
    Waker();
    ~Waker();
    Waker(const Waker&) = delete;
    Waker& operator=(const Waker&) = delete;
    void Wake();
    void Drain();
    int fd = -1;
};
// The waker of the calling thread (its queue's when it has one).
std::shared_ptr<Waker> ThreadWaker();

// A message sent from another thread of this process.
struct SendRecord {
    HWND hwnd = 0;
    ULONG msg = 0;
    MPARAM mp1 = nullptr;
    MPARAM mp2 = nullptr;
    MRESULT result = nullptr;
    std::atomic<bool> done{false};
    std::shared_ptr<struct Waker> wake; // the sender's
};

struct Posted {
    QMSG q{};
    bool remote = false; // came from another process
    uint64_t seq = 0;    // order of arrival in its queue
    // A key: it goes to the focus window of the moment it is taken; until
    // then q.hwnd is the window the server gave it to.
    bool key = false;
    // A button press: its top-level window becomes active when it is taken.
    bool activates = false;
    // Keyboard or mouse input: it waits in the queue however many posted
    // messages do, since the queue's size bounds only what programs post.
    bool input = false;
    // A key: when it was read, against the frames shown (win/input.cpp).
    uint64_t order = 0;
};

struct Timer {
    HWND hwnd = 0;
    USHORT id = 0;
    std::chrono::milliseconds interval{0};
    Clock::time_point due;
    bool pending = false; // a WM_TIMER is due and not yet taken
};

// An accepted connection from another process.
struct PeerIn {
    int fd = -1;
    std::string buf;
};

class Queue {
  public:
    Queue();
    ~Queue();

    HMQ hmq = 0;
    HAB hab = 0;
    pid_t tid = 0;
    std::unique_ptr<x11::Connection> conn;
    std::shared_ptr<Waker> waker;
    int listenFd = -1;
    std::string socketPath;
    std::vector<std::shared_ptr<PeerIn>> peers;
    std::atomic<bool> alive{true};

    pm::Mutex m;
    std::deque<Posted> posted PM_GUARDED_BY(m);
    uint64_t nextSeq PM_GUARDED_BY(m) = 1;
    std::deque<std::shared_ptr<SendRecord>> sends PM_GUARDED_BY(m);
    std::vector<Timer> timers PM_GUARDED_BY(m);
    bool quitPending PM_GUARDED_BY(m) = false;
    std::set<HWND> dirty PM_GUARDED_BY(m); // windows with an update region
    size_t maxPosted PM_GUARDED_BY(m) = 0;
    bool shutdownCancelled PM_GUARDED_BY(m) = false;

    // The queue's own thread only.
    int inSendDepth = 0; // handling a message sent by another thread

    void Wake();
};

// The calling thread's queue, or null.
Queue* CurrentQueue();
std::shared_ptr<Queue> CurrentQueueShared();
std::shared_ptr<Queue> QueueByHmq(HMQ hmq);
std::vector<std::shared_ptr<Queue>> AllQueues();

// False when the queue holds as many posted messages as it was made for.
bool PostToQueue(const std::shared_ptr<Queue>& q, const QMSG& m, bool remote);
// Keyboard and mouse input (p.input), with its routing marks.
bool PostInputToQueue(const std::shared_ptr<Queue>& q, const Posted& p);

// Serves what is ready without blocking: thread sends, frames of other
// processes, X events.
void ServeReady(Queue* q);
// Waits up to timeoutMs (-1: no bound) for activity of the queue or of the
// extra descriptors, then serves what is ready. Returns the extra
// descriptors that became readable.
std::vector<int> WaitAndServe(Queue* q, int timeoutMs, const std::vector<int>& extra);

// Runs a message that came from another thread or process on this thread.
MRESULT DeliverSent(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Cross-process messages (wire frames over the peers' sockets).
std::string SocketPathFor(PID pid, TID tid);
bool RemotePost(PID pid, TID tid, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// A send to another process; the payload, if any, replaces mp1 there (and
// its last mp2Size bytes replace mp2 when mp2Size is not 0) and comes back
// changed. False result and 0 when the peer is dead or hung.
MRESULT RemoteSend(PID pid, TID tid, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2,
                   std::string* payload, bool* ok, bool mp1Payload = true, size_t mp2Size = 0);
// Reads and handles the frames that arrived from one peer; false when it
// closed.
bool HandleFrames(Queue* q, const std::shared_ptr<PeerIn>& p);

// How long a send waits for a hung receiver.
std::chrono::milliseconds SendTimeout();

} // namespace pm::win
