#include "kernel/share.h"

#include "kernel/settings.h"
#include "pm/bseerr.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pm {

namespace {

constexpr off_t kGateByte = 8;

bool SetLock(int fd, short type, off_t start, off_t len, bool wait) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = len;
    for (;;) {
        if (fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

// True when an open other than ours holds a lock on the byte.
bool Held(int fd, off_t byte) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = byte;
    fl.l_len = 1;
    if (fcntl(fd, F_OFD_GETLK, &fl) != 0)
        return true; // cannot tell: be safe
    return fl.l_type != F_UNLCK;
}

} // namespace

bool ParseShareMode(USHORT openMode, ShareMode& mode, USHORT& rc) {
    USHORT access = openMode & 0x7;
    USHORT share = openMode & 0x70;
    if (access > 2) {
        rc = ERROR_INVALID_ACCESS;
        return false;
    }
    if (share < 0x10 || share > 0x40) {
        rc = ERROR_INVALID_PARAMETER;
        return false;
    }
    mode.reads = access == 0 || access == 2;
    mode.writes = access == 1 || access == 2;
    mode.deniesRead = share == 0x10 || share == 0x30;
    mode.deniesWrite = share == 0x10 || share == 0x20;
    rc = NO_ERROR;
    return true;
}

bool ShareConflict(const ShareMode& a, const ShareMode& b) {
    return (a.reads && b.deniesRead) || (a.writes && b.deniesWrite) || (b.reads && a.deniesRead) ||
           (b.writes && a.deniesWrite);
}

USHORT ShareLock::Acquire(dev_t dev, ino_t ino, const ShareMode& mode) {
    Release();
    std::string run = settings::RuntimeDir();
    std::string dir = run + "/share";
    if (run.empty() || !settings::MakeDirs(dir))
        return ERROR_OPEN_FAILED;
    char name[64];
    std::snprintf(name, sizeof name, "/%llx-%llx", static_cast<unsigned long long>(dev),
                  static_cast<unsigned long long>(ino));
    std::string path = dir + name;

    // Open the lock file and take the gate. A releasing open may have
    // removed the file while we waited for the gate: then start again.
    int fd = -1;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return ERROR_OPEN_FAILED;
        if (!SetLock(fd, F_WRLCK, kGateByte, 1, true)) {
            close(fd);
            return ERROR_OPEN_FAILED;
        }
        struct stat a {
        }, b{};
        if (fstat(fd, &a) == 0 && stat(path.c_str(), &b) == 0 && a.st_ino == b.st_ino &&
            a.st_dev == b.st_dev)
            break;
        close(fd);
        fd = -1;
    }
    if (fd < 0)
        return ERROR_OPEN_FAILED;

    bool conflict = (mode.reads && Held(fd, 2)) || (mode.writes && Held(fd, 3)) ||
                    (mode.deniesRead && Held(fd, 0)) || (mode.deniesWrite && Held(fd, 1));
    bool ok = !conflict;
    const bool bits[4] = {mode.reads, mode.writes, mode.deniesRead, mode.deniesWrite};
    for (off_t i = 0; ok && i < 4; ++i)
        if (bits[i])
            ok = SetLock(fd, F_RDLCK, i, 1, false);
    if (!ok) {
        SetLock(fd, F_UNLCK, 0, 4, false);
        SetLock(fd, F_UNLCK, kGateByte, 1, false);
        close(fd);
        return conflict ? ERROR_SHARING_VIOLATION : ERROR_OPEN_FAILED;
    }
    SetLock(fd, F_UNLCK, kGateByte, 1, false);
    fd_ = fd;
    path_ = path;
    return NO_ERROR;
}

void ShareLock::Release() {
    if (fd_ < 0)
        return;
    // Under the gate: drop our bytes; remove the file when nobody else
    // holds any, so that lock files do not pile up.
    if (SetLock(fd_, F_WRLCK, kGateByte, 1, true)) {
        SetLock(fd_, F_UNLCK, 0, 4, false);
        if (!Held(fd_, 0) && !Held(fd_, 1) && !Held(fd_, 2) && !Held(fd_, 3))
            unlink(path_.c_str());
    }
    close(fd_);
    fd_ = -1;
    path_.clear();
}

} // namespace pm
