// Messages between pm processes: each queue thread listens on a Unix stream
// socket named after its process and thread; a sender connects once per
// receiving thread and keeps the connection. Sends wait for the reply on
// that connection while the sender serves what is sent to it meanwhile.
#include "kernel/segments.h"
#include "win/queue.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace pm::win {

namespace {

struct PeerOut {
    int fd = -1;
    bool hung = false; // a send timed out; later sends fail at once until it answers
    std::string buf;
};

struct ReplyData {
    uint64_t result = 0;
    std::string payload;
    bool noWindow = false;
};

enum ReplyFlags : uint32_t { kReplyNoWindow = 2 };

thread_local std::map<std::pair<PID, TID>, PeerOut> outs;
thread_local std::map<uint64_t, ReplyData> replies;
thread_local uint64_t nextSeq = 1;

bool WriteAll(int fd, const void* data, size_t n, int boundMs) {
    const char* p = static_cast<const char*>(data);
    auto deadline = Clock::now() + std::chrono::milliseconds(boundMs);
    while (n) {
        ssize_t w = send(fd, p, n, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (w > 0) {
            p += w;
            n -= size_t(w);
            continue;
        }
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return false;
            pollfd pfd{fd, POLLOUT, 0};
            poll(&pfd, 1, int(left.count()));
            continue;
        }
        return false;
    }
    return true;
}

bool WriteFrame(int fd, const FrameHeader& h, const std::string& payload) {
    std::string out(sizeof h, '\0');
    memcpy(out.data(), &h, sizeof h);
    out += payload;
    return WriteAll(fd, out.data(), out.size(), 1000);
}

// Reads what is there; false on end of file or error.
bool ReadAvailable(int fd, std::string& buf) {
    char chunk[16384];
    for (;;) {
        ssize_t n = recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n > 0) {
            buf.append(chunk, size_t(n));
            if (size_t(n) < sizeof chunk)
                return true; // all there was
            continue;
        }
        if (n == 0)
            return false;
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EWOULDBLOCK;
    }
}

bool TakeFrame(std::string& buf, FrameHeader& h, std::string& payload) {
    if (buf.size() < sizeof h)
        return false;
    memcpy(&h, buf.data(), sizeof h);
    if (buf.size() < sizeof h + h.payloadSize)
        return false;
    payload = buf.substr(sizeof h, h.payloadSize);
    buf.erase(0, sizeof h + h.payloadSize);
    return true;
}

PeerOut* Connect(PID pid, TID tid) {
    auto key = std::make_pair(pid, tid);
    auto it = outs.find(key);
    if (it != outs.end() && it->second.fd >= 0)
        return &it->second;
    std::string path = SocketPathFor(pid, tid);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path)
        return nullptr;
    memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return nullptr;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return nullptr;
    }
    PeerOut& p = outs[key];
    p = PeerOut{};
    p.fd = fd;
    return &p;
}

void Drop(PID pid, TID tid) {
    auto it = outs.find({pid, tid});
    if (it == outs.end())
        return;
    if (it->second.fd >= 0)
        close(it->second.fd);
    outs.erase(it);
}

// Collects replies that arrived on an outgoing connection; false when the
// peer closed it.
bool CollectReplies(PeerOut& p) {
    bool open = ReadAvailable(p.fd, p.buf);
    FrameHeader h;
    std::string payload;
    while (TakeFrame(p.buf, h, payload)) {
        if (h.kind != FrameKind::Reply)
            continue;
        p.hung = false;
        ReplyData& r = replies[h.seq];
        r.result = h.result;
        r.payload = std::move(payload);
        r.noWindow = (h.flags & kReplyNoWindow) != 0;
    }
    return open;
}

FrameHeader MakeHeader(FrameKind kind, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    FrameHeader h;
    h.kind = kind;
    h.hwnd = hwnd;
    h.msg = msg;
    h.mp1 = uint64_t(uintptr_t(mp1));
    h.mp2 = uint64_t(uintptr_t(mp2));
    h.pid = uint32_t(getpid());
    Queue* q = CurrentQueue();
    h.tid = q ? uint32_t(q->tid) : 0;
    return h;
}

} // namespace

bool RemotePost(PID pid, TID tid, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    PeerOut* p = Connect(pid, tid);
    if (!p)
        return false;
    FrameHeader h = MakeHeader(hwnd ? FrameKind::Post : FrameKind::PostQueue, hwnd, msg, mp1, mp2);
    if (!WriteFrame(p->fd, h, {})) {
        // A connection the peer closed since: try a fresh one once.
        Drop(pid, tid);
        p = Connect(pid, tid);
        if (!p || !WriteFrame(p->fd, h, {})) {
            Drop(pid, tid);
            return false;
        }
    }
    return true;
}

MRESULT RemoteSend(PID pid, TID tid, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2,
                   std::string* payload, bool* ok, bool mp1Payload, size_t mp2Size) {
    *ok = false;
    PeerOut* p = Connect(pid, tid);
    if (!p)
        return nullptr;
    if (p->hung) {
        if (!CollectReplies(*p)) {
            Drop(pid, tid);
            return nullptr;
        }
        if (p->hung)
            return nullptr; // still not answering: fail fast
    }
    FrameHeader h = MakeHeader(FrameKind::Send, hwnd, msg, mp1, mp2);
    h.seq = nextSeq++;
    if (payload) {
        if (mp1Payload)
            h.flags |= kFramePayload;
        if (mp2Size) {
            h.flags |= kFramePayload2;
            h.result = mp2Size;
        }
        h.payloadSize = uint32_t(payload->size());
    }
    if (!WriteFrame(p->fd, h, payload ? *payload : std::string())) {
        Drop(pid, tid);
        return nullptr;
    }
    int fd = p->fd;
    auto deadline = Clock::now() + SendTimeout();
    for (;;) {
        auto it = replies.find(h.seq);
        if (it != replies.end()) {
            ReplyData r = std::move(it->second);
            replies.erase(it);
            if (payload)
                *payload = std::move(r.payload);
            *ok = !r.noWindow;
            return MRESULT(uintptr_t(r.result));
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            auto again = outs.find({pid, tid});
            if (again != outs.end())
                again->second.hung = true;
            return nullptr;
        }
        std::vector<int> ready = WaitAndServe(CurrentQueue(), int(left.count()), {fd});
        // Serving may have sent to the same peer and so replaced the entry.
        auto cur = outs.find({pid, tid});
        if (cur == outs.end() || cur->second.fd != fd)
            return nullptr;
        if (!ready.empty() && !CollectReplies(cur->second)) {
            Drop(pid, tid);
            return nullptr;
        }
    }
}

bool HandleFrames(Queue* q, const std::shared_ptr<PeerIn>& p) {
    bool open = ReadAvailable(p->fd, p->buf);
    FrameHeader h;
    std::string payload;
    while (p->fd >= 0 && TakeFrame(p->buf, h, payload)) {
        if (h.magic != FrameHeader{}.magic)
            return false;
        switch (h.kind) {
        case FrameKind::Post:
        case FrameKind::PostQueue: {
            QMSG m{};
            m.hwnd = h.hwnd;
            m.msg = h.msg;
            m.mp1 = MPARAM(uintptr_t(h.mp1));
            m.mp2 = MPARAM(uintptr_t(h.mp2));
            if (h.kind == FrameKind::PostQueue) {
                PostToQueue(CurrentQueueShared(), m, true);
            } else if (auto w = FindLocal(h.hwnd)) {
                PostToQueue(w->queue, m, true);
            }
            break;
        }
        case FrameKind::Send: {
            // Pointers into segments given to us must be valid first.
            SyncGivenSegments();
            FrameHeader r;
            r.kind = FrameKind::Reply;
            r.seq = h.seq;
            r.pid = uint32_t(getpid());
            r.tid = uint32_t(q->tid);
            std::string out;
            if (!FindLocal(h.hwnd)) {
                r.flags |= kReplyNoWindow;
            } else {
                MPARAM mp1 = MPARAM(uintptr_t(h.mp1));
                MPARAM mp2 = MPARAM(uintptr_t(h.mp2));
                // mp2's record or text: the payload's last part, with a NUL
                // behind it so that a text always ends inside the copy.
                std::string part2;
                if (h.flags & kFramePayload2) {
                    size_t n2 = std::min<size_t>(size_t(h.result), payload.size());
                    part2.assign(payload, payload.size() - n2, n2);
                    payload.resize(payload.size() - n2);
                    part2.push_back('\0');
                    mp2 = part2.data();
                }
                if (h.flags & kFramePayload) {
                    if (h.msg == WM_QUERYWINDOWPARAMS || h.msg == WM_SETWINDOWPARAMS) {
                        // The parameters record followed by its text area.
                        if (payload.size() < sizeof(WNDPARAMS))
                            payload.resize(sizeof(WNDPARAMS));
                        payload.push_back('\0');
                        auto* wp = reinterpret_cast<WNDPARAMS*>(payload.data());
                        wp->pszText = payload.data() + sizeof(WNDPARAMS);
                        wp->pPresParams = nullptr;
                        wp->pCtlData = nullptr;
                        wp->fsStatus &= WPM_TEXT | WPM_CCHTEXT;
                    }
                    mp1 = payload.data();
                }
                ++q->inSendDepth;
                r.result = uint64_t(uintptr_t(DeliverSent(h.hwnd, h.msg, mp1, mp2)));
                --q->inSendDepth;
                if (h.flags & kFramePayload) {
                    if (h.msg == WM_QUERYWINDOWPARAMS || h.msg == WM_SETWINDOWPARAMS)
                        payload.pop_back();
                    out = payload;
                    r.flags |= kFramePayload;
                }
                if (h.flags & kFramePayload2) {
                    part2.pop_back();
                    out += part2;
                    r.flags |= kFramePayload2;
                }
                r.payloadSize = uint32_t(out.size());
            }
            if (p->fd >= 0 && !WriteFrame(p->fd, r, out))
                return false;
            break;
        }
        case FrameKind::Reply: break;
        }
    }
    return open;
}

} // namespace pm::win
