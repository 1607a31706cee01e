// Deny modes of open files, enforced between processes and between handles
// of one process. Each open file has a lock file in the runtime directory
// (named by device and inode); an open holds shared OFD locks on the bytes
// that stand for its access and its deny modes:
//   byte 0 reads, byte 1 writes, byte 2 denies read, byte 3 denies write.
// An open checks the opposite bytes and takes its own under an exclusive
// gate lock (byte 8), so check and take are one step for all processes. The
// kernel drops the locks of a process that dies.
#pragma once

#include "pm/os2def.h"

#include <string>
#include <sys/types.h>

namespace pm {

// What an open mode asks and denies.
struct ShareMode {
    bool reads = false;
    bool writes = false;
    bool deniesRead = false;
    bool deniesWrite = false;
};

// Splits an open mode; false for an access of 3 or an unknown share mode.
bool ParseShareMode(USHORT openMode, ShareMode& mode, USHORT& rc);
// True when the two opens cannot be held at the same time.
bool ShareConflict(const ShareMode& a, const ShareMode& b);

class ShareLock {
  public:
    ShareLock() = default;
    ~ShareLock() { Release(); }
    ShareLock(const ShareLock&) = delete;
    ShareLock& operator=(const ShareLock&) = delete;

    // Takes the mode for the file (dev, ino). NO_ERROR,
    // ERROR_SHARING_VIOLATION, or ERROR_OPEN_FAILED when the lock file
    // cannot be used.
    USHORT Acquire(dev_t dev, ino_t ino, const ShareMode& mode);
    void Release();

  private:
    int fd_ = -1;
    std::string path_;
};

} // namespace pm
