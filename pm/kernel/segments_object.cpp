#include "kernel/segments_object.h"

#include "kernel/settings.h"
#include "pm/bsememf.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pm::seg {

namespace {

constexpr uint32_t kMagic = 0x50534547; // "PSEG"
constexpr size_t kRangeBytes = kSegmentBytes * 65536;
// An object that never got its header is taken as abandoned after this long.
constexpr time_t kHalfMadeSeconds = 10;

std::atomic<bool> reserved{false};

size_t HeaderBytes() {
    static const size_t bytes = [] {
        long page = sysconf(_SC_PAGESIZE);
        size_t b = page > 0 ? static_cast<size_t>(page) : 4096;
        while (b < sizeof(Header))
            b *= 2;
        return b;
    }();
    return bytes;
}

uint64_t Fnv1a(const std::string& s) {
    uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

uint64_t StartTime(pid_t pid, bool& zombie) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char buf[1024];
    ssize_t n = read(fd, buf, sizeof buf - 1);
    close(fd);
    if (n <= 0)
        return 0;
    buf[n] = 0;
    // The command name may hold blanks and parentheses: fields start after
    // the last ')'. Field 3 is the state, field 22 the start time.
    char* p = std::strrchr(buf, ')');
    if (!p)
        return 0;
    ++p;
    int field = 2;
    unsigned long long start = 0;
    char* save = nullptr;
    for (char* tok = strtok_r(p, " ", &save); tok; tok = strtok_r(nullptr, " ", &save)) {
        ++field;
        if (field == 3)
            zombie = tok[0] == 'Z' || tok[0] == 'X';
        if (field == 22) {
            start = std::strtoull(tok, nullptr, 10);
            break;
        }
    }
    return start;
}

std::string NamespacePrefix(const std::string& runtimeDir) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "pm-%u-%016llx-", static_cast<unsigned>(getuid()),
                  static_cast<unsigned long long>(Fnv1a(runtimeDir)));
    return buf;
}

// Removes the objects of namespaces whose runtime directory is gone (their
// desktop has ended; nobody can give or find those segments any more).
void SweepDeadNamespaces() {
    DIR* dir = opendir("/dev/shm");
    if (!dir)
        return;
    std::string mine = "pm-" + std::to_string(getuid()) + "-";
    std::vector<std::string> names, deadPrefixes;
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (name.rfind(mine, 0) != 0)
            continue;
        names.push_back(name);
        if (name.size() < 4 || name.compare(name.size() - 4, 4, "-dir") != 0)
            continue;
        int fd = shm_open(("/" + name).c_str(), O_RDONLY | O_CLOEXEC, 0);
        if (fd < 0)
            continue;
        char path[4096];
        ssize_t n = read(fd, path, sizeof path - 1);
        close(fd);
        struct stat st;
        if (n > 0) {
            path[n] = 0;
            if (stat(path, &st) != 0 && errno == ENOENT)
                deadPrefixes.push_back(name.substr(0, name.size() - 3));
        }
    }
    closedir(dir);
    for (const std::string& prefix : deadPrefixes)
        for (const std::string& name : names)
            if (name.rfind(prefix, 0) == 0)
                shm_unlink(("/" + name).c_str());
}

// Records which runtime directory a namespace belongs to, and sweeps dead
// namespaces, once per namespace and process.
void PublishNamespace() {
    static std::mutex mu;
    static std::string done;
    std::string runtimeDir = settings::RuntimeDir();
    std::lock_guard<std::mutex> lock(mu);
    if (done == runtimeDir)
        return;
    done = runtimeDir;
    std::string marker = "/" + NamespacePrefix(runtimeDir) + "dir";
    int fd = shm_open(marker.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ssize_t n = write(fd, runtimeDir.data(), runtimeDir.size());
        (void)n;
        close(fd);
    }
    SweepDeadNamespaces();
}

void InitHeader(Header* h, SEL sel, uint32_t size, uint16_t flags) {
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED);
    pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST);
    pthread_mutex_init(&h->lock, &attr);
    pthread_mutexattr_destroy(&attr);
    h->dead = 0;
    h->size = size;
    h->flags = flags;
    h->selector = sel;
    h->holderCount = 1;
    h->holders[0] = Self();
    h->magic.store(kMagic, std::memory_order_release);
}

Header* MapHeader(int fd) {
    void* p = mmap(nullptr, HeaderBytes(), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    return p == MAP_FAILED ? nullptr : static_cast<Header*>(p);
}

bool MapData(int fd, SEL sel) {
    void* want = Slot(sel);
    void* p = mmap(want, kSegmentBytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, fd,
                   static_cast<off_t>(HeaderBytes()));
    return p == want;
}

// The name refers to the inode we have open (nobody replaced it meanwhile).
bool NameIsInode(const std::string& name, ino_t inode) {
    struct stat st;
    return stat(("/dev/shm" + name).c_str(), &st) == 0 && st.st_ino == inode;
}

// An object of `name` exists: removes it when no holder is alive. True when
// the name may be tried again.
bool ReclaimIfStale(const std::string& name) {
    int fd = shm_open(name.c_str(), O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == ENOENT;
    struct stat st;
    bool retry = false;
    if (fstat(fd, &st) == 0) {
        Header* h = static_cast<size_t>(st.st_size) >= HeaderBytes() ? MapHeader(fd) : nullptr;
        if (h && h->magic.load(std::memory_order_acquire) == kMagic) {
            HeaderLock lock(h);
            if (h->dead) {
                retry = true;
            } else if (PruneHolders(h) == 0) {
                h->dead = 1;
                shm_unlink(name.c_str());
                retry = true;
            }
        } else if (time(nullptr) - st.st_ctime > kHalfMadeSeconds && NameIsInode(name, st.st_ino)) {
            // Its creator died before it finished the header.
            shm_unlink(name.c_str());
            retry = true;
        }
        if (h)
            munmap(h, HeaderBytes());
    }
    close(fd);
    return retry;
}

} // namespace

namespace {
// getpid() is a system call; a forked child learns its own id at the fork.
std::atomic<pid_t> ownPid{0};
void ForgetPidInChild() {
    ownPid.store(getpid());
}
__attribute__((constructor)) void LearnPid() {
    ownPid.store(getpid());
    pthread_atfork(nullptr, nullptr, ForgetPidInChild);
}
} // namespace

pid_t CurrentPid() {
    pid_t pid = ownPid.load(std::memory_order_relaxed);
    return pid ? pid : getpid();
}

ProcessId Self() {
    static std::atomic<pid_t> cachedPid{0};
    static std::atomic<uint64_t> cachedStart{0};
    pid_t pid = CurrentPid();
    if (cachedPid.load() != pid) {
        bool zombie = false;
        cachedStart.store(StartTime(pid, zombie));
        cachedPid.store(pid);
    }
    return ProcessId{pid, cachedStart.load()};
}

ProcessId Lookup(pid_t pid) {
    if (pid <= 0)
        return {};
    bool zombie = false;
    uint64_t start = StartTime(pid, zombie);
    if (start == 0 || zombie)
        return {};
    return ProcessId{pid, start};
}

bool Alive(const ProcessId& p) {
    if (p.pid <= 0)
        return false;
    ProcessId now = Lookup(p.pid);
    return now.pid != 0 && now.start == p.start;
}

HeaderLock::HeaderLock(Header* h) : h_(h) {
    if (pthread_mutex_lock(&h_->lock) == EOWNERDEAD)
        pthread_mutex_consistent(&h_->lock);
}

HeaderLock::~HeaderLock() {
    pthread_mutex_unlock(&h_->lock);
}

std::string ObjectName(SEL sel) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "seg-%04x", static_cast<unsigned>(sel));
    return "/" + NamespacePrefix(settings::RuntimeDir()) + buf;
}

bool ReserveRange() {
    void* want = reinterpret_cast<void*>(PM_SEGMENT_BASE);
    void* p = mmap(want, kRangeBytes, PROT_NONE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED_NOREPLACE, -1, 0);
    if (p == MAP_FAILED)
        return false;
    if (p != want) { // a kernel that does not know the flag took it as a hint
        munmap(p, kRangeBytes);
        return false;
    }
    reserved.store(true);
    return true;
}

bool RangeReserved() {
    return reserved.load();
}

void* Slot(SEL sel) {
    return reinterpret_cast<void*>(PM_SEGMENT_BASE + static_cast<uintptr_t>(sel) * kSegmentBytes);
}

int Create(SEL sel, uint32_t size, uint16_t flags, Object& out) {
    PublishNamespace();
    std::string name = ObjectName(sel);
    int fd = -1;
    for (int attempt = 0; attempt < 2 && fd < 0; ++attempt) {
        fd = shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && (errno != EEXIST || !ReclaimIfStale(name)))
            return errno == EEXIST || errno == 0 ? EEXIST : errno;
    }
    if (fd < 0)
        return EEXIST;
    int err = 0;
    struct stat st;
    Header* h = nullptr;
    if (ftruncate(fd, static_cast<off_t>(HeaderBytes() + kSegmentBytes)) != 0 ||
        fstat(fd, &st) != 0) {
        err = ENOMEM;
    } else if (!(h = MapHeader(fd))) {
        err = ENOMEM;
    } else {
        // Take the memory now, so that a full memory shows here and not as
        // a fault on first touch.
        int rc = posix_fallocate(fd, 0, static_cast<off_t>(HeaderBytes() + size));
        if (rc != 0 && rc != EOPNOTSUPP && rc != EINVAL)
            err = ENOMEM;
        else if (!MapData(fd, sel))
            err = ENOMEM;
    }
    if (err) {
        if (h)
            munmap(h, HeaderBytes());
        shm_unlink(name.c_str());
        close(fd);
        return err;
    }
    InitHeader(h, sel, size, flags);
    close(fd);
    out.name = name;
    out.header = h;
    out.inode = st.st_ino;
    return 0;
}

int Open(const std::string& name, SEL sel, Object& out) {
    int fd = shm_open(name.c_str(), O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    struct stat st;
    Header* h = nullptr;
    int err = 0;
    if (fstat(fd, &st) != 0 || static_cast<size_t>(st.st_size) < HeaderBytes() + kSegmentBytes)
        err = ENOENT;
    else if (!(h = MapHeader(fd)))
        err = ENOMEM;
    else if (h->magic.load(std::memory_order_acquire) != kMagic || h->selector != sel)
        err = ENOENT;
    else if (!MapData(fd, sel))
        err = ENOMEM;
    close(fd);
    if (err) {
        if (h)
            munmap(h, HeaderBytes());
        return err;
    }
    out.name = name;
    out.header = h;
    out.inode = st.st_ino;
    return 0;
}

bool Reserve(const Object& obj, uint32_t size) {
    int fd = shm_open(obj.name.c_str(), O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    int rc = posix_fallocate(fd, 0, static_cast<off_t>(HeaderBytes() + size));
    close(fd);
    return rc == 0 || rc == EOPNOTSUPP || rc == EINVAL;
}

void Unmap(SEL sel, Object& obj) {
    // Back to an inaccessible reservation, never a hole another mapping
    // could fill.
    mmap(Slot(sel), kSegmentBytes, PROT_NONE,
         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED, -1, 0);
    if (obj.header)
        munmap(obj.header, HeaderBytes());
    obj.header = nullptr;
}

bool HasHolder(const Header* h, const ProcessId& p) {
    for (uint32_t i = 0; i < h->holderCount && i < kMaxHolders; ++i)
        if (h->holders[i] == p)
            return true;
    return false;
}

bool AddHolder(Header* h, const ProcessId& p) {
    if (HasHolder(h, p))
        return true;
    if (h->holderCount >= kMaxHolders && PruneHolders(h) >= kMaxHolders)
        return false;
    h->holders[h->holderCount] = p;
    ++h->holderCount;
    return true;
}

void RemoveHolder(Header* h, const ProcessId& p) {
    uint32_t n = 0;
    for (uint32_t i = 0; i < h->holderCount && i < kMaxHolders; ++i)
        if (!(h->holders[i] == p))
            h->holders[n++] = h->holders[i];
    h->holderCount = n;
}

uint32_t PruneHolders(Header* h) {
    uint32_t n = 0;
    for (uint32_t i = 0; i < h->holderCount && i < kMaxHolders; ++i)
        if (Alive(h->holders[i]))
            h->holders[n++] = h->holders[i];
    h->holderCount = n;
    return n;
}

void RemoveName(Object& obj) {
    if (obj.header->dead)
        return;
    obj.header->dead = 1;
    if (NameIsInode(obj.name, obj.inode))
        shm_unlink(obj.name.c_str());
}

} // namespace pm::seg
