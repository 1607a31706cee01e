#include "prf/store.h"

#include "kernel/settings.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pm::prf {

namespace {

class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    int Close() {
        int rc = fd_ >= 0 ? ::close(fd_) : 0;
        fd_ = -1;
        return rc;
    }

  private:
    int fd_;
};

// What tells one version of the file from another: every write makes a new
// inode, and an edit in place changes the size or the times.
struct Identity {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    timespec ctime{};

    static Identity Of(const struct stat& st) {
        return Identity{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
    }
    bool operator==(const Identity& o) const {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec &&
               ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

struct Cache {
    std::mutex mutex;
    std::string path;
    Identity id;
    std::shared_ptr<const Profile> profile; // null: the file was damaged
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

std::mutex& WriteMutex() {
    static std::mutex m;
    return m;
}

const std::shared_ptr<const Profile>& EmptyProfile() {
    static const std::shared_ptr<const Profile> empty = std::make_shared<const Profile>();
    return empty;
}

enum class FileState { Present, Missing, Damaged, NotRegular, Error };

// Reads the whole file through one descriptor, so that the identity and the
// bytes belong to the same version. The file is untrusted input: it is
// opened without blocking (a FIFO or a device must not hang the caller),
// refused unless it is a regular file, and its header's total length must
// be its size before the rest is read (a huge or sparse file is damaged
// after 20 bytes, not after reading it whole).
FileState ReadWhole(const std::string& path, Bytes& bytes, Identity& id) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.Valid())
        return errno == ENOENT ? FileState::Missing : FileState::Error;
    struct stat st {};
    if (fstat(fd.Get(), &st) != 0)
        return FileState::Error;
    if (!S_ISREG(st.st_mode))
        return FileState::NotRegular;
    id = Identity::Of(st);
    uint8_t header[kHeaderSize];
    ssize_t got;
    do
        got = ::pread(fd.Get(), header, sizeof header, 0);
    while (got < 0 && errno == EINTR);
    if (got < 0)
        return FileState::Error;
    if (size_t(got) < sizeof header) {
        if (st.st_size != got)
            return FileState::Error; // changed while we read
        bytes.assign(header, header + got);
        return FileState::Present; // too short: Parse says damaged
    }
    uint32_t total = uint32_t(header[8]) | uint32_t(header[9]) << 8 | uint32_t(header[10]) << 16 |
                     uint32_t(header[11]) << 24;
    if (uint64_t(st.st_size) != total)
        return FileState::Damaged;
    // Read straight into the result: callers may run on small thread stacks.
    bytes.assign(size_t(total), 0);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::pread(fd.Get(), bytes.data() + done, bytes.size() - done, off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return FileState::Error; // an error, or cut short under us
        done += size_t(n);
    }
    return FileState::Present;
}

bool WriteAll(int fd, const Bytes& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string DirOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The file a write replaces: a symbolic link is followed to its target
// (which need not exist yet), so that the link stays and the file it names
// is the one replaced, in the target's directory.
std::string WriteTarget(const std::string& path) {
    std::string cur = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(cur.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return cur;
        std::string link(size_t(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        ssize_t n = ::readlink(cur.c_str(), link.data(), link.size());
        if (n <= 0 || size_t(n) >= link.size())
            return cur;
        link.resize(size_t(n));
        cur = link[0] == '/' ? link : DirOf(cur) + "/" + link;
    }
    return cur; // a loop: the open below fails with ELOOP
}

// Moves a damaged profile to a name of its own beside it, never over an
// existing file. The new name, or empty when it could not be moved.
std::string MoveAside(const std::string& path) {
    char stamp[32];
    time_t now = time(nullptr);
    struct tm tmv {};
    localtime_r(&now, &tmv);
    strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tmv);
    std::string base = path + ".damaged-" + stamp;
    for (int n = 1; n < 1000; ++n) {
        std::string target = n == 1 ? base : base + "-" + std::to_string(n);
        if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
            return target;
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL && errno != ENOSYS)
            return {};
        // No RENAME_NOREPLACE on this file system: a hard link never
        // replaces an existing name either.
        if (::link(path.c_str(), target.c_str()) == 0) {
            ::unlink(path.c_str());
            return target;
        }
        if (errno != EEXIST)
            return {};
    }
    return {};
}

void Remember(const std::string& path, const Identity& id, std::shared_ptr<const Profile> p) {
    Cache& c = TheCache();
    std::lock_guard lock(c.mutex);
    c.path = path;
    c.id = id;
    c.profile = std::move(p);
}

// Writes the bytes as the new profile: temporary file, fsync, rename, fsync
// of the directory. Called with the write lock held.
Status Replace(const std::string& path, const Bytes& bytes, mode_t mode, Identity& id) {
    std::string tmp = path + ".tmp";
    Fd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode));
    if (!fd.Valid())
        return Status::IoError;
    bool ok = fchmod(fd.Get(), mode) == 0 && WriteAll(fd.Get(), bytes) && fsync(fd.Get()) == 0;
    ok = fd.Close() == 0 && ok;
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return Status::IoError;
    }
    Fd dir(::open(DirOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Valid())
        fsync(dir.Get());
    // rename may change the inode's times; take them after it. No other
    // writer can come between while we hold the lock.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        id = Identity::Of(st);
    return Status::Ok;
}

Status LoadFile(const std::string& path, std::shared_ptr<const Profile>* out) {
    Cache& c = TheCache();
    std::lock_guard lock(c.mutex);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            return Status::IoError;
        *out = EmptyProfile();
        return Status::Ok;
    }
    if (c.path != path || !(c.id == Identity::Of(st))) {
        Bytes bytes;
        Identity id;
        std::optional<Profile> parsed;
        switch (ReadWhole(path, bytes, id)) {
        case FileState::Missing: *out = EmptyProfile(); return Status::Ok;
        case FileState::NotRegular: return Status::NotRegular;
        case FileState::Error: return Status::IoError;
        case FileState::Damaged: break;
        case FileState::Present: parsed = Parse(bytes); break;
        }
        c.path = path;
        c.id = id;
        c.profile = parsed ? std::make_shared<const Profile>(std::move(*parsed)) : nullptr;
    }
    if (!c.profile)
        return Status::Damaged;
    *out = c.profile;
    return Status::Ok;
}

Status ModifyFile(const std::string& given, const std::function<Status(Profile&)>& change) {
    std::lock_guard wlock(WriteMutex());
    const std::string path = WriteTarget(given);
    settings::MakeDirs(DirOf(path));

    Fd lockFd(::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!lockFd.Valid())
        return Status::IoError;
    while (flock(lockFd.Get(), LOCK_EX) != 0) {
        if (errno != EINTR)
            return Status::IoError;
    }

    Bytes bytes;
    Identity id;
    Profile profile;
    mode_t mode = 0600;
    bool damaged = false;
    switch (ReadWhole(path, bytes, id)) {
    case FileState::Error: return Status::IoError;
    case FileState::NotRegular: return Status::NotRegular;
    case FileState::Missing: break;
    case FileState::Damaged: damaged = true; break;
    case FileState::Present:
        if (auto parsed = Parse(bytes))
            profile = std::move(*parsed);
        else
            damaged = true;
        break;
    }
    struct stat old {};
    if (id.ino && ::stat(path.c_str(), &old) == 0)
        mode = old.st_mode & 07777;

    Status st = change(profile);
    if (st != Status::Ok)
        // On a damaged file nothing could be found: that is the answer, and
        // the file stays as it is.
        return damaged ? Status::Damaged : st;
    auto out = Serialize(profile);
    if (!out)
        return Status::Invalid;
    if (damaged) {
        std::string aside = MoveAside(path);
        if (aside.empty())
            return Status::IoError; // never write over a damaged file
        std::fprintf(stderr, "pm: the profile %s is damaged; kept as %s, a new one is started\n",
                     path.c_str(), aside.c_str());
    }
    Identity newId;
    st = Replace(path, *out, mode, newId);
    if (st == Status::Ok)
        Remember(path, newId, std::make_shared<const Profile>(std::move(profile)));
    return st;
}

} // namespace

Status Load(const std::string& path, std::shared_ptr<const Profile>* out) {
    try {
        return LoadFile(path, out);
    } catch (const std::bad_alloc&) {
        return Status::NoMemory;
    }
}

Status Modify(const std::string& path, const std::function<Status(Profile&)>& change) {
    try {
        return ModifyFile(path, change);
    } catch (const std::bad_alloc&) {
        return Status::NoMemory;
    }
}

} // namespace pm::prf
