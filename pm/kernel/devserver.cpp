// The device server: one socket, one poll loop on a thread of its own.
#include "pm/devserver.h"

#include "kernel/devices.h"
#include "kernel/settings.h"
#include "kernel/share.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace pm {

namespace {

struct Function {
    USHORT cbParm;
    USHORT cbData;
    DeviceHandler handler;
};

struct Client {
    int fd = -1;
    pid_t pid = 0;
    bool opened = false;
    ShareMode mode;
};

ULONG Key(USHORT category, USHORT function) {
    return (static_cast<ULONG>(category) << 16) | function;
}

bool ValidName(const char* name) {
    if (!name || !*name || std::strlen(name) > 255)
        return false;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        return false;
    return std::strchr(name, '/') == nullptr;
}

// Binds or connects a socket to dir/name.
int Address(int s, const std::string& dir, const std::string& name, bool bindIt) {
    std::string addr;
    int dirFd = -1;
    if (!devices::SocketAddress(dir, name, addr, dirFd))
        return -1;
    sockaddr_un sa{};
    sa.sun_family = AF_UNIX;
    std::memcpy(sa.sun_path, addr.c_str(), addr.size() + 1);
    int r = bindIt ? bind(s, reinterpret_cast<sockaddr*>(&sa), sizeof sa)
                   : connect(s, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    int err = errno;
    if (dirFd >= 0)
        close(dirFd);
    errno = err;
    return r;
}

} // namespace

struct DeviceServer::Impl {
    std::map<ULONG, Function> functions;
    std::map<USHORT, bool> categories;
    std::function<void(pid_t)> onClose;

    mutable std::mutex mutex; // guards clients' open count for OpenCount
    std::vector<Client> clients;
    int opens = 0;

    int listenFd = -1;
    int wakeFd = -1;
    std::thread thread;
    std::atomic<bool> running{false};
    std::string path;
    dev_t sockDev = 0;
    ino_t sockIno = 0;

    void Loop();
    void Accept();
    // False when the client is to be dropped.
    bool Handle(Client& c);
    void Drop(size_t i);
    bool Reply(Client& c, const DeviceMessageHeader& h, const std::vector<BYTE>* parm,
               const std::vector<BYTE>* data);
};

DeviceServer::DeviceServer() : impl_(std::make_unique<Impl>()) {}

DeviceServer::~DeviceServer() {
    Stop();
}

bool DeviceServer::AddFunction(USHORT category, USHORT function, USHORT cbParm, USHORT cbData,
                               DeviceHandler handler) {
    if (impl_->running || !handler || cbParm > kMaxDevicePacket || cbData > kMaxDevicePacket)
        return false;
    impl_->functions[Key(category, function)] = Function{cbParm, cbData, std::move(handler)};
    impl_->categories[category] = true;
    return true;
}

void DeviceServer::OnClose(std::function<void(pid_t)> callback) {
    if (!impl_->running)
        impl_->onClose = std::move(callback);
}

bool DeviceServer::Running() const {
    return impl_->running;
}

int DeviceServer::OpenCount() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->opens;
}

USHORT DeviceServer::Start(const char* name) {
    if (impl_->running)
        return ERROR_ACCESS_DENIED;
    if (!ValidName(name))
        return ERROR_INVALID_NAME;
    const std::string dir = settings::DevicesDir();
    const std::string run = settings::RuntimeDir();
    if (dir.empty() || run.empty() || !settings::MakeDirs(dir))
        return ERROR_OPEN_FAILED;

    // One server start at a time for this user, so that taking over a stale
    // socket cannot remove the socket of a server that starts meanwhile.
    std::string gate = run + "/devices.lock";
    int gateFd = open(gate.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (gateFd < 0)
        return ERROR_OPEN_FAILED;
    while (flock(gateFd, LOCK_EX) != 0 && errno == EINTR) {
    }
    auto done = [&](USHORT rc) {
        close(gateFd);
        return rc;
    };

    const std::string path = dir + "/" + name;
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode))
            return done(ERROR_ACCESS_DENIED);
        int probe = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        bool served = probe >= 0 && Address(probe, dir, name, false) == 0;
        if (probe >= 0)
            close(probe);
        if (served)
            return done(ERROR_ACCESS_DENIED);
        unlink(path.c_str()); // stale: its server is gone
    }
    int s = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0)
        return done(ERROR_OPEN_FAILED);
    if (Address(s, dir, name, true) != 0 || listen(s, 16) != 0 || lstat(path.c_str(), &st) != 0) {
        int err = errno;
        close(s);
        return done(err == EADDRINUSE ? ERROR_ACCESS_DENIED : ERROR_OPEN_FAILED);
    }
    chmod(path.c_str(), 0600);
    impl_->wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (impl_->wakeFd < 0) {
        close(s);
        unlink(path.c_str());
        return done(ERROR_OPEN_FAILED);
    }
    impl_->listenFd = s;
    impl_->path = path;
    impl_->sockDev = st.st_dev;
    impl_->sockIno = st.st_ino;
    impl_->running = true;
    try {
        impl_->thread = std::thread([this] { impl_->Loop(); });
    } catch (...) {
        impl_->running = false;
        close(s);
        close(impl_->wakeFd);
        impl_->listenFd = impl_->wakeFd = -1;
        unlink(path.c_str());
        return done(ERROR_NOT_ENOUGH_MEMORY);
    }
    return done(NO_ERROR);
}

void DeviceServer::Stop() {
    Impl& m = *impl_;
    if (!m.running)
        return;
    m.running = false;
    uint64_t one = 1;
    if (write(m.wakeFd, &one, sizeof one) < 0) {
        // The eventfd cannot be full with one write; nothing to do.
    }
    if (m.thread.joinable())
        m.thread.join();
    while (!m.clients.empty())
        m.Drop(m.clients.size() - 1);
    // Remove the socket only if it is still ours.
    struct stat st {};
    if (lstat(m.path.c_str(), &st) == 0 && st.st_dev == m.sockDev && st.st_ino == m.sockIno)
        unlink(m.path.c_str());
    close(m.listenFd);
    close(m.wakeFd);
    m.listenFd = m.wakeFd = -1;
}

void DeviceServer::Impl::Loop() {
    std::vector<pollfd> fds;
    while (running) {
        fds.clear();
        fds.push_back({wakeFd, POLLIN, 0});
        fds.push_back({listenFd, POLLIN, 0});
        for (const Client& c : clients)
            fds.push_back({c.fd, POLLIN, 0});
        int r = poll(fds.data(), fds.size(), -1);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[0].revents)
            break;
        // Clients first (indices stay valid: new clients are appended after).
        for (size_t i = fds.size(); i-- > 2;) {
            if (!fds[i].revents)
                continue;
            if (!Handle(clients[i - 2]))
                Drop(i - 2);
        }
        if (fds[1].revents & POLLIN)
            Accept();
    }
}

void DeviceServer::Impl::Accept() {
    for (;;) {
        int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            return;
        ucred cred{};
        socklen_t len = sizeof cred;
        if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != getuid()) {
            close(fd);
            continue;
        }
        // A client that does not read its answers must not stall the server.
        timeval tv{1, 0};
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
        Client c;
        c.fd = fd;
        c.pid = cred.pid;
        clients.push_back(c);
    }
}

void DeviceServer::Impl::Drop(size_t i) {
    Client c = clients[i];
    clients.erase(clients.begin() + static_cast<std::ptrdiff_t>(i));
    close(c.fd);
    if (c.opened) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            --opens;
        }
        if (onClose)
            onClose(c.pid);
    }
}

bool DeviceServer::Impl::Reply(Client& c, const DeviceMessageHeader& h,
                               const std::vector<BYTE>* parm, const std::vector<BYTE>* data) {
    std::vector<BYTE> msg(sizeof h);
    std::memcpy(msg.data(), &h, sizeof h);
    if (parm)
        msg.insert(msg.end(), parm->begin(), parm->end());
    if (data)
        msg.insert(msg.end(), data->begin(), data->end());
    ssize_t n;
    do {
        n = send(c.fd, msg.data(), msg.size(), MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return n == static_cast<ssize_t>(msg.size());
}

bool DeviceServer::Impl::Handle(Client& c) {
    std::vector<BYTE> in(sizeof(DeviceMessageHeader) + 2 * static_cast<size_t>(kMaxDevicePacket));
    ssize_t n;
    do {
        n = recv(c.fd, in.data(), in.size(), MSG_DONTWAIT | MSG_TRUNC);
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK;
    if (n < static_cast<ssize_t>(sizeof(DeviceMessageHeader)) || static_cast<size_t>(n) > in.size())
        return false; // end of the client, or a malformed message
    DeviceMessageHeader h;
    std::memcpy(&h, in.data(), sizeof h);
    if (sizeof h + h.cbParm + h.cbData != static_cast<size_t>(n))
        return false;
    DeviceMessageHeader a{h.op, h.category, h.function, NO_ERROR, 0, 0};

    if (h.op == kDeviceOpen) {
        if (c.opened)
            return false;
        ShareMode mode;
        USHORT rc = NO_ERROR;
        if (ParseShareMode(h.value, mode, rc)) {
            for (const Client& o : clients)
                if (o.opened && ShareConflict(mode, o.mode))
                    rc = ERROR_SHARING_VIOLATION;
        }
        if (rc == NO_ERROR) {
            c.opened = true;
            c.mode = mode;
            std::lock_guard<std::mutex> lock(mutex);
            ++opens;
        }
        a.value = rc;
        return Reply(c, a, nullptr, nullptr);
    }
    if (!c.opened)
        return false;
    auto it = functions.find(Key(h.category, h.function));
    if (it == functions.end()) {
        a.value = categories.count(h.category) ? ERROR_INVALID_FUNCTION : ERROR_INVALID_CATEGORY;
        return Reply(c, a, nullptr, nullptr);
    }
    const Function& f = it->second;
    if (h.op == kDeviceQuery) {
        a.cbParm = f.cbParm;
        a.cbData = f.cbData;
        return Reply(c, a, nullptr, nullptr);
    }
    if (h.op != kDeviceIoctl)
        return false;
    if (h.cbParm > f.cbParm || h.cbData > f.cbData) {
        a.value = ERROR_INVALID_PARAMETER;
        return Reply(c, a, nullptr, nullptr);
    }
    DeviceRequest req;
    req.category = h.category;
    req.function = h.function;
    req.clientPid = c.pid;
    req.parm.assign(in.begin() + sizeof h, in.begin() + sizeof h + h.cbParm);
    req.data.assign(in.begin() + sizeof h + h.cbParm, in.begin() + n);
    req.parm.resize(f.cbParm, 0);
    req.data.resize(f.cbData, 0);
    USHORT rc;
    try {
        rc = f.handler(req);
    } catch (...) {
        rc = ERROR_GEN_FAILURE;
    }
    req.parm.resize(f.cbParm, 0);
    req.data.resize(f.cbData, 0);
    a.value = rc;
    a.cbParm = f.cbParm;
    a.cbData = f.cbData;
    return Reply(c, a, &req.parm, &req.data);
}

} // namespace pm
