// DosOpen, DosClose, DosRead, DosWrite and DosChgFilePtr.
#include "kernel/apiscope.h"
#include "kernel/devices.h"
#include "kernel/drives.h"
#include "kernel/handles.h"
#include "pm/bsefile.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#ifndef ERROR_SEEK_ON_DEVICE
#define ERROR_SEEK_ON_DEVICE 132
#endif

namespace {

USHORT FromErrno(int err, bool missingIsPath) {
    switch (err) {
    case ENOENT: return missingIsPath ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ELOOP: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY: return ERROR_ACCESS_DENIED;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    default: return ERROR_OPEN_FAILED;
    }
}

int OpenFlagsFor(USHORT access) {
    return access == 0 ? O_RDONLY : access == 1 ? O_WRONLY : O_RDWR;
}

// Opens (or creates) the host file and takes its deny mode.
USHORT OpenFile(const std::string& host, USHORT openFlags, USHORT openMode, USHORT attr, ULONG size,
                pm::handles::Entry& entry, USHORT& action) {
    USHORT rc = NO_ERROR;
    pm::ShareMode mode;
    if (!pm::ParseShareMode(openMode, mode, rc))
        return rc;
    const USHORT ifExists = openFlags & 0x0F;
    const USHORT ifNew = openFlags & 0xF0;
    USHORT access = openMode & 0x7;
    int flags = OpenFlagsFor(access) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (openMode & OPEN_FLAGS_WRITE_THROUGH)
        flags |= O_DSYNC;

    int fd = -1;
    bool created = false;
    for (int attempt = 0; attempt < 2 && fd < 0; ++attempt) {
        struct stat st {};
        if (stat(host.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode))
                return ERROR_ACCESS_DENIED;
            if (ifExists == 0)
                return ERROR_OPEN_FAILED;
            fd = open(host.c_str(), flags);
            if (fd < 0)
                return FromErrno(errno, false);
        } else {
            if (errno != ENOENT)
                return FromErrno(errno, true);
            std::string parent = host.substr(0, host.rfind('/'));
            struct stat pst {};
            if (!parent.empty() && (stat(parent.c_str(), &pst) != 0 || !S_ISDIR(pst.st_mode)))
                return ERROR_PATH_NOT_FOUND;
            if (ifNew == 0)
                return ERROR_OPEN_FAILED;
            mode_t perm = (attr & FILE_READONLY) ? 0444 : 0666;
            fd = open(host.c_str(), flags | O_CREAT | O_EXCL, perm);
            if (fd < 0 && errno != EEXIST)
                return FromErrno(errno, true);
            created = fd >= 0; // EEXIST: it appeared meanwhile, open it as existing
        }
    }
    if (fd < 0)
        return ERROR_OPEN_FAILED;
    // Blocking from here on (O_NONBLOCK only kept a FIFO from hanging the open).
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    entry.fd = fd;
    entry.access = access;

    struct stat st {};
    if (fstat(fd, &st) != 0)
        return ERROR_OPEN_FAILED;
    rc = entry.share.Acquire(st.st_dev, st.st_ino, mode);
    if (rc != NO_ERROR) {
        if (created)
            unlink(host.c_str());
        return rc;
    }

    bool truncate = !created && ifExists == FILE_TRUNCATE;
    if (((created && size > 0) || truncate) && S_ISREG(st.st_mode)) {
        // A read-only handle cannot set the size itself.
        int wfd = access == 0 ? open(host.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY) : fd;
        bool ok = wfd >= 0 && ftruncate(wfd, static_cast<off_t>(size)) == 0;
        int err = errno;
        if (wfd >= 0 && wfd != fd)
            close(wfd);
        if (!ok) {
            if (created)
                unlink(host.c_str());
            return FromErrno(err, false);
        }
    }
    action = created ? FILE_CREATED : truncate ? FILE_TRUNCATED : FILE_EXISTED;
    return NO_ERROR;
}

} // namespace

USHORT DosOpen(PCSZ pszFileName, PHFILE phf, PUSHORT pusAction, ULONG ulFileSize,
               USHORT usAttribute, USHORT fsOpenFlags, USHORT fsOpenMode,
               ULONG /*ulReserved*/) try {
    pm::ApiScope scope;
    if (!pszFileName || !phf || !pusAction)
        return ERROR_INVALID_PARAMETER;
    if ((fsOpenFlags & 0xFF00) || (fsOpenFlags & 0x0F) > 2 || (fsOpenFlags & 0xF0) > 0x10 ||
        fsOpenFlags == 0 || (fsOpenMode & OPEN_FLAGS_DASD))
        return ERROR_INVALID_PARAMETER;
    if ((fsOpenMode & 0x7) > 2)
        return ERROR_INVALID_ACCESS;
    if (*pszFileName == '\0')
        return ERROR_FILE_NOT_FOUND;
    auto entry = std::make_shared<pm::handles::Entry>();
    USHORT action = 0;
    USHORT rc;
    std::string dev;
    if (pm::devices::IsDevicePath(pszFileName, dev)) {
        entry->kind = pm::handles::Kind::Device;
        entry->access = fsOpenMode & 0x7;
        rc = pm::devices::Open(dev, fsOpenMode, entry->fd);
        action = FILE_EXISTED;
    } else {
        std::string host;
        rc = pm::drives::ToHost(pszFileName, host);
        if (rc == NO_ERROR)
            rc = OpenFile(host, fsOpenFlags, fsOpenMode, usAttribute, ulFileSize, *entry, action);
    }
    if (rc != NO_ERROR)
        return rc;
    HFILE h = 0;
    if (!pm::handles::Add(std::move(entry), h))
        return ERROR_TOO_MANY_OPEN_FILES;
    *phf = h;
    *pusAction = action;
    return NO_ERROR;
}
PM_API_CATCH_CODE

USHORT DosClose(HFILE hf) try {
    pm::ApiScope scope;
    return pm::handles::Remove(hf) ? NO_ERROR : ERROR_INVALID_HANDLE;
}
PM_API_CATCH_CODE

USHORT DosRead(HFILE hf, PVOID pBuffer, USHORT cbRead, PUSHORT pcbActual) try {
    pm::ApiScope scope;
    auto e = pm::handles::Get(hf);
    if (!e)
        return ERROR_INVALID_HANDLE;
    if (!pcbActual || (!pBuffer && cbRead))
        return ERROR_INVALID_PARAMETER;
    *pcbActual = 0;
    if (e->kind != pm::handles::Kind::File)
        return ERROR_INVALID_FUNCTION;
    if (e->access == 1)
        return ERROR_ACCESS_DENIED;
    size_t done = 0;
    while (done < cbRead) {
        ssize_t n = read(e->fd, static_cast<char*>(pBuffer) + done, cbRead - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            if (done)
                break;
            return errno == EISDIR ? ERROR_ACCESS_DENIED : ERROR_READ_FAULT;
        }
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
        // A pipe or terminal answers what it has; a file is read to the end.
        if (e->ownsFd == false)
            break;
    }
    *pcbActual = static_cast<USHORT>(done);
    return NO_ERROR;
}
PM_API_CATCH_CODE

USHORT DosWrite(HFILE hf, PVOID pBuffer, USHORT cbWrite, PUSHORT pcbActual) try {
    pm::ApiScope scope;
    auto e = pm::handles::Get(hf);
    if (!e)
        return ERROR_INVALID_HANDLE;
    if (!pcbActual || (!pBuffer && cbWrite))
        return ERROR_INVALID_PARAMETER;
    *pcbActual = 0;
    if (e->kind != pm::handles::Kind::File)
        return ERROR_INVALID_FUNCTION;
    if (e->access == 0)
        return ERROR_ACCESS_DENIED;
    size_t done = 0;
    while (done < cbWrite) {
        ssize_t n = write(e->fd, static_cast<const char*>(pBuffer) + done, cbWrite - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (done)
                break; // a partial write is reported by its count
            return (errno == ENOSPC || errno == EDQUOT) ? ERROR_DISK_FULL : ERROR_WRITE_FAULT;
        }
        done += static_cast<size_t>(n);
    }
    *pcbActual = static_cast<USHORT>(done);
    return NO_ERROR;
}
PM_API_CATCH_CODE

USHORT DosChgFilePtr(HFILE hf, LONG lDistance, USHORT fsMethod, PULONG pulNewPointer) try {
    pm::ApiScope scope;
    auto e = pm::handles::Get(hf);
    if (!e)
        return ERROR_INVALID_HANDLE;
    if (e->kind != pm::handles::Kind::File)
        return ERROR_INVALID_FUNCTION;
    if (fsMethod > FILE_END)
        return ERROR_INVALID_FUNCTION;
    int whence = fsMethod == FILE_BEGIN ? SEEK_SET : fsMethod == FILE_CURRENT ? SEEK_CUR : SEEK_END;
    off_t base = 0;
    if (whence != SEEK_SET) {
        base = lseek(e->fd, 0, whence);
        if (base < 0)
            return errno == ESPIPE ? ERROR_SEEK_ON_DEVICE : ERROR_INVALID_FUNCTION;
    }
    off_t target = base + static_cast<off_t>(lDistance);
    if (target < 0)
        return ERROR_NEGATIVE_SEEK;
    if (target > static_cast<off_t>(0xFFFFFFFFu))
        return ERROR_INVALID_PARAMETER;
    off_t pos = lseek(e->fd, target, SEEK_SET);
    if (pos < 0)
        return errno == ESPIPE ? ERROR_SEEK_ON_DEVICE : ERROR_INVALID_FUNCTION;
    if (pulNewPointer)
        *pulNewPointer = static_cast<ULONG>(pos);
    return NO_ERROR;
}
PM_API_CATCH_CODE
